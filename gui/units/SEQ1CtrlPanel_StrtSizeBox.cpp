// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1CtrlPanel_StrtSizeBox.h"

#include "PluginSettingState.h"
#include "ZuCallOut.h"
#include "ZuCenterUnitPanelBase.h"
#include "ZuEditorAccess.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// Upper bound of the reset count that clampedCount applies; the entry window's prompt shows the
// same 0 to 1024 range.
constexpr double maxResetCount = 1024.0;
} // namespace

SEQ1CtrlPanel_StrtSizeBox::SEQ1CtrlPanel_StrtSizeBox(bool centre, bool second)
    : centreStyle(centre), secondFlag(second), modKnobs(centre, 2)
{
    // Looks up a theme colour in the current skin mode. These constructor colours are only initial
    // ones, because colorMapping replaces them.
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinMode); };

    addAndMakeVisible(modKnobs);
    // These default mod-knob colours are overwritten below when centreStyle is set.
    modKnobs.setBgColor(entry(ThemeEntry::panelBgColor));
    modKnobs.setThumbColor(entry(ThemeEntry::modKnobThumbColor));

    addAndMakeVisible(captionLabel);
    // The look-and-feel pointer is cleared again in the destructor so the label never keeps it
    // after this object is gone.
    captionLabel.setLookAndFeel(&captionLook.get());
    // The caption stays empty unless the AudioProcessorValueTreeState overload of setAttachment
    // gives it text.
    captionLabel.setText({}, juce::dontSendNotification);
    captionLabel.setJustificationType(juce::Justification::centred);
    captionLabel.setEditable(false, false, false);
    captionLabel.setColour(juce::Label::backgroundColourId, entry(ThemeEntry::panelBgColor));
    captionLabel.setColour(juce::Label::textColourId, juce::Colour(0xff303030));
    ZuStyle::set(captionLabel, ZuStyle::fontsize, 0.88);
    ZuStyle::set(captionLabel, ZuStyle::fontface, "Medium");

    addAndMakeVisible(valueBox);
    valueBox.setName({});
    valueBox.setTooltip({});
    valueBox.setLookAndFeel(&boxLook.get());
    valueBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Velocity drag uses sensitivity 1.0, threshold 1 and a theme-supplied offset. Holding ctrl,
    // alt or command lets the user swap between velocity and normal dragging.
    valueBox.setVelocityModeParameters(1.0, 1, colorTheme->dragValue(ThemeDrag::velocityOffsetStartSize), true,
                                       juce::ModifierKeys::ctrlAltCommandModifiers);
    ZuStyle::set(valueBox, ZuStyle::barflag, 1);
    ZuStyle::set(valueBox, ZuStyle::fontsize, 0.68);
    valueBox.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    valueBox.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);

    // The centre style takes unit-area colours and a larger font and recolours the mod knobs for
    // the unit. The other style keeps panel colours with a brighter box background.
    if (centreStyle)
    {
        valueBox.setColour(juce::Slider::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
        valueBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitAreaBgColor));
        valueBox.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
        valueBox.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.2f));
        valueBox.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
        ZuStyle::set(valueBox, ZuStyle::fontsize, 0.9);
        modKnobs.setBgColor(entry(ThemeEntry::unitBgColor));
        modKnobs.setThumbColor(entry(ThemeEntry::unitModKnobColor));
    }
    else
    {
        valueBox.setColour(juce::Slider::backgroundColourId, entry(ThemeEntry::panelBgColor));
        valueBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::panelBgColor).brighter(0.05f));
        valueBox.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xff282828));
        valueBox.setColour(juce::Slider::trackColourId, entry(ThemeEntry::accentColor).withAlpha(0.4f));
        valueBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff202020));
    }
}

SEQ1CtrlPanel_StrtSizeBox::~SEQ1CtrlPanel_StrtSizeBox()
{
    // The host attachment is released first, while valueBox is still fully set up, and then both
    // components drop their look-and-feel pointers.
    hostAttachment.reset();
    captionLabel.setLookAndFeel(nullptr);
    valueBox.setLookAndFeel(nullptr);
}

// Non-finite values show as 0. Others are limited to plus or minus one million and truncated
// toward zero. For example, 2.7 gives "+2 oct", -3 gives "-3 oct", and 0.4 gives "+0" because the
// sign test uses the unrounded value.
juce::String SEQ1CtrlPanel_StrtSizeBox::signedText(double value, const juce::String& unit)
{
    const int whole = std::isfinite(value) ? (int) juce::jlimit(-1.0e6, 1.0e6, value) : 0;
    return (value > 0.0 ? "+" : "") + juce::String(whole) + unit;
}

// Binds valueBox and both mod knobs to the property id of data. maxval comes from the range end,
// and bipolar is set when the range starts below zero. For example, a range of -12..12 gives
// bipolar 1, " st" text and the transpose tooltip.
void SEQ1CtrlPanel_StrtSizeBox::setAttachment(juce::ValueTree data, juce::String id, float defaultValue,
                                              juce::NormalisableRange<double> range)
{
    ZuParamAttacher::attachToSlider(data, juce::Identifier(id), defaultValue, range, valueBox);
    modKnobs.setAttachment(data, id);
    ZuStyle::set(valueBox, ZuStyle::maxval, range.end);
    ZuStyle::set(valueBox, ZuStyle::bipolar, range.start < 0.0 ? 1 : 0);

    // The default value is compared exactly. A default other than 1 or 16 leaves whatever tooltip
    // was set before, which is empty after construction.
    if (defaultValue == 1.0f)
        valueBox.setTooltip("Sets the seqeuncer start position");
    else if (defaultValue == 16.0f)
        valueBox.setTooltip("Sets the running size");

    // The range test runs after the default test, so a range ending at 3 or 12 overrides a tooltip
    // chosen from the default.
    if (range.end == 3.0)
    {
        valueBox.textFromValueFunction = [](double v) { return signedText(v, " oct"); };
        valueBox.setTooltip("Sets the octave transposition");
    }
    else if (range.end == 12.0)
    {
        valueBox.textFromValueFunction = [](double v) { return signedText(v, " st"); };
        valueBox.setTooltip("Sets the transpose value +/- 12st");
    }
    // Re-renders the current value so a newly installed textFromValueFunction takes effect at
    // once.
    valueBox.updateText();
}

// The caption decides the style. "Start" and "Size" give maxval 32, "Octave" gives 3, "TP" gives
// 12, and any other caption gives 1. Only "Octave" and "TP" are bipolar.
void SEQ1CtrlPanel_StrtSizeBox::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String caption,
                                              juce::String parameterId)
{
    captionLabel.setText(caption, juce::dontSendNotification);
    const bool octave = caption == "Octave", transpose = caption == "TP";
    double maxValue = 1.0;
    if (caption == "Start" || caption == "Size")
        maxValue = 32.0;
    else if (octave)
        maxValue = 3.0;
    else if (transpose)
        maxValue = 12.0;
    ZuStyle::set(valueBox, ZuStyle::maxval, maxValue);
    ZuStyle::set(valueBox, ZuStyle::bipolar, (octave || transpose) ? 1 : 0);
    // The old attachment is dropped before a new one attaches to the same slider. If parameterId
    // does not exist in state, the box stays unbound to the host.
    hostAttachment.reset();
    if (state.getParameter(parameterId) != nullptr)
        hostAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterId, valueBox);
    // Start and Size keep whatever value-to-text function the box already had.
    if (octave)
        valueBox.textFromValueFunction = [](double v) { return signedText(v, " oct"); };
    else if (transpose)
        valueBox.textFromValueFunction = [](double v) { return signedText(v, " st"); };
    valueBox.updateText();
    modKnobs.setAttachments(state, parameterId);
}

void SEQ1CtrlPanel_StrtSizeBox::setTextSizeFactor(float factor)
{
    ZuStyle::set(valueBox, ZuStyle::fontsize, factor);
}

// Only the track colour changes, at 20% alpha. The background, text and outline colours are left
// as they are.
void SEQ1CtrlPanel_StrtSizeBox::setBaseColor(juce::Colour& colour)
{
    valueBox.setColour(juce::Slider::trackColourId, colour.withAlpha(0.2f));
}

// The centre style places only the mod pair and the value box, leaving the caption unplaced. For
// example, at 102x40, w is 100 and p is 84, so the mod knobs sit at x 17. The gap g is 10, leaving
// the value box at x 1 with width 6 and height 38.
void SEQ1CtrlPanel_StrtSizeBox::resized()
{
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    if (centreStyle)
    {
        const int w = juce::jmax(0, W - 2), h = juce::jmax(0, H);
        // The mod pair's width follows the height times modPairWidthFactor and is capped at the
        // inner width.
        const int p = juce::jmin((int) ((float) h * modPairWidthFactor), w);
        modKnobs.setBounds(x + 1 + w - p, y, p, h);
        const int g = juce::jmin(juce::jmax(2, (int) (0.12 * p)), w - p);
        valueBox.setBounds(x + 1, y + 1, juce::jmax(0, w - p - g), juce::jmax(0, H - 2));
        return;
    }
    // In the other style, for example at 200x50, inner is 196x48 and the pair is 41 wide at the
    // right. A gap of 13 follows, then the caption takes the top 21, a gap of 2 follows, and the
    // value box takes the remaining 25.
    auto inner = getLocalBounds().withTrimmedLeft(2).withTrimmedRight(2).withTrimmedTop(1).withTrimmedBottom(1);
    const int pairWidth = juce::jmin((int) (0.21 * inner.getWidth()), inner.getWidth());
    modKnobs.setBounds(inner.removeFromRight(pairWidth));
    inner.removeFromRight(juce::jmax(2, (int) (0.33 * pairWidth)));
    captionLabel.setBounds(inner.removeFromTop((int) (0.45 * inner.getHeight())));
    inner.removeFromTop(juce::jmin(2, inner.getHeight()));
    valueBox.setBounds(inner);
}

// Applies the unit colours. The accent starts as the pitch unit colour and is replaced by the
// settings colour of the enclosing unit's kind when an editor and a valid index are found.
void SEQ1CtrlPanel_StrtSizeBox::colorMapping()
{
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinMode); };
    baseColor = entry(ThemeEntry::unitBgColor);
    auto accent = entry(ThemeEntry::pitchUnitColor);
    int kind = 0;
    // Both parent searches fail before the box is placed in a hierarchy. In that case kind stays 0
    // and the accent stays the theme's pitch colour.
    if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        kind = unit->unitType;
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
    {
        // The settings keep the colours in the order pitch, parameter, CC,
        // CC rack, octave-transpose.
        const int colourIndex = kind == 3 ? 4 : kind;
        const auto& colours = ZuEditorAccess(editor->processor).getSettings().unitColors;
        // An index outside the settings list keeps the theme accent instead of reading past the
        // end.
        if (colourIndex >= 0 && colourIndex < (int) colours.size())
            accent = colours[(size_t) colourIndex];
    }
    // Once colour mapping runs, the caption font grows from the constructor's 0.88 to 0.99.
    ZuStyle::set(captionLabel, ZuStyle::fontsize, 0.99);
    captionLabel.setColour(juce::Label::backgroundColourId, baseColor);
    captionLabel.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));
    valueBox.setColour(juce::Slider::backgroundColourId, baseColor);
    valueBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
    valueBox.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::boxTextColor));
    valueBox.setColour(juce::Slider::trackColourId, accent.withAlpha(0.2f));
    valueBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff585858));
    modKnobs.setBgColor(baseColor);
    modKnobs.setThumbColor(entry(ThemeEntry::unitModKnobColor));
    repaint();
}

// Builds the four arrows. Each button stores its index as a style property and as the direction
// passed to shiftClicked.
SEQ1ArrowButton::SEQ1ArrowButton()
{
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinMode); };
    for (int i = 0; i < 4; ++i)
    {
        auto& button = arrowButtons[(size_t) i];
        addAndMakeVisible(button);
        button.setLookAndFeel(&arrowLook.get());
        ZuStyle::set(button, ZuStyle::fontsize, 0.8);
        ZuStyle::set(button, ZuStyle::outlinecolor, juce::Colour(0xff505050));
        ZuStyle::set(button, ZuStyle::bgcolor, entry(ThemeEntry::panelBgColor));
        button.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::accentColor));
        button.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::panelBgColor));
        button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff303030));
        button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000));
        button.setTooltip("Shift the target step values");
        button.setButtonText(arrowTexts[i]);
        ZuStyle::set(button, ZuStyle::index, i);
        // While a button is held, onClick repeats after 350 ms and then every 150 ms. A minimum
        // delay of -1 means the repeat does not speed up.
        button.setRepeatSpeed(350, 150, -1);
        button.onClick = [this, i] { shiftClicked(i); };
    }
    // The connected edges match resized: 0 is the left column, 1 the right column, 2 the upper
    // middle and 3 the lower middle.
    arrowButtons[0].setConnectedEdges(juce::Button::ConnectedOnRight);
    arrowButtons[1].setConnectedEdges(juce::Button::ConnectedOnLeft);
    arrowButtons[2].setConnectedEdges(juce::Button::ConnectedOnBottom);
    arrowButtons[3].setConnectedEdges(juce::Button::ConnectedOnTop);
}

SEQ1ArrowButton::~SEQ1ArrowButton()
{
    for (auto& button : arrowButtons)
        button.setLookAndFeel(nullptr);
}

// Does nothing until setCenterFlag has run and the component sits inside an editor. The shift
// itself is done by the processor for the stored unit type and index.
void SEQ1ArrowButton::shiftClicked(int direction)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr || !isCenter)
        return;
    ZuEditorAccess(editor->processor).shiftCenterSqParams(unitType, unitIndex, direction);
}

// Stores the target unit and turns on shifting, then recolours the buttons for the unit area. A
// later colorMapping replaces these colours.
void SEQ1ArrowButton::setCenterFlag(zu::units::UnitKind type, int index)
{
    unitType = type;
    unitIndex = index;
    isCenter = true;
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinMode); };
    for (auto& button : arrowButtons)
    {
        ZuStyle::set(button, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
        ZuStyle::set(button, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor).withAlpha(0.9f));
        button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd0d0d0));
        button.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitAreaBgColor));
        button.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::unitBoxTextColor));
        button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff101010));
    }
}

// Replaces all four buttons' colours with the skin's direction-button entries and the unit
// background.
void SEQ1ArrowButton::colorMapping()
{
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinMode); };
    baseColor = entry(ThemeEntry::unitBgColor);
    for (auto& button : arrowButtons)
    {
        ZuStyle::set(button, ZuStyle::bgcolor, baseColor);
        ZuStyle::set(button, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor).withAlpha(0.9f));
        button.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::arrowButtonOnColor));
        button.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::dirButtonColor));
        button.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::dirButtonTextOffColor));
        button.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::dirButtonTextOnColor));
    }
    repaint();
}

// For example, at 102x42, w is 100 and h is 40, giving a 33 and b 33. Left is at x 1 and right at
// x 69, both 32 wide and 40 high. Up and down are 34 wide at x 34, 19 high at y 1 and y 22, with 1
// px gaps between them.
void SEQ1ArrowButton::resized()
{
    const int x = 0, y = 0;
    const int w = juce::jmax(0, getWidth() - 2), h = juce::jmax(0, getHeight() - 2);
    const int a = juce::jmin((int) (0.33 * w), w);
    const int b = juce::jmin(a, w - a);
    const int m = w - a - b;
    const int u = juce::jmin((int) (0.5 * h), h);
    const int l = h - u;
    arrowButtons[0].setBounds(x + 1, y + 1, juce::jmax(0, a - 1), h);
    arrowButtons[1].setBounds(x + 2 + w - b, y + 1, juce::jmax(0, b - 1), h);
    arrowButtons[2].setBounds(x + 1 + a, y + 1, m, juce::jmax(0, u - 1));
    arrowButtons[3].setBounds(x + 1 + a, y + 2 + u, m, juce::jmax(0, l - 1));
}

ResetKnob::ResetKnob()
{
    setTooltip("Sets the reset count. After this count, the sequencer will re-start from the start step");
}

// A right press does nothing. A left press opens the entry window instead of calling
// Slider::mouseDown, so no drag ever starts.
void ResetKnob::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    openResetCountWndw();
}

// Only mouseUp is passed on to the Slider.
void ResetKnob::mouseUp(const juce::MouseEvent& e)
{
    juce::Slider::mouseUp(e);
}

// NaN, infinity in either direction and negatives all give 0. Finite values of 1024 or more give
// 1024, and anything between passes through unrounded, so 37.6 stays 37.6.
double ResetKnob::clampedCount(float v)
{
    if (!std::isfinite(v) || v < 0.0f)
        return 0.0;
    if (v >= (float) maxResetCount)
        return maxResetCount;
    return (double) v;
}

void ResetKnob::setResultOfTextEditor(float v)
{
    // setValue still constrains the count to the slider's own range and interval. Listeners are
    // notified synchronously before this returns.
    setValue(clampedCount(v), juce::sendNotificationSync);
}

// The window is created before the editor lookup, so without an editor it is simply freed. Its
// size follows the editor height; for example, a height of 600 gives 120x54.
void ResetKnob::openResetCountWndw()
{
    const auto background = theme->entry(ThemeEntry::popupBgColor, skinIndex);
    auto window = std::make_unique<ZuResetCountWndw>("Enter the reset count (0~1024)", background,
                                                     juce::Colour(0xffdddddd), *this);
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    const int height = editor->getHeight();
    window->setSize((int) (0.2 * height), (int) (0.09 * height));
    // The reference is taken before the window is moved into the call-out box, which then owns it,
    // so the reference stays valid after the move.
    auto& entry = window->editor;
    auto& box = launchZuCallOutOnDesktop(std::move(window), getScreenBounds(), zu::callout::coverFor(*this));
    box.setAlwaysOnTop(true);
    box.setColour(juce::BubbleComponent::backgroundColourId, theme->entry(ThemeEntry::popupBgColor, 0));
    // Ready for typing at once.
    if (entry.isShowing())
        entry.grabKeyboardFocus();
}

// The text editor has no password character. Pressing return commits the entry.
ZuResetCountWndw::ZuResetCountWndw(const juce::String& t, juce::Colour bg, juce::Colour tc, ResetKnob& knob)
    : text(t), background(bg), textColour(tc), editor({}, 0), owner(&knob)
{
    addAndMakeVisible(editor);
    editor.setColour(juce::TextEditor::textColourId, textColour);
    editor.setColour(juce::TextEditor::backgroundColourId, background.brighter(0.1f));
    editor.setColour(juce::TextEditor::outlineColourId, background.brighter(0.15f));
    editor.onReturnKey = [this] { commit(); };
}

// Closes the enclosing call-out box. If the window has no such box as a parent, nothing happens.
void ZuResetCountWndw::dismiss()
{
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Non-numeric text reads as 0 and so sets a count of 0. If the knob no longer exists, nothing is
// set. The window closes in every case.
void ZuResetCountWndw::commit()
{
    const auto entered = editor.getText();
    if (entered.isNotEmpty())
        if (auto* knob = owner.getComponent())
            knob->setResultOfTextEditor(entered.getFloatValue());
    dismiss();
}

// For example, at 200x100 the inner area is 188x78 at 6,11. The text area is 23.2 high, and the
// editor is placed at 43,52 with size 114x34.
void ZuResetCountWndw::resized()
{
    const int x = 0, y = 0, W = getWidth(), H = getHeight();
    const int mx = (int) (0.03 * W), my = (int) (0.11 * H);
    const int ix = x + mx, iy = y + my, iw = juce::jmax(0, W - 2 * mx), ih = juce::jmax(0, H - 2 * my);
    const int t = juce::jmin((int) (0.38 * ih), ih);
    textArea = {(float) ix, (float) iy, (float) iw, (float) t - juce::jmin(0.2f * (float) t, (float) t)};
    const int r = ih - t;
    const int e = juce::jmin((int) (0.95 * r), r);
    const int f = juce::jmin((int) (0.15 * e), e);
    const int v = (int) (0.09 * (e - f));
    const int hm = (int) (0.2 * iw);
    editorArea = {ix + hm, iy + ih - e + f + v, juce::jmax(0, iw - 2 * hm), juce::jmax(0, e - f - 2 * v)};
    editor.setBounds(editorArea);
}

// The prompt is drawn as a filled glyph path on one line. The font is 85% of the text area's
// height, and the text may be squeezed horizontally to half width to fit.
void ZuResetCountWndw::paint(juce::Graphics& g)
{
    g.fillAll(background);
    const juce::Font font("Medium", 0.85f * textArea.getHeight(), juce::Font::bold);
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(font, text, textArea.getX(), textArea.getY(), textArea.getWidth(), textArea.getHeight(),
                         juce::Justification::centred, 1, 0.5f);
    juce::Path path;
    glyphs.createPath(path);
    g.setColour(textColour.withAlpha(0.8f));
    g.fillPath(path);
}

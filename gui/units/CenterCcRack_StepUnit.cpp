// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterCcRack_StepUnit.h"

#include "ZuConvert.h"
#include "ZuUnitKindColours.h"
#include "ZuUnitLayout.h"
#include "ZuUnits.h"
#include "ZuStyleProps.h"

#include <cmath>

using zu::unitlayout::box;
using zu::unitlayout::T;

namespace
{
// Shown whenever the stored name is empty, both when the knob is bound and after an edit.
const juce::String defaultName{"Knob Name"};
const juce::Colour labelText{0xffcccccc};
} // namespace

CenterCcRack_StepUnit::CenterCcRack_StepUnit(ZuMirabox_CenterCcRackPanel& owner) : panel(owner)
{
    // Set before the labels are created because setUpLabel reads unitBgColour.
    unitBgColour = entry(ThemeEntry::unitAreaBgColor);

    addAndMakeVisible(channelBox);
    channelBox.setCenterPanelFlag();
    channelBox.setCaptionBeside();

    for (auto* label : std::initializer_list<juce::Label*>{&valueLabel, &nameLabel, &ccLabel})
        setUpLabel(*label);
    // Replaces the look that setUpLabel gave this label.
    valueLabel.setLookAndFeel(&valLabelLook.get());
    valueLabel.setText("0", juce::dontSendNotification);
    valueLabel.setColour(juce::Label::backgroundColourId, theme->entry(ThemeEntry::ccRackUnitColor, 0).withAlpha(0.2f));
    valueLabel.setColour(juce::Label::textColourId, theme->entry(ThemeEntry::ccRackUnitColor, 0).brighter(0.1f));
    ZuStyle::set(valueLabel, ZuStyle::fontsize, 0.75);
    // Clicks pass through the label to dragBox, which lies behind it with the same bounds and is
    // bound to the same kval property, so dragging the number moves the knob.
    valueLabel.setInterceptsMouseClicks(false, true);
    valueLabel.onTextChange = [this] { valueEntered(); };
    nameLabel.setText(defaultName, juce::dontSendNotification);
    nameLabel.setColour(juce::Label::textColourId, theme->entry(ThemeEntry::ccRackUnitColor, 0));
    ZuStyle::set(nameLabel, ZuStyle::fontsize, 0.7);
    ccLabel.setText("CC", juce::dontSendNotification);
    // Undoes the editing that setUpLabel switched on; the caption is fixed text.
    ccLabel.setEditable(false, false, false);
    ZuStyle::set(ccLabel, ZuStyle::fontsize, 0.7);

    addAndMakeVisible(knob);
    auto& main = knob.mainKnob;
    main.setName("Val");
    knob.setBgColor(entry(ThemeEntry::unitAreaBgColor));
    knob.setTextColor(juce::Colour(0xffa0a0a0));
    main.setColour(juce::Slider::thumbColourId, entry(ThemeEntry::paramUnitColor).brighter(0.5f));
    for (int k = 0; k < knob.numSlots; ++k)
        knob.slots[(size_t) k].setOutlineColor(entry(ThemeEntry::unitModKnobColor));
    main.setTooltip("Sets the knob value");
    knob.modKnobRatio = 0.25f;
    knob.layoutMode = 1;
    // Laid out again at once so the new slot ratio and layout mode take effect before any later
    // resize.
    knob.resized();
    main.setLookAndFeel(&knobLook.get());
    main.setColour(juce::Slider::rotarySliderOutlineColourId,
                   theme->entry(ThemeEntry::paramUnitColor, 0).withAlpha(0.5f));
    ZuStyle::set(main, ZuStyle::fontface, "SemiBold");
    ZuStyle::set(main, ZuStyle::fontsize, 1.7);
    setVelocityMode(main);

    addAndMakeVisible(powerButton);
    powerButton.setButtonText({});
    powerButton.setLookAndFeel(&toggleLook.get());
    powerButton.setClickingTogglesState(true);
    powerButton.setTooltip("Toggles the knob on/off");
    ZuStyle::set(powerButton, ZuStyle::fontsize, 0.9);
    ZuStyle::set(powerButton, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
    ZuStyle::set(powerButton, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor));
    powerButton.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::ccRackUnitColor));
    powerButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitAreaBgColor));
    powerButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::stepButtonTextOffColor));
    powerButton.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));

    setUpBox(ccBox);
    ccBox.setName({});
    ccBox.setLookAndFeel(&ccBoxLook.get());
    ccBox.setTooltip("Sets the target CC number");
    ZuStyle::set(ccBox, ZuStyle::fontsize, 0.75);
    ccBox.textFromValueFunction = [](double v) { return CcBox::valueText(v); };

    const std::array<std::tuple<juce::Slider*, const char*, const char*>, 2> rangeBoxes{
        {{&minBox, "Min", "Adjusts the minimum value of the output"},
         {&maxBox, "Max", "Adjusts the maximum value of the output"}}};
    for (const auto& [slider, name, tip] : rangeBoxes)
    {
        setUpBox(*slider);
        slider->setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        slider->setName(name);
        slider->setTooltip(tip);
        slider->setLookAndFeel(&numbBoxLook.get());
        // setAttachment later passes the range 0..127 in steps of 1 for these boxes.
        slider->setRange(0.0, 1.0, 0.0);
        ZuStyle::set(*slider, ZuStyle::barflag, 0);
        ZuStyle::set(*slider, ZuStyle::fontsize, 0.7);
        // Shows the value as a whole number converted with saturation.
        slider->textFromValueFunction = [](double v) { return juce::String(zu::toIntSaturating(v)); };
        // Any change of the range, wherever it came from.
        slider->getValueObject().addListener(this);
    }

    setUpBox(dragBox);
    dragBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    dragBox.setName({});
    dragBox.setTooltip({});
    dragBox.setLookAndFeel(&transpLook.get());
    ZuStyle::set(dragBox, ZuStyle::fontsize, 0.9);
    // A transparent, back-most box: it only catches drags under the value label.
    dragBox.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    dragBox.toBack();

    // A knob switched off greys its controls but keeps showing what it is
    // set to.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &knob.mainKnob, &nameLabel, &valueLabel, &ccLabel, &ccBox, &minBox, &maxBox, &channelBox.getNumberBox()})
        ZuStyle::set(*c, ZuStyle::showdisabled, 1);
}

CenterCcRack_StepUnit::~CenterCcRack_StepUnit()
{
    // Pending text updates and the range timer are cancelled, and the listeners are removed, so no
    // callback runs during teardown.
    cancelPendingUpdate();
    stopTimer(rangeTimer);
    for (auto& attachment : hostAttachments)
        attachment.reset();
    knob.mainKnob.getValueObject().removeListener(this);
    powerButton.getToggleStateValue().removeListener(this);
    minBox.getValueObject().removeListener(this);
    maxBox.getValueObject().removeListener(this);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&valueLabel, &nameLabel, &ccLabel, &knob.mainKnob,
                                                                      &powerButton, &ccBox, &minBox, &maxBox, &dragBox})
        c->setLookAndFeel(nullptr);
}

void CenterCcRack_StepUnit::setVelocityMode(juce::Slider& slider) const
{
    // Velocity drag uses the theme's offset, with ctrl, alt or command as the modifier that
    // switches velocity mode.
    slider.setVelocityModeParameters(1.0, 1, theme->velocityOffset, true, juce::ModifierKeys::ctrlAltCommandModifiers);
}

void CenterCcRack_StepUnit::setUpLabel(juce::Label& label)
{
    addAndMakeVisible(label);
    label.setLookAndFeel(&labelLook.get());
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(true, false, false);
    ZuStyle::set(label, ZuStyle::bgcolor, unitBgColour);
    label.setColour(juce::Label::backgroundColourId, unitBgColour);
    label.setColour(juce::Label::textColourId, labelText);
    label.setColour(juce::Label::backgroundWhenEditingColourId, juce::Colour(0xff000000));
    ZuStyle::set(label, ZuStyle::fontsize, 0.8);
    ZuStyle::set(label, ZuStyle::fontface, "SemiBold");
}

void CenterCcRack_StepUnit::setUpBox(juce::Slider& slider)
{
    addAndMakeVisible(slider);
    setVelocityMode(slider);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    slider.setColour(juce::Slider::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    slider.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    slider.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    slider.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.2f));
    slider.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
}

void CenterCcRack_StepUnit::setStepIndex(int index)
{
    knobIndex = index;
    knob.mainKnob.setName(juce::String(index + 1));
}

void CenterCcRack_StepUnit::setAttachment(juce::ValueTree gui, juce::ValueTree unitData, juce::String prefix,
                                          int unitIndex, int index)
{
    guiState = gui;
    knobIndex = index;
    const int j = index + 1;
    // Keys use the 1-based knob number j, so knob index 2 edits prefix-numbered keys for knob 3.
    const auto key = [&prefix, j](const char* name) { return zu::units::numberedKey(prefix, name, j); };

    knob.setAttachment(unitData, key("kval"), 0.0f, {0.0, 1.0});
    knob.mainKnob.setName(juce::String(j));
    setVelocityMode(knob.mainKnob);
    // Removing and then adding leaves exactly one registration, however often setAttachment runs.
    knob.mainKnob.getValueObject().removeListener(this);
    knob.mainKnob.getValueObject().addListener(this);
    // Bound to the same kval as the knob, so a drag on the value area and the knob move together.
    ZuParamAttacher::attachToSlider(unitData, juce::Identifier(key("kval")), 0.0f, {0.0, 1.0}, dragBox);

    powerButton.getToggleStateValue().removeListener(this);
    // The listener is added only after binding, and applyKnobPower at the end applies the loaded
    // state once.
    ZuParamAttacher::attachToButton(unitData, juce::Identifier(key("kpwr")), true, powerButton);
    powerButton.getToggleStateValue().addListener(this);

    // Min defaults to 0 and Max to 127; the target CC allows 0..128 in whole steps.
    ZuParamAttacher::attachToSlider(unitData, juce::Identifier(key("kmin")), 0.0f, {0.0, 127.0, 1.0}, minBox);
    ZuParamAttacher::attachToSlider(unitData, juce::Identifier(key("kmax")), 127.0f, {0.0, 127.0, 1.0}, maxBox);
    ZuParamAttacher::attachToSlider(unitData, juce::Identifier(key("ktarcc")), 0.0f, {0.0, 128.0, 1.0}, ccBox);
    channelBox.setAttachment(unitData, key("kch"));

    ZuParamAttacher::attachToLabel(unitData, juce::Identifier(key("kname")), defaultName, nameLabel);
    if (nameLabel.getText().isEmpty())
        nameLabel.setText(defaultName, juce::dontSendNotification);
    // An emptied name goes back to the default, in the tree too (the text
    // refers to the property).
    nameLabel.onTextChange = [this]
    {
        if (nameLabel.getText().isEmpty())
            nameLabel.setText(defaultName, juce::dontSendNotification);
    };
    // For example, unitIndex 0 and j 3 give "p5_ccrk1lbl3".
    nameLabel.setName("p5_ccrk" + juce::String(unitIndex + 1) + "lbl" + juce::String(j));

    // The value text is refreshed later, once the bound values have settled.
    triggerAsyncUpdate();
    applyKnobPower();
}

int CenterCcRack_StepUnit::outputValue(double v, double lo, double hi)
{
    // Maps v linearly from 0..1 onto lo..hi, adds 0.5 before converting to int, then clamps to
    // 0..127. With v 0.5, lo 0 and hi 127, 63.5 + 0.5 = 64.0 gives 64. A reversed range inverts
    // the mapping: lo 127, hi 0 and v 0 give 127.
    const auto out = (float) (lo + (hi - lo) * v);
    return zu::clampInt(zu::toIntSaturating(out + 0.5f), 0, 127);
}

float CenterCcRack_StepUnit::knobValueOf(float t, float lo, float hi)
{
    // A typed value is clamped to 0..127; NaN or infinity counts as 0.
    t = std::isfinite(t) ? juce::jmax(juce::jmin(t, 127.0f), 0.0f) : 0.0f;
    // Min equal to Max would divide 0 by 0: the knob takes one end instead.
    if (lo == hi || !std::isfinite(hi - lo))
        return t >= lo ? 1.0f : 0.0f;
    // Inverse of outputValue: t 64 in 0..127 gives about 0.504, and t 27 in the reversed range
    // 127..0 gives (27 - 127) / -127, about 0.787. With lo and hi both 50, t 60 gives 1 and t 40
    // gives 0.
    const float r = (t - lo) / (hi - lo);
    return std::isfinite(r) ? juce::jmax(juce::jmin(r, 1.0f), 0.0f) : 0.0f;
}

void CenterCcRack_StepUnit::valueEntered()
{
    // Text that is not a number reads as 0.
    const float t = valueLabel.getText().getFloatValue();
    knob.setKnobVal(0, knobValueOf(t, (float) minBox.getValue(), (float) maxBox.getValue()));
    // Rewrites the label at once with the value the knob now sends, so a typed 200 shows as 127,
    // or as whatever the range and rounding give.
    handleAsyncUpdate();
}

void CenterCcRack_StepUnit::handleAsyncUpdate()
{
    // The label shows the value sent through Min..Max, not the raw knob position.
    valueLabel.setText(juce::String(outputValue(knob.mainKnob.getValue(), minBox.getValue(), maxBox.getValue())),
                       juce::dontSendNotification);
}

void CenterCcRack_StepUnit::setOutMinMax(std::pair<double, double> range)
{
    outMinMax = range;
    triggerAsyncUpdate();
}

void CenterCcRack_StepUnit::valueChanged(juce::Value& value)
{
    if (value.refersToSameSourceAs(knob.mainKnob.getValueObject()))
    {
        // A knob move updates the text synchronously, and any pending async refresh is dropped so
        // the text is not written twice.
        cancelPendingUpdate();
        handleAsyncUpdate();
    }
    else if (value.refersToSameSourceAs(powerButton.getToggleStateValue()))
        applyKnobPower();
    else
        startTimer(rangeTimer, rangeDelayMs);
}

void CenterCcRack_StepUnit::timerCallback(int timerId)
{
    if (timerId != rangeTimer)
        return;
    stopTimer(rangeTimer);
    triggerAsyncUpdate();
}

void CenterCcRack_StepUnit::buttonClicked(juce::Button*)
{
    applyKnobPower();
}

void CenterCcRack_StepUnit::applyKnobPower()
{
    const bool on = powerButton.getToggleState();
    for (juce::Component* c : std::initializer_list<juce::Component*>{&knob, &ccBox, &minBox, &maxBox, &channelBox,
                                                                      &nameLabel, &valueLabel, &ccLabel})
        c->setEnabled(on);
}

void CenterCcRack_StepUnit::setSkinMode(int skin)
{
    skinIndex = skin;
    // A skin switches the background from the area colour used at construction to the unit colour.
    unitBgColour = entry(ThemeEntry::unitBgColor);
    channelBox.setSkinMode(skin);
    // Without a settings colour for the CC-rack kind, the previous accent is kept; it starts as
    // white.
    if (const auto fromSettings = settingsColourOfKind(*this, zu::units::ccRack))
        accentColour = *fromSettings;

    knob.setBgColor(unitBgColour);
    auto& main = knob.mainKnob;
    main.setColour(juce::Slider::thumbColourId, entry(ThemeEntry::stepKnobThumbColor));
    for (int k = 0; k < knob.numSlots; ++k)
        knob.slots[(size_t) k].setOutlineColor(entry(ThemeEntry::unitModKnobColor));
    main.setColour(juce::Slider::rotarySliderOutlineColourId, accentColour.withAlpha(0.5f));
    main.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::stepBoxBgColor));
    main.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0xffeaeae1));

    for (auto* slider : {&minBox, &maxBox})
    {
        slider->setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
        slider->setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    }
    ccBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));

    ZuStyle::set(powerButton, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor));
    powerButton.setColour(juce::TextButton::buttonOnColourId, accentColour);
    powerButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitBoxBgColor));

    nameLabel.setColour(juce::Label::textColourId, accentColour.brighter(0.3f));
    // The name field sits on a strongly darkened accent, and the style property is set as well as
    // the label colour, so both the look and the label agree.
    nameLabel.setColour(juce::Label::backgroundColourId, accentColour.darker(4.5f));
    ZuStyle::set(nameLabel, ZuStyle::bgcolor, accentColour.darker(4.5f));
    ccLabel.setColour(juce::Label::backgroundColourId, unitBgColour);
    ZuStyle::set(ccLabel, ZuStyle::bgcolor, unitBgColour);
    valueLabel.setColour(juce::Label::backgroundColourId, unitBgColour.darker(0.8f));
    valueLabel.setColour(juce::Label::textColourId, accentColour.brighter(0.1f));
    repaint();
}

void CenterCcRack_StepUnit::paint(juce::Graphics& g)
{
    g.fillAll(unitBgColour);
}

void CenterCcRack_StepUnit::resized()
{
    const int W = getWidth(), H = getHeight();
    // The side margin is 2.5 % of the width, at least 1 px. The knob takes the top 46 % of the
    // inner height, and the rows below share what is left.
    const int mx = juce::jmax(1, T((float) W * 0.025f));
    const int ix = mx, iw = juce::jmax(0, W - 2 * mx), iy = 1, ih = juce::jmax(0, H - 2);

    const int t = juce::jmin(T((float) ih * 0.46f), ih);
    const int km = juce::jlimit(2, 14, T((float) iw * 0.11f));
    // The knob is inset by km (2..14 px) on each side and shifted right by 7.5 % of the inner
    // width.
    knob.setBounds(box(ix + T((float) iw * 0.075f) + km, iy, iw - 2 * km, t));
    const int g = juce::jlimit(2, 8, T((float) t * 0.08f));

    // Power, name and value.
    const int rest = ih - t;
    // Every later height and offset is capped by what remains, so a short unit gives rows of zero
    // height instead of rows that overlap or fall outside it.
    const int cut = juce::jmin(2, rest);
    const int rest1 = rest - cut;
    const int r = juce::jmin(T((float) rest1 * 0.27f), rest1);
    const int y2 = iy + t + cut;
    // The power button is about r + 2 wide and the value label 1.25 r; the name takes the middle,
    // with side gaps of 1..6 px.
    const int p = juce::jmin(r + 2, iw);
    powerButton.setBounds(box(ix + 1, y2, p - 2, r));
    const int q = juce::jmin(T((float) r * 1.25f), iw - p);
    valueLabel.setBounds(box(ix + iw - q + 1, y2, q - 2, r));
    dragBox.setBounds(valueLabel.getBounds());
    const int nw = iw - p - q;
    const int e = juce::jlimit(1, 6, T((float) nw * 0.1f));
    nameLabel.setBounds(box(ix + p + e, y2, nw - 2 * e, r));

    // Channel, "CC" and the target controller.
    const int rest2 = rest1 - r;
    const int gap2 = juce::jmin(g, rest2);
    const int yb = y2 + r + gap2;
    const int r2 = juce::jmin(T((float) rest1 * 0.27f), rest2 - gap2);
    const int bw = juce::jmax(0, iw - 2);
    const int right = ix + 1 + bw;
    // The channel box takes the right 43 % of the row. After a gap of 5 % of its width (at least 2
    // px), the "CC" caption takes 28 % of the rest and the target box the remainder.
    const int c = juce::jmin(T((float) bw * 0.43f), bw);
    channelBox.setBounds(box(right - c + juce::jmin(1, c), yb, c - juce::jmin(1, c), r2));
    const int d = juce::jmin(juce::jmax(T((float) c * 0.05f), 2), bw - c);
    const int rem = bw - c - d;
    const int l = juce::jmin(T((float) rem * 0.28f), rem);
    ccLabel.setBounds(box(ix + 1, yb, l - juce::jmin(2, l), r2));
    const int rem2 = rem - l;
    ccBox.setBounds(box(ix + 1 + l + juce::jmin(2, rem2), yb, rem2 - juce::jmin(2, rem2), r2));

    // Min and Max.
    const int rest3 = rest2 - gap2 - juce::jmax(0, r2);
    const int gap3 = juce::jmin(g, juce::jmax(0, rest3));
    const int y5 = yb + juce::jmax(0, r2) + gap3;
    const int s = juce::jmax(0, rest3 - gap3);
    // The bottom margin is 22 % of the last band, kept between 2 and 10 px and never more than the
    // band itself.
    const int m = juce::jmin(juce::jmax(2, juce::jmin(T((float) s * 0.22f), 10)), s);
    const int r3 = juce::jmax(0, s - m);
    // Min fills the left part and Max the right half, each trimmed by a couple of pixels of
    // spacing.
    const int hb = juce::jmin(T((float) bw * 0.5f), bw);
    minBox.setBounds(box(ix + 2, y5, bw - hb - 2, r3));
    maxBox.setBounds(box(right - hb + 1, y5, hb - 2, r3));
}

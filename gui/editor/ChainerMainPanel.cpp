// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChainerMainPanel.h"

#include "PluginSettingState.h"
#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"

namespace
{
// A chainer number box: the control row's and the target cells' look.
void shapeChainerBox(juce::Component& owner, juce::Slider& box, juce::LookAndFeel& look, const juce::String& tooltip,
                     const ZuMirabox_ColorTheme& theme)
{
    // Adds the box to the owner as a visible child and keeps keyboard focus away from it, so
    // dragging it never takes the keys from a text field or menu.
    owner.addAndMakeVisible(box);
    zu::global::keepFocusAway(box);
    box.setName({});
    box.setLookAndFeel(&look);
    box.setTooltip(tooltip);
    box.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    // Velocity-mode dragging: sensitivity 1, threshold 1 pixel, and an offset read from the theme,
    // with the ctrl+alt flags given as the mode-swap keys.
    box.setVelocityModeParameters(
        1.0, 1, theme.dragValue(ThemeDrag::velocityOffset), false,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
    ZuStyle::set(box, ZuStyle::barflag, 0);
    ZuStyle::set(box, ZuStyle::fontsize, 0.7);
    // Switched off, the chainer's settings stay readable, dimmed.
    ZuStyle::set(box, ZuStyle::showdisabled, 1);
    // The box is dragged as a rotary in either direction and has no JUCE text box, so
    // textFromValueFunction is the only way each owner turns the value into display text.
    box.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    // These colours come from skin 0; only ChainerCtrlPanel::setSkinMode recolours them later, so
    // target cells keep them.
    box.setColour(juce::Slider::backgroundColourId, theme.entry(ThemeEntry::unitAreaBgColor, 0));
    box.setColour(juce::Slider::textBoxBackgroundColourId, theme.entry(ThemeEntry::unitAreaBgColor, 0));
    box.setColour(juce::Slider::textBoxTextColourId, theme.entry(ThemeEntry::unitBoxTextColor, 0));
    box.setColour(juce::Slider::trackColourId, theme.entry(ThemeEntry::pitchUnitColor, 0).withAlpha(0.4f));
    box.setColour(juce::Slider::textBoxOutlineColourId, theme.entry(ThemeEntry::unitBoxOutlineColor, 0));
}

// Truncates toward zero, sends NaN or infinity to lo, then clamps to lo..hi: 3.9 gives 3, 20 with
// hi 16 gives 16, and NaN with lo 2 gives 2.
int wholeValue(double v, int lo, int hi)
{
    return juce::jlimit(lo, hi, std::isfinite(v) ? (int) v : lo);
}

// The theme's colour of each target group (skin 0) and the settings colour of
// targets 1..15: pitch, parameter, CC units, the CC racks, octave-transpose.
int targetGroup(int u)
{
    // Targets 1..12 fall into groups of four, 13 and 14 into group 3, and anything above into
    // group 4. For example, u 7 gives (7-1)/4 = 1 and u 9 gives 2; callers only pass
    // 1..numTargets.
    return u <= 12 ? (u - 1) / 4 : (u <= 14 ? 3 : 4);
}
// Indexed by targetGroup; its order must match groupSettingsColour so that a group's theme colour
// and its settings colour name the same unit kind.
constexpr ThemeEntry groupThemeEntry[] = {ThemeEntry::pitchUnitColor, ThemeEntry::paramUnitColor,
                                          ThemeEntry::ccUnitColor, ThemeEntry::ccRackUnitColor,
                                          ThemeEntry::octTpUnitColor};
// Indices into the editor's unit colour list, used by ChainerTargetPanel::colorMapping.
constexpr int groupSettingsColour[] = {PluginSettingState::pitchColor, PluginSettingState::paramColor,
                                       PluginSettingState::ccColor, PluginSettingState::ccRackColor,
                                       PluginSettingState::octTpColor};
} // namespace

//==============================================================================
ChainerCtrlPanel::ChainerCtrlPanel()
{
    // Starts with the skin 0 background; setSkinMode replaces it.
    backgroundColour = colorTheme->entry(ThemeEntry::panelBgColor, 0);
    for (auto [label, text] :
         {std::pair<juce::Label*, const char*>{&sizeLabel, "Step Size"}, {&speedLabel, "Inc Speed"}})
    {
        zu::global::addCaption(*this, *label, labelLook.get(), backgroundColour, text, 0.59f);
        ZuStyle::set(*label, ZuStyle::showdisabled, 1);
    }
    // Both boxes share boxLook; the destructor detaches it from them.
    shapeChainerBox(*this, sizeBox, boxLook.get(), "Sets the chaner step size", *colorTheme);
    shapeChainerBox(*this, speedBox, boxLook.get(), "Sets the chaner step inc speed", *colorTheme);
}

ChainerCtrlPanel::~ChainerCtrlPanel()
{
    // Undoes the listener that setAttachments adds, so the size value stops calling this panel.
    sizeBox.getValueObject().removeListener(this);
    // Clears the look-and-feel from both labels and both boxes, so none of them still points at
    // the look objects while the panel is torn down.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&sizeLabel, &speedLabel, &sizeBox, &speedBox})
        c->setLookAndFeel(nullptr);
}

void ChainerCtrlPanel::setAttachments(juce::ValueTree paramTree)
{
    // Step size runs from 2 to 16 in whole steps.
    attacher->attachToSlider(paramTree, "p0_chrsize", 4.0f, {2.0, 16.0, 1.0}, sizeBox);
    sizeBox.textFromValueFunction = [](double v) { return juce::String(wholeValue(v, 2, 16)); };
    attacher->attachToSlider(paramTree, "p0_chrspd", 4.0f, {0.0, 6.0, 1.0}, speedBox);
    // speedTexts is indexed 0..6 after clamping, so it must hold at least seven entries.
    speedBox.textFromValueFunction = [this](double v) { return speedTexts[wholeValue(v, 0, 6)]; };
    // Listens only to the size box; a speed change leaves step enabling alone.
    sizeBox.getValueObject().addListener(this);
}

// Does nothing until the panel sits inside a ChainerMainPanel; after that, each step-size change
// re-enables the steps.
void ChainerCtrlPanel::valueChanged(juce::Value&)
{
    if (auto* page = findParentComponentOfClass<ChainerMainPanel>())
        page->updateStepEnabling();
}

void ChainerCtrlPanel::setSkinMode(int skin)
{
    backgroundColour = colorTheme->entry(ThemeEntry::panelBgColor, skin);
    for (auto* label : {&sizeLabel, &speedLabel})
        zu::global::recolourCaption(*label, backgroundColour, juce::Colour(0xffb0b0b0));
    for (auto* box : {&sizeBox, &speedBox})
    {
        box->setColour(juce::Slider::backgroundColourId, backgroundColour);
        // The text box background is the skin background darkened well below the box's own
        // background.
        box->setColour(juce::Slider::textBoxBackgroundColourId, backgroundColour.darker(1.8f));
        box->setColour(juce::Slider::textBoxTextColourId, colorTheme->entry(ThemeEntry::unitBoxTextColor, skin));
        box->setColour(juce::Slider::trackColourId,
                       colorTheme->entry(ThemeEntry::pitchUnitColor, skin).withAlpha(0.4f));
        box->setColour(juce::Slider::textBoxOutlineColourId, colorTheme->entry(ThemeEntry::unitBoxOutlineColor, skin));
    }
    // Repaints so paint picks up the new backgroundColour.
    repaint();
}

void ChainerCtrlPanel::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);
}

void ChainerCtrlPanel::resized()
{
    const int W = juce::jmax(getWidth() - 2, 0), H = juce::jmax(getHeight() - 2, 0);
    // The size half takes 48.5% of the interior width, and the speed half is no wider than that
    // and sits flush right. For example, W 200 gives P 97 and Q = min(103, 97) = 97, so the speed
    // half starts at x 104.
    const int P = juce::jmin(W, (int) ((float) W * 0.485f));
    const int Q = juce::jmin(W - P, P);
    const auto half = [H](juce::Label& label, juce::Slider& box, int x0, int S)
    {
        // Inside each half, the label takes 45% with 5% padding on each side and the box takes the
        // rest with 10% padding. For example, S 97 gives S1 43 and p1 2, so the label is 39 wide;
        // p2 is 5, so the box is 44 wide at x0+48.
        const int S1 = juce::jmin(S, (int) ((float) S * 0.45f));
        const int p1 = (int) ((float) S1 * 0.05f);
        label.setBounds(x0 + p1, 1, juce::jmax(S1 - 2 * p1, 0), H);
        const int p2 = (int) ((float) (S - S1) * 0.1f);
        box.setBounds(x0 + S1 + p2, 1, juce::jmax(S - S1 - 2 * p2, 0), H);
    };
    half(sizeLabel, sizeBox, 1, P);
    half(speedLabel, speedBox, 1 + W - Q, Q);
}

//==============================================================================
ChainerTargetUnitPanel::ChainerTargetUnitPanel()
{
    // The target cell always uses skin 1's background; colorMapping re-reads that same skin.
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, 1);
    // The "T" caption is replaced by the group number in setAttachments.
    zu::global::addCaption(*this, label, labelLook.get(), panelColor, "T", 0.9f);
    label.setColour(juce::Label::textColourId, juce::Colour(0xff101010));
    ZuStyle::set(label, ZuStyle::showdisabled, 1);
    shapeChainerBox(*this, box, boxLook.get(), "Sets the master chainer track for this unit", *colorTheme);
}

ChainerTargetUnitPanel::~ChainerTargetUnitPanel()
{
    label.setLookAndFeel(nullptr);
    box.setLookAndFeel(nullptr);
}

// Sets the caption colour first, then the caption text, then binds the box to its track parameter
// in the range 0..8.
void ChainerTargetUnitPanel::setAttachments(juce::ValueTree tree, juce::String id, juce::String labelText,
                                            juce::Colour colour)
{
    setBaseColor(colour);
    label.setText(labelText, juce::dontSendNotification);
    attacher->attachToSlider(tree, id, 0.0f, {0.0, 8.0, 1.0}, box);
    // Track 0 shows "-" and tracks 1..8 show their number; for example, 3.0 shows "3".
    box.textFromValueFunction = [](double v)
    {
        const int track = wholeValue(v, 0, 8);
        return track == 0 ? juce::String("-") : juce::String(track);
    };
}

// Sets the colour both as the label's JUCE background and as its style property, then repaints the
// label only.
void ChainerTargetUnitPanel::setBaseColor(const juce::Colour& colour)
{
    label.setColour(juce::Label::backgroundColourId, colour);
    ZuStyle::set(label, ZuStyle::bgcolor, colour);
    label.repaint();
}

void ChainerTargetUnitPanel::colorMapping()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, 1);
    repaint();
}

void ChainerTargetUnitPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChainerTargetUnitPanel::resized()
{
    const int W = juce::jmax(getWidth() - 2, 0), H = juce::jmax(getHeight() - 2, 0);
    // The top half holds the label, inset by 16% of that half above and below; the bottom half is
    // the box. For example, H 40 gives top 20 and pad 3, so the label sits at y 4 with height 14
    // and the box sits at y 21 with height 20.
    const int top = juce::jmin(H, (int) ((float) H * 0.5f));
    const int pad = (int) ((float) top * 0.16f);
    label.setBounds(2, 1 + pad, juce::jmax(W - 2, 0), juce::jmax(top - 2 * pad, 0));
    box.setBounds(1, 1 + top, W, H - top);
}

//==============================================================================
ChainerTargetPanel::ChainerTargetPanel()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, 1);
    for (auto& cell : cells)
        addAndMakeVisible(cell);
}

void ChainerTargetPanel::setAttachments(juce::ValueTree paramTree)
{
    // Parameter ids run "p0_chrtar1" to "p0_chrtar<numTargets>".
    for (int u = 1; u <= numTargets; ++u)
    {
        const int group = targetGroup(u);
        // Captions restart at 1 in each group of four, so u 10 shows (9 % 4)+1 = 2. Targets 13 and
        // 14 show 1 and 2, and later targets show no text.
        const juce::String text = u <= 12 ? juce::String((u - 1) % 4 + 1) : (u <= 14 ? juce::String(u - 12) : "");
        getCell(u).setAttachments(paramTree, "p0_chrtar" + juce::String(u), text,
                                  colorTheme->entry(groupThemeEntry[group], 0));
    }
}

void ChainerTargetPanel::colorMapping()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, 1);
    // When the editor's unit colours are reachable, they replace the theme colours that
    // setAttachments gave the cells; otherwise the cells keep those theme colours.
    if (const auto colours = zu::global::unitColours(*this))
        for (int u = 1; u <= numTargets; ++u)
            getCell(u).setBaseColor((*colours)[(size_t) groupSettingsColour[targetGroup(u)]]);
    repaint();
}

// Re-colours each time the panel is added to or removed from a hierarchy, so the settings colours
// apply once an editor is above it.
void ChainerTargetPanel::parentHierarchyChanged()
{
    colorMapping();
}

void ChainerTargetPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChainerTargetPanel::resized()
{
    const int h = getHeight();
    // The vertical margin is 10% of the height, clamped to 1..8 pixels.
    const int mv = juce::jlimit(1, 8, (int) ((float) h * 0.1f));
    const int W = juce::jmax(getWidth() - 2, 0);
    // Each cell is about a fifteenth of W, truncated: W 300 gives 19, because the float product
    // falls just below 20. The row is centred in what is left over.
    const int c = (int) ((float) W * 0.0666666f);
    const int x0 = 1 + (int) ((float) (W - numTargets * c) * 0.5f);
    for (int i = 0; i < numTargets; ++i)
        cells[(size_t) i].setBounds(x0 + i * c, mv, c, juce::jmax(h - 2 * mv, 0));
}

//==============================================================================
ChainerMainPanel::ChainerMainPanel(juce::AudioProcessorValueTreeState&, juce::ValueTree tree, juce::ValueTree paramTree,
                                   MirabelGlobalData& globalData)
    : stepArea(globalData), guiTree(tree)
{
    // skinMode is read here before any colorMapping call.
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);

    addAndMakeVisible(stepArea);
    // Each sub-panel is attached right after it is added, so ChainerCtrlPanel's size listener
    // exists before the deferred resync below.
    stepArea.setAttachments(paramTree);
    addAndMakeVisible(ctrlPanel);
    ctrlPanel.setAttachments(paramTree);
    addAndMakeVisible(targetPanel);
    targetPanel.setAttachments(paramTree);

    zu::global::addCaption(*this, titleLabel, labelLook.get(), panelColor, "Snapshot Chainer", 0.9f);
    titleLabel.setColour(juce::Label::textColourId, colorTheme->entry(ThemeEntry::ccUnitColor, 0));
    ZuStyle::set(titleLabel, ZuStyle::fontsize, 0.61);

    addAndMakeVisible(powerButton);
    zu::global::keepFocusAway(powerButton);
    powerButton.setButtonText("power");
    powerButton.setLookAndFeel(&powerLook.get());
    powerButton.setClickingTogglesState(true);
    powerButton.setTooltip("Toggles the snapshot chainer on/off");
    ZuStyle::set(powerButton, ZuStyle::svgname, "power");
    ZuStyle::set(powerButton, ZuStyle::scale, 0.8);
    attacher->attachToButton(paramTree, "p0_chrpwr", false, powerButton);
    // Every toggle of the power parameter reaches valueChanged, which falls through to
    // onoffStateChanged.
    powerButton.getToggleStateValue().addListener(this);

    addAndMakeVisible(trackButton);
    zu::global::keepFocusAway(trackButton);
    trackButton.setLookAndFeel(&trackLook.get());
    trackButton.setClickingTogglesState(true);
    ZuStyle::set(trackButton, ZuStyle::showdisabled, 1);
    for (auto* button : {&powerButton, &trackButton})
    {
        button->setColour(juce::TextButton::buttonOnColourId, panelColor);
        button->setColour(juce::TextButton::buttonColourId, panelColor);
        button->setColour(juce::TextButton::textColourOffId, juce::Colour(0xff303030));
        button->setColour(juce::TextButton::textColourOnId, juce::Colour(0xffe0e0e0));
    }
    attacher->attachToButton(paramTree, "p0_chrtrksel", false, trackButton);
    // Shows the track group the attached parameter already holds, without waiting for a change.
    stepArea.setTrkSelIndex(trackButton.getToggleState() ? 1 : 0);
    // Every change of the group, a loaded state's too, shows its tracks.
    trackButton.getToggleStateValue().addListener(this);

    // Once resyncDelayMs has passed, re-applies the power state and step enabling from whatever
    // values the controls hold then. Until that happens, every sub-panel keeps the visible,
    // enabled state it was added with. The SafePointer turns the call into a no-op if the panel is
    // already gone.
    juce::Component::SafePointer<ChainerMainPanel> self(this);
    juce::Timer::callAfterDelay(resyncDelayMs,
                                [self]
                                {
                                    if (auto* page = self.getComponent())
                                    {
                                        page->onoffStateChanged();
                                        page->updateStepEnabling();
                                    }
                                });
}

ChainerMainPanel::~ChainerMainPanel()
{
    powerButton.getToggleStateValue().removeListener(this);
    trackButton.getToggleStateValue().removeListener(this);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&titleLabel, &powerButton, &trackButton})
        c->setLookAndFeel(nullptr);
}

// Only the track button's value is told apart; every other value this panel listens to is treated
// as the power switch.
void ChainerMainPanel::valueChanged(juce::Value& value)
{
    if (value.refersToSameSourceAs(trackButton.getToggleStateValue()))
        stepArea.setTrkSelIndex(trackButton.getToggleState() ? 1 : 0);
    else
        onoffStateChanged();
}

// With power off, the step grid is hidden outright, while the controls, the track button and the
// targets stay visible but disabled; their showdisabled style keeps them dimmed rather than blank.
void ChainerMainPanel::onoffStateChanged()
{
    const bool on = powerButton.getToggleState();
    stepArea.setVisible(on);
    ctrlPanel.setEnabled(on);
    trackButton.setEnabled(on);
    targetPanel.setEnabled(on);
}

void ChainerMainPanel::updateStepEnabling()
{
    // The step size is clamped to 0..numSteps, and each row enables exactly the boxes whose index
    // is below it. For example, a size of 4 enables boxes 0..3 in every track, including those in
    // the hidden group, so switching groups needs no update.
    const int size = wholeValue(ctrlPanel.sizeBox.getValue(), 0, ChainerStepPanel::numSteps);
    for (int j = 0; j < ChainerStepPanelMain::numTracks; ++j)
        for (int k = 0; k < ChainerStepPanel::numSteps; ++k)
            stepArea.getRow(j).getBox(k).setEnabled(k < size);
}

void ChainerMainPanel::colorMapping()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    stepArea.setSkinMode(skinMode);
    ctrlPanel.setSkinMode(skinMode);
    zu::global::recolourCaption(titleLabel, panelColor, juce::Colour(0xffb0b0b0));
    powerButton.setColour(juce::TextButton::buttonOnColourId, panelColor);
    powerButton.setColour(juce::TextButton::buttonColourId, panelColor);
    // The power text's off colour here is darker than the one the constructor set.
    powerButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff101010));
    powerButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffe0e0e0));
    // The track button's background comes from the style property, while its on and off colours
    // are fixed greys that do not depend on the skin.
    ZuStyle::set(trackButton, ZuStyle::bgcolor, panelColor);
    trackButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffe0e0e0));
    trackButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff909090));
    trackButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffa0a0a0));
    trackButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff202020));
    repaint();
}

void ChainerMainPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChainerMainPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Worked layout for 1000x200: m = min(14, 12) = 12, W 976, H 198, A 204 for the control
    // column, B = min(772, 306) = 306 for the targets, and M 466 for the steps.
    const int m = juce::jlimit(1, 14, (int) ((float) h * 0.06f));
    const int W = juce::jmax(w - 2 * m, 0), H = juce::jmax(h - 2, 0);
    const int A = juce::jmin(W, (int) ((float) W * 0.21f));
    const int B = juce::jmin(W - A, (int) ((float) A * 1.5f));
    const int M = W - A - B;

    // The header takes 45% of H: T 89, d 8, T2 73. The power button is min(202, 80) = 80 wide, the
    // track button gets 50 of the remaining 122 less 5, and the title gets the 72 in between.
    const int T = juce::jmin(H, (int) ((float) H * 0.45f));
    const int d = (int) ((float) T * 0.1f);
    const int T2 = juce::jmax(T - 2 * d, 0), A2 = juce::jmax(A - 2, 0);
    const int L = juce::jmin(A2, (int) ((float) T2 * 1.1f));
    powerButton.setBounds(m + 1, 1 + d, L, T2);
    const int R = A2 - L;
    const int Wt = juce::jmin(R, (int) ((float) R * 0.41f));
    const int f = juce::jmin(Wt, (int) ((float) Wt * 0.1f));
    const int e = (int) ((float) T2 * 0.11f);
    trackButton.setBounds(m + 1 + A2 - Wt + f, 1 + d + e, juce::jmax(Wt - f, 0), juce::jmax(T2 - 2 * e, 0));
    titleLabel.setBounds(m + 1 + L, 1 + d, R - Wt, T2);

    // The gap above and below the control panel is 18% of the space under the header, clamped to
    // 1..12: 109 gives 19, clamped to 12, so ctrlPanel sits at y 102 with height 85.
    const int k = juce::jlimit(1, 12, (int) ((float) (H - T) * 0.18f));
    ctrlPanel.setBounds(m, 1 + T + k, A, juce::jmax(H - T - 2 * k, 0));

    // The step area keeps a 3.5% gap from the controls (16 pixels in the example) and takes the
    // full height.
    const int g = juce::jmin(M, (int) ((float) M * 0.035f));
    stepArea.setBounds(m + A + g, 1, M - g, H);

    // The target panel is inset one pixel inside the last B pixels of the usable width.
    targetPanel.setBounds(m + W - B + 1, 2, juce::jmax(B - 2, 0), juce::jmax(H - 2, 0));
}

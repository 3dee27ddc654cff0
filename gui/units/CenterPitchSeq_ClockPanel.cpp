// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPitchSeq_ClockPanel.h"

#include "CenterPanelNumBoxUnit.h"
#include "ZuCenterUnitPanelBase.h"
#include "ZuStyleProps.h"

namespace
{
// The synced rate is stored as a clock-division index; the free rate is a normalised 0..1 value.
// Reset counts go up to 1024.
constexpr float syncedRateDefault = 11.0f;
constexpr float freeRateDefault = 0.3f;
constexpr double maxResetCount = 1024.0;
} // namespace

CenterPitchSeq_ClockPanel::CenterPitchSeq_ClockPanel()
{
    baseColor = entry(ThemeEntry::unitBgColor);
    // Only the synced rate has a modulation slot; setAttachment binds modPair to the same id as
    // that knob.
    addAndMakeVisible(modPair);
    modPair.setBgColor(entry(ThemeEntry::unitAreaBgColor));
    modPair.setThumbColor(entry(ThemeEntry::unitModKnobColor));

    addAndMakeVisible(clockType);
    clockType.setCenterPanelFlag();

    setUpRateKnob(syncedRateKnob, "Sets the clock speed");
    setUpRateKnob(freeRateKnob, {});
    // The box's displayed maximum is the last clock-division index.
    ZuStyle::set(syncedRateKnob, ZuStyle::maxval, DispShareData::numClockDivisions - 1);

    addAndMakeVisible(syncButton);
    syncButton.setButtonText("sync");
    syncButton.setLookAndFeel(&syncLook.get());
    syncButton.setClickingTogglesState(true);
    syncButton.setTooltip("BPM synced speed");
    ZuStyle::setColour(syncButton, ZuStyle::bgcolor, baseColor);
    ZuStyle::setColour(syncButton, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor));
    ZuStyle::setReal(syncButton, ZuStyle::reducefactor, 0.03f);
    syncButton.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::pitchUnitColor));
    syncButton.setColour(juce::TextButton::buttonColourId, baseColor);
    syncButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::selectorTextOffColor));
    syncButton.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));
}

CenterPitchSeq_ClockPanel::~CenterPitchSeq_ClockPanel()
{
    // Removes the listener that setAttachment added to the sync toggle's value.
    syncButton.getToggleStateValue().removeListener(this);
    syncButton.setLookAndFeel(nullptr);
    syncedRateKnob.setLookAndFeel(nullptr);
    freeRateKnob.setLookAndFeel(nullptr);
}

// Both rate knobs start with a 0..1 range and share one look, tooltip aside. Only the synced one
// gets a tooltip.
void CenterPitchSeq_ClockPanel::setUpRateKnob(juce::Slider& knob, const juce::String& tooltip)
{
    addAndMakeVisible(knob);
    knob.setName({});
    knob.setTooltip(tooltip);
    knob.setRange(0.0, 1.0);
    shapeUnitNumberBox(knob, knobLook.get(), colorTheme->dragValue(ThemeDrag::velocityOffsetClock));
    ZuStyle::set(knob, ZuStyle::barflag, 1);
    ZuStyle::setReal(knob, ZuStyle::fontsize, 0.87f);
    colourRateKnob(knob, entry(ThemeEntry::pitchUnitColor), 0.3f);
}

void CenterPitchSeq_ClockPanel::colourRateKnob(juce::Slider& knob, juce::Colour unitColour, float trackAlpha)
{
    knob.setColour(juce::Slider::backgroundColourId, baseColor);
    knob.setColour(juce::Slider::textBoxBackgroundColourId, baseColor);
    knob.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    knob.setColour(juce::Slider::trackColourId, unitColour.withAlpha(trackAlpha));
    knob.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
}

juce::String CenterPitchSeq_ClockPanel::freeRateText(double value)
{
    // Formats the free rate from DispShareData::freeRateHz, with " Hz" appended.
    return juce::String(DispShareData::freeRateHz(value)) + " Hz";
}

juce::String CenterPitchSeq_ClockPanel::syncedRateText(double value)
{
    // Maps the value to a list index and shows that entry's clock-division name.
    const ZuShared<DispShareData> names;
    return names->clockDivNames[(size_t) DispShareData::listIndex(value, DispShareData::numClockDivisions)];
}

void CenterPitchSeq_ClockPanel::setAttachment(juce::ValueTree unitTree, juce::String prefix)
{
    clockType.setAttachment(unitTree, prefix);
    // The synced knob is bound to "sclk" over 0..numClockDivisions-1 in whole steps, and the mod
    // pair uses the same id. The free knob is bound to "fclk" over 0..1.
    const auto syncedId = prefix + "sclk";
    attacher->attachToSlider(unitTree, juce::Identifier(syncedId), syncedRateDefault,
                             juce::NormalisableRange<double>(0.0, DispShareData::numClockDivisions - 1.0, 1.0),
                             syncedRateKnob);
    modPair.setAttachment(unitTree, syncedId);
    attacher->attachToSlider(unitTree, juce::Identifier(prefix + "fclk"), freeRateDefault,
                             juce::NormalisableRange<double>(0.0, 1.0), freeRateKnob);
    attacher->attachToButton(unitTree, juce::Identifier(prefix + "csync"), true, syncButton);
    // The listener is added only after the toggle is bound, and the closing call shows the knobs
    // to match the stored sync state.
    syncButton.getToggleStateValue().addListener(this);

    syncedRateKnob.textFromValueFunction = syncedRateText;
    freeRateKnob.textFromValueFunction = freeRateText;
    syncedRateKnob.updateText();
    freeRateKnob.updateText();
    syncButtonClicked();
}

void CenterPitchSeq_ClockPanel::syncButtonClicked()
{
    // Synced shows the division knob and clock type; free shows the Hz knob. Both knobs share one
    // set of bounds, so only one is visible at a time.
    const bool synced = (bool) syncButton.getToggleStateValue().getValue();
    syncedRateKnob.setVisible(synced);
    clockType.setVisible(synced);
    freeRateKnob.setVisible(!synced);
}

void CenterPitchSeq_ClockPanel::valueChanged(juce::Value&)
{
    // Any change of the toggle's value, whether from a click or from the bound tree, reapplies the
    // visibility.
    syncButtonClicked();
}

void CenterPitchSeq_ClockPanel::setSkinMode(int skin)
{
    skinMode = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    auto unitColour = entry(ThemeEntry::pitchUnitColor);
    // Inside a unit panel, that unit's colour replaces the theme's pitch colour.
    if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        unitColour = unit->unitColor;
    clockType.setSkinMode(skin);
    colourRateKnob(syncedRateKnob, unitColour, 0.4f);
    colourRateKnob(freeRateKnob, unitColour, 0.4f);
    ZuStyle::setColour(syncButton, ZuStyle::bglayercolor, entry(ThemeEntry::panelBgColor));
    ZuStyle::setColour(syncButton, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor));
    ZuStyle::setColour(syncButton, ZuStyle::focuscolor, unitColour);
    syncButton.setColour(juce::TextButton::buttonOnColourId, unitColour);
    syncButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::selectorOffColor));
    syncButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::selectorTextOffColor));
    syncButton.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));
    modPair.setBgColor(baseColor);
    modPair.setThumbColor(entry(ThemeEntry::unitModKnobColor));
    repaint();
}

void CenterPitchSeq_ClockPanel::resized()
{
    const auto area = getLocalBounds().reduced(1);
    const int x = area.getX(), y = area.getY(), iw = area.getWidth(), ih = area.getHeight();
    // The top 56% holds the knob and mod pair; the rest, less 1 px, holds the sync row. With iw
    // 100 and ih 50: top 28, b 21, pair 40 wide, knob 55x26, sync 32 wide, clock type at x 53 and
    // 47 wide.
    const int top = (int) (ih * 0.56);
    const int b = juce::jmax(0, ih - top - 1);
    const int pairWidth = juce::jmin((int) (b * 2.4), (int) (iw * 0.4));
    modPair.setBounds(x + iw - pairWidth, y, pairWidth, top);
    const int knobWidth = juce::jmax(0, iw - pairWidth - juce::jmax(2, (int) (iw * 0.05)));
    const int knobHeight = juce::jmax(0, top - juce::jmax(1, (int) (top * 0.1)));
    syncedRateKnob.setBounds(x, y, knobWidth, knobHeight);
    freeRateKnob.setBounds(x, y, knobWidth, knobHeight);
    const int bottomY = y + juce::jmin(top + 1, ih);
    const int syncWidth = juce::jmin((int) (b * 1.55), iw);
    syncButton.setBounds(x, bottomY, syncWidth, b);
    const int typeX = juce::jmin(syncWidth + (int) (syncWidth * 0.68), iw);
    clockType.setBounds(x + typeX, bottomY, iw - typeX, b);
}

//==============================================================================
CenterPanel_Reset::CenterPanel_Reset()
{
    // A "Reset Count" caption sits above a whole-number box from 0 to 1024, whose text is rounded
    // down.
    baseColor = entry(ThemeEntry::unitBgColor);
    addAndMakeVisible(caption);
    caption.setLookAndFeel(&labelLook.get());
    caption.setText("Reset Count", juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false, false, false);
    caption.setColour(juce::Label::backgroundColourId, baseColor);
    caption.setColour(juce::Label::textColourId, entry(ThemeEntry::unitLabelTextColor));
    ZuStyle::setReal(caption, ZuStyle::fontsize, 0.78f);
    ZuStyle::set(caption, ZuStyle::fontface, "Medium");

    addAndMakeVisible(knob);
    knob.setName({});
    knob.setRange(0.0, maxResetCount, 1.0);
    shapeUnitNumberBox(knob, knobLook.get(), colorTheme->dragValue(ThemeDrag::velocityOffsetClock));
    ZuStyle::set(knob, ZuStyle::barflag, 0);
    ZuStyle::setReal(knob, ZuStyle::fontsize, 0.78f);
    ZuStyle::set(knob, ZuStyle::maxval, maxResetCount);
    knob.setColour(juce::Slider::backgroundColourId, baseColor);
    knob.setColour(juce::Slider::textBoxBackgroundColourId, baseColor.darker(0.5f));
    knob.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    knob.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.4f));
    knob.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    knob.textFromValueFunction = roundedDownText;
    knob.updateText();
}

CenterPanel_Reset::~CenterPanel_Reset()
{
    caption.setLookAndFeel(nullptr);
    knob.setLookAndFeel(nullptr);
}

void CenterPanel_Reset::setAttachment(juce::ValueTree unitTree, juce::String prefix)
{
    // Bound to prefix + "rst" with default 0 and whole steps up to 1024.
    attacher->attachToSlider(unitTree, juce::Identifier(prefix + "rst"), 0.0f,
                             juce::NormalisableRange<double>(0.0, maxResetCount, 1.0), knob);
}

void CenterPanel_Reset::setSkinMode(int skin)
{
    skinMode = skin;
    // The knob also gets the skin index; the colours below follow the theme at that skin.
    knob.skinIndex = skin;
    baseColor = entry(ThemeEntry::unitBgColor);
    caption.setColour(juce::Label::backgroundColourId, baseColor);
    caption.setColour(juce::Label::textColourId, entry(ThemeEntry::labelTextColor));
    knob.setColour(juce::Slider::backgroundColourId, baseColor);
    knob.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
    knob.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::boxTextColor));
    knob.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.2f));
    knob.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    repaint();
}

void CenterPanel_Reset::resized()
{
    // The caption takes 45% of the trimmed height, then a 2 px gap, and the knob is inset by 10%
    // of the width on each side. For 80x42: area 76x40, caption 18 high, knob 62x20.
    auto area = getLocalBounds().withTrimmedLeft(2).withTrimmedRight(2).withTrimmedTop(1).withTrimmedBottom(1);
    const int inset = (int) (area.getWidth() * 0.1);
    caption.setBounds(area.removeFromTop((int) (area.getHeight() * 0.45)));
    area.removeFromTop(2);
    knob.setBounds(area.reduced(inset, 0));
}

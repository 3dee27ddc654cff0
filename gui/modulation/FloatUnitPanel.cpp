// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloatUnitPanel.h"
#include "ZuStyleProps.h"

// slot.second is zero-based: slot 0 shows the label "1" and the handle text "MOD1". The colours
// start from skin 0 until setSkinMode() replaces them.
ModMenuPanel::ModMenuPanel(FloatUnitPanel& ownerPanel, std::pair<int, int> slot)
    : unitAndSlot(slot), handle("MOD" + juce::String(slot.second + 1), juce::Colour(0xff000000)), owner(ownerPanel)
{
    handle.handleBgColor = juce::Colour(0xffa0a0a0);
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, 0);
    addAndMakeVisible(slotLabel);
    slotLabel.setText(juce::String(slot.second + 1), juce::dontSendNotification);
    // The destructor resets this look-and-feel pointer, and the power button's, to nullptr.
    slotLabel.setLookAndFeel(&labelLook.get());
    slotLabel.setJustificationType(juce::Justification::centred);
    slotLabel.setColour(juce::Label::backgroundColourId, bgColour);
    slotLabel.setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));
    // Both the Label colour and the style property are written, because the look-and-feel reads
    // the property at paint time. The 0.95f font size is stored as a double.
    ZuStyle::set(slotLabel, ZuStyle::bgcolor, bgColour);
    ZuStyle::set(slotLabel, ZuStyle::fontsize, 0.95f);
    ZuStyle::set(slotLabel, ZuStyle::fontface, "Medium");

    addAndMakeVisible(powerButton);
    powerButton.setButtonText("Power");
    powerButton.setLookAndFeel(&powerLook.get());
    // The toggle state's Value gets a listener only in setAttachment(), so clicks made before that
    // do not reach powerButtonClicked().
    powerButton.setClickingTogglesState(true);
    powerButton.setTooltip("Modulation unit on/off");
    powerButton.setColour(juce::TextButton::buttonOnColourId, bgColour);
    powerButton.setColour(juce::TextButton::buttonColourId, bgColour);
    powerButton.setColour(juce::TextButton::textColourOffId, bgColour.brighter(0.25f));
    powerButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffd0d0d0));

    addAndMakeVisible(modeButton);
    addAndMakeVisible(handle);
}

// Removes the listener that setAttachment() added, then clears both look-and-feel pointers.
ModMenuPanel::~ModMenuPanel()
{
    powerButton.getToggleStateValue().removeListener(this);
    powerButton.setLookAndFeel(nullptr);
    slotLabel.setLookAndFeel(nullptr);
}

// The power state is bound under prefix + "pwr". The trailing powerButtonClicked() call brings the
// mode button's enablement, the handle's visibility and the LFO panel in line with the stored
// state, without waiting for a change.
void ModMenuPanel::setAttachment(juce::ValueTree slotTree, juce::String prefix)
{
    modeButton.setAttachment(slotTree, prefix);
    attacher->attachToButton(slotTree, prefix + "pwr", false, powerButton);
    powerButton.getToggleStateValue().addListener(this);
    powerButtonClicked();
}

// The handle shows only while power is on and this component is enabled. Both powerButtonClicked()
// and enablementChanged() route here.
void ModMenuPanel::applyHandleVisibility()
{
    handle.setVisible(powerButton.getToggleState() && isEnabled());
}

// This is the common path for attachment, value changes and clicks. After updating its own
// children, it forwards to the owner's LFO panel.
void ModMenuPanel::powerButtonClicked()
{
    modeButton.setEnabled(powerButton.getToggleState());
    applyHandleVisibility();
    owner.getLfoPanel().powerButtonClicked();
}

void ModMenuPanel::valueChanged(juce::Value&)
{
    powerButtonClicked();
}

void ModMenuPanel::enablementChanged()
{
    applyHandleVisibility();
}

void ModMenuPanel::setSkinMode(int skin, juce::Colour unitColour)
{
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, skin);
    handle.handleBgColor = bgColour;
    handle.repaint();
    ZuStyle::set(slotLabel, ZuStyle::bgcolor, bgColour);
    slotLabel.setColour(juce::Label::backgroundColourId, bgColour);
    slotLabel.setColour(juce::Label::textColourId, unitColour);
    modeButton.setSkinMode(skin);
    modeButton.setBaseColor(unitAndSlot.first, unitColour);
    powerButton.setColour(juce::TextButton::buttonOnColourId, bgColour);
    powerButton.setColour(juce::TextButton::buttonColourId, bgColour);
    powerButton.setColour(juce::TextButton::textColourOffId, unitColour.darker(1.5f));
    powerButton.setColour(juce::TextButton::textColourOnId, unitColour.brighter(0.2f));
    handle.handleBgColor = unitColour;
    handle.repaint();
}

// The power button background is always taken from skin 0, whatever skin setSkinMode() last
// applied.
void ModMenuPanel::setBaseColor(juce::Colour colour)
{
    modeButton.setBaseColor(unitAndSlot.first, colour);
    const auto off = colorTheme->entry(ThemeEntry::modPanelBgColor, 0);
    powerButton.setColour(juce::TextButton::buttonOnColourId, off);
    powerButton.setColour(juce::TextButton::buttonColourId, off);
    powerButton.setColour(juce::TextButton::textColourOffId, colour.darker(1.5f));
    powerButton.setColour(juce::TextButton::textColourOnId, colour.brighter(0.2f));
    slotLabel.setColour(juce::Label::textColourId, colour);
    handle.handleBgColor = colour;
    handle.repaint();
}

// The head is prepended to the current ddId, so each call adds another head in front.
void ModMenuPanel::setDdIdHead(juce::String head)
{
    handle.ddId = head + handle.ddId;
}

double ModMenuPanel::getCurOnOffAndModeState(std::pair<bool, int>& state) const
{
    return owner.getCurOnOffAndModeState(state);
}

// The top row of height A holds the label and the power button, the handle takes the bottom B
// rows, and the mode button sits in the gap between them with margin E. For example, a 100×200
// panel gives m = 12, W = 98, L = 13, R = 85, H = 176, A = 51, B = 51, Q = 29 and E = 11. The
// handle is then at y = 137 and the mode button at y = 74 with height 52. A short panel can make
// B, and so the handle, zero high.
void ModMenuPanel::resized()
{
    const int m = juce::jlimit(1, 12, (int) (0.18 * getWidth()));
    const int W = std::max(0, getWidth() - 2);
    const int L = std::min(W, juce::jlimit(1, 14, (int) (0.135 * W)));
    const int x0 = L + 1, R = W - L, top = m, H = std::max(0, getHeight() - 2 * m);
    const int A = std::min(H, (int) (0.6 * R)), B = std::min(A, H - A);
    const int Q = std::min(R, (int) (0.35 * R));
    slotLabel.setBounds(x0, top, Q, A);
    const int D = (int) (0.1 * (R - Q));
    powerButton.setBounds(x0 + Q + D, top, std::max(0, R - Q - 2 * D), A);
    handle.setBounds(x0, top + H - B, R, B);
    const int E = (int) (0.15 * (H - A - B));
    modeButton.setBounds(x0, top + A + E, R, std::max(0, H - A - B - 2 * E));
}

FloatUnitPanel::FloatUnitPanel(LfoData& data, std::pair<int, int> unitAndSlot)
    : unit(unitAndSlot.first), slot(unitAndSlot.second), header(*this, unitAndSlot), lfoPanel(*this, unitAndSlot, data)
{
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, 0);
    addAndMakeVisible(header);
    addAndMakeVisible(lfoPanel);
}

void FloatUnitPanel::setAttachment(juce::ValueTree slotTree, juce::String prefix)
{
    header.setAttachment(slotTree, prefix);
    lfoPanel.setAttachment(slotTree, prefix);
    // The head is characters 2 to 4 of the prefix, or fewer if the prefix is shorter.
    header.setDdIdHead(prefix.substring(2, 5));
}

// The LFO panel is reskinned first, then the header with the unit colour.
void FloatUnitPanel::setSkinMode(int skin, juce::Colour unitColour)
{
    bgColour = colorTheme->entry(ThemeEntry::modPanelBgColor, skin);
    lfoPanel.setSkinMode(skin);
    header.setSkinMode(skin, unitColour);
}

void FloatUnitPanel::setBaseColor(juce::Colour colour)
{
    header.setBaseColor(colour);
    lfoPanel.setBaseColor(colour);
}

double FloatUnitPanel::getCurOnOffAndModeState(std::pair<bool, int>& state) const
{
    const double v = header.getModeButtonValue();
    state.first = header.isPowerOn();
    state.second = std::isfinite(v) ? juce::jlimit(0, 2, (int) v) : 0;
    return v;
}

std::pair<bool, int> FloatUnitPanel::getCurOnOffAndModeState() const
{
    std::pair<bool, int> state;
    getCurOnOffAndModeState(state);
    return state;
}

// The LFO panel is made visible before the click is forwarded to it.
void FloatUnitPanel::modeButtonClicked()
{
    lfoPanel.setVisible(true);
    lfoPanel.modeButtonClicked();
}

void FloatUnitPanel::powerButtonClicked()
{
    lfoPanel.powerButtonClicked();
}

void FloatUnitPanel::setModPolAndIndctSrcValue(juce::Value polarity, juce::Value hoveredSource)
{
    lfoPanel.setModPolAndIndctSrcValue(polarity, hoveredSource);
}

// For example, a 302×102 panel gives W = 300, H = 100, e = 33 and c = 2. The header is then at (2,
// 3, 31, 96), the gap g = 2, and the LFO panel at x = 36 with width 265. The gap is limited to
// 1..8 and never exceeds the width left after the header.
void FloatUnitPanel::resized()
{
    const int W = std::max(0, getWidth() - 2), H = std::max(0, getHeight() - 2);
    const int e = std::min(W, (int) (0.113 * W));
    const int c = (int) (0.02 * H);
    header.setBounds(2, 1 + c, std::max(0, e - 2), std::max(0, H - 2 * c));
    const int g = std::min(juce::jlimit(1, 8, c), W - e);
    lfoPanel.setBounds(1 + e + g, 1, W - e - g, H);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorEditPanel.h"

#include "PluginSettingState.h"
#include "ZuCallOut.h"
#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
const juce::Colour pageColour{0xff101010};
// These captions follow the order of the settings' unitColors, which updateColor and
// handleCommandMessage both index by position.
constexpr const char* labelTexts[] = {"Pitch SEQ", "Param SEQ", "CC SEQ", "CC Rack", "Oct/TP SEQ"};
constexpr int selectorFlags = juce::ColourSelector::showAlphaChannel | juce::ColourSelector::showColourAtTop |
                              juce::ColourSelector::editableColour | juce::ColourSelector::showSliders |
                              juce::ColourSelector::showColourspace;
} // namespace

ColourChangeButton::ColourChangeButton() : juce::TextButton("Click to change colour...")
{
    zu::global::keepFocusAway(*this);
    // The height is fixed at 24 before fitting the width to the text; the parent's resized later
    // sets the final bounds.
    setSize(10, 24);
    changeWidthToFitText();
    setColour(juce::TextButton::textColourOffId, juce::Colour(0xff050505));
    setColour(juce::TextButton::textColourOnId, juce::Colour(0xff050505));
}

ColourChangeButton::~ColourChangeButton()
{
    // Detaches from any selector still open and dismisses its call-out, so that selector no longer
    // reports to this button once it is gone.
    if (auto* open = selector.getComponent())
        open->removeChangeListener(this);
    if (auto* box = callOut.getComponent())
        box->dismiss();
}

void ColourChangeButton::clicked()
{
    // Only the newest selector reports to this button: a previous one is detached before another
    // opens.
    if (auto* open = selector.getComponent())
        open->removeChangeListener(this);
    auto content = std::make_unique<juce::ColourSelector>(selectorFlags, 4, 7);
    content->setName("background");
    content->setCurrentColour(findColour(juce::TextButton::buttonColourId));
    content->addChangeListener(this);
    content->setColour(juce::ColourSelector::backgroundColourId, juce::Colours::transparentBlack);
    content->setSize(300, 400);
    // selector and callOut only observe; ownership of the selector moves to the call-out.
    selector = content.get();
    callOut = &launchZuCallOutOnDesktop(std::move(content), getScreenBounds(), zu::callout::coverFor(*this));
}

void ColourChangeButton::changeListenerCallback(juce::ChangeBroadcaster* source)
{
    // The selector's colour becomes the button colour, and the parent is then told through an
    // asynchronous command message, which is handled in ColorEditPanel::handleCommandMessage.
    if (auto* changed = dynamic_cast<juce::ColourSelector*>(source))
        setColour(juce::TextButton::buttonColourId, changed->getCurrentColour());
    if (auto* parent = getParentComponent())
        parent->postCommandMessage(colourChangedCommand);
}

//==============================================================================
ColorEditPanel::ColorEditPanel()
{
    addAndMakeVisible(background);
    background.setFill(pageColour);
    panelColor = pageColour;
    for (auto& button : buttons)
        addAndMakeVisible(button);
    for (int k = 0; k < numColours; ++k)
    {
        auto& label = labels[(size_t) k];
        addAndMakeVisible(label);
        label.setLookAndFeel(&labelLook.get());
        label.setText(labelTexts[k], juce::dontSendNotification);
        label.setJustificationType(juce::Justification::centred);
        ZuStyle::set(label, ZuStyle::bgcolor, panelColor);
        label.setColour(juce::Label::backgroundColourId, pageColour);
        label.setColour(juce::Label::textColourId, juce::Colour(0xffaaaaaa));
        ZuStyle::set(label, ZuStyle::fontsize, 0.92);
        ZuStyle::set(label, ZuStyle::fontface, "SemiBold");
    }
}

ColorEditPanel::~ColorEditPanel()
{
    for (auto& label : labels)
        label.setLookAndFeel(nullptr);
}

// Does nothing outside an editor; otherwise each button takes the stored colour at the same index.
void ColorEditPanel::updateColor()
{
    const auto access = zu::global::editorAccess(*this);
    if (!access)
        return;
    const auto& colours = access->getSettings().unitColors;
    for (int k = 0; k < numColours; ++k)
        buttons[(size_t) k].setColour(juce::TextButton::buttonColourId, colours[(size_t) k]);
}

// Reloads the colours every time the visibility changes, so the page opens showing the stored
// settings.
void ColorEditPanel::visibilityChanged()
{
    updateColor();
}

// Ignores the command id. Each colour change writes all the button colours into the settings,
// saves the settings file, and asks the editor to re-skin after skinDelayMs.
void ColorEditPanel::handleCommandMessage(int)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    auto& settings = ZuEditorAccess(editor->processor).getSettings();
    for (int k = 0; k < numColours; ++k)
        settings.unitColors[(size_t) k] = buttons[(size_t) k].findColour(juce::TextButton::buttonColourId);
    settings.updateAndSaveSettingFile();
    editor->startSkinTimer(skinDelayMs);
}

void ColorEditPanel::resized()
{
    const auto page = zu::global::roundedPageArea(getWidth(), getHeight());
    background.setPath(page.rounded);
    const int UW = page.usable.getWidth(), UH = page.usable.getHeight();
    const int Y0 = page.usable.getY();
    // Five columns of 20% each are centred in the usable area. Labels take 35% of the height, the
    // gap is 30% of the label height, and buttons take the rest, inset by 15% of the column width.
    // For example, a usable area of 500x100 gives cw 100, lh 35, g 10 and bh 55, so each button is
    // 70x53.
    const int cw = (int) ((float) UW * 0.2f);
    const int X0 = page.usable.getX() + (int) ((float) (UW - 5 * cw) * 0.5f);
    const int lh = juce::jmin((int) ((float) UH * 0.35f), UH);
    const int g = juce::jmin((int) ((float) lh * 0.3f), UH - lh);
    const int bh = UH - lh - g;
    const int bm = (int) ((float) cw * 0.15f);
    for (int k = 0; k < numColours; ++k)
    {
        labels[(size_t) k].setBounds(X0 + k * cw + 1, Y0, juce::jmax(cw - 2, 0), lh);
        buttons[(size_t) k].setBounds(X0 + k * cw + bm, Y0 + lh + g + 1, juce::jmax(cw - 2 * bm, 0),
                                      juce::jmax(bh - 2, 0));
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_MainPanel.h"
#include "ZuStyleProps.h"

ZuMirabox_MainPanel::ZuMirabox_MainPanel(juce::AudioProcessorValueTreeState& parameters, juce::ValueTree mainTree,
                                         juce::ValueTree paramTree, juce::ValueTree midiMapTree,
                                         MirabelGlobalData& globalData, CtrPtchSqData& pitchData, LfoData& lfoData,
                                         ScaleData& scaleData, ChordData& chordData, juce::Value modPolValue,
                                         juce::Value indctSrcValue)
    : centerContainer(parameters, mainTree, paramTree, globalData, scaleData, chordData, pitchData, lfoData),
      bottomPanel(parameters, mainTree, paramTree, midiMapTree, globalData, lfoData, scaleData, modPolValue,
                  indctSrcValue),
      menuPanel(paramTree)
{
    addAndMakeVisible(separator);
    // The black fill only lasts until the first resized(), which replaces it with a themed
    // gradient sized to the band.
    separator.setFill(juce::FillType(juce::Colours::black));
    addAndMakeVisible(centerContainer);
    addAndMakeVisible(bottomPanel);
    addAndMakeVisible(tooltipPanel);
    addAndMakeVisible(menuPanel);

    setUpSwitch(muteButton, "MUTE", "Mute");
    setUpSwitch(thruButton, "THRU", "Midi thru");
    muteButton.paramId = "global_mute";
    thruButton.paramId = "midithru";
    // Unlike MUTE and THRU, which are bound to the parameter state, CH LOCK is bound through
    // paramTree.
    setUpSwitch(chLockButton, "CH LOCK",
                "Midi CH Lock, if active, the Midi channel of each track will not be affected by a preset change.");
    // The attachments refer to the buttons, so the destructor resets them explicitly, while the
    // buttons still exist.
    muteAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(parameters, "p0_midimute", muteButton);
    thruAttachment =
        std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(parameters, "p0_midithru", thruButton);
    ZuParamAttacher::attachToButton(paramTree, "p0_midichlock", false, chLockButton);

    addAndMakeVisible(midiLabel);
    midiLabel.setText("MIDI", juce::dontSendNotification);
    midiLabel.setLookAndFeel(&labelLookAndFeel.get());
    midiLabel.setEditable(false, false, false);
    ZuStyle::set(midiLabel, ZuStyle::fontsize, (double) 0.99f);
    midiLabel.setJustificationType(juce::Justification::centred);
    // The background uses the skin mode current at construction. Only the buttons and the gradient
    // band are recoloured later.
    midiLabel.setColour(juce::Label::backgroundColourId, colorTheme->entry(ThemeEntry::mainBgColor, skinMode));
    midiLabel.setColour(juce::Label::textColourId, juce::Colour(0xffa0a0a0));

    // The units and the scale page take the loaded scale and chords once the
    // window has settled.
    juce::Component::SafePointer<ZuMirabox_MainPanel> self(this);
    // The SafePointer makes the callback do nothing if the panel is deleted before the delay runs
    // out. Scale is refreshed before chords, the same order presetIsChanged ends in.
    juce::Timer::callAfterDelay(firstSettingsDelayMs,
                                [self]
                                {
                                    if (auto* panel = self.getComponent())
                                    {
                                        panel->scaleParamChanged();
                                        panel->chordParamChanged();
                                    }
                                });
}

ZuMirabox_MainPanel::~ZuMirabox_MainPanel()
{
    // Stopping chordWindowTimer here keeps a pending preset-change check from reaching bottomPanel
    // during teardown.
    removeAllChildren();
    stopTimer(chordWindowTimer);
    muteAttachment.reset();
    thruAttachment.reset();
    // No switch keeps a pointer to the shared look-and-feel after the panel is gone.
    for (juce::TextButton* button : std::initializer_list<juce::TextButton*>{&muteButton, &thruButton, &chLockButton})
        button->setLookAndFeel(nullptr);
    midiLabel.setLookAndFeel(nullptr);
}

// The on and off fills are both the main background, so a switch's state shows only in its text
// colour: black when off, the theme's highlight colour when on.
void ZuMirabox_MainPanel::setUpSwitch(juce::TextButton& button, const juce::String& text, const juce::String& tooltip)
{
    const auto background = colorTheme->entry(ThemeEntry::mainBgColor, skinMode);
    addAndMakeVisible(button);
    button.setButtonText(text);
    button.setTooltip(tooltip);
    button.setLookAndFeel(&midiButtonLookAndFeel.get());
    button.setClickingTogglesState(true);
    ZuStyle::set(button, ZuStyle::bgcolor, background);
    button.setColour(juce::TextButton::buttonOnColourId, background);
    button.setColour(juce::TextButton::buttonColourId, background);
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff000000));
    button.setColour(juce::TextButton::textColourOnId, colorTheme->highlightTextColor);
    ZuStyle::set(button, ZuStyle::fontsize, (double) 0.7f);
}

// Worked example at 1000x800: the top strip t is 33 and contentH is 32. m is 137 and the label is
// 11 tall. The switch row starts 13 below the top and is 20 tall.
void ZuMirabox_MainPanel::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), W = b.getWidth(), H = b.getHeight();

    const int t = juce::jmin(H, (int) ((float) H * 0.0415f));
    const int contentW = juce::jmax(W - 4, 0), contentH = juce::jmax(t - 1, 0);
    const int m = juce::jmin((int) (4.3f * (float) contentH), contentW);
    const int l = (int) (0.35f * (float) contentH);
    midiLabel.setBounds(x + 2, y + 1, m, l);

    const juce::Rectangle<int> row(x + 2, y + 1 + l + 1, m, juce::jmax(contentH - l - 1, 0));
    // Each width is clamped to what is left of m, so the three switches never overrun it. With
    // m=137, mute and thru get 41 each and CH LOCK gets the remaining 55.
    int left = m;
    const int muteW = juce::jmin((int) (0.3f * (float) m), left);
    left -= muteW;
    const int thruW = juce::jmin(muteW, left);
    left -= thruW;
    muteButton.setBounds(row.withWidth(muteW).reduced(1));
    thruButton.setBounds(row.withX(row.getX() + muteW).withWidth(thruW).reduced(1));
    chLockButton.setBounds(row.withX(row.getX() + muteW + thruW).withWidth(left).reduced(1));

    // The menu takes the strip right of the switches, inset 7% on each side. At W=1000, stripW is
    // 857, the inset is 59 and the menu is 739 wide.
    const int stripW = juce::jmax(contentW - m - 2, 0);
    const int inset = (int) (0.07f * (float) stripW);
    menuPanel.setBounds(x + 2 + m + inset, y + 1, juce::jmax(stripW - 2 * inset, 0), contentH);

    // The tooltip strip is 3% of the height below the top strip: 0.03*767 gives 23 at H=800.
    const int s = (int) (0.03f * (float) (H - t));
    tooltipPanel.setBounds(x, y + H - s, W, s);

    int top = y + t + 1;
    // The centre gets 87% of the space between the top strip and the tooltip. At H=800 that is
    // 0.87*743, giving 646.
    const int centerH = (int) (0.87f * (float) juce::jmax(y + H - s - top, 0));
    centerContainer.setBounds(juce::Rectangle<int>(x, top, W, centerH).reduced(1));
    top += centerH;

    // The separator is 9% of what remains, clamped to 1..18. Of the 97 pixels left, it takes 8 and
    // bottomPanel gets 89.
    const int separatorH = juce::jlimit(1, 18, (int) (0.09f * (float) juce::jmax(y + H - s - top, 0)));
    const juce::Rectangle<int> separatorArea(x, top, W, separatorH);
    juce::Path band;
    band.addRectangle(separatorArea.toFloat());
    separator.setPath(band);
    const auto colour = colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode);
    const float centreX = separatorArea.toFloat().getCentreX();
    // The gradient is rebuilt on every resize because its end points follow the band, and it picks
    // up the current skin mode.
    separator.setFill(
        juce::FillType(juce::ColourGradient(colour, centreX, (float) separatorArea.getY(), colour.brighter(0.1f),
                                            centreX, (float) separatorArea.getBottom(), false)));
    top += separatorH;

    bottomPanel.setBounds(juce::Rectangle<int>(x, top, W, juce::jmax(y + H - s - top, 0)).reduced(1));
}

void ZuMirabox_MainPanel::timerCallback(int timerId)
{
    // Only chordWindowTimer is handled. It is stopped first, so each preset change triggers one
    // check.
    if (timerId != chordWindowTimer)
        return;
    stopTimer(chordWindowTimer);
    bottomPanel.mainPagePanel.checkChordEditWndw();
}

void ZuMirabox_MainPanel::colorMapping()
{
    // The children get the skin mode before panelColor is updated, and then the whole panel is
    // repainted.
    centerContainer.setSkinMode(skinMode);
    bottomPanel.setSkinMode(skinMode);
    panelColor = colorTheme->entry(ThemeEntry::mainBgColor, skinMode);
    repaint();
}

void ZuMirabox_MainPanel::presetIsChanged()
{
    // The chord refresh happens at once. The chord-window check waits for chordWindowDelayMs, and
    // each new preset change restarts that wait.
    ++numPresetChanges;
    centerContainer.presetIsChanged();
    bottomPanel.presetIsChanged();
    centerContainer.getCenterContent()->chordParamChanged();
    startTimer(chordWindowTimer, chordWindowDelayMs);
}

void ZuMirabox_MainPanel::initAllTriggered()
{
    bottomPanel.initAllTriggered();
}

void ZuMirabox_MainPanel::scaleParamChanged()
{
    // The scale refresh goes to both the centre content and the bottom main page.
    // chordParamChanged, by contrast, reaches only the centre content.
    ++numScaleUpdates;
    centerContainer.getCenterContent()->scaleParamChanged();
    bottomPanel.mainPagePanel.scaleParamChanged();
}

void ZuMirabox_MainPanel::chordParamChanged()
{
    centerContainer.getCenterContent()->chordParamChanged();
}

void ZuMirabox_MainPanel::closeModFloatWndw()
{
    bottomPanel.closeModFloatWndw();
}

void ZuMirabox_MainPanel::closeChordFloatWndw()
{
    bottomPanel.mainPagePanel.closeChordFloatWndw();
}

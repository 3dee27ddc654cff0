// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1CtrlPanel_Clock.h"

#include "CenterPitchSeq_ClockPanel.h"

namespace
{
// A knob of the clock and reset row as it first shows.
void colourAtConstruction(juce::Slider& knob, juce::Colour panelBg, juce::Colour accent)
{
    // Construction colours use a fixed dark text colour and the accent at 0.4 alpha; colorMapping
    // later swaps in the theme's box colours and the accent at 0.2 alpha.
    zu::seq1::setNumberBoxColours(knob, panelBg, panelBg.brighter(0.05f), juce::Colour(0xff282828),
                                  accent.withAlpha(0.4f), juce::Colour(0xff202020));
}
} // namespace

// The state only binds the clock type button to "sq1_clktyp"; the rate knobs, the sync toggle and
// the modulation knobs are not attached to it.
SEQ1CtrlPanel_ClockPanel::SEQ1CtrlPanel_ClockPanel(juce::AudioProcessorValueTreeState& state)
{
    addAndMakeVisible(modKnobs);
    modKnobs.setBgColor(themeColour(colorTheme->panelBgColor));
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));

    addAndMakeVisible(clockType);
    clockType.setAttachment(state, "sq1_clktyp");

    makeRateKnob(syncedKnob);
    makeRateKnob(freeKnob);
    ZuStyle::set(syncedKnob, ZuStyle::maxval, 13.0);
    syncedKnob.textFromValueFunction = CenterPitchSeq_ClockPanel::syncedRateText;
    freeKnob.textFromValueFunction = CenterPitchSeq_ClockPanel::freeRateText;
    // The text functions are assigned after the knobs are shaped, so updateText is needed for the
    // current value to show in the new format at once instead of at its first change.
    syncedKnob.updateText();
    freeKnob.updateText();

    addAndMakeVisible(syncButton);
    syncButton.setButtonText("sync");
    syncButton.setLookAndFeel(&syncLook.get());
    syncButton.setClickingTogglesState(true);
    syncButton.setTooltip({});
    ZuStyle::set(syncButton, ZuStyle::bglayercolor, themeColour(colorTheme->panelBgColor));
    ZuStyle::set(syncButton, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
    ZuStyle::set(syncButton, ZuStyle::reducefactor, 0.1f);
    zu::seq1::setButtonColours(syncButton, themeColour(colorTheme->selectorOnColor),
                               themeColour(colorTheme->selectorOffColor), themeColour(colorTheme->selectorTextOffColor),
                               themeColour(colorTheme->buttonTextOnColor));
    syncButton.onClick = [this] { syncButtonClicked(); };

    // A new button starts untoggled, so this first call shows the free knob and modulation knobs
    // and hides the synced pair; without it all four would show at once.
    syncButtonClicked();
}

// Detaches every widget this panel gave a look and feel, so none keeps pointing at a look that
// goes away with the panel.
SEQ1CtrlPanel_ClockPanel::~SEQ1CtrlPanel_ClockPanel()
{
    syncedKnob.setLookAndFeel(nullptr);
    freeKnob.setLookAndFeel(nullptr);
    syncButton.setLookAndFeel(nullptr);
}

void SEQ1CtrlPanel_ClockPanel::makeRateKnob(juce::Slider& knob)
{
    addAndMakeVisible(knob);
    knob.setName({});
    knob.setTooltip({});
    zu::seq1::shapeNumberBox(knob, knobLook.get(), 1, 0.8f);
    colourAtConstruction(knob, themeColour(colorTheme->panelBgColor), themeColour(colorTheme->accentColor));
}

// On shows the synced knob with the clock type, off shows the free knob with the modulation slots,
// so after each call exactly one pair is visible.
void SEQ1CtrlPanel_ClockPanel::syncButtonClicked()
{
    const bool synced = syncButton.getToggleState();
    syncedKnob.setVisible(synced);
    clockType.setVisible(synced);
    freeKnob.setVisible(!synced);
    modKnobs.setVisible(!synced);
}

// Everything shares one row, 61% of the inner height; e.g. 202 by 102 gives w 200 and k 61, mod
// knobs at x 165 width 36, m 15, r 149, sync button at x 2 width 61, clock type width min(88, 189)
// = 88 at x 113.
void SEQ1CtrlPanel_ClockPanel::resized()
{
    const int w = juce::jmax(0, getWidth() - 2);
    const int k = juce::jmax(0, zu::seq1::trunc(0.61f * (float) (getHeight() - 2)));
    syncedKnob.setBounds(1, 1, w, k);
    // Both rate knobs take the same full-width bounds, so only the visibility syncButtonClicked
    // sets decides which one is seen under its pair.
    freeKnob.setBounds(1, 1, w, k);
    const int pw = zu::seq1::trunc(0.18f * (float) w);
    modKnobs.setBounds(1 + w - pw, 1, pw, k);
    const int m = juce::jmax(2, zu::seq1::trunc(0.075f * (float) w));
    const int r = juce::jmax(0, w - pw - m);
    const int sw = juce::jmin(r, k);
    syncButton.setBounds(2, 1, sw, k);
    // The clock type is right aligned to the row's end and so overlaps the modulation knobs'
    // bounds; the two are never visible together.
    const int cw = juce::jmax(0, juce::jmin(r - sw, zu::seq1::trunc(3.1f * (float) k)));
    clockType.setBounds(1 + w - cw, 1, cw, k);
}

// Re-applies every theme colour over the construction ones and passes the skin mode to the clock
// type button; repaint shows the change without a resize.
void SEQ1CtrlPanel_ClockPanel::colorMapping()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    clockType.setSkinMode(skinMode);
    for (auto* knob : {&syncedKnob, &freeKnob})
    {
        ZuStyle::set(*knob, ZuStyle::focuscolor, themeColour(colorTheme->boxFocusColor));
        zu::seq1::setNumberBoxColours(*knob, panelBg, themeColour(colorTheme->boxBgColor),
                                      themeColour(colorTheme->boxTextColor),
                                      themeColour(colorTheme->accentColor).withAlpha(0.2f), juce::Colour(0xff202020));
    }
    ZuStyle::set(syncButton, ZuStyle::bgcolor, themeColour(colorTheme->selectorOffColor));
    ZuStyle::set(syncButton, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
    ZuStyle::set(syncButton, ZuStyle::focuscolor, juce::Colour(0xffa0a0a0));
    zu::seq1::setButtonColours(syncButton, themeColour(colorTheme->selectorOnColor),
                               themeColour(colorTheme->selectorOffColor), themeColour(colorTheme->selectorTextOffColor),
                               themeColour(colorTheme->buttonTextOnColor));
    modKnobs.setBgColor(panelBg);
    modKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1CtrlPanel_Reset::SEQ1CtrlPanel_Reset()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    addAndMakeVisible(caption);
    caption.setLookAndFeel(&labelLook.get());
    caption.setText("Reset Count", juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setEditable(false);
    caption.setColour(juce::Label::backgroundColourId, panelBg);
    caption.setColour(juce::Label::textColourId, juce::Colour(0xff303030));
    ZuStyle::set(caption, ZuStyle::fontsize, 0.78f);
    ZuStyle::set(caption, ZuStyle::fontface, "Medium");

    addAndMakeVisible(knob);
    knob.setName({});
    knob.setTooltip({});
    zu::seq1::shapeNumberBox(knob, knobLook.get(), 0, 0.73f);
    colourAtConstruction(knob, panelBg, themeColour(colorTheme->accentColor));
    // Only the knob's style gets a maxval of 1024; setAttachment is empty, so no parameter drives
    // this knob.
    ZuStyle::set(knob, ZuStyle::maxval, 1024);
}

SEQ1CtrlPanel_Reset::~SEQ1CtrlPanel_Reset()
{
    caption.setLookAndFeel(nullptr);
    knob.setLookAndFeel(nullptr);
}

// Caption on top (45% of the inner height), knob below inset 10% on each side; e.g. 104 by 52
// gives h 50, caption (2, 1, 100, 22), gap 2, inset 10 and knob (12, 25, 80, 26).
void SEQ1CtrlPanel_Reset::resized()
{
    const int W = getWidth();
    const int h = juce::jmax(0, getHeight() - 2);
    const int c = zu::seq1::trunc(0.45f * (float) h);
    caption.setBounds(2, 1, juce::jmax(0, W - 4), c);
    // The gap shrinks to whatever height is left, so a very short panel gives the knob zero height
    // rather than a negative one.
    const int gap = juce::jmin(h - c, 2);
    const int inset = juce::jmax(0, zu::seq1::trunc(0.1f * (float) (W - 4)));
    knob.setBounds(2 + inset, 1 + c + gap, juce::jmax(0, W - 4 - 2 * inset), h - c - gap);
}

void SEQ1CtrlPanel_Reset::colorMapping()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    caption.setColour(juce::Label::backgroundColourId, panelBg);
    caption.setColour(juce::Label::textColourId, themeColour(colorTheme->labelTextColor));
    ZuStyle::set(knob, ZuStyle::focuscolor, themeColour(colorTheme->boxFocusColor));
    zu::seq1::setNumberBoxColours(knob, panelBg, themeColour(colorTheme->boxBgColor),
                                  themeColour(colorTheme->boxTextColor),
                                  themeColour(colorTheme->accentColor).withAlpha(0.2f), juce::Colour(0xff202020));
    repaint();
}

// ---------------------------------------------------------------------------

SEQ1CtrlPanel_BottomMain::SEQ1CtrlPanel_BottomMain(juce::AudioProcessorValueTreeState&, juce::ValueTree t)
    : rndPage(t), setAllPage(t), tree(t)
{
    // With no tab bar and no outline, the pages switch only through pageButton or the tree key.
    panelColor = themeColour(colorTheme->panelBgColor);
    addAndMakeVisible(tabs);
    tabs.setOutline(0);
    tabs.setTabBarDepth(0);
    // false keeps the tabs from deleting the pages, which are members of this panel.
    tabs.addTab("Random", panelColor, &rndPage, false);
    tabs.addTab("SetAll", panelColor, &setAllPage, false);
    showPage(storedPage());

    addAndMakeVisible(pageButton);
    zu::seq1::shapePageToggle(pageButton, pageLook.get(), themeColour(colorTheme->unitAreaBgColor));
    zu::seq1::setButtonColours(pageButton, baseColor.darker(0.1f), themeColour(colorTheme->unitAreaBgColor),
                               juce::Colour(0xff707070), juce::Colour(0xff202020));
    pageButton.onClick = [this] { pageButtonClicked(); };
    // Any write that changes "sq1_btmtab", from here or elsewhere, shows the stored page;
    // pageButtonClicked relies on this.
    follower.follow(tree, "sq1_btmtab", [this] { showPage(storedPage()); });
}

// Reads the key as a double (0 when absent) and clamps it as an int, so a stored 5 gives page 1
// and -3 gives page 0.
int SEQ1CtrlPanel_BottomMain::storedPage() const
{
    return zu::clampInt(zu::toIntSaturating(zu::seq1::readDouble(tree, "sq1_btmtab", 0.0)), 0, 1);
}

// The toggle is set without notification, so showing a page never runs pageButtonClicked and
// writes the tree again; the SetAll page re-picks its value box each time.
void SEQ1CtrlPanel_BottomMain::showPage(int page)
{
    pageButton.setToggleState(page == 1, juce::dontSendNotification);
    tabs.setCurrentTabIndex(page, true);
    setAllPage.relModeButtonClicked();
}

// clearTabs runs before any member is destroyed; the pages are declared after tabs and are
// destroyed before it, so this keeps tabs from holding them then.
SEQ1CtrlPanel_BottomMain::~SEQ1CtrlPanel_BottomMain()
{
    pageButton.setLookAndFeel(nullptr);
    tabs.clearTabs();
}

void SEQ1CtrlPanel_BottomMain::pageButtonClicked()
{
    const int p = pageButton.getToggleState() ? 1 : 0;
    // The follower shows the page the write stores; a write that changes
    // nothing reaches no follower, so that page is shown here.
    const juce::Identifier key("sq1_btmtab");
    const bool unchanged = tree.getProperty(key) == juce::var(p);
    tree.setProperty(key, p, nullptr);
    if (unchanged)
        showPage(p);
}

// The page toggle sits at the right edge, the tabs take the rest; e.g. 202 by 104 gives w 200, h
// 102, b 14, m 2, f 15, toggle (189, 18, 12, 70) and tabs (1, 3, 186, 100), leaving edge 2 px
// between them.
void SEQ1CtrlPanel_BottomMain::resized()
{
    const int w = juce::jmax(0, getWidth() - 2), h = juce::jmax(0, getHeight() - 2);
    const int b = juce::jmin(w, zu::seq1::trunc(0.06f * (float) w) + 2);
    const int m = juce::jmin(h, juce::jmax(2, zu::seq1::trunc(0.013f * (float) h)));
    const int f = zu::seq1::trunc(0.15f * (float) (h - m));
    const int edge = juce::jmin(b, 2);
    pageButton.setBounds(1 + w + edge - b, 1 + m + f, b - edge, juce::jmax(0, h - m - 2 * f));
    tabs.setBounds(1, 1 + m, w - b, h - m);
}

void SEQ1CtrlPanel_BottomMain::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    setAllPage.setSkinMode(skinMode);
    rndPage.setSkinMode(skinMode);
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour(i, panelColor);
    ZuStyle::set(pageButton, ZuStyle::bgcolor, panelColor);
    // Zero alpha, so the page toggle shows no outline.
    ZuStyle::set(pageButton, ZuStyle::outlinecolor, juce::Colour(0x00505050));
    zu::seq1::setButtonColours(pageButton, themeColour(colorTheme->accentColor), juce::Colour(0xff202020),
                               juce::Colour(0xff050505), juce::Colour(0xff202020));
    repaint();
}

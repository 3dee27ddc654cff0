// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_SEQ1Panel.h"

namespace
{
// A fixed colour rather than a theme colour, so the separator lines look the same under every
// skin.
const juce::Colour separatorColour(0xff101010);
}

// The two pages share all data objects and differ only in the final index, 0 for steps 1–16 and 1
// for steps 17–32.
ZuMirabox_SEQ1Panel::ZuMirabox_SEQ1Panel(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree,
                                         MirabelGlobalData& global, Seq1Data& data, ScaleData& scale, ChordData& chord)
    : page1(state, guiTree, global, data, scale, chord, 0), page2(state, guiTree, global, data, scale, chord, 1),
      ctrlPanel(state, guiTree), lockPanel(state, guiTree)
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    panelColor = panelBg;

    addAndMakeVisible(separator);
    // Moved behind all later children, so the lines never cover a control.
    separator.toBack();
    addAndMakeVisible(ctrlPanel);
    addAndMakeVisible(lockPanel);
    addAndMakeVisible(snapButton);
    snapButton.setVerFlag();
    snapButton.setAttachment(0, state, "sq1_snp");

    addAndMakeVisible(pageTabs);
    pageTabs.setOutline(0);
    // With a tab bar depth of 0, the built-in tab buttons take no space. Pages change only through
    // pageButton.
    pageTabs.setTabBarDepth(0);
    // The false flag tells TabbedComponent not to delete the pages, which are members of this
    // panel.
    pageTabs.addTab("Step 1~16", panelBg, &page1, false);
    pageTabs.addTab("Step 17~32", panelBg, &page2, false);
    pageTabs.setCurrentTabIndex(0);

    addAndMakeVisible(pageButton);
    zu::seq1::shapePageToggle(pageButton, pageLook.get(), panelBg);
    zu::seq1::setButtonColours(pageButton, themeColour(colorTheme->accentColor), panelBg.darker(0.5f),
                               juce::Colour(0xff202020), juce::Colour(0xff202020));
    pageButton.onClick = [this] { pageButtonClicked(); };

    // Reads the selector's snapshot and applies the strip's power state once, so the enabled flags
    // are right before any click.
    updateCurSnapIndex();
    onoffButtonStateChange();
}

ZuMirabox_SEQ1Panel::~ZuMirabox_SEQ1Panel()
{
    pageButton.setLookAndFeel(nullptr);
    // Detaches the member pages from the tab component.
    pageTabs.clearTabs();
}

void ZuMirabox_SEQ1Panel::scaleParamChanged()
{
    page1.scaleParamChanged();
    page2.scaleParamChanged();
}

void ZuMirabox_SEQ1Panel::chordParamChanged()
{
    page1.chordParamChanged();
    page2.chordParamChanged();
}

void ZuMirabox_SEQ1Panel::onoffButtonStateChange()
{
    // The state is read from the strip's toggle, so this gives the same result whoever calls it.
    const bool on = ctrlPanel.powerButton.getToggleState();
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&page1, &page2, &pageButton, &lockPanel, &snapButton})
        c->setEnabled(on);
}

void ZuMirabox_SEQ1Panel::pageButtonClicked()
{
    // Toggle on selects tab 1 (steps 17–32) and off selects tab 0. The true flag sends the
    // tab-change message.
    pageTabs.setCurrentTabIndex(pageButton.getToggleState() ? 1 : 0, true);
}

void ZuMirabox_SEQ1Panel::relModeButtonClicked()
{
    const bool on = getRelModeState();
    page1.setRelMode(on);
    page2.setRelMode(on);
}

int ZuMirabox_SEQ1Panel::getCurSnapIndex()
{
    // The hidden slider's value is saturated to an int and then clamped: 9 becomes 7 and -1
    // becomes 0.
    return zu::clampInt(zu::toIntSaturating(snapButton.getHiddenSlider().getValue()), 0, 7);
}

void ZuMirabox_SEQ1Panel::updateCurSnapIndex()
{
    curSnapIndex = getCurSnapIndex();
}

// Splits the width into the control strip, the snapshot column and the page area, with the page
// toggle along the bottom. Example: with W 1000 and H 400, cw is about 153 and R about 847. sw is
// then about 17, t 80 and the snap height 240. g is about 6, px about 176, lh about 22 and ly
// about 378.
void ZuMirabox_SEQ1Panel::resized()
{
    using zu::seq1::trunc;
    const int W = getWidth(), H = getHeight();
    const int cw = juce::jmin(trunc(0.153f * (float) W), W);
    ctrlPanel.setBounds(0, 0, juce::jmax(cw - 2, 0), H);

    int R = W - cw;
    const int sw = juce::jmin(trunc(0.021f * (float) R), R);
    const int t = trunc(0.2f * (float) H);
    snapButton.setBounds(cw + 1, t, juce::jmax(sw - 2, 0), juce::jmax(H - 2 * t, 0));
    R -= sw;

    // The gap is clamped to 2..8 px but never exceeds R.
    const int g = juce::jmin(juce::jmax(juce::jmin(trunc(0.008f * (float) R), 8), 2), R);
    const int px = cw + sw + g, pw = R - g;
    const int lh = juce::jmin(juce::jmax(trunc(0.055f * (float) H), 2), H);
    const int ly = H - lh;
    pageButton.setBounds(px + 2, ly + 2, juce::jmax(pw - 4, 0), juce::jmax(lh - 4, 0));

    const int th = H - lh;
    const int m = juce::jmin(juce::jmax(juce::jmin(trunc(0.01f * (float) th), 8), 2), th);
    pageTabs.setBounds(px + 1, 1, juce::jmax(pw - 2, 0), juce::jmax(th - m - 2, 0));

    separatorPath.clear();
    // Three 0.6 px lines: one at the snap column's right edge, one just left of the strip's edge,
    // and a horizontal one 2 px above the page toggle from just right of the snap column to the
    // right edge.
    separatorPath.addRectangle((float) (cw + sw), 0.0f, 0.6f, (float) H);
    separatorPath.addRectangle((float) cw - 0.06f * (float) sw, 0.0f, 0.6f, (float) H);
    const float lineX = (float) cw + 1.07f * (float) sw;
    separatorPath.addRectangle(lineX, (float) (ly - 2), juce::jmax(0.0f, (float) W - lineX), 0.6f);
    updateDrawable();
}

void ZuMirabox_SEQ1Panel::updateDrawable()
{
    separator.setFill(separatorColour);
    separator.setPath(separatorPath);
}

// Unlike the constructor's fixed colours, the page toggle here takes every colour from the theme.
void ZuMirabox_SEQ1Panel::colorMapping()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    panelColor = panelBg;
    ctrlPanel.setSkinMode(skinMode);
    page1.setSkinMode(skinMode);
    page2.setSkinMode(skinMode);
    lockPanel.setSkinMode(skinMode);
    snapButton.setSkinMode(skinMode);
    for (int i = 0; i < pageTabs.getNumTabs(); ++i)
        pageTabs.setTabBackgroundColour(i, panelBg);
    ZuStyle::set(pageButton, ZuStyle::bgcolor, panelBg);
    ZuStyle::set(pageButton, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
    zu::seq1::setButtonColours(pageButton, themeColour(colorTheme->accentColor),
                               themeColour(colorTheme->selectorOffColor), themeColour(colorTheme->toggleTextOffColor),
                               themeColour(colorTheme->buttonTextOnColor));
    updateDrawable();
    repaint();
}

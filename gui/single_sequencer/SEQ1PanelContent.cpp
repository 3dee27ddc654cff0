// SPDX-License-Identifier: GPL-3.0-or-later
#include "SEQ1PanelContent.h"

// Each row is bound for this page. The knob, octave, slur and on/off rows are bound to both the
// parameter state and the GUI tree, and the velocity / gate / probability row to the state only.
// The light row learns at construction whether it is the first page.
SEQ1PanelContent::SEQ1PanelContent(juce::AudioProcessorValueTreeState& state, juce::ValueTree guiTree,
                                   MirabelGlobalData& global, Seq1Data& data, ScaleData& scale, ChordData& chord,
                                   int page)
    : pageIndex(page), knobPanel(data, scale, chord), ledPanel(global, data, page == 0)
{
    panelColor = themeColour(colorTheme->panelBgColor);
    // The lights only show: clicks go through to the steps.
    addAndMakeVisible(ledPanel);
    ledPanel.setInterceptsMouseClicks(false, false);
    ledPanel.setRepaintsOnMouseActivity(false);

    addAndMakeVisible(knobPanel);
    knobPanel.setAttachment(state, guiTree, page);
    addAndMakeVisible(octPanel);
    octPanel.setAttachment(state, guiTree, page);
    addAndMakeVisible(vgpPanel);
    vgpPanel.setAttachment(state, page);
    addAndMakeVisible(slurPanel);
    slurPanel.setAttachment(state, guiTree, page);
    addAndMakeVisible(onoffPanel);
    onoffPanel.setAttachment(state, guiTree, page);
}

void SEQ1PanelContent::resized()
{
    using zu::seq1::trunc;
    const int W = getWidth(), H = juce::jmax(0, getHeight());
    const int w = juce::jmax(0, W - 4);
    // Top and bottom padding is 2% of the height, at least 2 and at most H: H = 500 gives 10, H =
    // 50 gives 2, H = 1 gives 1.
    const int pad = juce::jmin(juce::jmax(trunc(0.02f * (float) H), 2), H);
    // Each fraction below is taken of rows.left as it stands at that call, so it scales with
    // whatever the earlier cuts left.
    zu::seq1::RowCutter rows{pad, H - pad};
    // The bottom margin is 1% of what is left, held between 2 and 8 and never more than what is
    // left: 400 px left gives 4, 1000 gives 8.
    rows.bottom(juce::jmin(juce::jmax(juce::jmin(trunc(0.01f * (float) rows.left), 8), 2), rows.left));

    const auto place = [&](juce::Component& c, int y, int h) { c.setBounds(2, y, w, h); };
    int h = rows.lastHeight(juce::jmax(trunc(0.029f * (float) rows.left), 4));
    place(ledPanel, rows.top(h), h);
    rows.gap();
    h = rows.lastHeight(trunc(0.39f * (float) rows.left));
    place(knobPanel, rows.top(h), h);
    rows.gap();
    h = rows.lastHeight(trunc(0.24f * (float) rows.left));
    place(octPanel, rows.top(h), h);

    // The on/off row is cut from the bottom first, so it sits lowest, with the slur row above it
    // at the same height r.
    rows.gapAtBottom();
    const int r = trunc(0.179f * (float) rows.left);
    h = rows.lastHeight(r);
    place(onoffPanel, rows.bottom(h), h);
    rows.gapAtBottom();
    h = rows.lastHeight(r);
    place(slurPanel, rows.bottom(h), h);

    rows.gap();
    // The velocity / gate / probability row is placed last and fills 99% of the space between the
    // octave row and the slur row.
    h = rows.lastHeight(trunc(0.99f * (float) rows.left));
    place(vgpPanel, rows.top(h), h);
}

void SEQ1PanelContent::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    // All six child panels take the new skin mode, while this panel re-reads only its own fill
    // colour.
    for (ZuGuiBase* panel :
         std::initializer_list<ZuGuiBase*>{&knobPanel, &octPanel, &vgpPanel, &slurPanel, &onoffPanel, &ledPanel})
        panel->setSkinMode(skinMode);
    repaint();
}

// ---------------------------------------------------------------------------

ZuMirabox_LockPanel::ZuMirabox_LockPanel(juce::AudioProcessorValueTreeState&, juce::ValueTree guiTree) : tree(guiTree)
{
    panelColor = themeColour(colorTheme->panelBgColor);
    // Locks are numbered from 1 as in their tree keys, so lock k lives at array slot k - 1.
    for (int k = 1; k <= numLocks; ++k)
    {
        auto& lock = locks[(size_t) (k - 1)];
        addAndMakeVisible(lock);
        lock.setButtonText("lock");
        lock.setClickingTogglesState(true);
        lock.setLookAndFeel(&lockLook.get());
        lock.setTooltip({});
        // These fixed greys hold until colorMapping replaces them with the theme's colours.
        zu::seq1::setButtonColours(lock, juce::Colour(0xffc0c0c0), panelColor, juce::Colour(0xff505050),
                                   juce::Colour(0xffc0c0c0));
        // The button shows the stored state before onClick is wired, so nothing is written back
        // during set-up.
        showStoredLock(k);
        lock.onClick = [this, k, &lock]
        { tree.setProperty(zu::seq1::lockKey(k), lock.getToggleState() ? 1 : 0, nullptr); };
        // Any writer of the key refreshes the button, this panel's own click included.
        follower.follow(tree, zu::seq1::lockKey(k), [this, k] { showStoredLock(k); });
    }
}

void ZuMirabox_LockPanel::showStoredLock(int k)
{
    // No notification is sent, so showing the stored state does not run onClick and write the key
    // again.
    getLock(k).setToggleState(zu::seq1::isLocked(tree, k), juce::dontSendNotification);
}

ZuMirabox_LockPanel::~ZuMirabox_LockPanel()
{
    for (auto& lock : locks)
        lock.setLookAndFeel(nullptr);
}

void ZuMirabox_LockPanel::resized()
{
    // Top edges are fixed fractions of the full height, and each lock is 6.5% of the inner height
    // tall. With H = 600, lock 1 sits at y = 70 and lock 7 at y = 514, each 38 px high.
    static constexpr float rows[numLocks] = {0.117f, 0.39f, 0.53f, 0.618f, 0.697f, 0.778f, 0.858f};
    const int H = getHeight();
    const int inner = juce::jmax(getHeight() - 2, 0);
    const int h = juce::jmin(zu::seq1::trunc(0.065f * (float) inner), inner);
    for (size_t k = 0; k < locks.size(); ++k)
        locks[k].setBounds(1, zu::seq1::trunc(rows[k] * (float) H), juce::jmax(getWidth() - 2, 0), h);
}

void ZuMirabox_LockPanel::colorMapping()
{
    panelColor = themeColour(colorTheme->panelBgColor);
    const auto outline = themeColour(colorTheme->buttonOutlineColor);
    for (auto& lock : locks)
    {
        ZuStyle::set(lock, ZuStyle::focuscolor, outline);
        ZuStyle::set(lock, ZuStyle::outlinecolor, outline);
        zu::seq1::setButtonColours(lock, themeColour(colorTheme->accentColor), panelColor,
                                   themeColour(colorTheme->iconFillColor), themeColour(colorTheme->buttonTextOnColor));
    }
    repaint();
}

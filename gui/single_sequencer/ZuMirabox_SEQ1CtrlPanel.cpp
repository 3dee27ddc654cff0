// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_SEQ1CtrlPanel.h"

#include "ZuMirabox_SEQ1Panel.h"
#include "ZuToolsCommon.h"

namespace
{
// Width between two x edges, clamped at zero so that crossed edges give an empty width instead of
// a negative one: span(130, 194) is 64, and span(194, 130) is 0.
int span(int from, int to) noexcept
{
    return juce::jmax(0, to - from);
}

const juce::Colour darkOutline(0xff101010);
const juce::Colour darkText(0xff202020);
} // namespace

// Clamps the note into 0..numBaseNotes-1 before formatting, so 200 is shown as note 127 and -5 as
// note 0. The octave numbering comes from zu::tools::octaveNumberOffset().
juce::String ZuMirabox_SEQ1CtrlPanel::baseNoteText(int note)
{
    return zu::tools::noteText(juce::jlimit(0, numBaseNotes - 1, note), zu::tools::octaveNumberOffset());
}

ZuMirabox_SEQ1CtrlPanel::ZuMirabox_SEQ1CtrlPanel(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree)
    : clockPanel(state), bottom(state, tree)
{
    // These colours come from the theme that is current at construction; colorMapping applies the
    // theme again later.
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    const auto accent = themeColour(colorTheme->accentColor);
    panelColor = panelBg;

    addAndMakeVisible(separator);
    // These are the same nine ZuGuiBase children that colorMapping passes the skin mode to.
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &dirButton, &clockPanel, &startBox, &sizeBox, &octaveBox, &tpBox, &bottom, &resetBox, &channelBox})
        addAndMakeVisible(c);

    dirButton.setAttachment(state, "sq1_dir");
    resetBox.setAttachment(state, "sq1_rst");
    channelBox.setAttachment(state, "sq1_ch");
    startBox.setAttachment(state, "Start", "sq1_strt");
    sizeBox.setAttachment(state, "Size", "sq1_size");
    octaveBox.setAttachment(state, "Octave", "sq1_goct");
    tpBox.setAttachment(state, "TP", "sq1_tp");

    addAndMakeVisible(powerButton);
    powerButton.setButtonText("SEQ1");
    // Points at a shared look-and-feel object, so the destructor clears this pointer again.
    powerButton.setLookAndFeel(&powerLook.get());
    powerButton.setClickingTogglesState(true);
    powerButton.setTooltip("Turn on/off this track");
    ZuStyle::set(powerButton, ZuStyle::fontsize, 0.91f);
    ZuStyle::set(powerButton, ZuStyle::bgcolor, panelBg);
    ZuStyle::set(powerButton, ZuStyle::outlinecolor, darkOutline);
    zu::seq1::setButtonColours(powerButton, accent, panelBg, darkText, darkText);
    // Because clicking toggles the state, powerButtonClicked already sees the new toggle state.
    powerButton.onClick = [this] { powerButtonClicked(); };

    addAndMakeVisible(relModeButton);
    relModeButton.setButtonText({});
    relModeButton.setTooltip({});
    relModeButton.setLookAndFeel(&relModeLook.get());
    relModeButton.setClickingTogglesState(true);
    ZuStyle::set(relModeButton, ZuStyle::fontface, "Regular");
    ZuStyle::set(relModeButton, ZuStyle::fontsize, 0.7f);
    ZuStyle::set(relModeButton, ZuStyle::bgcolor, panelBg);
    ZuStyle::set(relModeButton, ZuStyle::outlinecolor, darkOutline);
    zu::seq1::setButtonColours(relModeButton, accent, panelBg, darkText, darkText);
    relModeButton.onClick = [this] { relModeButtonClicked(); };

    addAndMakeVisible(baseNoteMenu);
    baseNoteMenu.setName("NoteMenu");
    baseNoteMenu.setLookAndFeel(&baseNoteLook.get());
    ZuStyle::set(baseNoteMenu, ZuStyle::fontsize, 0.62f);
    ZuStyle::set(baseNoteMenu, ZuStyle::fontface, "SemiBold");
    baseNoteMenu.setColour(juce::ComboBox::backgroundColourId, panelBg);
    baseNoteMenu.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff505050));
    baseNoteMenu.setColour(juce::ComboBox::textColourId, darkText);
    baseNoteMenu.setScrollWheelEnabled(true);
    // Item IDs are n + 1 because a JUCE ComboBox reserves ID 0 for "nothing selected": MIDI note
    // 60 is item 61.
    for (int n = 0; n < numBaseNotes; ++n)
        baseNoteMenu.addItem(baseNoteText(n), n + 1);

    addAndMakeVisible(baseNoteCaption);
    baseNoteCaption.setLookAndFeel(&labelLook.get());
    ZuStyle::set(baseNoteCaption, ZuStyle::bgcolor, panelBg);
    ZuStyle::set(baseNoteCaption, ZuStyle::fontsize, 0.7f);
    baseNoteCaption.setColour(juce::Label::backgroundColourId, panelBg);
    baseNoteCaption.setColour(juce::Label::textColourId, darkText);
    baseNoteCaption.setJustificationType(juce::Justification::centred);
    baseNoteCaption.setText("Base Note", juce::dontSendNotification);

    // The knobs start visible here. Only relModeButtonClicked shows or hides them, together with
    // the caption and the menu.
    addAndMakeVisible(baseNoteModKnobs);
    baseNoteModKnobs.setBgColor(panelBg);
    baseNoteModKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));
}

ZuMirabox_SEQ1CtrlPanel::~ZuMirabox_SEQ1CtrlPanel()
{
    // Clears every look-and-feel pointer set in the constructor before the shared look objects can
    // go away.
    powerButton.setLookAndFeel(nullptr);
    relModeButton.setLookAndFeel(nullptr);
    baseNoteMenu.setLookAndFeel(nullptr);
    baseNoteCaption.setLookAndFeel(nullptr);
}

// Tells the enclosing sequencer panel first, which reads this same toggle to enable its pages.
// Then it enables or disables twelve of the strip's controls. powerButton is not in the list, so
// the track can always be switched back on.
void ZuMirabox_SEQ1CtrlPanel::powerButtonClicked()
{
    // When the strip has no ZuMirabox_SEQ1Panel above it, only the strip's own controls change.
    if (auto* panel = findParentComponentOfClass<ZuMirabox_SEQ1Panel>())
        panel->onoffButtonStateChange();
    const bool on = powerButton.getToggleState();
    for (juce::Component* c : std::initializer_list<juce::Component*>{
             &dirButton, &clockPanel, &startBox, &sizeBox, &octaveBox, &tpBox, &bottom, &resetBox, &channelBox,
             &relModeButton, &baseNoteCaption, &baseNoteMenu})
        c->setEnabled(on);
}

// The parent panel reads the toggle through getRelModeState and switches both pages. Here the
// base-note block is shown only while the mode is on, and the bottom section is told as well.
void ZuMirabox_SEQ1CtrlPanel::relModeButtonClicked()
{
    if (auto* panel = findParentComponentOfClass<ZuMirabox_SEQ1Panel>())
        panel->relModeButtonClicked();
    const bool on = relModeButton.getToggleState();
    baseNoteCaption.setVisible(on);
    baseNoteMenu.setVisible(on);
    baseNoteModKnobs.setVisible(on);
    bottom.relModeButtonClicked();
}

// Lays the strip out from top to bottom with a RowCutter. Each rows.top call returns a row's top
// and moves rows.y on, so every height is taken as rows.y minus that top. Margins are 6% of the
// width and 4.5% of the height, each at least 2 px. Example: with W 200 and H 600, hm is about 12,
// vm about 27 and aw 176.
void ZuMirabox_SEQ1CtrlPanel::resized()
{
    using zu::seq1::trunc;
    const int W = getWidth(), H = getHeight();
    const int hm = juce::jmax(2, trunc(0.06f * (float) W));
    const int vm = juce::jmax(2, trunc(0.045f * (float) H));
    const int ax = hm, aw = juce::jmax(0, W - 2 * hm);
    const int aRight = ax + aw;
    zu::seq1::RowCutter rows{vm, juce::jmax(0, H - 2 * vm)};
    const int ah = rows.left;

    // Header: power on the left, relative mode in the right column.
    const int hdr = trunc(0.075f * (float) ah);
    // Every later row height scales from hdr, which is 7.5% of the cutter's starting height ah.
    const int hy = rows.top(hdr);
    const int hh = rows.y - hy;
    // The power button gets about 64% of the inset width, and the right column starts where it
    // ends (c0). Example: aw 176 gives o of about 6, inner 164, u 59 and a power width of 105.
    // That makes c0 123, c1 about 194, colX 130 and colW 64.
    const int o = trunc(0.039f * (float) aw);
    const int inner = juce::jmax(0, aw - 2 * o);
    const int u = trunc(0.36f * (float) inner);
    powerButton.setBounds(ax + o, hy, juce::jmax(0, inner - u), hh);
    const int c0 = ax + o + juce::jmax(0, inner - u);
    const int c1 = trunc(0.97f * (float) W);
    const int colX = c0 + trunc(0.1f * (float) (c1 - c0));
    const int colW = span(colX, c1);
    relModeButton.setBounds(colX, hy, colW, hh);

    // Row 2: direction; beside it the base-note block.
    rows.top(juce::jmax(2, trunc(0.6f * (float) hdr)));
    // The direction row is about twice the header height. The direction button fills only the span
    // under the power button, from ax + 2 to c0 - 2.
    const int r2 = trunc(1.98f * (float) hdr);
    const int dy = rows.top(r2);
    dirButton.setBounds(ax + 2, dy, span(ax + 2, c0 - 2), rows.y - dy);

    // The base-note block is placed beside the direction button, in the right column, without
    // using the cutter. It starts a gap of 18% of hdr below the header. Its height is capped both
    // by r2 and by the bottom of the cutter's area (rows.y + rows.left).
    const int by = hy + hh + juce::jmax(2, trunc(0.18f * (float) hdr));
    const int bh = juce::jmin(r2, span(by, rows.y + rows.left));
    // b, the height of the menu and knobs, is at most about half of r2 and never more than bh.
    const int b = juce::jmin(bh, trunc(0.51f * (float) r2));
    const int knobsW = trunc(0.55f * (float) colW);
    // The menu and knobs sit on the block's bottom edge: the knobs take the right 55% of colW and
    // the menu takes the rest. The caption fills the space above them, less 1 px.
    const int bottomY = by + bh - b;
    baseNoteModKnobs.setBounds(c1 - knobsW + 1, bottomY, juce::jmax(0, knobsW - 1), b);
    baseNoteMenu.setBounds(colX, bottomY, juce::jmax(0, colW - knobsW), b);
    baseNoteCaption.setBounds(colX, by, colW, juce::jmax(0, bh - b - 1));

    // Row 3: clock, reset count and channel.
    rows.top(juce::jmax(2, trunc(0.2f * (float) hdr)));
    const int rowH = trunc(1.95f * (float) hdr);
    const int y3 = rows.top(rowH);
    const int h3 = rows.y - y3;
    // The reset box and channel box share about 49% of aw on the right. The clock takes the rest,
    // less 2 px.
    const int K = trunc(0.49f * (float) aw);
    clockPanel.setBounds(ax, y3, juce::jmax(0, aw - K - 2), h3);
    // x3 never passes c1, so their total width c1 - x3 stays non-negative. The channel box gets
    // the right third of it and the reset box the remainder.
    const int x3 = juce::jmin(c1, aRight - K);
    const int P = trunc(0.33f * (float) (c1 - x3));
    channelBox.setBounds(c1 - P + 1, y3, juce::jmax(0, P - 2), h3);
    resetBox.setBounds(x3 + 1, y3, juce::jmax(0, c1 - x3 - P - 2), h3);

    // Rows 4 and 5: start and size, octave and transpose.
    const int g = juce::jmax(2, trunc(0.35f * (float) hdr));
    // The left box is 48% of the inset width. The right box is right-aligned at the same width, or
    // narrower when less room is left.
    const int R = juce::jmax(2, trunc(0.02f * (float) aw));
    const int iw = juce::jmax(0, aw - 2 * R);
    const int boxW = trunc(0.48f * (float) iw);
    const int rightW = juce::jmin(boxW, juce::jmax(0, iw - boxW));
    // Two identical rows, start/size then octave/transpose, each preceded by a gap g.
    for (const auto& pair : {std::make_pair(&startBox, &sizeBox), std::make_pair(&octaveBox, &tpBox)})
    {
        rows.top(g);
        const int y = rows.top(rowH);
        pair.first->setBounds(ax + R, y, boxW, rows.y - y);
        pair.second->setBounds(aRight - R - rightW, y, rightW, rows.y - y);
    }

    // The separator, then the bottom section; the gap under the separator
    // counts from its top.
    rows.top(g);
    // sepY is the cutter's position after the gap and 2 more px. The bottom section's gap is
    // measured from there, not from below a drawn line.
    rows.top(2);
    const int sepY = rows.y;
    // The path is rebuilt on every layout, so it is cleared first; otherwise old rectangles would
    // pile up.
    separatorPath.clear();
    separatorPath.addRectangle((float) ax, (float) sepY, (float) aw, 1.0f);
    const int gap = juce::jmax(2, trunc(0.05f * (float) rows.left));
    const int bottomTop = sepY + gap;
    // The bottom section runs almost the full width (2 px inset on each side) down to 99.6% of H.
    // span makes its height 0 if bottomTop is already lower than that.
    bottom.setBounds(2, bottomTop, juce::jmax(0, W - 4), span(bottomTop, trunc(0.996f * (float) H)));

    updateDrawable();
}

// The fill is read from the theme on every call, so both resized and colorMapping go through this.
void ZuMirabox_SEQ1CtrlPanel::updateDrawable()
{
    separator.setFill(themeColour(colorTheme->seq1SeparatorColor));
    separator.setPath(separatorPath);
}

// Passes the skin mode to the same nine children listed in the constructor and recolours the four
// directly held controls. Unlike the constructor, the menu takes the theme's box and combo colours
// here. The relative-mode button's text colours are fixed near-black values rather than theme
// colours.
void ZuMirabox_SEQ1CtrlPanel::colorMapping()
{
    const auto panelBg = themeColour(colorTheme->panelBgColor);
    panelColor = panelBg;
    for (ZuGuiBase* child : std::initializer_list<ZuGuiBase*>{&dirButton, &clockPanel, &startBox, &sizeBox, &octaveBox,
                                                              &tpBox, &bottom, &resetBox, &channelBox})
        child->setSkinMode(skinMode);

    relModeButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff080808));
    relModeButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff151515));
    baseNoteCaption.setColour(juce::Label::textColourId, themeColour(colorTheme->boxTextColor));
    baseNoteCaption.setColour(juce::Label::backgroundColourId, panelBg);
    ZuStyle::set(baseNoteCaption, ZuStyle::bgcolor, panelBg);
    baseNoteMenu.setColour(juce::ComboBox::backgroundColourId, themeColour(colorTheme->boxBgColor));
    baseNoteMenu.setColour(juce::ComboBox::outlineColourId, themeColour(colorTheme->comboOutlineColor));
    baseNoteMenu.setColour(juce::ComboBox::textColourId, themeColour(colorTheme->comboTextColor));
    baseNoteModKnobs.setBgColor(panelBg);
    baseNoteModKnobs.setThumbColor(themeColour(colorTheme->modKnobThumbColor));

    updateDrawable();
    repaint();
}

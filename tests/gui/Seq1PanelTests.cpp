// SPDX-License-Identifier: GPL-3.0-or-later
// The single-sequencer panel as a whole: its control strip, pages, lock
// column and snapshot selector; their layouts; and that the plug-in still
// builds none of it.
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "Seq1TestState.h"
#include "WidgetTestHelpers.h"

#include "ZuHostType.h"
#include "ZuMirabox_SEQ1Panel.h"

#include <gtest/gtest.h>

namespace
{
// Sets the host description for the object's lifetime and clears it to empty on destruction. A
// nested instance therefore leaves the description empty when it ends, rather than restoring the
// outer host.
struct HostAs
{
    explicit HostAs(const juce::String& host) { zu::host::setDescriptionForTesting(host); }
    ~HostAs() { zu::host::setDescriptionForTesting({}); }
};

// The models a panel is built on, and a parameter state with the snapshot
// parameter the panel binds.
struct PanelFixture : ::testing::Test
{
    MirabelGlobalData global;
    Seq1Data data;
    ScaleData scale;
    ChordData chord;
    // The tuple reads id, minimum, maximum, default. So "sq1_snp" spans -2 to 10 and starts at 0,
    // which lets the snapshot tests reach values outside the selector's indices 0 to 7.
    zutest::Seq1TestState state{{{"sq1_snp", -2.0f, 10.0f, 0.0f}}};
    // Holds the GUI-side keys the panels read and write, such as locks, the bottom tab and the
    // set-all values, apart from the parameter state.
    juce::ValueTree guiTree{"maintree"};
};

using R = juce::Rectangle<int>;

// One expected placement: a label for failure messages, the component, and its exact expected
// bounds.
struct Placed
{
    const char* name;
    juce::Component* component;
    R expected;
};

// Compares bounds exactly and keeps going past a mismatch. Each failure names the case and the
// row.
void expectLayout(const std::vector<Placed>& rows, const juce::String& where)
{
    for (const auto& row : rows)
        EXPECT_EQ(row.component->getBounds(), row.expected) << where << ": " << row.name;
}

// Pairs the strip's fourteen children with r in a fixed order; r[13] is the bottom area. Callers
// that need only the component list pass {} and ignore the empty rectangles.
std::vector<Placed> stripRows(ZuMirabox_SEQ1CtrlPanel& s, const std::array<R, 14>& r)
{
    return {{"power", &s.powerButton, r[0]},
            {"relative mode", &s.relModeButton, r[1]},
            {"direction", &s.dirButton, r[2]},
            {"caption", &s.baseNoteCaption, r[3]},
            {"base note", &s.baseNoteMenu, r[4]},
            {"mod knobs", &s.baseNoteModKnobs, r[5]},
            {"clock", &s.clockPanel, r[6]},
            {"reset", &s.resetBox, r[7]},
            {"channel", &s.channelBox, r[8]},
            {"start", &s.startBox, r[9]},
            {"size", &s.sizeBox, r[10]},
            {"octave", &s.octaveBox, r[11]},
            {"tp", &s.tpBox, r[12]},
            {"bottom", &s.bottom, r[13]}};
}

// Visits in pre-order, depth first, over the component and all its descendants. Visit is copied at
// each level, so a shared counter must be captured by reference, as the editor search below does.
template <typename Visit> void visitTree(juce::Component& root, Visit visit)
{
    visit(root);
    for (auto* child : root.getChildren())
        visitTree(*child, visit);
}
} // namespace

using Seq1Layouts = PanelFixture;

// The control strip at a tall and a wide size, the panel, a page, the lock
// column and a step's knob unit each place their children in proportion to
// their own size.
TEST_F(Seq1Layouts, EachPartPlacesItsChildrenInProportionToItsSize)
{
    // One strip is reused for both sizes; each setBounds lays out all its children again.
    ZuMirabox_SEQ1CtrlPanel strip(state.state, guiTree);
    // A strip size, its fourteen expected rectangles in stripRows order, and the separator path's
    // bounding box.
    struct StripCase
    {
        int width, height;
        std::array<R, 14> rows;
        juce::Rectangle<float> separator;
    };
    // The same children land differently at the two shapes. The bottom area is 147 x 131 at y 446
    // in the tall strip but 996 x 68 at y 230 in the wide one. In both, the separator sits just
    // above it, at y 441 and y 228.
    const StripCase strips[] = {
        {151,
         580,
         {R(14, 26, 79, 39), R(98, 26, 48, 39), R(11, 88, 80, 77), R(98, 72, 48, 37), R(98, 110, 22, 39),
          R(121, 110, 25, 39), R(9, 172, 66, 76), R(78, 172, 45, 76), R(125, 172, 20, 76), R(11, 261, 61, 76),
          R(79, 261, 61, 76), R(11, 350, 61, 76), R(79, 350, 61, 76), R(2, 446, 147, 131)},
         {9, 441, 133, 1}},
        {1000,
         300,
         {R(94, 13, 520, 20), R(649, 13, 321, 20), R(62, 45, 550, 39), R(649, 36, 321, 19), R(649, 56, 145, 19),
          R(795, 56, 175, 19), R(60, 88, 447, 39), R(510, 88, 307, 39), R(819, 88, 150, 39), R(77, 134, 406, 39),
          R(517, 134, 406, 39), R(77, 180, 406, 39), R(517, 180, 406, 39), R(2, 230, 996, 68)},
         {60, 228, 880, 1}},
    };
    for (const auto& c : strips)
    {
        const auto name = "strip " + juce::String(c.width) + " x " + juce::String(c.height);
        strip.setBounds(0, 0, c.width, c.height);
        expectLayout(stripRows(strip, c.rows), name);
        EXPECT_EQ(strip.getSeparatorPath().getBounds(), c.separator) << name;
    }

    // At 1000 x 500 the strip takes the full height at 151 wide, as in the tall case. The selector
    // column is 15 wide at x 154, and the pages start at x 177 above a 23-high page toggle.
    ZuMirabox_SEQ1Panel panel(state.state, guiTree, global, data, scale, chord);
    panel.setBounds(0, 0, 1000, 500);
    expectLayout({{"strip", &panel.ctrlPanel, {0, 0, 151, 500}},
                  {"selector", &panel.snapButton, {154, 100, 15, 300}},
                  {"page toggle", &panel.pageButton, {178, 475, 820, 23}},
                  {"pages", &panel.pageTabs, {177, 1, 822, 467}}},
                 "panel 1000 x 500");
    EXPECT_TRUE(panel.lockPanel.getBounds().isEmpty()) << "the panel gives the lock column no area";
    // A tab bar depth of 0 leaves the pages with no tabs; pageButton switches them instead.
    EXPECT_EQ(panel.pageTabs.getTabBarDepth(), 0);

    auto& page = panel.page1;
    // Each row spans 796, the page width less 2 at each side, and the rows stack downward with
    // gaps of about 1 pixel.
    page.setBounds(0, 0, 800, 460);
    expectLayout({{"lights", &page.ledPanel, {2, 9, 796, 12}},
                  {"knobs", &page.knobPanel, {2, 22, 796, 169}},
                  {"octaves", &page.octPanel, {2, 192, 796, 63}},
                  {"velocity gate probability", &page.vgpPanel, {2, 256, 796, 126}},
                  {"slur", &page.slurPanel, {2, 384, 796, 35}},
                  {"on/off", &page.onoffPanel, {2, 420, 796, 35}}},
                 "page 800 x 460");

    // The lock column is laid out alone here. Locks are numbered 1 to 7, and lockY lists each
    // one's expected top; all are 38 x 32 at x 1.
    panel.lockPanel.setBounds(0, 0, 40, 500);
    const int lockY[] = {58, 195, 265, 309, 348, 389, 429};
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(panel.lockPanel.getLock(k).getBounds(), R(1, lockY[k - 1], 38, 32)) << "lock " << k;

    auto& unit = page.knobPanel.getUnit(0);
    unit.setBounds(0, 0, 50, 169);
    // 165 high inside the frame: the bottom 25 (15.5 %) hold the lock button,
    // 25 wide, and the note name 5 to its left; the pitch knob takes the 140
    // above less 4.
    EXPECT_EQ(unit.lockButton.getBounds(), R(23, 141, 25, 25));
    EXPECT_EQ(unit.noteLabel.getBounds(), R(2, 141, 16, 25));
    EXPECT_EQ(unit.pitchKnob.getBounds(), R(2, 3, 46, 136));
    // The relative knob shares the pitch knob's x and width but runs the whole 164 height, down
    // over the lock row.
    EXPECT_EQ(unit.relKnob.getBounds(), R(2, 3, 46, 164));
}

// No child gets a negative size or reaches more than 2 pixels past the strip.
TEST_F(Seq1Layouts, AStripTooSmallForItsChildrenKeepsThemInsideIt)
{
    ZuMirabox_SEQ1CtrlPanel strip(state.state, guiTree);
    strip.setBounds(0, 0, 10, 10);
    // Checks every descendant, not just the listed rows, for a width and height of zero or more.
    visitTree(strip, [](juce::Component& c) { EXPECT_GE(juce::jmin(c.getWidth(), c.getHeight()), 0); });
    // The strip's bounds grown by 2 are (-2, -2, 14, 14) here. stripRows gets {} because only its
    // component list is used.
    for (const auto& row : stripRows(strip, {}))
        EXPECT_TRUE(strip.getLocalBounds().expanded(2).contains(row.component->getBounds())) << row.name;
}

using Seq1Strip = PanelFixture;

TEST_F(Seq1Strip, PowerRelativeModeAndBaseNotes)
{
    // The host decides the octave numbers. Under Reaper, note 0 reads "-C1", 60 "C4" and 127 "G9".
    HostAs reaper("Reaper");
    ZuMirabox_SEQ1CtrlPanel strip(state.state, guiTree);
    EXPECT_EQ(strip.powerButton.getButtonText(), "SEQ1");
    EXPECT_EQ(strip.powerButton.getTooltip(), "Turn on/off this track");
    EXPECT_EQ(strip.baseNoteCaption.getText(), "Base Note");

    // Item ids are the index plus one (0 gives 1, 127 gives 128), so a selected id of 0 means
    // nothing is chosen yet.
    ASSERT_EQ(strip.baseNoteMenu.getNumItems(), 128);
    EXPECT_EQ(strip.baseNoteMenu.getItemId(0), 1);
    EXPECT_EQ(strip.baseNoteMenu.getItemText(0), "-C1");
    EXPECT_EQ(strip.baseNoteMenu.getItemText(60), "C4");
    EXPECT_EQ(strip.baseNoteMenu.getItemText(127), "G9");
    EXPECT_EQ(strip.baseNoteMenu.getItemId(127), 128);
    EXPECT_EQ(strip.baseNoteMenu.getSelectedId(), 0);
    {
        HostAs fl("FruityLoops");
        EXPECT_EQ(ZuMirabox_SEQ1CtrlPanel::baseNoteText(0), "C0");
        EXPECT_EQ(ZuMirabox_SEQ1CtrlPanel::baseNoteText(127), "G10");
    }
    {
        HostAs other("Bitwig");
        EXPECT_EQ(ZuMirabox_SEQ1CtrlPanel::baseNoteText(0), "-C2");
        EXPECT_EQ(ZuMirabox_SEQ1CtrlPanel::baseNoteText(60), "C3");
    }

    // A new strip shows the base-note controls although both toggles are off.
    const std::vector<juce::Component*> baseNote{&strip.baseNoteCaption, &strip.baseNoteMenu, &strip.baseNoteModKnobs};
    for (auto* c : baseNote)
        EXPECT_TRUE(c->isVisible());
    // The first click turns relative mode on and the second turns it off. Only a real change makes
    // visibility follow the toggle: hidden with it off, shown with it on.
    ASSERT_TRUE(zutest::click(strip.relModeButton));
    ASSERT_TRUE(zutest::click(strip.relModeButton));
    for (auto* c : baseNote)
        EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(strip.relModeButton.isVisible());
    ASSERT_TRUE(zutest::click(strip.relModeButton));
    for (auto* c : baseNote)
        EXPECT_TRUE(c->isVisible());

    // Everything the power toggle disables; baseNoteModKnobs is left out because it stays enabled,
    // as checked below.
    const std::vector<juce::Component*> powered{&strip.dirButton,     &strip.clockPanel,      &strip.startBox,
                                                &strip.sizeBox,       &strip.octaveBox,       &strip.tpBox,
                                                &strip.bottom,        &strip.resetBox,        &strip.channelBox,
                                                &strip.relModeButton, &strip.baseNoteCaption, &strip.baseNoteMenu};
    // On and then off again, so the disabled state comes from a real toggle change.
    ASSERT_TRUE(zutest::click(strip.powerButton));
    ASSERT_TRUE(zutest::click(strip.powerButton));
    EXPECT_FALSE(strip.powerButton.getToggleState());
    for (auto* c : powered)
        EXPECT_FALSE(c->isEnabled());
    // The power button stays enabled, so power can always be turned back on.
    EXPECT_TRUE(strip.powerButton.isEnabled());
    EXPECT_TRUE(strip.baseNoteModKnobs.isEnabled());
    ASSERT_TRUE(zutest::click(strip.powerButton));
    for (auto* c : powered)
        EXPECT_TRUE(c->isEnabled());
}

TEST_F(Seq1Strip, BindsWhatTheStateHoldsAndNothingElse)
{
    // The state holds only a channel (1 to 16) and a start (1 to 32) parameter.
    zutest::Seq1TestState bound({{"sq1_ch", 1.0f, 16.0f, 1.0f}, {"sq1_strt", 1.0f, 32.0f, 1.0f}});
    ZuMirabox_SEQ1CtrlPanel strip(bound.state, guiTree);
    // The box is checked without pumping messages, so the channel box follows the parameter at
    // once.
    bound.set("sq1_ch", 5.0f);
    EXPECT_EQ(strip.channelBox.getNumberBox().getValue(), 5.0);

    // The plug-in's own state has no "sq1_" parameters: nothing binds, nothing
    // breaks.
    ZumiraboxAudioProcessor processor;
    // This state has no "sq1_" parameters, as the never-built test confirms. Building must still
    // succeed, and the bottom area starts on tab 0.
    ZuMirabox_SEQ1CtrlPanel unbound(processor.paramState, processor.mainTree);
    EXPECT_EQ(unbound.bottom.tabs.getCurrentTabIndex(), 0);
}

// ---------------------------------------------------------------------------

using Seq1Panel = PanelFixture;

TEST_F(Seq1Panel, PowerPagesRelativeModeSnapshotsAndLocks)
{
    // Lock keys are read at construction. Lock 5 holds 2, and only 1 counts as locked.
    guiTree.setProperty("sq1_prmlck5", 2, nullptr);
    guiTree.setProperty("sq1_prmlck2", 1, nullptr);
    ZuMirabox_SEQ1Panel panel(state.state, guiTree, global, data, scale, chord);
    auto& strip = panel.ctrlPanel;

    // Built with power off: the pages and their controls wait for it.
    const std::vector<juce::Component*> powered{&panel.page1, &panel.page2, &panel.pageButton, &panel.lockPanel,
                                                &panel.snapButton};
    for (auto* c : powered)
        EXPECT_FALSE(c->isEnabled());
    ASSERT_TRUE(zutest::click(strip.powerButton));
    for (auto* c : powered)
        EXPECT_TRUE(c->isEnabled());
    ASSERT_TRUE(zutest::click(strip.powerButton));
    for (auto* c : powered)
        EXPECT_FALSE(c->isEnabled());
    // The strip holds the power button, so disabling it would leave no way back.
    EXPECT_TRUE(strip.isEnabled()) << "the panel leaves the strip alone";
    ASSERT_TRUE(zutest::click(strip.powerButton));

    // Pages.
    EXPECT_EQ(panel.pageTabs.getCurrentTabIndex(), 0);
    // Page 2 shows steps 17 to 32; its knob panel counts from zero, so its first step is 16.
    EXPECT_EQ(panel.pageTabs.getCurrentTabName(), "Step 1~16");
    EXPECT_EQ(panel.page2.knobPanel.getFirstStep(), 16);
    // Each click swaps the page, so two clicks return to index 0.
    ASSERT_TRUE(zutest::click(panel.pageButton));
    EXPECT_EQ(panel.pageTabs.getCurrentTabName(), "Step 17~32");
    ASSERT_TRUE(zutest::click(panel.pageButton));
    EXPECT_EQ(panel.pageTabs.getCurrentTabIndex(), 0);

    // Relative mode reaches both pages.
    EXPECT_FALSE(panel.getRelModeState());
    // The strip's relative toggle reaches the panel and each of the 32 knob units on both pages.
    ASSERT_TRUE(zutest::click(strip.relModeButton));
    EXPECT_TRUE(panel.getRelModeState());
    for (auto* page : {&panel.page1, &panel.page2})
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE(page->knobPanel.getUnit(k).getRelMode());

    // Snapshot index from the selector's parameter.
    for (const auto& [value, index] : std::vector<std::pair<float, int>>{{9.0f, 7}, {-1.0f, 0}, {3.9f, 3}})
    {
        state.set("sq1_snp", value);
        panel.updateCurSnapIndex();
        EXPECT_EQ(panel.getCurrentSnapshot(), index) << value;
    }
    // getCurSnapIndex reads the parameter live as 6. The current snapshot stays 3 from the last
    // updateCurSnapIndex.
    state.set("sq1_snp", 6.0f);
    EXPECT_EQ(panel.getCurSnapIndex(), 6);
    EXPECT_EQ(panel.getCurrentSnapshot(), 3) << "kept until taken";

    // Locks.
    EXPECT_TRUE(panel.lockPanel.getLock(2).getToggleState());
    EXPECT_FALSE(panel.lockPanel.getLock(5).getToggleState()) << "2 is no lock";
    // A lock click writes 1 to its key, and a second click writes 0.
    ASSERT_TRUE(zutest::click(panel.lockPanel.getLock(3)));
    EXPECT_EQ((int) guiTree["sq1_prmlck3"], 1);
    ASSERT_TRUE(zutest::click(panel.lockPanel.getLock(3)));
    EXPECT_EQ((int) guiTree["sq1_prmlck3"], 0);

    // Whoever writes a key, every widget showing it follows: the lock column
    // and the random page share the locks; page, target and values follow
    // the tree too.
    auto& bottom = strip.bottom;
    // Random unit k pairs with lock k + 1: unit 3 with "sq1_prmlck4", unit 5 with "sq1_prmlck6",
    // and unit 1's range with "sq1_rndrng2".
    ASSERT_TRUE(zutest::click(bottom.rndPage.getUnit(3).lockButton));
    EXPECT_TRUE(panel.lockPanel.getLock(4).getToggleState());
    ASSERT_TRUE(zutest::click(panel.lockPanel.getLock(4)));
    EXPECT_FALSE(bottom.rndPage.getUnit(3).lockButton.getToggleState());
    // The dice button is enabled only while its lock is off; it is disabled again once lock 6 is
    // set.
    EXPECT_TRUE(bottom.rndPage.getUnit(3).diceButton.isEnabled());
    guiTree.setProperty("sq1_prmlck6", 1, nullptr);
    EXPECT_TRUE(panel.lockPanel.getLock(6).getToggleState());
    EXPECT_TRUE(bottom.rndPage.getUnit(5).lockButton.getToggleState());
    EXPECT_FALSE(bottom.rndPage.getUnit(5).diceButton.isEnabled());
    guiTree.setProperty("sq1_rndrng2", 0.25, nullptr);
    EXPECT_EQ(bottom.rndPage.getUnit(1).rangeKnob.getValue(), 0.25);

    // A bottom tab of 1 selects SetAll and turns the bottom page button on.
    guiTree.setProperty("sq1_btmtab", 1, nullptr);
    EXPECT_EQ(bottom.tabs.getCurrentTabName(), "SetAll");
    EXPECT_TRUE(bottom.pageButton.getToggleState());
    // Target 3 selects menu index 3 and shows box 3; value key "val4" feeds box 3, since the key
    // number is the box index plus one.
    guiTree.setProperty("sq1_setall_tar", 3, nullptr);
    EXPECT_EQ(bottom.setAllPage.targetMenu.getSelectedItemIndex(), 3);
    EXPECT_EQ(bottom.setAllPage.getShownBox(), 3);
    guiTree.setProperty("sq1_setall_val4", 77.0, nullptr);
    EXPECT_EQ(bottom.setAllPage.getValueBox(3).getValue(), 77.0);
    // The box shows 250 clamped to its maximum of 100. Once the store timer stops, the tree still
    // holds 250.
    guiTree.setProperty("sq1_setall_val4", 250.0, nullptr);
    EXPECT_EQ(bottom.setAllPage.getValueBox(3).getValue(), 100.0);
    EXPECT_TRUE(zutest::pumpUntil([&] { return !bottom.setAllPage.isTimerRunning(SEQ1CtrlPanel_SetAll::storeTimer); }));
    EXPECT_EQ((double) guiTree["sq1_setall_val4"], 250.0) << "kept until the box moves";
}

TEST_F(Seq1Panel, ASnapshotPickedOnTheSelectorReachesThePanel)
{
    // The panel sits in an editor built for a real processor and is given its size before any
    // click.
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    ZuMirabox_SEQ1Panel panel(state.state, guiTree, global, data, scale, chord);
    editor->addAndMakeVisible(panel);
    panel.setBounds(0, 0, 1000, 500);
    ASSERT_TRUE(zutest::click(panel.ctrlPanel.powerButton));

    // The click writes 4 to the parameter at once. The panel's current snapshot follows only after
    // messages are pumped.
    ASSERT_TRUE(zutest::click(panel.snapButton.getButton(4)));
    EXPECT_EQ(state.get("sq1_snp"), 4.0f);
    EXPECT_TRUE(zutest::pumpUntil([&] { return panel.getCurrentSnapshot() == 4; }));
    EXPECT_EQ(panel.snapButton.getButton(4).seqId, 0);
}

// ---------------------------------------------------------------------------

TEST(Seq1NeverBuilt, TheEditorHoldsNoneOfTheSetAndTheProcessorNoModel)
{
    // The editor is built from a real processor, with no SEQ1 model, component or parameter.
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    // Zero, because other tests' fixtures have been destroyed and neither the editor nor the
    // processor made a model.
    EXPECT_EQ(Seq1Data::liveInstances(), 0);
    int found = 0;
    visitTree(*editor,
              [&](juce::Component& c)
              {
                  // Any component of the listed single-sequencer types counts as found.
                  const bool ours =
                      dynamic_cast<ZuMirabox_SEQ1Panel*>(&c) || dynamic_cast<SEQ1PanelContent*>(&c) ||
                      dynamic_cast<ZuMirabox_LockPanel*>(&c) || dynamic_cast<ZuMirabox_SEQ1CtrlPanel*>(&c) ||
                      dynamic_cast<SEQ1CtrlPanel_BottomMain*>(&c) || dynamic_cast<SEQ1CtrlPanel_ClockPanel*>(&c) ||
                      dynamic_cast<SEQ1CtrlPanel_Reset*>(&c) || dynamic_cast<SEQ1CtrlPanel_RndPanel*>(&c) ||
                      dynamic_cast<SEQ1CtrlPanel_DiceUnit*>(&c) || dynamic_cast<SEQ1CtrlPanel_SetAll*>(&c) ||
                      dynamic_cast<DirButton*>(&c) || dynamic_cast<BottomWndwButton*>(&c) ||
                      dynamic_cast<SEQ1StepKnobPanel*>(&c) || dynamic_cast<SEQ1KnobUnit*>(&c) ||
                      dynamic_cast<SEQ1StepOctPanel*>(&c) || dynamic_cast<SEQ1OctUnit*>(&c) ||
                      dynamic_cast<OctButton*>(&c) || dynamic_cast<SEQ1StepLedPanel*>(&c) ||
                      dynamic_cast<SEQ1StepVgpPanel*>(&c) || dynamic_cast<SEQ1StepNumBoxPanel*>(&c) ||
                      dynamic_cast<SEQ1NumBoxUnit*>(&c) || dynamic_cast<SEQ1StepButtonPanel*>(&c) ||
                      dynamic_cast<SEQ1ButtonUnit*>(&c) || dynamic_cast<SEQ1ChordModePanel*>(&c);
                  if (ours)
                      ++found;
              });
    EXPECT_EQ(found, 0);
    for (auto* p : processor.getParameters())
    {
        // Only parameters with an id are checked; others are skipped.
        if (auto* named = dynamic_cast<juce::AudioProcessorParameterWithID*>(p))
        {
            EXPECT_FALSE(named->paramID.startsWith("sq1_")) << named->paramID;
        }
    }
}

// ---------------------------------------------------------------------------

TEST_F(PanelFixture, ScreensOfThePanelAndTheStrip)
{
    ZuMirabox_SEQ1Panel panel(state.state, guiTree, global, data, scale, chord);
    // Skin mode 1 pairs with the index 1 theme colours, as the pixel check below assumes.
    panel.setSkinMode(1);
    panel.setBounds(0, 0, 1000, 500);
    ASSERT_TRUE(zutest::click(panel.ctrlPanel.powerButton));
    const auto image = panel.createComponentSnapshot(panel.getLocalBounds());
    EXPECT_TRUE(zutest::writeScreen(image, "seq1_panel_1000x500.png"));
    // Close-ups at three times the size: the first steps of the page and the
    // strip's top.
    EXPECT_TRUE(
        zutest::writeScreen(panel.createComponentSnapshot({170, 0, 330, 250}, true, 3.0f), "seq1_panel_steps_x3.png"));
    EXPECT_TRUE(
        zutest::writeScreen(panel.createComponentSnapshot({170, 250, 330, 250}, true, 3.0f), "seq1_panel_rows_x3.png"));
    EXPECT_TRUE(
        zutest::writeScreen(panel.createComponentSnapshot({0, 0, 175, 500}, true, 2.0f), "seq1_panel_strip_x2.png"));
    // The panel fills with its skin's panel colour where nothing else draws.
    ZuShared<ZuMirabox_ColorTheme> theme;
    // (160, 20) lies between the strip, which ends at x 151, and the pages, which start at x 177,
    // above the selector, which starts at y 100. Nothing but the panel's own fill paints there.
    EXPECT_EQ(image.getPixelAt(160, 20), theme->panelBgColor[1]);

    // The strip is drawn by itself onto an image already filled with the panel colour, so areas it
    // leaves unpainted show that colour instead of transparency.
    ZuMirabox_SEQ1CtrlPanel strip(state.state, guiTree);
    strip.setSkinMode(1);
    strip.setBounds(0, 0, 151, 580);
    juce::Image stripImage(juce::Image::ARGB, 151, 580, true);
    {
        juce::Graphics g(stripImage);
        g.fillAll(theme->panelBgColor[1]);
        strip.paintEntireComponent(g, false);
    }
    EXPECT_TRUE(zutest::writeScreen(stripImage, "seq1_strip_151x580.png"));
}

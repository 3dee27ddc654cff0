// SPDX-License-Identifier: GPL-3.0-or-later
// The parameter, CC and octave-transpose sequencer unit panels, their step
// columns and first control pages, on a real processor inside a real editor.
#include "ColumnUnits.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "TempFolder.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"
#include "ZuFocusPolicy.h"
#include "ZuMessageWindows.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuMirabox_CenterUnitPanels.h"
#include "ZuUnitKindColours.h"

#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using zu::units::cc;
using zu::units::octTp;
using zu::units::param;

// Fixture that gives each test a fresh processor and an editor built on it; tests add unit panels
// to the editor's column and drive them through the processor's trees, while folders collects
// temporary folders to remove afterwards.
struct SeqUnit : ::testing::Test
{
    ~SeqUnit() override
    {
        // The editor is reset explicitly first, so it is gone before the temporary folders a test
        // created are deleted recursively.
        editor.reset();
        for (auto& folder : folders)
            folder.deleteRecursively();
    }

    // Looks the unit up under the "seqmain" child by the node name zu::units::nodeName builds; if
    // no such node exists, the JUCE lookup yields an invalid tree.
    juce::ValueTree unitTree(int kind, int index)
    {
        return processor.paramTree.getChildWithName("seqmain").getChildWithName(zu::units::nodeName(kind, index));
    }
    // Same lookup for the unit's modulation node, under "modmain" with the name from
    // zu::units::modNodeName.
    juce::ValueTree modTree(int kind, int index)
    {
        return processor.paramTree.getChildWithName("modmain").getChildWithName(zu::units::modNodeName(kind, index));
    }

    ZuMirabox_CenterContent& column() { return zutest::unitColumn(*editor); }
    // Adds a panel of the given class for this kind and index to the editor's column and returns
    // it, so a test can reach members of that class directly.
    template <typename Panel> Panel& add(int kind, int index)
    {
        return zutest::addToColumn<Panel>(*editor, kind, index);
    }

    // Collects the 1-based numbers of the steps that report themselves inside the play window, so
    // expected windows can be written as step numbers 1 to numSteps.
    static std::vector<int> inRange(ZuMirabox_CenterSeqPanelBase& p)
    {
        std::vector<int> steps;
        // Step s is pushed as s + 1; for example, index 29 is listed as step 30.
        for (int s = 0; s < zu::units::numSteps; ++s)
            if (p.getStep(s).isInRange())
                steps.push_back(s + 1);
        return steps;
    }

    ZumiraboxAudioProcessor processor;
    // Members are built in declaration order, so processor already exists when makeEditor receives
    // it here.
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
    // Every folder listed here is deleted recursively by the destructor.
    std::vector<juce::File> folders;
};

// For each unit id, derives kind and index, builds the matching panel class and checks that it
// carries those ids, a nonzero height, a snap parameter named with the unit's prefix, and its
// kind's colour.
TEST_F(SeqUnit, TheContainerBuildsEachKindOnItsOwnTreeAndPrefix)
{
    struct Case
    {
        int unitId;
        const char* key;
    };
    // Each key ends in 3, so it addresses the step at zero-based index 2, which is the step
    // checked below; the octave-transpose key is stp rather than sval.
    for (const auto& c : std::vector<Case>{{6, "p2m22_sval3"}, {12, "p3m34_sval3"}, {13, "p4m41_stp3"}})
    {
        SCOPED_TRACE(c.unitId);
        const int kind = zu::units::kindOf(c.unitId), index = zu::units::indexOf(c.unitId);
        // The chained conditional picks the panel class from the kind, and each result is cast to
        // the shared base so that one reference can hold any of the three.
        auto& built = kind == param ? (ZuMirabox_CenterSeqPanelBase&) add<ZuMirabox_CenterParamSeqPanel>(kind, index)
                      : kind == cc  ? (ZuMirabox_CenterSeqPanelBase&) add<ZuMirabox_CenterCcSeqPanel>(kind, index)
                                    : (ZuMirabox_CenterSeqPanelBase&) add<ZuMirabox_CenterOctTpSeqPanel>(kind, index);
        EXPECT_EQ(built.unitId, c.unitId);
        EXPECT_EQ(built.unitType, kind);
        EXPECT_EQ(built.unitIndex, index);
        EXPECT_GT(built.getHeight(), 0);
        EXPECT_EQ(built.getSnapButton().getButton(0).parameterID, zu::units::unitPrefix(c.unitId) + "snp");
        // An octave-transpose step stores a whole semitone count, so it is given 5.0; the other
        // kinds store a normalised 0.25.
        unitTree(kind, index).setProperty(c.key, kind == octTp ? 5.0 : 0.25, nullptr);
        // The tree change does not reach the knob synchronously, so messages are pumped until the
        // knob leaves 0.
        EXPECT_TRUE(zutest::pumpUntil([&] { return built.getStep(2).valueKnob.mainKnob.getValue() != 0.0; }));
        // The unit's colour is the settings' colour of its kind.
        EXPECT_EQ(built.unitColor, processor.unitColors[settingsColourIndex(kind)]);
        EXPECT_EQ(built.getStep(2).getUnitColour(), built.unitColor);
    }
}

// Empties a unit's tree and then adds a panel; each key the panel needs must come back with its
// default value, both the common unit keys and the kind's own per-step keys.
TEST_F(SeqUnit, AFreshUnitTreeGetsTheUnitAndStepDefaults)
{
    using Defaults = std::vector<std::pair<const char*, double>>;
    // Per-step keys are checked at step 1 and step 32, the two ends of the step range.
    const Defaults common{{"strt", 1},   {"size", 16},    {"slk1", 0}, {"spwr1", 1}, {"prob1", 100}, {"slk32", 0},
                          {"spwr32", 1}, {"prob32", 100}, {"page", 0}, {"dir", 0},   {"rst", 0}};
    struct Case
    {
        int kind;
        std::function<void()> add;
        Defaults own;
    };
    // Each case carries its own add call because the panel class differs by kind; the lambdas
    // capture this to reach add.
    const std::vector<Case> cases{
        {param,
         [this] { add<ZuMirabox_CenterParamSeqPanel>(param, 0); },
         {{"sval1", 0}, {"emenu1", 1}, {"emenu32", 1}, {"tar1", 1}, {"tar2", 0}, {"tar3", 0}, {"tar4", 0}}},
        {cc,
         [this] { add<ZuMirabox_CenterCcSeqPanel>(cc, 0); },
         {{"sval1", 0}, {"sval32", 0}, {"omin", 0}, {"omax", 127}, {"tarcc", 0}}},
        {octTp,
         [this] { add<ZuMirabox_CenterOctTpSeqPanel>(octTp, 0); },
         {{"stp1", 0}, {"soct1", 2}, {"stp32", 0}, {"soct32", 2}}}};
    for (const auto& c : cases)
    {
        // A unit tree from elsewhere that holds none of the unit's keys.
        auto fresh = unitTree(c.kind, 0);
        // A null undo manager removes the properties without recording an undo step.
        fresh.removeAllProperties(nullptr);
        ASSERT_EQ(fresh.getNumProperties(), 0);
        c.add();
        const auto prefix = zu::units::unitPrefix(c.kind, 0);
        // The common list is copied and the kind's own defaults are appended, so one loop checks
        // both sets.
        auto all = common;
        all.insert(all.end(), c.own.begin(), c.own.end());
        for (const auto& [key, value] : all)
        {
            SCOPED_TRACE(prefix + key);
            ASSERT_TRUE(fresh.hasProperty(prefix + key));
            EXPECT_EQ((double) fresh.getProperty(prefix + key), value);
        }
        // An octave-transpose unit has no sval keys, so its soct1 key stands in for the step's
        // modulation key check.
        EXPECT_TRUE(fresh.hasProperty(prefix + (c.kind == octTp ? "soct1_ms1" : "sval1_md2")));
        EXPECT_TRUE(fresh.hasProperty(prefix + "spwr1_ms1"));
        EXPECT_TRUE(fresh.hasProperty(prefix + "prob1_md1"));
    }
}

// Drives step 1 of a parameter unit through several events and checks the knob grid and the label
// text that each event gives to stored values.
TEST_F(SeqUnit, TheParameterStepsEventSetsTheGridAndTheText)
{
    auto& p = add<ZuMirabox_CenterParamSeqPanel>(param, 0);
    auto tree = unitTree(param, 0);
    auto& step = p.getParamStep(0);
    // Waits until the menu shows the event and the step has no update pending, then pumps a little
    // longer so late messages land before the label is read.
    const auto settled = [&](int eventId)
    {
        EXPECT_TRUE(
            zutest::pumpUntil([&] { return step.eventMenu.getSelectedId() == eventId && !step.isUpdatePending(); }));
        zutest::pumpFor(20);
        return step.valueLabel.getText();
    };
    // Writes the event before the value, so the value is read under the new event's grid.
    const auto textAt = [&](int eventId, double value)
    {
        tree.setProperty("p2m21_emenu1", eventId, nullptr);
        tree.setProperty("p2m21_sval1", value, nullptr);
        return settled(eventId);
    };

    // A new step: "None", no text, a continuous knob.
    // The processor's own new unit stores no event (0), which reads as
    // "None" too.
    const auto shownEvent = [&]
    {
        // JUCE uses id 0 for nothing selected, so that case shows the text for no selection; for
        // both the stored 0 and event 1, the result must be "None".
        return step.eventMenu.getSelectedId() == 0 ? step.eventMenu.getTextWhenNothingSelected()
                                                   : step.eventMenu.getText();
    };
    EXPECT_EQ(shownEvent(), "None");
    EXPECT_EQ(step.valueLabel.getText(), "");
    EXPECT_EQ(step.valueKnob.mainKnob.getInterval(), 0.0);
    // Event 1 gives no text and keeps a continuous knob, so 0.37 is stored and shown unrounded.
    EXPECT_EQ(textAt(1, 0.37), "");
    EXPECT_EQ(shownEvent(), "None");
    EXPECT_EQ(step.valueKnob.mainKnob.getInterval(), 0.0);
    EXPECT_NEAR(step.valueKnob.mainKnob.getValue(), 0.37, 1e-9);

    // "Octave" chosen in the menu: seven positions, -3 oct to +3 oct.
    step.eventMenu.setSelectedId(5, juce::sendNotificationSync);
    EXPECT_EQ((int) tree.getProperty("p2m21_emenu1"), 5);
    settled(5);
    // Seven positions give an interval of 1/6; value 0.5 is three intervals above -3 oct, which is
    // why it reads "0 oct".
    EXPECT_NEAR(step.valueKnob.mainKnob.getInterval(), 0.166666666, 1e-12);
    EXPECT_NEAR(step.valueDragArea.getInterval(), 0.166666666, 1e-12);
    EXPECT_EQ(textAt(5, 0.0), "-3 oct");
    EXPECT_EQ(textAt(5, 0.5), "0 oct");
    EXPECT_EQ(textAt(5, 1.0), "+3 oct");

    // A coarser grid snaps the stored value: 0.3 under "S-Slur" becomes 0.
    tree.setProperty("p2m21_sval1", 0.3, nullptr);
    step.eventMenu.setSelectedId(12, juce::sendNotificationSync);
    EXPECT_TRUE(zutest::pumpUntil([&] { return step.valueLabel.getText() == "OFF"; }));
    EXPECT_EQ((double) tree.getProperty("p2m21_sval1"), 0.0);

    // "Start" at its top position reads 32, at the bottom 1.
    EXPECT_EQ(textAt(3, 0.0), "1");
    tree.setProperty("p2m21_sval1", 1.0, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return step.valueLabel.getText() == "32"; }));
    // Event 16 again gives no text and a continuous knob, so the interval returns to 0.
    EXPECT_EQ(textAt(16, 0.4), "");
    EXPECT_EQ(step.valueKnob.mainKnob.getInterval(), 0.0);
}

// A snapshot changes event and value together; the value 0.5 that it brings must stay as it is,
// not be snapped to the live event's on/off grid.
TEST_F(SeqUnit, ASnapshotSwitchKeepsValuesThatBelongToAnotherEvent)
{
    auto& p = add<ZuMirabox_CenterParamSeqPanel>(param, 0);
    auto tree = unitTree(param, 0);
    auto& step = p.getParamStep(0);
    // Snapshot B: "Octave" at its middle; the live unit: "S-Slur" on.
    tree.setProperty("p2m21_emenu1", 5, nullptr);
    tree.setProperty("p2m21_sval1", 0.5, nullptr);
    // Stores the live Octave / 0.5 step into snapshot index 1, which loadSeqSnapVt reads back
    // below.
    processor.updateSeqSnapVt(param, 0, 1);
    tree.setProperty("p2m21_emenu1", 12, nullptr);
    tree.setProperty("p2m21_sval1", 1.0, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return step.valueLabel.getText() == "ON"; }));

    processor.loadSeqSnapVt(param, 0, 1);
    EXPECT_TRUE(zutest::pumpUntil([&] { return step.valueLabel.getText() == "0 oct"; }));
    // Pumping on after the label settles shows that no later message snaps the restored 0.5.
    zutest::pumpFor(50);
    EXPECT_NEAR((double) tree.getProperty("p2m21_sval1"), 0.5, 1e-6);
    EXPECT_EQ(step.eventMenu.getSelectedId(), 5);
}

// Checks how a CC step maps its stored 0..1 value into the unit's output range, and that range
// edits reach the steps only after a timer settles.
TEST_F(SeqUnit, CcStepsShowTheControllerValueOnceTheRangeIsHandedOver)
{
    auto tree = unitTree(cc, 0);
    // The value is stored before the panel exists, so the first label comes from the initial (0,
    // 127) range: 0.5 * 127 = 63.5, which reads "64".
    tree.setProperty("p3m31_sval1", 0.5, nullptr);
    auto& p = add<ZuMirabox_CenterCcSeqPanel>(cc, 0);
    auto& page = p.ctrlPanel1;
    // The (0, 127) hand-off that the host binding started.
    EXPECT_TRUE(zutest::pumpUntil([&] { return p.getCcStep(0).valueLabel.getText() == "64"; }));
    EXPECT_EQ(p.getCcStep(31).getOutMinMax(), std::make_pair(0.0, 127.0));

    // A burst of range changes, from the page or the tree, restarts the
    // wait each time; the steps keep the old range until it ends.
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, double>>{{"p3m31_omin", 10.0}, {"p3m31_omax", 50.0}, {"p3m31_omin", 100.0}})
    {
        // Each store, whether Min or Max, restarts rangeTimer; the loop waits only until the timer
        // runs, not until it ends.
        tree.setProperty(key, value, nullptr);
        EXPECT_TRUE(zutest::pumpUntil([&] { return page.isTimerRunning(CenterCcSeq_CtrlPanel1::rangeTimer); }));
    }
    // A synchronous slider change writes omax at once and restarts the timer again, so the steps
    // still report (0, 127) and "64".
    page.outMaxSlider.setValue(20.0, juce::sendNotificationSync);
    EXPECT_EQ((double) tree.getProperty("p3m31_omax"), 20.0);
    EXPECT_TRUE(page.isTimerRunning(CenterCcSeq_CtrlPanel1::rangeTimer));
    EXPECT_EQ(p.getCcStep(5).getOutMinMax(), std::make_pair(0.0, 127.0));
    EXPECT_EQ(p.getCcStep(0).valueLabel.getText(), "64");
    // Handed over once, unchanged: Min 100 above Max 20 maps downwards.
    EXPECT_TRUE(zutest::pumpUntil([&] { return !page.isTimerRunning(CenterCcSeq_CtrlPanel1::rangeTimer); }));
    // Min 100 and Max 20 pass through unchanged; 0.5 maps to 100 + 0.5 * (20 - 100) = 60, the
    // label checked next.
    for (int s : {0, 31})
        EXPECT_EQ(p.getCcStep(s).getOutMinMax(), std::make_pair(100.0, 20.0));
    EXPECT_TRUE(zutest::pumpUntil([&] { return p.getCcStep(0).valueLabel.getText() == "60"; }));

    // In the target box, 0 reads "--" and values from 1 up read one less, so 1 is "0" and 128 is
    // "127".
    const std::vector<std::pair<double, const char*>> ccTexts{{0, "--"}, {1, "0"}, {128, "127"}};
    for (const auto& [value, text] : ccTexts)
    {
        page.targetCcBox.setValue(value);
        EXPECT_EQ(page.targetCcBox.getTextFromValue(page.targetCcBox.getValue()), text);
    }
    // Menu item 6 stores 5 and item 1 stores 0 in the tree's tarcc key.
    page.targetCcBox.menuChosen(6);
    EXPECT_EQ((double) tree.getProperty("p3m31_tarcc"), 5.0);
    page.targetCcBox.menuChosen(1);
    EXPECT_EQ((double) tree.getProperty("p3m31_tarcc"), 0.0);
    // 0.5 in a 0..1 range reads "1", and 1.0 in a 0..300 range reads "127", so the text is capped
    // at 127.
    EXPECT_EQ(CenterCcSeq_StepUnit::ccText(0.5, {0.0, 1.0}), "1");
    EXPECT_EQ(CenterCcSeq_StepUnit::ccText(1.0, {0.0, 300.0}), "127");
}

// Checks that octave-transpose steps label their stored semitone counts with sign and "st", that
// the knob snaps values close to the centre to 0, and that the octave buttons show.
TEST_F(SeqUnit, OctaveTransposeStepsReadInSemitonesAndSnapToTheCentre)
{
    auto& p = add<ZuMirabox_CenterOctTpSeqPanel>(octTp, 0);
    auto tree = unitTree(octTp, 0);
    for (const auto& [value, text] :
         std::vector<std::pair<int, const char*>>{{3, "+3 st"}, {0, "0 st"}, {-12, "-12 st"}})
    {
        // Step index 3 is stored as stp4; each whole-number value must appear as its label, such
        // as -12 as "-12 st".
        tree.setProperty("p4m41_stp4", value, nullptr);
        EXPECT_TRUE(zutest::pumpUntil([&] { return p.getOctTpStep(3).valueLabel.getText() == text; })) << value;
    }
    auto& knob = p.getOctTpStep(0).valueKnob.mainKnob;
    // -0.02 and 0.019 both snap to 0.0, while 0.02 passes unchanged.
    EXPECT_EQ(knob.snapValue(-0.02, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ(knob.snapValue(0.019, juce::Slider::absoluteDrag), 0.0);
    EXPECT_EQ(knob.snapValue(0.02, juce::Slider::absoluteDrag), 0.02);
    EXPECT_TRUE(p.getOctTpStep(0).octaveButtons.isVisible());
}

// Moves a CC unit's Start and Size from the tree and checks which steps fall inside the window,
// including wrap-around, limits on sizes from elsewhere, and a size that is no number.
TEST_F(SeqUnit, TheWindowMarksWrappedStepsAndForeignSizesAreBounded)
{
    auto& p = add<ZuMirabox_CenterCcSeqPanel>(cc, 1);
    auto tree = unitTree(cc, 1);
    // Step 2's value is set once, and after each window move it must still be 0.75, so window
    // moves never rewrite step values.
    tree.setProperty("p3m32_sval2", 0.75, nullptr);
    // Stored from anywhere, the page's Start and Size follow and move the
    // window.
    const auto window = [&](juce::var start, juce::var size, std::vector<int> expected)
    {
        tree.setProperty("p3m32_strt", start, nullptr);
        tree.setProperty("p3m32_size", size, nullptr);
        const bool reached = zutest::pumpUntil([&] { return inRange(p) == expected; });
        EXPECT_TRUE(reached) << start.toString() << " " << size.toString();
        return reached;
    };
    // Start 30 with size 5 covers 30, 31, 32 and then wraps to 1 and 2.
    window(30, 5, {1, 2, 30, 31, 32});
    // Step index 5 (step 6) lies outside that window, so its thumb takes the colour that marks
    // out-of-window steps.
    EXPECT_EQ(p.getStep(5).valueKnob.mainKnob.findColour(juce::Slider::thumbColourId), juce::Colour(0xff303030));
    EXPECT_EQ((double) tree.getProperty("p3m32_sval2"), 0.75);

    std::vector<int> all(32);
    std::iota(all.begin(), all.end(), 1);
    window(1, 32, all);
    EXPECT_NE(p.getStep(5).valueKnob.mainKnob.findColour(juce::Slider::thumbColourId), juce::Colour(0xff303030));
    EXPECT_EQ((double) tree.getProperty("p3m32_sval2"), 0.75);

    // Stored state from elsewhere: a size far above 32 marks every step at
    // once, a start below 1 counts as 1.
    window(3, 20, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22});
    // A size of 1e15 covers every step, whatever the start.
    window(1.0e12, 1.0e15, all);
    window(-5, 2, {1, 2});
    // A size of 0, set on the panel directly, marks no step.
    p.setStepRange(3, 0);
    EXPECT_TRUE(inRange(p).empty());

    // A size that is no number, in a unit tree the panel meets when it is
    // built, takes the default 16.
    column().deleteItem(zu::units::unitIdOf(cc, 1));
    tree.setProperty("p3m32_strt", 4, nullptr);
    tree.setProperty("p3m32_size", std::numeric_limits<double>::quiet_NaN(), nullptr);
    auto& again = add<ZuMirabox_CenterCcSeqPanel>(cc, 1);
    // The NaN size is replaced by 16 in the tree, so Start 4 marks steps 4 to 19.
    EXPECT_EQ((double) tree.getProperty("p3m32_size"), 16.0);
    EXPECT_TRUE(zutest::pumpUntil(
        [&] { return inRange(again) == std::vector<int>{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}; }));
}

// Checks on an octave-transpose unit how the step-page button, the power button, a page stored
// from elsewhere and minimising decide which steps and controls show or accept input.
TEST_F(SeqUnit, BlockPagePowerAndMinimiseDecideWhatShows)
{
    auto& p = add<ZuMirabox_CenterOctTpSeqPanel>(octTp, 0);
    // The page button stores page 1, which shows steps 17 to 32 and hides 1 to 16.
    ASSERT_TRUE(zutest::click(p.stepPageButton));
    EXPECT_EQ((int) unitTree(octTp, 0).getProperty("p4m41_page"), 1);
    // Powering off writes 0 to the unit's host parameter; the second-page steps stay visible but
    // are disabled, as are the light, the snap button and the tabs.
    ASSERT_TRUE(zutest::click(p.powerButton));
    EXPECT_EQ(zutest::hostParameter(processor, "p4m41_pwr"), 0.0f);
    for (int s = 0; s < 16; ++s)
    {
        EXPECT_FALSE(p.getStep(s).isVisible()) << s;
        EXPECT_TRUE(p.getStep(s + 16).isVisible()) << s;
        EXPECT_FALSE(p.getStep(s + 16).isEnabled()) << s;
    }
    EXPECT_FALSE(p.stepLed.isEnabled());
    EXPECT_FALSE(p.snapButton.isEnabled());
    EXPECT_FALSE(p.ctrlTabs.isEnabled());
    // Powering on again re-enables the steps and keeps page 1, so step index 4 stays hidden.
    ASSERT_TRUE(zutest::click(p.powerButton));
    EXPECT_TRUE(p.getStep(20).isEnabled());
    EXPECT_FALSE(p.getStep(4).isVisible());

    // A page change stored elsewhere (an undo, a load) follows too.
    unitTree(octTp, 0).setProperty("p4m41_page", 0, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return p.getStep(0).isVisible() && !p.getStep(16).isVisible(); }));

    // With the modulation panel shown, minimising hides everything but the
    // header; restoring brings the chosen page back.
    ASSERT_TRUE(zutest::click(p.modButton));
    EXPECT_TRUE(p.modPanel.isVisible());
    EXPECT_EQ(p.modPanel.getBounds(), p.modArea);
    // The normal height is taken with the modulation panel open, so the minimised height must be
    // smaller than that.
    const int normalHeight = p.getHeight();
    ASSERT_TRUE(zutest::click(p.minimizeButton));
    EXPECT_LT(p.getHeight(), normalHeight);
    for (juce::Component* c : std::initializer_list<juce::Component*>{&p.stepLed, &p.ctrlTabs, &p.snapButton,
                                                                      &p.ctrlPageButton, &p.modPanel, &p.getStep(3)})
        EXPECT_FALSE(c->isVisible());
    for (int s = 0; s < 32; ++s)
        EXPECT_FALSE(p.getStep(s).isVisible()) << s;
    // Restoring brings back page 0 (step index 3 shows, index 19 does not) along with the
    // modulation panel that was open before.
    ASSERT_TRUE(zutest::click(p.minimizeButton));
    EXPECT_TRUE(p.getStep(3).isVisible());
    EXPECT_FALSE(p.getStep(19).isVisible());
    EXPECT_TRUE(p.ctrlPageButton.isVisible());
    EXPECT_TRUE(p.modPanel.isVisible());
}

// The step light follows power differently by kind: a CC unit keeps it enabled when off, while the
// parameter and octave-transpose units disable it.
TEST_F(SeqUnit, TheCcLightStaysOnWhenTheUnitIsOff)
{
    auto& ccPanel = add<ZuMirabox_CenterCcSeqPanel>(cc, 0);
    ASSERT_TRUE(zutest::click(ccPanel.powerButton));
    EXPECT_TRUE(ccPanel.stepLed.isEnabled());
    EXPECT_FALSE(ccPanel.getStep(0).isEnabled());
    auto& paramPanel = add<ZuMirabox_CenterParamSeqPanel>(param, 0);
    ASSERT_TRUE(zutest::click(paramPanel.powerButton));
    EXPECT_FALSE(paramPanel.stepLed.isEnabled());
    EXPECT_FALSE(paramPanel.stepLed.getSegmentStyle());
    // Only the parameter unit's power button carries the "uniti" property; the octave-transpose
    // one must not.
    EXPECT_TRUE(paramPanel.powerButton.getProperties().contains("uniti"));
    auto& octPanel = add<ZuMirabox_CenterOctTpSeqPanel>(octTp, 0);
    EXPECT_FALSE(octPanel.powerButton.getProperties().contains("uniti"));
    ASSERT_TRUE(zutest::click(octPanel.powerButton));
    EXPECT_FALSE(octPanel.stepLed.isEnabled());
    // initialize() turns the power back on, and the light is enabled again with it.
    octPanel.initialize();
    EXPECT_TRUE(octPanel.powerButton.getToggleState());
    EXPECT_TRUE(octPanel.stepLed.isEnabled());
}

// The editor keeps each unit's control page under a key in mainTree; a stored int 1 or string "1"
// opens the second page, and any other stored value or no key opens the first; clicking writes 1
// or 0.
TEST_F(SeqUnit, TheControlPageKeyOpensCtrl2OnlyFor1AndRWritesIt)
{
    struct Case
    {
        juce::var stored;
        bool ctrl2;
    };
    for (const auto& c : std::vector<Case>{{1, true}, {"1", true}, {0, false}, {2, false}, {juce::var(), false}})
    {
        // A void case removes the key, so a panel with no stored page is covered too.
        if (c.stored.isVoid())
            processor.mainTree.removeProperty("p3_ccsq2_tab", nullptr);
        else
            processor.mainTree.setProperty("p3_ccsq2_tab", c.stored, nullptr);
        // A new panel for the same unit is added on each pass, so each one reads the key as it is
        // built.
        auto& p = add<ZuMirabox_CenterCcSeqPanel>(cc, 1);
        EXPECT_EQ(p.ctrlTabs.getCurrentTabIndex(), c.ctrl2 ? 1 : 0) << c.stored.toString();
        EXPECT_EQ(p.ctrlPanel2.isVisible(), c.ctrl2);
        EXPECT_EQ(p.ctrlPanel1.isVisible(), !c.ctrl2);
        EXPECT_EQ(p.ctrlPageButton.getToggleState(), c.ctrl2);
    }
    auto& p = add<ZuMirabox_CenterParamSeqPanel>(param, 3);
    ASSERT_TRUE(zutest::click(p.ctrlPageButton));
    EXPECT_EQ((int) processor.mainTree.getProperty("p2_prmsq4_tab"), 1);
    EXPECT_EQ(p.ctrlTabs.getCurrentTabIndex(), 1);
    // The page not shown still follows its unit: Start moves the window.
    unitTree(param, 3).setProperty("p2m24_strt", 9, nullptr);
    EXPECT_TRUE(zutest::pumpUntil([&] { return !p.getStep(7).isInRange() && p.getStep(8).isInRange(); }));
    ASSERT_TRUE(zutest::click(p.ctrlPageButton));
    EXPECT_EQ((int) processor.mainTree.getProperty("p2_prmsq4_tab"), 0);
    EXPECT_TRUE(p.ctrlPanel1.isVisible());
}

// The four target toggles of a parameter unit store any combination, and each click asks the
// editor to refresh the scale exactly once.
TEST_F(SeqUnit, TargetTogglesStoreAnySubsetAndRefreshTheEditorOncePerClick)
{
    auto& p = add<ZuMirabox_CenterParamSeqPanel>(param, 0);
    auto& targets = p.ctrlPanel1.targetPanel;
    auto& main = *editor->getMainPanel();
    // The editor hands the units the loaded scale once, after it settles:
    // counted before the clicks, not between them.
    ASSERT_TRUE(zutest::pumpUntil([&] { return main.getNumScaleUpdates() >= 1; }));
    const int before = main.getNumScaleUpdates();
    ASSERT_TRUE(zutest::click(targets.targetButtons[0]));
    EXPECT_EQ(main.getNumScaleUpdates(), before + 1);
    // All four off is a state of its own, stored as it is.
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ((int) unitTree(param, 0).getProperty("p2m21_tar" + juce::String(k)), 0) << k;
    ASSERT_TRUE(zutest::click(targets.targetButtons[2]));
    EXPECT_EQ(main.getNumScaleUpdates(), before + 2);
    EXPECT_EQ((int) unitTree(param, 0).getProperty("p2m21_tar3"), 1);
    // The toggles light in the pitch units' colour.
    EXPECT_EQ(targets.targetButtons[2].findColour(juce::TextButton::buttonOnColourId),
              processor.unitColors[settingsColourIndex(zu::units::pitch)]);
}

// The header name is read from and written back to mainTree; the menu button lies inside the
// strip, and no control of the panel outside the modulation panel takes keyboard focus.
TEST_F(SeqUnit, HeaderNameAndControlsLeaveTheKeyboardAlone)
{
    processor.mainTree.setProperty("unitlabel10", "Cutoff", nullptr);
    auto& p = add<ZuMirabox_CenterCcSeqPanel>(cc, 1);
    EXPECT_EQ(p.nameLabel.getText(), "Cutoff");
    p.nameLabel.setText("Res", juce::sendNotificationSync);
    EXPECT_EQ(processor.mainTree.getProperty("unitlabel10").toString(), "Res");
    EXPECT_FALSE(p.menuButton.getBounds().isEmpty());
    EXPECT_TRUE(p.stripArea.contains(p.menuButton.getBounds().toFloat()));

    // Walks the component tree: controls must neither want focus nor grab it on a click, and other
    // components are searched deeper.
    std::function<void(juce::Component&)> check = [&](juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (child == &p.modPanel)
                continue;
            if (!ZuFocusPolicy::isControl(*child))
            {
                check(*child);
                continue;
            }
            EXPECT_FALSE(child->getWantsKeyboardFocus()) << child->getName();
            EXPECT_FALSE(child->getMouseClickGrabsKeyboardFocus()) << typeid(*child).name();
            // A combo box rebuilds its text label on every look change; the
            // label takes no clicks.
            if (dynamic_cast<juce::ComboBox*>(child) == nullptr)
                check(*child);
        }
    };
    check(p);
}

// Saving a CC unit writes a preset file, saving again overwrites it after the question, and
// loading the file into another CC unit brings the live values, the snapshot and the modulation
// values under that unit's own keys.
TEST_F(SeqUnit, SaveOnACcUnitWritesAPresetThatLoadsIntoAnotherCcUnit)
{
    zutest::DesktopRecorder desktop;
    const auto folder = zutest::uniqueTempFolder("zu-cc-presets");
    folders.push_back(folder);
    // Points this kind's preset folder at the temporary one, so the chooser result and the file
    // list both use it.
    processor.unitPresetFolders[(size_t) cc] = folder.getFullPathName();

    auto& p = add<ZuMirabox_CenterCcSeqPanel>(cc, 0);
    auto tree = unitTree(cc, 0);
    tree.setProperty("p3m31_sval1", 0.75, nullptr);
    tree.setProperty("p3m31_omax", 90.0, nullptr);
    // Stores sval1 0.75 into snapshot index 2 before the live value becomes 0.25; the preset must
    // carry both.
    processor.updateSeqSnapVt(cc, 0, 2);
    tree.setProperty("p3m31_sval1", 0.25, nullptr);
    modTree(cc, 0).getChildWithName("mod2").setProperty("p6m332_kfr", 0.125, nullptr);

    // getDeleteItemMenu is called before every menuHandler call; on the other panel, presetFiles
    // is read only after it.
    p.getDeleteItemMenu();
    p.menuHandler(ZuCenterUnitPanelBase::saveId, editor.get());
    ASSERT_EQ(desktop.launches.size(), 1u);
    // Completing the recorded chooser with a name that has no extension gives a file with the
    // .ccsq extension.
    desktop.launches[0].done(folder.getChildFile("wobble"));
    const auto file = folder.getChildFile("wobble.ccsq");
    ASSERT_TRUE(file.existsAsFile());
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->getTagName(), "Preset");
    EXPECT_NE(xml->getChildByName("mainparams"), nullptr);
    // The panel's own preset hook gives the same unit preset tree, named.
    const auto hook = p.getXmlStateForSaveingPreset("wobble");
    EXPECT_EQ(hook.getStringAttribute("presetname"), "wobble");
    EXPECT_NE(hook.getChildByName("mainparams"), nullptr);
    EXPECT_NE(hook.getChildByName("snapmain"), nullptr);
    EXPECT_NE(hook.getChildByName("modmain"), nullptr);

    // "Save" again: the overwrite question, then the same file, still a
    // unit preset.
    tree.setProperty("p3m31_omax", 91.0, nullptr);
    p.getDeleteItemMenu();
    ASSERT_EQ(p.currentPresetPath, file.getFullPathName());
    p.menuHandler(ZuCenterUnitPanelBase::saveId, editor.get());
    juce::CallOutBox* callOut = nullptr;
    ZuOverWritePresetWndw* question = nullptr;
    // Finds the overwrite question inside a CallOutBox among the editor's children, keeping both
    // so the box's removal can be awaited.
    for (auto* child : editor->getChildren())
        if (auto* box = dynamic_cast<juce::CallOutBox*>(child))
            for (auto* inner : box->getChildren())
                if (auto* window = dynamic_cast<ZuOverWritePresetWndw*>(inner))
                    callOut = box, question = window;
    ASSERT_NE(question, nullptr);
    question->getOverwriteButton().onClick();
    EXPECT_TRUE(zutest::pumpUntil([&] { return editor->getIndexOfChildComponent(callOut) < 0; }));
    // The overwrite reuses currentPresetPath, so no second chooser is launched and the folder
    // still holds only the one file.
    EXPECT_EQ(desktop.launches.size(), 1u) << "no second chooser";
    EXPECT_EQ(juce::parseXML(file)->getChildByName("mainparams")->getDoubleAttribute("omax"), 91.0);
    EXPECT_EQ(folder.findChildFiles(juce::File::findFiles, false).size(), 1) << "no temporary file is left";
    // omax goes back to 90, so the 91 seen after loading can only come from the file.
    tree.setProperty("p3m31_omax", 90.0, nullptr);

    auto& other = add<ZuMirabox_CenterCcSeqPanel>(cc, 3);
    other.getDeleteItemMenu();
    const int index = other.presetFiles.indexOf(file.getFullPathName());
    ASSERT_GE(index, 0);
    // The menu id for a file is firstFileId plus its index in presetFiles.
    other.menuHandler(ZuCenterUnitPanelBase::firstFileId + index, editor.get());
    EXPECT_EQ((double) unitTree(cc, 3).getProperty("p3m34_sval1"), 0.25);
    EXPECT_EQ((double) unitTree(cc, 3).getProperty("p3m34_omax"), 91.0);
    // The snapshot saved at index 2 is read back from the child named snap3 of the target unit.
    const auto snap = processor.snapTree.getChildWithName("ccsq4").getChildWithName("snap3");
    EXPECT_EQ((double) snap.getProperty("p3m34_sval1"), 0.75);
    // The modulation key is renamed with the target unit's prefix as well as the main keys.
    EXPECT_EQ((double) modTree(cc, 3).getChildWithName("mod2").getProperty("p6m342_kfr"), 0.125);
    // 0.25 in the loaded range 0..91 gives 22.75, which reads "23".
    EXPECT_TRUE(zutest::pumpUntil([&] { return other.getCcStep(0).valueLabel.getText() == "23"; }));
}

// Each kind as the editor's column lays it out: normal, with its
// modulation panel, minimised.
TEST_F(SeqUnit, ScreensAtTheColumnsSizes)
{
    // Waits until the column has set up its add slots before units are added.
    auto& content = *editor->getMainPanel()->centerContainer.getCenterContent();
    ASSERT_TRUE(zutest::pumpUntil([&] { return content.getNumAddSlots() > 0; }));
    for (int s = 0; s < 32; ++s)
    {
        const auto n = juce::String(s + 1);
        // The varied values give the screens different content: events cycle through ids 1 to 14,
        // values go through 0..1 in sixths, CC values in eighths, and semitones go from -12 to 12
        // in steps of 3 (s = 8 gives 12).
        unitTree(param, 0).setProperty("p2m21_emenu" + n, 1 + (s % 14), nullptr);
        unitTree(param, 0).setProperty("p2m21_sval" + n, (s % 7) / 6.0, nullptr);
        unitTree(cc, 0).setProperty("p3m31_sval" + n, (s % 9) / 8.0, nullptr);
        unitTree(octTp, 0).setProperty("p4m41_stp" + n, (s % 9) * 3 - 12, nullptr);
        unitTree(octTp, 0).setProperty("p4m41_soct" + n, s % 5, nullptr);
    }
    // A Start of 3 with Size 12 leaves some CC steps outside the window, so both looks appear on
    // the screen.
    unitTree(cc, 0).setProperty("p3m31_strt", 3, nullptr);
    unitTree(cc, 0).setProperty("p3m31_size", 12, nullptr);
    for (int id : {5, 9, 13})
        content.addUnit(id, -1);
    struct Variant
    {
        const char* name;
        std::function<void(ZuCenterUnitPanelBase&)> set;
    };
    const std::vector<Variant> variants{
        {"normal", [](ZuCenterUnitPanelBase&) {}},
        {"modpanel", [](ZuCenterUnitPanelBase& u) { u.modButton.setToggleState(true, juce::sendNotification); }},
        {"ctrl2",
         [](ZuCenterUnitPanelBase& u)
         {
             u.modButton.setToggleState(false, juce::sendNotification);
             zutest::click(dynamic_cast<ZuMirabox_CenterSeqPanelBase&>(u).ctrlPageButton);
         }},
        {"minimised", [](ZuCenterUnitPanelBase& u) { u.minimizeButton.setToggleState(true, juce::sendNotification); }}};
    const char* names[] = {"param", "cc", "octtp"};
    // The variants are applied in order and each builds on the state the previous one left, so
    // "minimised" is taken with the second control page still shown.
    for (const auto& v : variants)
        for (int i = 0; i < 3; ++i)
        {
            auto& unit = *content.getUnitPanel(i);
            v.set(unit);
            zutest::pumpFor(150);
            const auto stem = juce::String("gui-") + names[i] + "-unit-" + v.name;
            // The unit's size in the column is the same at every window
            // scale; the editor scales it with a transform.
            for (float scale : {1.0f, 1.5f})
                EXPECT_TRUE(zutest::writeScreen(unit.createComponentSnapshot(unit.getLocalBounds(), true, scale),
                                                stem + (scale == 1.0f ? "" : "@1.5") + ".png"))
                    << v.name;
            // Close-ups of the control area and the first steps, for the eye.
            if (!unit.minimizeButton.getToggleState())
            {
                // The close-up keeps the name area plus 4/19 of the width and is drawn at scale 3.
                auto left = unit.getLocalBounds().withWidth(unit.nameArea.getRight() + 4 * unit.getWidth() / 19);
                zutest::writeScreen(unit.createComponentSnapshot(left, true, 3.0f), stem + "-zoom.png");
            }
        }
}
} // namespace

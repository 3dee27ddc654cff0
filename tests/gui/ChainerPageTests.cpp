// SPDX-License-Identifier: GPL-3.0-or-later
// The snapshot chainer page inside a real editor on a real processor: its
// bindings on the "param" tree, power and step enabling, the track groups,
// the targets and the play position marker.
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "WidgetTestHelpers.h"
#include "ZuMirabox_BottomPanel.h"

#include "../processor/SteadyHead.h"

#include <gtest/gtest.h>

namespace
{
// Drives the snapshot chainer page of a real editor over a real processor. The fixture opens the
// bottom panel's third page (index 2) and waits until it shows. Most tests then write "p0_chr…"
// properties of processor.paramTree, as a loaded state would, and poll with pumpUntil until the
// page follows. Others move the page's sliders and read the tree and processor.globalData back.
// Later tests run processBlock under a steady play head to check the play-position marker against
// the engine's step. Several tests save screenshots with writeScreen.
struct ChainerPage : ::testing::Test
{
    ChainerPage()
    {
        editor = zutest::makeEditor(processor);
        // The page switch is waited for rather than assumed, so that every test body starts with
        // page 2 shown.
        bottom().menuButtons.getButton(2).triggerClick();
        EXPECT_TRUE(zutest::pumpUntil([&] { return bottom().getShownPage() == 2; }));
    }

    ZuMirabox_BottomPanel& bottom() { return editor->getMainPanel()->bottomPanel; }
    ChainerMainPanel& page() { return bottom().chainerPagePanel; }
    // Reads and writes the processor's "param" tree directly with no undo manager, as a loaded
    // state arrives, rather than through any control.
    juce::var param(const juce::String& key) { return processor.paramTree.getProperty(key); }
    void setParam(const juce::String& key, const juce::var& v) { processor.paramTree.setProperty(key, v, nullptr); }
    // The text a box shows for its current value, through the slider's own value-to-text
    // conversion.
    static juce::String shownText(juce::Slider& box) { return box.getTextFromValue(box.getValue()); }
    // Returns the 1-based numbers of the enabled step boxes of a 0-based track row; with a cycle
    // length of 2 that is {1, 2}.
    std::vector<int> enabledSteps(int row)
    {
        std::vector<int> steps;
        for (int k = 0; k < ChainerStepPanel::numSteps; ++k)
            if (page().stepArea.getRow(row).getBox(k).isEnabled())
                steps.push_back(k + 1);
        return steps;
    }

    // Declared before editor, so it is destroyed after it and the editor never outlives the
    // processor it is attached to.
    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor;
};

TEST_F(ChainerPage, PowerShowsTheStepsAndEnablesTheControls)
{
    auto& p = page();
    EXPECT_EQ(p.titleLabel.getText(), "Snapshot Chainer");
    EXPECT_EQ(p.powerButton.getTooltip(), "Toggles the snapshot chainer on/off");
    // A fresh processor starts with power off: the step area hides, and every control except power
    // and the title is disabled.
    ASSERT_TRUE(zutest::pumpUntil([&] { return !p.stepArea.isVisible(); }));
    EXPECT_FALSE(p.ctrlPanel.isEnabled());
    EXPECT_FALSE(p.trackButton.isEnabled());
    EXPECT_FALSE(p.targetPanel.isEnabled());
    EXPECT_TRUE(p.powerButton.isEnabled());
    EXPECT_TRUE(p.titleLabel.isEnabled());

    // The click writes p0_chrpwr and shows the steps synchronously, but globalData.chrPwr is set
    // later, so it is polled.
    ASSERT_TRUE(zutest::click(p.powerButton));
    EXPECT_EQ((int) param("p0_chrpwr"), 1);
    EXPECT_TRUE(p.stepArea.isVisible());
    EXPECT_TRUE(p.ctrlPanel.isEnabled());
    EXPECT_TRUE(p.trackButton.isEnabled());
    EXPECT_TRUE(p.targetPanel.isEnabled());
    EXPECT_TRUE(zutest::pumpUntil([&] { return processor.globalData.chrPwr.load(); }));

    // A loaded state switches it off again.
    setParam("p0_chrpwr", 0);
    EXPECT_TRUE(zutest::pumpUntil([&] { return !p.stepArea.isVisible() && !p.ctrlPanel.isEnabled(); }));
}

// Switched off, the page still shows what the chainer is set to, dimmed:
// the step count, the speed and the targets' tracks, and their captions.
TEST_F(ChainerPage, SwitchedOffItsSettingsStayReadableDimmed)
{
    auto& p = page();
    setParam("p0_chrtar2", 3);
    // Both conditions are polled together so the page has settled into its off state before the
    // target value is checked.
    ASSERT_TRUE(zutest::pumpUntil([&] { return !p.ctrlPanel.isEnabled() && !p.stepArea.isVisible(); }));
    // The target cell shows the value it was given even while the target panel is disabled.
    ASSERT_TRUE(zutest::pumpUntil([&] { return shownText(p.targetPanel.getCell(2).box) == "3"; }));
    EXPECT_TRUE(
        zutest::writeScreen(p.createComponentSnapshot(p.getLocalBounds(), true, 2.0f), "gui-chainer-off-x2.png"));
    const std::vector<std::pair<const char*, juce::Component*>> parts{{"step count", &p.ctrlPanel.sizeBox},
                                                                      {"speed", &p.ctrlPanel.speedBox},
                                                                      {"caption", &p.ctrlPanel.sizeLabel},
                                                                      {"target", &p.targetPanel.getCell(2).box},
                                                                      {"track group", &p.trackButton}};
    for (const auto& [what, part] : parts)
    {
        EXPECT_FALSE(part->isEnabled()) << what;
        // Each part is drawn on its own at scale 1. The test looks for any ink within 2 px of its
        // edge that differs from the colour at the inner top-left corner. An empty result means a
        // dimmed part drew only its background.
        const auto image = part->createComponentSnapshot(part->getLocalBounds(), true, 1.0f);
        const auto inside = part->getLocalBounds().reduced(2);
        const auto background = image.getPixelAt(inside.getX(), inside.getY());
        EXPECT_FALSE(zutest::inkBoundsIn(image, inside, background).isEmpty()) << what << " shows nothing";
    }
}

TEST_F(ChainerPage, TheCycleLengthEnablesItsStepsInEveryTrack)
{
    // From the first re-sync on: length 4.
    ASSERT_TRUE(zutest::pumpUntil([&] { return enabledSteps(7) == std::vector<int>{1, 2, 3, 4}; }));
    setParam("p0_chrsize", 2);
    ASSERT_TRUE(zutest::pumpUntil([&] { return enabledSteps(0) == std::vector<int>{1, 2}; }));
    for (int row = 0; row < ChainerStepPanelMain::numTracks; ++row)
        EXPECT_EQ(enabledSteps(row), (std::vector<int>{1, 2})) << row;
    // Moving the size box by hand writes back to the tree synchronously, but the boxes of the
    // other rows follow later.
    page().ctrlPanel.sizeBox.setValue(16.0, juce::sendNotificationSync);
    EXPECT_TRUE(zutest::pumpUntil([&] { return enabledSteps(5).size() == 16u; }));
    // The property is read through double first, because the slider writes it as a double.
    EXPECT_EQ((int) (double) param("p0_chrsize"), 16);
}

TEST_F(ChainerPage, BoxesShowTheirTextsAndReturnToTheirDefaults)
{
    auto& ctrl = page().ctrlPanel;
    EXPECT_EQ(ctrl.sizeLabel.getText(), "Step Size");
    EXPECT_EQ(ctrl.speedLabel.getText(), "Inc Speed");
    EXPECT_EQ(ctrl.sizeBox.getTooltip(), "Sets the chaner step size");
    EXPECT_EQ(ctrl.speedBox.getTooltip(), "Sets the chaner step inc speed");
    struct Row
    {
        int speed;
        const char* text;
    };
    // The speed value picks a rate text: 0 shows "16/1", 2 shows "4/1", 4 shows "1/1" and 6 shows
    // "1/4".
    for (const auto& row : {Row{0, "16/1"}, Row{4, "1/1"}, Row{6, "1/4"}, Row{2, "4/1"}})
    {
        setParam("p0_chrspd", row.speed);
        ASSERT_TRUE(zutest::pumpUntil([&] { return (int) ctrl.speedBox.getValue() == row.speed; }));
        EXPECT_EQ(shownText(ctrl.speedBox), row.text);
    }
    // A double-click on either box returns it to 4: speed "1/1" and a cycle of four steps.
    EXPECT_EQ(ctrl.speedBox.getDoubleClickReturnValue(), 4.0);
    EXPECT_EQ(ctrl.sizeBox.getDoubleClickReturnValue(), 4.0);

    // Row 2, box 5 is track 3, step 6, so it is bound to p0_chrt3stp6: the property names count
    // both from 1.
    auto& box = page().stepArea.getRow(2).getBox(5);
    EXPECT_EQ(box.getName(), "ChainerStep");
    EXPECT_EQ(box.getTooltip(), "Set the snapshot of this step");
    EXPECT_EQ(box.getDoubleClickReturnValue(), 0.0);
    // Values 0 to 7 show the snapshot letters A to H, and 8 shows "-".
    for (const auto& [value, text] : {std::pair<int, const char*>{0, "A"}, {7, "H"}, {8, "-"}, {3, "D"}})
    {
        setParam("p0_chrt3stp6", value);
        ASSERT_TRUE(zutest::pumpUntil([&] { return (int) box.getValue() == value; }));
        EXPECT_EQ(shownText(box), text);
    }
    // The last box of track 8.
    page().stepArea.getRow(7).getBox(15).setValue(5.0, juce::sendNotificationSync);
    EXPECT_EQ((int) (double) param("p0_chrt8stp16"), 5);
    EXPECT_TRUE(zutest::pumpUntil([&] { return processor.globalData.chrSteps[7][15].load() == 5; }));
}

TEST_F(ChainerPage, TargetCellsNameTheirUnitsAndTheTrackTheyFollow)
{
    auto& targets = page().targetPanel;
    // Cells 1 to 14 number their unit within its kind, four per kind and then two, each coloured
    // with its kind's entry of unitColors. Cell 15, the octave-transpose cell, has no number and
    // takes unitColors[4].
    const char* labels[] = {"1", "2", "3", "4", "1", "2", "3", "4", "1", "2", "3", "4", "1", "2", ""};
    const auto& colours = ZuEditorAccess(processor).getSettings().unitColors;
    const size_t colourOf[] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 4};
    // Target cells are fetched 1-based, from 1 to numTargets.
    for (int u = 1; u <= ChainerTargetPanel::numTargets; ++u)
    {
        auto& cell = targets.getCell(u);
        EXPECT_EQ(cell.label.getText(), labels[u - 1]) << u;
        EXPECT_EQ(cell.label.findColour(juce::Label::backgroundColourId), colours[colourOf[u - 1]]) << u;
        EXPECT_EQ(shownText(cell.box), "-") << u;
        EXPECT_EQ(cell.box.getTooltip(), "Sets the master chainer track for this unit");
    }
    // The octave-transpose cell is the rightmost.
    EXPECT_GT(targets.getCell(15).getX(), targets.getCell(14).getX());
    // Cell 14 is bound to p0_chrtar14, while the processor keeps it at chrTargets[13].
    setParam("p0_chrtar14", 6);
    EXPECT_TRUE(zutest::pumpUntil([&] { return shownText(targets.getCell(14).box) == "6"; }));
    EXPECT_TRUE(zutest::pumpUntil([&] { return processor.globalData.chrTargets[13].load() == 6; }));
    targets.getCell(3).box.setValue(8.0, juce::sendNotificationSync);
    EXPECT_EQ((int) (double) param("p0_chrtar3"), 8);
}

TEST_F(ChainerPage, TheTrackGroupFollowsItsButtonAndLoadedStates)
{
    auto& area = page().stepArea;
    // Eight tracks in two groups of four. Rows j and j + 4 share one place, so only the chosen
    // group is visible, and the second group's labels read 5 to 8.
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_TRUE(area.getRow(j).isVisible());
        EXPECT_FALSE(area.getRow(j + 4).isVisible());
        EXPECT_EQ(area.getRow(j).getBounds(), area.getRow(j + 4).getBounds());
        EXPECT_EQ(area.getLabel(j + 4).getText(), juce::String(j + 5));
    }
    setParam("p0_chrtrksel", 1);
    ASSERT_TRUE(zutest::pumpUntil([&] { return page().trackButton.getToggleState() && area.getRow(4).isVisible(); }));
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_FALSE(area.getRow(j).isVisible());
        EXPECT_TRUE(area.getRow(j + 4).isVisible());
        EXPECT_TRUE(area.getLabel(j + 4).isVisible());
    }
    // An index that is neither 0 nor 1 leaves no row of either group visible.
    area.setTrkSelIndex(2);
    for (int j = 0; j < 8; ++j)
        EXPECT_FALSE(area.getRow(j).isVisible());
}

TEST_F(ChainerPage, AStateLoadedWithTheSecondGroupShowsItOnOpening)
{
    // The editor is dropped before the state changes, so the new editor must read p0_chrtrksel
    // when it is built; the check follows with no pumping.
    editor.reset();
    setParam("p0_chrtrksel", 1);
    editor = zutest::makeEditor(processor);
    EXPECT_TRUE(page().stepArea.getRow(4).isVisible());
    EXPECT_FALSE(page().stepArea.getRow(0).isVisible());
}

TEST_F(ChainerPage, AStateLoadedByTheHostShowsItsPowerAndTrackGroup)
{
    setParam("p0_chrpwr", 1);
    setParam("p0_chrtrksel", 1);
    juce::MemoryBlock chunk;
    // The chunk holds power on and the second group. Both are then reset, so that restoring the
    // chunk has something to change.
    processor.getStateInformation(chunk);
    setParam("p0_chrpwr", 0);
    setParam("p0_chrtrksel", 0);
    auto& area = page().stepArea;
    ASSERT_TRUE(zutest::pumpUntil([&] { return !area.isVisible() && area.getRow(0).isVisible(); }));

    processor.setStateInformation(chunk.getData(), (int) chunk.getSize());
    EXPECT_TRUE(zutest::pumpUntil([&] { return area.isVisible() && area.getRow(4).isVisible(); }));
    EXPECT_FALSE(area.getRow(0).isVisible());
    EXPECT_TRUE(page().trackButton.getToggleState());
    EXPECT_TRUE(page().trackButton.isEnabled());
    EXPECT_TRUE(page().ctrlPanel.isEnabled());
}

TEST_F(ChainerPage, MissingPropertiesAreWrittenWithTheirDefaults)
{
    // A fresh, empty "param" tree. Building the panel on it writes every default: 4.0 for size and
    // speed, 0 for power and track group, and 0 even for the last step and the last target.
    juce::ValueTree tree("param");
    ChainerMainPanel p(processor.paramState, processor.mainTree, tree, processor.globalData);
    EXPECT_EQ((double) tree.getProperty("p0_chrsize"), 4.0);
    EXPECT_EQ((double) tree.getProperty("p0_chrspd"), 4.0);
    EXPECT_EQ((int) tree.getProperty("p0_chrpwr"), 0);
    EXPECT_EQ((int) tree.getProperty("p0_chrtrksel"), 0);
    EXPECT_EQ((double) tree.getProperty("p0_chrt8stp16"), 0.0);
    EXPECT_EQ((double) tree.getProperty("p0_chrtar15"), 0.0);
}

TEST_F(ChainerPage, TheMarkerFollowsTheChainersStepAndItsCellsLieUnderTheBoxes)
{
    // The bar must be showing on screen for the marker checks, so the editor is put on the
    // desktop.
    editor->addToDesktop(0);
    editor->setVisible(true);
    setParam("p0_chrpwr", 1);
    auto& area = page().stepArea;
    auto& bar = area.getPlayPosBar();
    ASSERT_TRUE(zutest::pumpUntil([&] { return bar.isShowing(); }));
    ASSERT_EQ(bar.cells.size(), 16);
    // Each of the 16 cells starts at the x of the matching box in the first row, so the marker
    // lines up with the boxes.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(bar.cells[k].getX(), (float) area.getRow(0).getBox(k).getX()) << k;
    EXPECT_EQ(bar.getX(), area.getRow(0).getX());

    // chrCurStep is written directly, as the engine would, and the bar picks it up later, so its
    // last shown step is polled.
    processor.globalData.chrCurStep = 3;
    ASSERT_TRUE(zutest::pumpUntil([&] { return bar.getLastShownStep() == 3; }));
    // The marker sits 1 px inside its cell.
    EXPECT_EQ(bar.getMarkerArea().getX(), bar.cells[3].getX() + 1.0f);
    // Step 20 lies past the 16 cells, and the marker is drawn at x = 1.
    processor.globalData.chrCurStep = 20;
    ASSERT_TRUE(zutest::pumpUntil([&] { return bar.getLastShownStep() == 20; }));
    EXPECT_EQ(bar.getMarkerArea().getX(), 1.0f);
    // -1 means no step, and the marker area is then empty.
    processor.globalData.chrCurStep = -1;
    ASSERT_TRUE(zutest::pumpUntil([&] { return bar.getLastShownStep() == -1; }));
    EXPECT_TRUE(bar.getMarkerArea().isEmpty());

    // Hidden, the bar keeps its last step.
    setParam("p0_chrpwr", 0);
    ASSERT_TRUE(zutest::pumpUntil([&] { return !bar.isShowing(); }));
    processor.globalData.chrCurStep = 5;
    // Gives the bar 150 ms in which it could update, yet the hidden bar still reports -1.
    zutest::pumpFor(150);
    EXPECT_EQ(bar.getLastShownStep(), -1);
}

// The chainer as a host runs it: the processor plays with a transport and the
// marker lies over the cell of whatever step the engine plays, drawn where
// the user sees it.
TEST_F(ChainerPage, TheMarkerLiesOverTheCellOfThePlayingStep)
{
    // Puts the default scale back when the test ends, because this test resizes the editor.
    zutest::DefaultScaleAfterwards defaultScale;
    constexpr int blockSize = 512;
    zutest::SteadyHead head;
    processor.setPlayHead(&head);
    // Prepared at 48 kHz with 512-sample blocks before any block runs.
    processor.prepareToPlay(48000.0, blockSize);
    // Pitch unit 1 alternates snapshots A and B, a chain step every quarter note.
    setParam("p0_chrpwr", 1);
    // Speed 6 is the "1/4" rate of the table above. Target 1 follows track 1, whose steps 2 and 4
    // hold snapshot B (1) and the rest A.
    setParam("p0_chrspd", 6);
    setParam("p0_chrsize", 4);
    setParam("p0_chrtar1", 1);
    setParam("p0_chrt1stp2", 1);
    setParam("p0_chrt1stp4", 1);
    editor->addToDesktop(0);
    editor->setVisible(true);
    auto& bar = page().stepArea.getPlayPosBar();
    ASSERT_TRUE(zutest::pumpUntil([&] { return bar.isShowing() && processor.globalData.chrPwr.load(); }));

    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer midi;
    // One block per look, as a host plays while the editor runs.
    const auto playUntil = [&](auto done)
    {
        return zutest::pumpUntil(
            [&]
            {
                midi.clear();
                processor.processBlock(audio, midi);
                head.sample += blockSize;
                return done();
            });
    };
    // Finds the cell that holds the marker's centre. The test is half-open on the right, so a
    // centre on a shared edge counts for the later cell. It returns -1 when the centre lies in no
    // cell.
    const auto markerCell = [&]
    {
        const float centre = bar.getMarkerArea().getCentreX();
        for (int k = 0; k < bar.cells.size(); ++k)
            if (centre >= bar.cells[k].getX() && centre < bar.cells[k].getRight())
                return k;
        return -1;
    };

    // Waits for three distinct non-negative steps in turn; previous keeps the same step from being
    // counted twice.
    int previous = -1;
    for (int seen = 0; seen < 3; ++seen)
    {
        ASSERT_TRUE(playUntil(
            [&]
            {
                const int s = processor.globalData.chrCurStep.load();
                return s >= 0 && s != previous;
            }));
        const int step = processor.globalData.chrCurStep.load();
        previous = step;
        ASSERT_TRUE(zutest::pumpUntil([&] { return bar.getLastShownStep() == step; }));
        const auto marker = bar.getMarkerArea();
        EXPECT_GE(marker.getHeight(), 2.0f) << step;
        EXPECT_EQ(markerCell(), step);
        // Drawn: the marker's colour at its centre, on the bar as it shows.
        const auto image = bar.createComponentSnapshot(bar.getLocalBounds(), true, 1.0f);
        EXPECT_EQ(image.getPixelAt((int) marker.getCentreX(), (int) marker.getCentreY()), juce::Colour(0xffd0d0d0))
            << step;
    }

    // What the user sees, at both window scales.
    for (float scale : {1.0f, 1.5f})
    {
        // Each size is the 1000 × 580 window times the scale, and the bottom panel's skin mode 1
        // is waited for before the snapshot.
        editor->setSize((int) (1000 * scale), (int) (580 * scale));
        ASSERT_TRUE(zutest::pumpUntil([&] { return bottom().getSkinMode() == 1; }));
        // The bottom panel's bounds in the editor's coordinates, so the snapshot holds just that
        // panel.
        const auto area = editor->getLocalArea(&bottom(), bottom().getLocalBounds());
        EXPECT_TRUE(
            zutest::writeScreen(editor->createComponentSnapshot(area, true, 1.0f),
                                juce::String("gui-chainer-playing-") + (scale == 1.0f ? "1.0" : "1.5") + ".png"));
    }
    // Closed at scale 1, so that the stored scale stays 1 for the tests after.
    editor->setSize(1000, 580);
    editor.reset();
    // The play head is a local that dies with the test body, while the processor, a fixture
    // member, lives on a little longer, so it must not keep the pointer.
    processor.setPlayHead(nullptr);
}

TEST_F(ChainerPage, ScreensOfThePageSwitchedOn)
{
    setParam("p0_chrpwr", 1);
    setParam("p0_chrsize", 6);
    setParam("p0_chrt2stp3", 8);
    setParam("p0_chrt1stp2", 3);
    setParam("p0_chrtar1", 1);
    setParam("p0_chrtar6", 2);
    ASSERT_TRUE(zutest::pumpUntil([&] { return page().stepArea.isVisible() && enabledSteps(0).size() == 6u; }));
    ASSERT_TRUE(zutest::pumpUntil([&] { return bottom().getSkinMode() == 1; }));
    // Half the width plus one, so the two snapshots cover an odd width too: 801 gives 401 and 802
    // ≥ 801.
    const int half = page().getWidth() / 2 + 1;
    for (int part = 0; part < 2; ++part)
    {
        const auto image = page().createComponentSnapshot({part * half, 0, half, page().getHeight()}, true, 3.0f);
        EXPECT_TRUE(zutest::writeScreen(image, "gui-chainer-on-x3-" + juce::String(part + 1) + ".png"));
    }
    const auto whole = editor->createComponentSnapshot(bottom().getBounds(), true, 1.0f);
    EXPECT_TRUE(zutest::writeScreen(whole, "gui-chainer-on-1.0.png"));
}
} // namespace

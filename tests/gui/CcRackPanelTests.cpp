// SPDX-License-Identifier: GPL-3.0-or-later
// The CC rack panel and its eight knob units, on a real processor inside a
// real editor.
#include "ColumnUnits.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "TempFolder.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuMirabox_CenterUnitPanels.h"

#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using zu::units::ccRack;

float brightnessOf(juce::Colour c)
{
    return c.getPerceivedBrightness();
}

// The brightest pixel of region.
float peakBrightness(const juce::Image& image, juce::Rectangle<int> region)
{
    // The scan starts from zero, so an empty region yields 0 and any drawn pixel can only raise
    // the result.
    float peak = 0.0f;
    // Rows run from the top up to, but not including, the bottom edge. Columns do the same from
    // left to right.
    for (int y = region.getY(); y < region.getBottom(); ++y)
        for (int x = region.getX(); x < region.getRight(); ++x)
            peak = juce::jmax(peak, brightnessOf(image.getPixelAt(x, y)));
    return peak;
}

// The fixture owns a processor and an editor built on it. The editor is declared after the
// processor, so it is constructed after it. Temp folders listed in folders are deleted recursively
// when the fixture ends.
struct CcRack : ::testing::Test
{
    ~CcRack() override
    {
        // The editor is released here, before the temp folders are deleted and before the
        // processor member is destroyed.
        editor.reset();
        for (auto& folder : folders)
            folder.deleteRecursively();
    }

    juce::ValueTree rackTree(int index)
    {
        // The rack's node is found under "seqmain" by the name nodeName gives for that rack index.
        // If either child is missing, JUCE returns an invalid tree.
        return processor.paramTree.getChildWithName("seqmain").getChildWithName(zu::units::nodeName(ccRack, index));
    }
    juce::ValueTree modTree(int index)
    {
        // The mod node sits under "modmain" instead, named by modNodeName for the same rack index.
        return processor.paramTree.getChildWithName("modmain").getChildWithName(zu::units::modNodeName(ccRack, index));
    }

    ZuMirabox_CenterCcRackPanel& add(int index)
    {
        // The panel is built through the column helper inside the real editor, and a reference to
        // it is returned.
        return zutest::addToColumn<ZuMirabox_CenterCcRackPanel>(*editor, ccRack, index);
    }

    void set(int index, const juce::String& key, juce::var value)
    {
        // Keys are written with the rack's prefix and no undo manager. For rack 0, "kval2" becomes
        // "p5m51_kval2" and for rack 1 "p5m52_kval2", as the tests below read them back.
        rackTree(index).setProperty(zu::units::unitPrefix(ccRack, index) + key, value, nullptr);
    }

    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
    std::vector<juce::File> folders;
};

TEST_F(CcRack, TheContainerBindsRackTwoToItsTreeAndAFreshTreeGetsEveryKnobDefault)
{
    // A rack tree from elsewhere that holds none of the knobs' keys.
    auto fresh = rackTree(1);
    // Stripping every property means that any key found afterwards must have been written by the
    // panel as it was built.
    fresh.removeAllProperties(nullptr);
    auto& built = add(1);
    // Rack index 1 reports unit id 15 and snapshot parameter "p5m52_snp", and takes the colour at
    // unitColors[3]. Its first knob's accent uses that same colour.
    EXPECT_EQ(built.unitId, 15);
    EXPECT_EQ(built.unitIndex, 1);
    EXPECT_EQ(built.getSnapButton().getButton(0).parameterID, "p5m52_snp");
    EXPECT_EQ(built.unitColor, processor.unitColors[3]);
    EXPECT_EQ(built.getKnob(0).getAccentColour(), processor.unitColors[3]);
    for (int j = 1; j <= 8; ++j)
    {
        SCOPED_TRACE(j);
        // Builds knob j's key from the rack-2 prefix, so each knob's six settings are checked
        // under their own numbered names.
        const auto key = [j](const char* name) { return zu::units::numberedKey("p5m52_", name, j); };
        // The expected defaults are value 0, power on (1), range 0 to 127, target CC 0 and channel
        // 0.
        const std::vector<std::pair<juce::String, double>> defaults{{key("kval"), 0},   {key("kpwr"), 1},
                                                                    {key("kmin"), 0},   {key("kmax"), 127},
                                                                    {key("ktarcc"), 0}, {key("kch"), 0}};
        for (const auto& [name, value] : defaults)
        {
            // ASSERT leaves the whole test at the first missing key, so the value check never
            // reads a property that is absent.
            ASSERT_TRUE(fresh.hasProperty(name)) << name;
            EXPECT_EQ((double) fresh.getProperty(name), value) << name;
        }
        EXPECT_EQ(fresh.getProperty(key("kname")).toString(), "Knob Name");
        // Alongside the value key there must also be a companion key with the "_ms1" suffix.
        EXPECT_TRUE(fresh.hasProperty(key("kval") + "_ms1"));
        // Knob names are 1-based, so getKnob(j - 1) is named after j.
        EXPECT_EQ(built.getKnob(j - 1).knob.mainKnob.getName(), juce::String(j));
    }
    // Label names use 1-based numbers: getKnob(2) on the second rack is "p5_ccrk2lbl3".
    EXPECT_EQ(built.getKnob(2).nameLabel.getName(), "p5_ccrk2lbl3");
    set(1, "kval4", 0.5);
    // The tree change reaches the knob by message, so the check pumps until the knob shows the
    // value rather than reading it at once.
    EXPECT_TRUE(zutest::pumpUntil([&] { return built.getKnob(3).knob.mainKnob.getValue() == 0.5; }));
}

TEST_F(CcRack, TheValueTextFollowsTheKnobAtOnceAndTheRangeLater)
{
    auto& rack = add(0);
    auto& unit = rack.getKnob(1);
    set(0, "kval2", 0.5);
    // Value 0.5 over the default range 0..127 gives 63.5, which is shown as "64".
    EXPECT_TRUE(zutest::pumpUntil([&] { return unit.valueLabel.getText() == "64"; }));

    set(0, "kmin2", 20.0);
    set(0, "kmax2", 10.0);
    // A range change does not redraw the text directly; it starts rangeTimer. Until that timer
    // runs, the text still shows "64".
    EXPECT_TRUE(zutest::pumpUntil([&] { return unit.isTimerRunning(CenterCcRack_StepUnit::rangeTimer); }));
    EXPECT_EQ(unit.valueLabel.getText(), "64");
    set(0, "kval2", 1.0);
    // Once the new range is in place, min 20 and max 10 at knob 1.0 give 20 + 1.0 × (10 − 20) =
    // 10. An inverted range therefore maps the top of the knob to Max.
    EXPECT_TRUE(zutest::pumpUntil([&] { return unit.valueLabel.getText() == "10"; }));

    // outputValue rounds 63.5 up to 64. It clamps 1.0 over 0..300 (300) down to 127, and 0.0 over
    // −20..0 (−20) up to 0.
    EXPECT_EQ(CenterCcRack_StepUnit::outputValue(0.5, 0.0, 127.0), 64);
    EXPECT_EQ(CenterCcRack_StepUnit::outputValue(1.0, 0.0, 300.0), 127);
    EXPECT_EQ(CenterCcRack_StepUnit::outputValue(0.0, -20.0, 0.0), 0);

    // The CC box shows its value minus one: 0 shows "--" (no CC), 1 shows "0" and 128 shows "127".
    for (const auto& [value, text] : std::vector<std::pair<double, const char*>>{{0, "--"}, {1, "0"}, {128, "127"}})
        EXPECT_EQ(unit.ccBox.getTextFromValue(value), text);
    // Channel 0 is shown as "M".
    EXPECT_EQ(unit.channelBox.getNumberBox().getTextFromValue(0.0), "M");
}

TEST_F(CcRack, TypedValuesSetTheKnobWithinItsRange)
{
    auto& rack = add(0);
    auto& unit = rack.getKnob(0);
    // The lambda sets the label's text without notification and then calls valueEntered itself. It
    // returns the knob value that ends up stored, so each typed text can be checked against the
    // tree.
    const auto type = [&](const char* text)
    {
        // As the label's editor ends: the entry runs even when the text
        // equals what the label showed.
        unit.valueLabel.setText(text, juce::dontSendNotification);
        unit.valueEntered();
        return (double) rackTree(0).getProperty("p5m51_kval1");
    };
    set(0, "kmin1", 0.0);
    set(0, "kmax1", 100.0);
    // Gives the deferred range change time to land before anything is typed, so entries are mapped
    // through 0..100.
    zutest::pumpFor(20);
    // Typed into the label's own editor.
    unit.valueLabel.showEditor();
    ASSERT_NE(unit.valueLabel.getCurrentTextEditor(), nullptr);
    // Typing "200" through the real editor clamps to the range: the stored knob value is 1.0 and
    // the label shows "100".
    unit.valueLabel.getCurrentTextEditor()->setText("200", false);
    unit.valueLabel.hideEditor(false);
    EXPECT_EQ((double) rackTree(0).getProperty("p5m51_kval1"), 1.0);
    EXPECT_EQ(unit.valueLabel.getText(), "100");
    EXPECT_EQ(type("200"), 1.0);
    // Below Min stores 0.0, and text that is not a number also ends at knob 0.
    EXPECT_EQ(type("-5"), 0.0);
    EXPECT_EQ(type("x"), 0.0);
    // The label's own change notification carries an entry too.
    unit.valueLabel.setText("55", juce::sendNotificationSync);
    // With range 0..100, the entry "55" maps to (55 − 0) / 100 = 0.55.
    EXPECT_NEAR((double) rackTree(0).getProperty("p5m51_kval1"), 0.55, 1e-6);

    // Min equal to Max: at or above it the knob's top, below it the bottom.
    set(0, "kmin1", 40.0);
    set(0, "kmax1", 40.0);
    zutest::pumpFor(20);
    // With Min equal to Max at 40, the span is zero. The entry falls to 1.0 at or above 40 and to
    // 0.0 below it, instead of dividing by zero.
    EXPECT_EQ(type("40"), 1.0);
    EXPECT_EQ(type("39"), 0.0);
    EXPECT_EQ(type("127"), 1.0);
    EXPECT_FALSE(std::isnan((double) rackTree(0).getProperty("p5m51_kval1")));
    // A NaN entry gives 0. With the inverted range 100..0, 25 maps to (25 − 100) / (0 − 100) =
    // 0.75.
    EXPECT_EQ(CenterCcRack_StepUnit::knobValueOf(std::nanf(""), 0.0f, 100.0f), 0.0f);
    EXPECT_FLOAT_EQ(CenterCcRack_StepUnit::knobValueOf(25.0f, 100.0f, 0.0f), 0.75f);
}

TEST_F(CcRack, AnEmptiedNameReturnsToTheDefault)
{
    auto& rack = add(0);
    auto& label = rack.getKnob(4).nameLabel;
    // The name label's synchronous notification writes the new text to kname5 at once.
    label.setText("Cutoff", juce::sendNotificationSync);
    EXPECT_EQ(rackTree(0).getProperty("p5m51_kname5").toString(), "Cutoff");
    // An emptied name is replaced by "Knob Name", both in the label and in the tree.
    label.setText({}, juce::sendNotificationSync);
    EXPECT_EQ(label.getText(), "Knob Name");
    EXPECT_EQ(rackTree(0).getProperty("p5m51_kname5").toString(), "Knob Name");
    // Emptied from elsewhere (a load), the same.
    set(0, "kname5", "");
    // An empty name written to the tree is restored by message, so the check pumps.
    EXPECT_TRUE(zutest::pumpUntil([&] { return rackTree(0).getProperty("p5m51_kname5").toString() == "Knob Name"; }));
}

TEST_F(CcRack, KnobAndRackPowerAreIndependent)
{
    auto& rack = add(0);
    auto& unit = rack.getKnob(2);
    // Knob 3's own power button writes kpwr3 = 0. Every control of that knob is then disabled
    // except the power button itself.
    ASSERT_TRUE(zutest::click(unit.powerButton));
    EXPECT_EQ((int) rackTree(0).getProperty("p5m51_kpwr3"), 0);
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&unit.knob, &unit.ccBox, &unit.minBox, &unit.maxBox, &unit.channelBox,
                                                 &unit.nameLabel, &unit.valueLabel, &unit.ccLabel})
        EXPECT_FALSE(c->isEnabled());
    EXPECT_TRUE(unit.powerButton.isEnabled());
    // A press on the value area reaches the drag box, which still edits.
    const auto centre = unit.valueLabel.getBounds().getCentre();
    // The enabled drag box lies over the value label's centre and takes the press, so the value
    // can still be edited. It writes kval3 even while the knob is off.
    EXPECT_EQ(unit.getComponentAt(centre), &unit.dragBox);
    EXPECT_TRUE(unit.dragBox.isEnabled());
    unit.dragBox.setValue(0.6, juce::sendNotificationSync);
    EXPECT_EQ((double) rackTree(0).getProperty("p5m51_kval3"), 0.6);

    // Rack power disables all eight knobs, the snapshot buttons and the mod panel.
    ASSERT_TRUE(zutest::click(rack.powerButton));
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(rack.getKnob(k).isEnabled()) << k;
    EXPECT_FALSE(rack.snapButton.isEnabled());
    EXPECT_FALSE(rack.modPanel.isEnabled());
    // Turning the rack back on re-enables the knobs, but knob 3 stays off because its own power
    // setting is kept apart from the rack's.
    ASSERT_TRUE(zutest::click(rack.powerButton));
    EXPECT_TRUE(rack.getKnob(0).knob.isEnabled());
    EXPECT_FALSE(unit.knob.isEnabled());
    EXPECT_TRUE(unit.powerButton.isEnabled());

    // The knob's state follows its tree too.
    set(0, "kpwr3", 1);
    // Writing kpwr3 = 1 to the tree re-enables the knob by message.
    EXPECT_TRUE(zutest::pumpUntil([&] { return unit.knob.isEnabled(); }));
}

// In the knob's CC row (about 11 pixels high at window scale 1.0) the
// channel's value has the row's height, its caption beside it, and its
// digits are drawn whole inside the box.
TEST_F(CcRack, TheChannelValueTakesTheRowAndItsDigitsFitTheBox)
{
    auto& rack = add(0);
    set(0, "kch1", 12);
    auto& channel = rack.getKnob(0).channelBox;
    auto& box = channel.getNumberBox();
    // The box must show channel 12 before its layout and drawing are checked.
    ASSERT_TRUE(zutest::pumpUntil([&] { return (int) box.getValue() == 12; }));
    // The whole channel control is at most 14 pixels high. The number box gets all but at most 2
    // pixels of that, and the caption sits to its left and is at least as tall.
    EXPECT_LE(channel.getHeight(), 14);
    EXPECT_GE(box.getHeight(), channel.getHeight() - 2);
    EXPECT_LE(channel.getLabel().getRight(), box.getX());
    EXPECT_GE(channel.getLabel().getHeight(), box.getHeight());

    // The scale-1 snapshot is the one measured; the ×6 snapshot is only written out as a picture.
    const auto image = channel.createComponentSnapshot(channel.getLocalBounds(), true, 1.0f);
    EXPECT_TRUE(zutest::writeScreen(channel.createComponentSnapshot(channel.getLocalBounds(), true, 6.0f),
                                    "gui-ccrack-channel-box-x6.png"));
    // Inside the outline, whatever differs from the box's fill: the digits,
    // whole, with free pixels all round.
    const auto inside = box.getBounds().reduced(1);
    // Inset by 1 to skip the outline, any pixel that differs from the box's background colour
    // counts as ink.
    const auto digits = zutest::inkBoundsIn(image, inside, box.findColour(juce::Slider::textBoxBackgroundColourId));
    // The ink must fit a further 1-pixel inset, so the digits clip no edge. It must be at least 5
    // pixels high and 6 wide for the two digits of "12".
    EXPECT_TRUE(inside.reduced(1).contains(digits)) << digits.toString() << " in " << inside.toString();
    EXPECT_GE(digits.getHeight(), 5);
    EXPECT_GE(digits.getWidth(), 6) << "two digits";
}

// A knob switched off keeps showing what it is set to: its name, value, CC
// and channel, dimmer than on a knob that is on.
TEST_F(CcRack, ASwitchedOffKnobShowsItsSettingsDimmed)
{
    auto& rack = add(0);
    // Knobs 1 and 2 get identical settings, and only knob 2 is switched off. Any difference
    // between them comes from power alone.
    for (int j : {1, 2})
    {
        set(0, "kname" + juce::String(j), "Cutoff");
        set(0, "ktarcc" + juce::String(j), 75);
        set(0, "kch" + juce::String(j), 3);
        set(0, "kval" + juce::String(j), 0.5);
    }
    set(0, "kpwr2", 0);
    auto& on = rack.getKnob(0);
    auto& off = rack.getKnob(1);
    // Waits until the off knob is disabled and already shows "Cutoff", so the snapshots compare
    // finished states.
    ASSERT_TRUE(zutest::pumpUntil([&] { return !off.nameLabel.isEnabled() && off.nameLabel.getText() == "Cutoff"; }));
    ASSERT_TRUE(zutest::pumpUntil([&] { return off.valueLabel.getText() == "64" && on.valueLabel.getText() == "64"; }));

    const auto shot = [](CenterCcRack_StepUnit& u)
    { return u.createComponentSnapshot(u.getLocalBounds(), true, 1.0f); };
    const auto onImage = shot(on), offImage = shot(off);
    EXPECT_TRUE(zutest::writeScreen(off.createComponentSnapshot(off.getLocalBounds(), true, 4.0f),
                                    "gui-ccrack-knob-off-x4.png"));
    // Converts a part's bounds into the off knob's coordinates and insets them by 2. The same
    // region is read from both snapshots, which relies on both knobs laying out their parts alike.
    const auto inside = [&](juce::Component& c) { return off.getLocalArea(&c, c.getLocalBounds()).reduced(2); };
    const std::vector<std::pair<const char*, juce::Component*>> parts{{"name", &off.nameLabel},
                                                                      {"value", &off.valueLabel},
                                                                      {"CC", &off.ccBox},
                                                                      {"channel", &off.channelBox.getNumberBox()},
                                                                      {"Min", &off.minBox}};
    for (const auto& [what, part] : parts)
    {
        const auto region = inside(*part);
        ASSERT_FALSE(region.isEmpty()) << what;
        // The region's top-left pixel is taken as the background, so any differing pixel counts as
        // drawn content.
        const auto background = offImage.getPixelAt(region.getX(), region.getY());
        EXPECT_FALSE(zutest::inkBoundsIn(offImage, region, background).isEmpty()) << what << " shows nothing";
        // The off part's brightest pixel must be darker than the same region's brightest pixel on
        // the knob that is on.
        EXPECT_LT(peakBrightness(offImage, region), peakBrightness(onImage, region)) << what << " is not dimmed";
    }
}

TEST_F(CcRack, AMinimisedRackIsOneRoundedShapeInTheDarkenedUnitColour)
{
    auto& rack = add(0);
    const int normalHeight = rack.getHeight();
    ASSERT_TRUE(zutest::click(rack.minimizeButton));
    // Minimising shrinks the panel and hides the knobs, the snapshot buttons and the mod panel. Of
    // the background's paths, only path 0 keeps a shape.
    EXPECT_LT(rack.getHeight(), normalHeight);
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(rack.getKnob(k).isVisible());
    EXPECT_FALSE(rack.snapButton.isVisible());
    EXPECT_FALSE(rack.modPanel.isVisible());
    EXPECT_FALSE(rack.getUnitBg().getPath(0).getPath().isEmpty());
    for (int i = 1; i < UnitBg::numPaths; ++i)
        EXPECT_TRUE(rack.getUnitBg().getPath(i).getPath().isEmpty()) << i;
    const auto image = rack.createComponentSnapshot(rack.getLocalBounds());
    // The sample point at a third of the width and 8 pixels down, made opaque, must equal the unit
    // colour darkened by 0.6.
    EXPECT_EQ(image.getPixelAt(rack.getWidth() / 3, 8).withAlpha(1.0f), rack.unitColor.darker(0.6f));

    ASSERT_TRUE(zutest::click(rack.minimizeButton));
    // Restoring gives back the exact earlier height, the last knob and a snapshot separator.
    EXPECT_EQ(rack.getHeight(), normalHeight);
    EXPECT_TRUE(rack.getKnob(7).isVisible());
    EXPECT_FALSE(rack.getSnapSeparator().isEmpty());
}

TEST_F(CcRack, AConfirmedSnapshotCopyStartsTheRacksTimerWhichOnlyStopsItself)
{
    auto& rack = add(0);
    auto& target = rack.snapButton.getButton(3);
    SnapButtonBase::ZuConfirmWndw window(14, 14, 0, 3, target, "Copy?", juce::Colours::black, juce::Colours::white,
                                         juce::Colours::black, juce::Colours::white, juce::Colours::white,
                                         juce::Colours::black);
    set(0, "kval1", 0.25);
    // The value is set and pushed with updateSeqSnapVt before the OK press, so the copy into
    // snapshot button 3 has 0.25 to carry.
    processor.updateSeqSnapVt(ccRack, 0, 0);
    // Pressing OK starts the rack's copyTimer. Pumping alone must stop it, with no further call
    // from outside.
    window.exitWndw(&window.getOkButton());
    EXPECT_TRUE(rack.isTimerRunning(ZuMirabox_CenterCcRackPanel::copyTimer));
    EXPECT_TRUE(zutest::pumpUntil([&] { return !rack.isTimerRunning(ZuMirabox_CenterCcRackPanel::copyTimer); }));
    // Snapshot button 3 is stored 1-based as "snap4" under "ccrack1".
    const auto snap = processor.snapTree.getChildWithName("ccrack1").getChildWithName("snap4");
    EXPECT_EQ((double) snap.getProperty("p5m51_kval1"), 0.25);
}

TEST_F(CcRack, SaveOnRackOneWritesAFileThatRackTwoLoads)
{
    // The desktop recorder captures the save dialog's launch, so the test can finish it with a
    // chosen file.
    zutest::DesktopRecorder desktop;
    const auto folder = zutest::uniqueTempFolder("zu-rack-presets");
    folders.push_back(folder);
    // Presets for CC racks go to the temp folder, which the fixture deletes afterwards.
    processor.unitPresetFolders[(size_t) ccRack] = folder.getFullPathName();

    auto& rack = add(0);
    set(0, "kval2", 0.75);
    set(0, "kname2", "Drive");
    // Snapshot 5 takes value 0.75 and the name "Drive". The live value then moves to 0.5, and a
    // mod value is set, so the load below can be checked for each part separately.
    processor.updateSeqSnapVt(ccRack, 0, 5);
    set(0, "kval2", 0.5);
    modTree(0).getChildWithName("mod1").setProperty("p6m511_kfr", 0.375, nullptr);

    rack.getDeleteItemMenu();
    EXPECT_EQ(rack.presetExtension, ".ccrk");
    rack.menuHandler(ZuCenterUnitPanelBase::saveId, editor.get());
    ASSERT_EQ(desktop.launches.size(), 1u);
    // The chosen name has no extension; the file is written as "drive.ccrk".
    desktop.launches[0].done(folder.getChildFile("drive"));
    const auto file = folder.getChildFile("drive.ccrk");
    ASSERT_TRUE(file.existsAsFile());
    EXPECT_EQ(rack.getXmlStateForSaveingPreset("drive").getStringAttribute("presetname"), "drive");

    auto& other = add(1);
    // Building the delete menu fills presetFiles, which the index lookup below relies on.
    other.getDeleteItemMenu();
    const int index = other.presetFiles.indexOf(file.getFullPathName());
    ASSERT_GE(index, 0);
    // File entries in the menu are numbered firstFileId plus the file's index in presetFiles.
    other.menuHandler(ZuCenterUnitPanelBase::firstFileId + index, editor.get());
    // Rack 2 takes the live value, the name, snapshot 6 with 0.75 and the mod value. Every key is
    // renamed from rack 1's prefixes (p5m51_, p6m511_) to rack 2's (p5m52_, p6m521_).
    EXPECT_EQ((double) rackTree(1).getProperty("p5m52_kval2"), 0.5);
    EXPECT_EQ(rackTree(1).getProperty("p5m52_kname2").toString(), "Drive");
    const auto snap = processor.snapTree.getChildWithName("ccrack2").getChildWithName("snap6");
    EXPECT_EQ((double) snap.getProperty("p5m52_kval2"), 0.75);
    EXPECT_EQ((double) modTree(1).getChildWithName("mod1").getProperty("p6m521_kfr"), 0.375);
    EXPECT_TRUE(zutest::pumpUntil([&] { return other.getKnob(1).nameLabel.getText() == "Drive"; }));
}

TEST_F(CcRack, HeaderNameLayoutAndKeyboard)
{
    // The header name of rack 0 comes from "unitlabel14" in the main tree.
    processor.mainTree.setProperty("unitlabel14", "Filters", nullptr);
    auto& rack = add(0);
    EXPECT_EQ(rack.nameLabel.getText(), "Filters");
    EXPECT_TRUE(rack.powerButton.getProperties().contains("uniti"));
    EXPECT_FALSE(rack.menuButton.getBounds().isEmpty());
    EXPECT_TRUE(rack.stripArea.contains(rack.menuButton.getBounds().toFloat()));
    // Eight units in a row, left to right, inside the step area.
    for (int k = 1; k < 8; ++k)
        EXPECT_GT(rack.getKnob(k).getX(), rack.getKnob(k - 1).getRight() - 1);
    EXPECT_GT(rack.getKnob(0).getWidth(), 0);
    EXPECT_GT(rack.snapButton.getWidth(), 0);
    for (int k = 0; k < 8; ++k)
        EXPECT_FALSE(rack.getKnob(k).powerButton.getWantsKeyboardFocus());
    EXPECT_FALSE(rack.getKnob(0).minBox.getMouseClickGrabsKeyboardFocus());
}

TEST_F(CcRack, ScreensAtTheColumnsSizes)
{
    auto& content = *editor->getMainPanel()->centerContainer.getCenterContent();
    // Waits for the column's first build, shown by add slots appearing, before units are added.
    ASSERT_TRUE(zutest::pumpUntil([&] { return content.getNumAddSlots() > 0; }));
    for (int j = 1; j <= 8; ++j)
    {
        set(0, "kval" + juce::String(j), (j - 1) / 7.0);
        set(0, "ktarcc" + juce::String(j), 70 + j);
        set(0, "kch" + juce::String(j), j % 3);
    }
    set(0, "kname1", "Cutoff");
    set(0, "kpwr6", 0);
    content.addUnit(14, -1);
    auto& unit = *content.getUnitPanel(0);
    const std::vector<std::pair<const char*, std::function<void()>>> variants{
        {"normal", [] {}},
        {"modpanel", [&] { unit.modButton.setToggleState(true, juce::sendNotification); }},
        {"minimised", [&] { unit.minimizeButton.setToggleState(true, juce::sendNotification); }}};
    // The loop's set shadows the fixture's helper. The variants apply cumulatively, so the mod
    // panel is still on when the rack is minimised.
    for (const auto& [name, set] : variants)
    {
        set();
        // Pumping lets layout and timers settle before each set of snapshots.
        zutest::pumpFor(150);
        const auto stem = juce::String("gui-ccrack-unit-") + name;
        // The rack's size in the column is the same at every window scale;
        // the editor scales it with a transform.
        for (float scale : {1.0f, 1.5f})
            EXPECT_TRUE(zutest::writeScreen(unit.createComponentSnapshot(unit.getLocalBounds(), true, scale),
                                            stem + (scale == 1.0f ? "" : "@1.5") + ".png"));
        if (!unit.minimizeButton.getToggleState())
        {
            // The zoom covers the name area plus a quarter of the width, drawn at 3×. It is taken
            // only while the rack is not minimised.
            auto left = unit.getLocalBounds().withWidth(unit.nameArea.getRight() + unit.getWidth() / 4);
            zutest::writeScreen(unit.createComponentSnapshot(left, true, 3.0f), stem + "-zoom.png");
        }
    }
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "MessagePump.h"
#include "SEQ1CtrlPanel_StrtSizeBox.h"
#include "UnitFrameFixture.h"

#include <gtest/gtest.h>

namespace
{
// Builds a one-click press at (3, 3) dated now. The tests call mouseDown with it directly, so no
// real pointer is needed.
juce::MouseEvent pressOn(juce::Component& target, juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {3.0f, 3.0f}, mods,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now,
                            {3.0f, 3.0f}, now, 1, false);
}

// The entry windows open on the desktop right now.
std::vector<ZuResetCountWndw*> openEntryWindows()
{
    // Only windows hosted in a desktop CallOutBox are found, which is how the knob shows them.
    std::vector<ZuResetCountWndw*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::CallOutBox*>(desktop.getComponent(i)))
            for (auto* child : box->getChildren())
                if (auto* window = dynamic_cast<ZuResetCountWndw*>(child))
                    found.push_back(window);
    return found;
}

void closeEntryWindows()
{
    // CallOutBox dismissal finishes on the message loop, so this pumps until no entry window is
    // left.
    for (auto* window : openEntryWindows())
        if (auto* box = window->findParentComponentOfClass<juce::CallOutBox>())
            box->dismiss();
    EXPECT_TRUE(zutest::pumpUntil([] { return openEntryWindows().empty(); }));
}

TEST(StartSizeBox, TooltipsTextsAndStyleFollowTheBinding)
{
    struct Case
    {
        float defaultValue;
        double start, end;
        const char* tooltip;
        int bipolar;
    };
    // Every case binds the same id, so tooltip, maximum and bipolar style can follow only the
    // range. A range of -3..3 gets the octave tooltip and bipolar 1; a range of 0..8 gets no
    // tooltip.
    for (auto c :
         {Case{1.0f, 1.0, 32.0, "Sets the seqeuncer start position", 0},
          Case{16.0f, 1.0, 32.0, "Sets the running size", 0}, Case{0.0f, -3.0, 3.0, "Sets the octave transposition", 1},
          Case{16.0f, -12.0, 12.0, "Sets the transpose value +/- 12st", 1}, Case{0.0f, 0.0, 8.0, "", 0}})
    {
        juce::ValueTree tree("ccsq1");
        SEQ1CtrlPanel_StrtSizeBox box(true, false);
        box.setAttachment(tree, "p3m31_strt", c.defaultValue, {c.start, c.end, 1.0});
        EXPECT_EQ(box.valueBox.getTooltip(), c.tooltip) << c.end;
        EXPECT_EQ((double) box.valueBox.getProperties()["maxval"], c.end);
        EXPECT_EQ((int) box.valueBox.getProperties()["bipolar"], c.bipolar);
        // The default is clamped into the range before it is stored: 16 with -12..12 stores 12.
        EXPECT_EQ((double) tree["p3m31_strt"], juce::jlimit(c.start, c.end, (double) c.defaultValue));
        // Attaching also creates the "_ms1" and "_md2" companion properties next to the value.
        EXPECT_TRUE(tree.hasProperty("p3m31_strt_ms1"));
        EXPECT_TRUE(tree.hasProperty("p3m31_strt_md2"));
    }

    juce::ValueTree tree("ptchsq1");
    SEQ1CtrlPanel_StrtSizeBox octave(true, false), transpose(true, false);
    octave.setAttachment(tree, "p1m11_oct", 0.0f, {-3.0, 3.0, 1.0});
    transpose.setAttachment(tree, "p1m11_tp", 0.0f, {-12.0, 12.0, 1.0});
    // Positive values carry a "+", while zero and negatives do not.
    for (auto [value, text] : {std::pair{1.0, "+1 oct"}, {0.0, "0 oct"}, {-1.0, "-1 oct"}, {2.0, "+2 oct"}})
        EXPECT_EQ(octave.valueBox.getTextFromValue(value), text);
    for (auto [value, text] : {std::pair{7.0, "+7 st"}, {-12.0, "-12 st"}, {0.0, "0 st"}})
        EXPECT_EQ(transpose.valueBox.getTextFromValue(value), text);
}

TEST(StartSizeBox, CentreLayout)
{
    SEQ1CtrlPanel_StrtSizeBox box(true, false);
    box.modPairWidthFactor = 1.4f;
    box.setBounds(0, 0, 80, 20);
    // p = int(20 x 1.4) = 28, gap max(2, int(0.12 x 28)) = 3.
    EXPECT_EQ(box.modKnobs.getBounds(), juce::Rectangle<int>(51, 0, 28, 20));
    // Inset by 1 on each side, the box ends at x 48, leaving the 3-pixel gap before the knobs at
    // 51.
    EXPECT_EQ(box.valueBox.getBounds(), juce::Rectangle<int>(1, 1, 47, 18));
    // This layout gives the caption no space.
    EXPECT_TRUE(box.captionLabel.getBounds().isEmpty());
}

TEST(ShiftArrows, LayoutAndRepeat)
{
    SEQ1ArrowButton arrows;
    arrows.setBounds(0, 0, 62, 22);
    // w 60, h 20: columns 19, 19, 22; halves 10 and 10.
    EXPECT_EQ(arrows.arrowButtons[0].getBounds(), juce::Rectangle<int>(1, 1, 18, 20));
    // The right arrow sits after both other columns: 1 + 19 + 22 + 1 = 43.
    EXPECT_EQ(arrows.arrowButtons[1].getBounds(), juce::Rectangle<int>(43, 1, 18, 20));
    // Up and down share the middle column; the 20-pixel height splits into two 10-pixel halves,
    // each drawn 9 high.
    EXPECT_EQ(arrows.arrowButtons[2].getBounds(), juce::Rectangle<int>(20, 1, 22, 9));
    EXPECT_EQ(arrows.arrowButtons[3].getBounds(), juce::Rectangle<int>(20, 12, 22, 9));
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(arrows.arrowButtons[(size_t) i].getButtonText(), arrows.arrowTexts[i]);
        EXPECT_EQ(arrows.arrowButtons[(size_t) i].getTooltip(), "Shift the target step values");
    }
    // These edges join the arrows so they draw as one group.
    EXPECT_TRUE(arrows.arrowButtons[0].isConnectedOnRight());
    EXPECT_TRUE(arrows.arrowButtons[3].isConnectedOnTop());
}

TEST(ShiftArrows, AnArmedSetShiftsTheUnitsStepsThroughTheProcessor)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    auto unit = ZuEditorAccess(processor).getParamTree().getChildWithName("seqmain").getChildWithName("ptchsq1");
    ASSERT_TRUE(unit.isValid());
    unit.setProperty("p1m11_pch1", 3.0, nullptr);

    SEQ1ArrowButton unarmed, armed;
    editor->addAndMakeVisible(unarmed);
    editor->addAndMakeVisible(armed);
    // A JUCE triggerClick is delivered through the message loop, so the test pumps before
    // checking.
    unarmed.arrowButtons[2].triggerClick();
    zutest::pumpFor(50);
    EXPECT_EQ((double) unit["p1m11_pch1"], 3.0) << "an unarmed set does nothing";

    // Arming with the pitch kind and index 0 targets ptchsq1. shiftClicked runs at once, so "up"
    // takes 3 to 4 without pumping.
    armed.setCenterFlag(zu::units::pitch, 0);
    armed.shiftClicked(2);
    EXPECT_EQ((double) unit["p1m11_pch1"], 4.0) << "up raises the step values";

    // This set has no editor ancestor, so the shift cannot reach the processor.
    SEQ1ArrowButton outside;
    outside.setCenterFlag(zu::units::pitch, 0);
    outside.shiftClicked(2);
    EXPECT_EQ((double) unit["p1m11_pch1"], 4.0) << "without an editor nothing happens";
}

TEST(ResetKnob, LeftPressOpensTheEntryWindowSizedByTheEditor)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    // The editor goes on the desktop so a callout can open from the knob; the test takes it off at
    // the end.
    editor->addToDesktop(0);
    editor->setVisible(true);
    ResetKnob knob;
    knob.setRange(0.0, 1024.0, 1.0);
    editor->addAndMakeVisible(knob);
    knob.setBounds(100, 100, 30, 30);

    knob.mouseDown(pressOn(knob, juce::ModifierKeys::rightButtonModifier));
    zutest::pumpFor(50);
    EXPECT_TRUE(openEntryWindows().empty()) << "a right press does nothing";

    struct Case
    {
        int editorHeight, width, height;
    };
    // Window size follows editor height: 580 gives 116 by 52, and doubling to 1160 doubles both.
    for (auto c : {Case{580, 116, 52}, Case{1160, 232, 104}})
    {
        // Keeps the 1000 : 580 aspect: 1000 wide at 580, 2000 at 1160.
        editor->setSize(c.editorHeight * 1000 / 580, c.editorHeight);
        knob.mouseDown(pressOn(knob, juce::ModifierKeys::leftButtonModifier));
        ASSERT_TRUE(zutest::pumpUntil([] { return !openEntryWindows().empty(); }));
        auto* window = openEntryWindows().front();
        EXPECT_EQ(window->getWidth(), c.width);
        EXPECT_EQ(window->getHeight(), c.height);
        auto* box = window->findParentComponentOfClass<juce::CallOutBox>();
        EXPECT_TRUE(box->isAlwaysOnTop());
        EXPECT_EQ(knob.getValue(), 0.0) << "a press never changes the value";
        // Each window is closed before the next case, so front() picks up the new one.
        closeEntryWindows();
    }
    editor->removeFromDesktop();
}

TEST(ResetKnob, EntriesAreClampedAndAnEmptyEntryOnlyCloses)
{
    juce::ValueTree tree("ptchsq1");
    ResetKnob knob;
    // Binding the knob to the tree means one commit updates both the knob and the property.
    ZuParamAttacher::attachToSlider(tree, "p1m11_rst", 0.0f, {0.0, 1024.0, 1.0}, knob);
    knob.setValue(7.0);
    struct Case
    {
        const char* text;
        double value;
    };
    // 2000 clamps to 1024 and -5 to 0. The empty entry expects 0 only because the "abc" case
    // before it left 0.
    for (auto c : {Case{"2000", 1024.0}, Case{"-5", 0.0}, Case{"12", 12.0}, Case{"abc", 0.0}, Case{"", 0.0}})
    {
        // A fresh window per case, committing into the same knob.
        ZuResetCountWndw window("Enter the reset count (0~1024)", juce::Colours::grey, juce::Colours::white, knob);
        window.editor.setText(c.text);
        window.commit();
        EXPECT_EQ(knob.getValue(), c.value) << c.text;
        EXPECT_EQ((double) tree["p1m11_rst"], c.value) << c.text;
    }

    // A window whose knob went meanwhile only closes.
    auto gone = std::make_unique<ResetKnob>();
    ZuResetCountWndw orphan("Enter", juce::Colours::grey, juce::Colours::white, *gone);
    // Once the knob is destroyed, the window's owner reads null, so commit only closes.
    gone.reset();
    orphan.editor.setText("5");
    orphan.commit();
    EXPECT_EQ(orphan.owner.getComponent(), nullptr);
}

TEST(ResetKnob, EntryWindowLayout)
{
    ResetKnob knob;
    ZuResetCountWndw window("Enter the reset count (0~1024)", juce::Colours::grey, juce::Colours::white, knob);
    // 116 by 52 is the size an editor 580 high gives the window.
    window.setSize(116, 52);
    // Inner (3, 5, 110, 42); text row 15; editor row 25, cut 3, margin 1, sides 22.
    EXPECT_EQ(window.textArea, juce::Rectangle<float>(3.0f, 5.0f, 110.0f, 12.0f));
    // Horizontally the editor starts at 3 + 22 = 25 and spans 110 - 44 = 66.
    EXPECT_EQ(window.editorArea, juce::Rectangle<int>(25, 26, 66, 20));
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// Binding widgets to value-tree properties.
#include "MessagePump.h"
#include "ZuParamAttacher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
// The property every slider test binds; each test builds its own tree, so no value carries from
// one test to the next.
const juce::Identifier key{"p1m11_dir"};

// Records every property notification of a tree, as the processor's tree
// listener would see it.
struct TreeRecorder : juce::ValueTree::Listener
{
    // Listens from construction to destruction. Most tests build it after attaching, so the
    // attach's own writes are not counted; one test builds it before, to show the attach writes
    // nothing.
    explicit TreeRecorder(juce::ValueTree t) : tree(std::move(t)) { tree.addListener(this); }
    ~TreeRecorder() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override
    {
        // Reads the property at the moment of the notification, so each entry keeps the value and
        // its type as written (tests check that a slider writes a double).
        seen.push_back(changed.getProperty(property));
    }
    juce::ValueTree tree;
    std::vector<juce::var> seen;
};

// A label that remembers every text it was given.
struct RecordingLabel : juce::Label
{
    // Called each time the label's text changes, so a test can tell whether the default text was
    // ever shown, even briefly.
    void textWasChanged() override { texts.add(getText()); }
    juce::StringArray texts;
};

// Builds a mouse event at (10, 5) on the target with the given modifiers and click count, so tests
// can call a slider's mouse handlers directly. The event time and the mouse-down time are the same
// instant.
juce::MouseEvent mouseEvent(juce::Component& target, juce::ModifierKeys mods, int clicks)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {10.0f, 5.0f}, mods,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &target, &target, now, {10.0f, 5.0f}, now, clicks,
                            false);
}

// Whole steps from 0 to 5, so the slider's interval comes out as 1.
juce::NormalisableRange<double> range0to5()
{
    return {0.0, 5.0, 1.0};
}
} // namespace

// With the property absent, the attach writes the default as a double and gives the slider the
// range, the value and a double-click return to that default.
TEST(ParamAttacher, SliderCreatesAMissingPropertyAsDoubleWithTheDefault)
{
    juce::ValueTree tree("seq");
    juce::Slider slider;
    ZuParamAttacher::attachToSlider(tree, key, 2.0f, range0to5(), slider);

    ASSERT_TRUE(tree.hasProperty(key));
    EXPECT_TRUE(tree[key].isDouble());
    EXPECT_EQ((double) tree[key], 2.0);
    EXPECT_EQ(slider.getValue(), 2.0);
    EXPECT_EQ(slider.getMinimum(), 0.0);
    EXPECT_EQ(slider.getMaximum(), 5.0);
    EXPECT_EQ(slider.getInterval(), 1.0);
    EXPECT_TRUE(slider.isDoubleClickReturnEnabled());
    EXPECT_EQ(slider.getDoubleClickReturnValue(), 2.0);
}

// Each stored value keeps its own type: int 4, double 3.0 and text "1". The slider shows its
// number; for "1" that is 1.0. An empty recorder shows that the attach sent no change.
TEST(ParamAttacher, ExistingPropertiesAreNeverOverwritten)
{
    const juce::var stored[] = {juce::var(4), juce::var(3.0), juce::var("1")};
    for (const auto& value : stored)
    {
        juce::ValueTree tree("seq");
        tree.setProperty(key, value, nullptr);
        TreeRecorder recorder(tree);
        juce::Slider slider;
        ZuParamAttacher::attachToSlider(tree, key, 2.0f, range0to5(), slider);
        EXPECT_TRUE(tree[key].equalsWithSameType(value)) << value.toString();
        EXPECT_EQ(slider.getValue(), (double) value);
        EXPECT_TRUE(recorder.seen.empty());
    }

    // The same holds for a combo box, a button and a label, each of which shows the stored value
    // rather than its default.
    juce::ValueTree tree("seq");
    tree.setProperty("box", 3, nullptr);
    tree.setProperty("btn", false, nullptr);
    tree.setProperty("lbl", "stored", nullptr);
    juce::ComboBox box;
    box.addItemList({"a", "b", "c", "d"}, 1);
    juce::ToggleButton button;
    juce::Label label;
    ZuParamAttacher::attachToComboBox(tree, "box", 1, box);
    ZuParamAttacher::attachToButton(tree, "btn", true, button);
    ZuParamAttacher::attachToLabel(tree, "lbl", "default", label);
    EXPECT_TRUE(tree["box"].equalsWithSameType(3));
    EXPECT_TRUE(tree["btn"].equalsWithSameType(false));
    EXPECT_TRUE(tree["lbl"].equalsWithSameType("stored"));
    EXPECT_EQ(box.getSelectedId(), 3);
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(label.getText(), "stored");
}

TEST(ParamAttacher, SliderEditsReachTheTreeSynchronously)
{
    juce::ValueTree tree("seq");
    juce::Slider slider;
    ZuParamAttacher::attachToSlider(tree, key, 0.0f, {0.0, 1.0}, slider);
    TreeRecorder recorder(tree);

    // The notification is asynchronous, yet the recorder already holds exactly one change, so the
    // attacher writes the tree without waiting for messages.
    slider.setValue(0.75, juce::sendNotificationAsync);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_TRUE(recorder.seen[0].isDouble());
    EXPECT_EQ((double) tree[key], 0.75);

    // A change made elsewhere is what the slider shows.
    tree.setProperty(key, 0.25, nullptr);
    // A tree write reaches the slider just as directly, with no message pumping.
    EXPECT_EQ(slider.getValue(), 0.25);
}

TEST(ParamAttacher, DoubleClickAndAltClickReturnTheSliderToItsDefault)
{
    juce::ValueTree tree("seq");
    juce::Slider slider;
    // Gives the slider a size, so the event point (10, 5) falls inside it.
    slider.setBounds(0, 0, 100, 20);
    ZuParamAttacher::attachToSlider(tree, key, 0.5f, {0.0, 1.0}, slider);

    slider.setValue(0.9);
    slider.mouseDoubleClick(mouseEvent(slider, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_EQ((double) tree[key], 0.5);

    slider.setValue(0.1);
    // An alt-click resets the slider to the same default as a double-click.
    slider.mouseDown(mouseEvent(
        slider, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier), 1));
    EXPECT_EQ((double) tree[key], 0.5);
}

TEST(ParamAttacher, NonFiniteSliderPropertiesCountAsMissing)
{
    // NaN, infinity and the text "inf" are each treated as if no value were stored: the tree and
    // the slider both take the default 3.0.
    for (const auto& bad : {juce::var(std::numeric_limits<double>::quiet_NaN()),
                            juce::var(std::numeric_limits<double>::infinity()), juce::var("inf")})
    {
        juce::ValueTree tree("seq");
        tree.setProperty(key, bad, nullptr);
        juce::Slider slider;
        ZuParamAttacher::attachToSlider(tree, key, 3.0f, range0to5(), slider);
        EXPECT_EQ((double) tree[key], 3.0) << bad.toString();
        EXPECT_EQ(slider.getValue(), 3.0);
    }
}

TEST(ParamAttacher, ANonFiniteValueWrittenAfterBindingSettlesOnTheDefault)
{
    for (const auto& bad : {juce::var(std::numeric_limits<double>::quiet_NaN()),
                            juce::var(-std::numeric_limits<double>::infinity()), juce::var("inf")})
        for (const double shown : {4.0, 3.0})
        {
            juce::ValueTree tree("seq");
            tree.setProperty(key, shown, nullptr);
            juce::Slider slider;
            // The slider is bound to a finite value first (4 or 3), and only then does the bad
            // write arrive.
            ZuParamAttacher::attachToSlider(tree, key, 3.0f, range0to5(), slider);
            TreeRecorder recorder(tree);

            // Something other than the slider writes a value no slider can
            // hold: the slider shows the default, which takes its place.
            tree.setProperty(key, bad, nullptr);
            // Pumps messages until the slider shows 3.0 and the tree holds 3.0 as a double, so it
            // allows the write-back to happen asynchronously.
            ASSERT_TRUE(zutest::pumpUntil(
                [&] { return slider.getValue() == 3.0 && tree[key].isDouble() && (double) tree[key] == 3.0; }))
                << bad.toString() << " " << shown;
            const auto settled = recorder.seen.size();
            zutest::pumpFor(100);
            // A further 100 ms brings no more notifications, so the slider and the tree do not
            // keep writing to each other. At most three are allowed in all, starting with the bad
            // write itself.
            EXPECT_EQ(recorder.seen.size(), settled) << "the slider and the tree hand nothing back and forth";
            EXPECT_LE(settled, 3u);
        }
}

TEST(ParamAttacher, ComboBoxBindsTheSelectedItemId)
{
    juce::ValueTree tree("seq");
    juce::ComboBox box;
    box.addItemList({"a", "b", "c", "d", "e"}, 1);
    // Item ids start at 1, so the default id 2 selects "b", and the attach writes it as an int.
    ZuParamAttacher::attachToComboBox(tree, "sel", 2, box);

    EXPECT_TRUE(tree["sel"].equalsWithSameType(2));
    EXPECT_EQ(box.getSelectedId(), 2);

    TreeRecorder recorder(tree);
    // As with the slider, one change reaches the tree at once, stored as the int id 5.
    box.setSelectedId(5, juce::sendNotificationAsync);
    ASSERT_EQ(recorder.seen.size(), 1u);
    EXPECT_TRUE(tree["sel"].equalsWithSameType(5));
}

TEST(ParamAttacher, ComboBoxValuesThatAreNoItemShowNothing)
{
    struct Case
    {
        juce::var stored;
        juce::var expected;
        int selectedIndex;
    };
    // Each case is stored, then read as an int, then mapped to a selected index. 99 is kept but
    // names no item, so the index is -1. NaN gives way to the default 2, index 1. ±1e12 read as
    // the int limits and select nothing. 3.0 stays and selects "c", index 2.
    const Case cases[] = {
        {juce::var(99), juce::var(99), -1},
        {juce::var(std::numeric_limits<double>::quiet_NaN()), juce::var(2), 1},
        {juce::var(1.0e12), juce::var(std::numeric_limits<int>::max()), -1},
        {juce::var(-1.0e12), juce::var(std::numeric_limits<int>::min()), -1},
        {juce::var(3.0), juce::var(3.0), 2},
    };
    for (const auto& c : cases)
    {
        juce::ValueTree tree("seq");
        tree.setProperty("sel", c.stored, nullptr);
        juce::ComboBox box;
        box.addItemList({"a", "b", "c"}, 1);
        ZuParamAttacher::attachToComboBox(tree, "sel", 2, box);
        EXPECT_EQ((int) tree["sel"], (int) c.expected) << c.stored.toString();
        EXPECT_EQ(box.getSelectedItemIndex(), c.selectedIndex) << c.stored.toString();
    }
}

TEST(ParamAttacher, ButtonsCreateAnIntAndWriteABoolOnChange)
{
    for (const bool defaultState : {true, false})
    {
        juce::ValueTree tree("seq");
        juce::ToggleButton toggle;
        juce::TextButton text;
        // Missing properties are created as the int 1 or 0, but a toggle later writes a bool.
        ZuParamAttacher::attachToButton(tree, "a", defaultState, toggle);
        ZuParamAttacher::attachToButton(tree, "b", defaultState, text);

        EXPECT_TRUE(tree["a"].equalsWithSameType(defaultState ? 1 : 0));
        EXPECT_TRUE(tree["b"].equalsWithSameType(defaultState ? 1 : 0));
        EXPECT_EQ(toggle.getToggleState(), defaultState);
        EXPECT_EQ(text.getToggleState(), defaultState);

        TreeRecorder recorder(tree);
        toggle.setToggleState(!defaultState, juce::sendNotificationAsync);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_TRUE(tree["a"].equalsWithSameType(!defaultState));

        // A bool written by something other than the button sets the button's toggle state.
        tree.setProperty("b", !defaultState, nullptr);
        EXPECT_EQ(text.getToggleState(), !defaultState);
    }
}

TEST(ParamAttacher, LabelsShowTheStoredTextOrTheDefault)
{
    {
        juce::ValueTree tree("seq");
        RecordingLabel label;
        ZuParamAttacher::attachToLabel(tree, "name", "Unit", label);
        EXPECT_TRUE(tree["name"].equalsWithSameType("Unit"));
        EXPECT_EQ(label.getText(), "Unit");

        // A text edit reaches the tree as one synchronous change.
        TreeRecorder recorder(tree);
        label.setText("Lead", juce::sendNotificationAsync);
        ASSERT_EQ(recorder.seen.size(), 1u);
        EXPECT_EQ(tree["name"].toString(), "Lead");
    }
    {
        juce::ValueTree tree("seq");
        tree.setProperty("name", "Bass", nullptr);
        RecordingLabel label;
        ZuParamAttacher::attachToLabel(tree, "name", "Unit", label);
        EXPECT_EQ(label.getText(), "Bass");
        // With text already stored, the label never passes through the default "Unit" on its way
        // to showing it.
        EXPECT_FALSE(label.texts.contains("Unit"));
        EXPECT_EQ(tree["name"].toString(), "Bass");
    }
}

TEST(ParamAttacher, ModulationPrefixes)
{
    // Each index is written as its value plus one: (0, 1, 2) gives 1, 2, 3, which makes "p6m123_".
    // The two-argument form puts 0 in the last place, so (3, 0) gives "p6m410_".
    EXPECT_EQ(ZuParamAttacher::getModParamHead(0, 1, 2), "p6m123_");
    EXPECT_EQ(ZuParamAttacher::getModParamHead(4, 1, 7), "p6m528_");
    EXPECT_EQ(ZuParamAttacher::getModParamHead(0, 0, 0), "p6m111_");
    EXPECT_EQ(ZuParamAttacher::getModParamHead(3, 0), "p6m410_");
    EXPECT_EQ(ZuParamAttacher::getModParamHead(0, 1), "p6m120_");
    EXPECT_EQ(ZuParamAttacher::getModParamHead(0, 1) + "tab", "p6m120_tab");

    juce::SharedResourcePointer<ZuParamAttacher> shared;
    // Calling through the shared instance gives the same prefix: (1, 3, 4) gives 2, 4, 5, which
    // makes "p6m245_".
    EXPECT_EQ(shared->getModParamHead(1, 3, 4), "p6m245_");
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The main panel, the menu strip and the tooltip strip: their layout at the
// design size, the switches and buttons with their texts and bindings.

#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "WidgetTestHelpers.h"
#include "ZuMessageWindows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <thread>

namespace
{
// One row of the layout table: a name for failure messages, the child to check and its expected
// bounds in main-panel coordinates.
struct Placement
{
    const char* name;
    juce::Component* component;
    juce::Rectangle<int> bounds;
};

TEST(MainPanel, LaysItsChildrenOutAtTheDesignSize)
{
    zutest::DefaultScaleAfterwards defaultScale;
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    auto& panel = *editor->getMainPanel();
    // The editor opens at the 1000 x 580 design size, so the table's numbers are design-size
    // pixels.
    ASSERT_EQ(panel.getBounds(), juce::Rectangle<int>(0, 0, 1000, 580));

    // The rows stack from top to bottom: the MIDI block and menu strip in the first 24 pixels, the
    // centre container to y 492, a 6-pixel separator, the bottom panel to 563 and the 16-pixel
    // tooltip strip ending at 580.
    const Placement table[] = {
        {"MIDI label", &panel.midiLabel, {2, 1, 98, 8}},
        {"MUTE", &panel.muteButton, {3, 11, 27, 12}},
        {"THRU", &panel.thruButton, {32, 11, 27, 12}},
        {"CH LOCK", &panel.chLockButton, {61, 11, 38, 12}},
        {"menu strip", &panel.menuPanel, {162, 1, 772, 23}},
        {"center container", &panel.centerContainer, {1, 26, 998, 466}},
        {"separator", &panel.separator, {0, 493, 1000, 6}},
        {"bottom panel", &panel.bottomPanel, {1, 500, 998, 63}},
        {"tooltip strip", &panel.tooltipPanel, {0, 564, 1000, 16}},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.component->getBounds(), row.bounds) << row.name;

    // The same in main-panel coordinates at any window size.
    editor->setSize(1500, 870);
    // At 1500 x 870 the children keep their bounds, so the larger window reaches the panel as
    // scaling rather than a new layout, and the menu strip test below measures that factor of 1.5.
    for (const auto& row : table)
        EXPECT_EQ(row.component->getBounds(), row.bounds) << row.name;
}

TEST(MainPanel, SwitchesShowTheirTextsAndWriteTheirBindings)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    auto& panel = *editor->getMainPanel();

    EXPECT_EQ(panel.midiLabel.getText(), "MIDI");
    EXPECT_EQ(panel.muteButton.getButtonText(), "MUTE");
    EXPECT_EQ(panel.muteButton.getTooltip(), "Mute");
    EXPECT_EQ(panel.thruButton.getButtonText(), "THRU");
    EXPECT_EQ(panel.thruButton.getTooltip(), "Midi thru");
    EXPECT_EQ(panel.chLockButton.getButtonText(), "CH LOCK");
    EXPECT_EQ(panel.chLockButton.getTooltip(),
              "Midi CH Lock, if active, the Midi channel of each track will not be affected by a preset change.");
    // All three switches share the MIDI look and feel, toggle on click and carry a fontsize of
    // 0.7, compared as the stored float widened to double so the comparison is exact.
    for (juce::TextButton* button :
         std::initializer_list<juce::TextButton*>{&panel.muteButton, &panel.thruButton, &panel.chLockButton})
    {
        EXPECT_NE(dynamic_cast<ZuCLAF_MidiButton*>(&button->getLookAndFeel()), nullptr);
        EXPECT_TRUE(button->getClickingTogglesState());
        EXPECT_DOUBLE_EQ((double) button->getProperties()["fontsize"], (double) 0.7f);
    }

    // Mute and thru are read back as host parameters with normalised values, while the channel
    // lock is read as a property of the parameter tree.
    auto* mute = processor.paramState.getParameter("p0_midimute");
    auto* thru = processor.paramState.getParameter("p0_midithru");
    panel.muteButton.triggerClick();
    panel.thruButton.triggerClick();
    panel.chLockButton.triggerClick();
    // The clicks reach the parameters through attachments that may update on a later message,
    // hence waiting, and a value above 0.5 counts as on.
    ASSERT_TRUE(zutest::pumpUntil([&] { return mute->getValue() > 0.5f && thru->getValue() > 0.5f; }));
    EXPECT_EQ((int) processor.paramTree.getProperty("p0_midichlock"), 1);

    // A state change reaches the switch.
    processor.paramTree.setProperty("p0_midichlock", 0, nullptr);
    // The switch may follow the tree change only on a later message, so it is waited for.
    EXPECT_TRUE(zutest::pumpUntil([&] { return !panel.chLockButton.getToggleState(); }));
}

// JUCE hands a host's value to every listener of its parameter as the host
// sent it, the editor's attachments among them, also when it is no number and
// the parameter keeps its value.
TEST(MainPanel, BoundControlsKeepShowingTheirParametersValueWhenTheHostSendsNoNumber)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    auto& panel = *editor->getMainPanel();
    auto& page = panel.bottomPanel.mainPagePanel;
    // onOff maps a toggle state to 1.0 or 0.0, so buttons compare with the same tolerance as
    // knobs.
    const auto onOff = [](const juce::Button& b) { return b.getToggleState() ? 1.0 : 0.0; };

    // Each row gives a parameter ID, a plain value to send as the host, and how the bound control
    // shows it.
    struct Row
    {
        const char* id;
        float plain;
        std::function<double()> shown;
    };
    // The plain values include -5 for the transpose knob, so the rows cover values outside 0 to 1
    // as well as switch values.
    const Row rows[] = {
        {"p0_swing", 0.3f, [&] { return page.swingPanel.swingKnob.getValue(); }},
        {"p0_goct", 1.0f, [&] { return page.octTpPanel.octKnob.getValue(); }},
        {"p0_gtp", -5.0f, [&] { return page.octTpPanel.tpKnob.getValue(); }},
        {"p0_midimute", 1.0f, [&] { return onOff(panel.muteButton); }},
        {"p0_midithru", 1.0f, [&] { return onOff(panel.thruButton); }},
        {"p0_miditp", 1.0f, [&] { return onOff(page.octTpPanel.keyButton); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.id);
        // Establishes a known value on both parameter and control before any NaN is sent.
        zutest::setHostParameter(processor, row.id, row.plain);
        ASSERT_TRUE(zutest::pumpUntil([&] { return std::abs(row.shown() - row.plain) < 1.0e-6; }));

        // What JUCE's VST2 wrapper does with the host's setParameter(NaN):
        // on the message thread the attachment follows at once, from another
        // thread once the message loop delivers its update. A knob that took
        // NaN would post itself an update for ever, and the loop that
        // delivers them would never return: the check stops here.
        auto* parameter = processor.paramState.getParameter(row.id);
        parameter->setValueNotifyingHost(std::numeric_limits<float>::quiet_NaN());
        ASSERT_NEAR(row.shown(), row.plain, 1.0e-6);
        // The second NaN comes from a joined worker thread, so its update is delivered only by
        // pumping; the always-true condition leaves the assert checking that pumping the loop
        // returns.
        std::thread([&] { parameter->setValueNotifyingHost(std::numeric_limits<float>::quiet_NaN()); }).join();
        ASSERT_TRUE(zutest::pumpUntilSettled([] { return true; }));
        EXPECT_NEAR(row.shown(), row.plain, 1.0e-6);
        // Besides the control, the parameter itself must still read the plain value after both
        // NaNs.
        EXPECT_NEAR(zutest::hostParameter(processor, row.id), row.plain, 1.0e-6);
    }
}

// The units and the scale page take the scale settings from a timer once the
// window has settled, not while the editor is being built.
TEST(MainPanel, PassesTheScaleSettingsOnAfterOpeningNotWhileOpening)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    // Checked before any message is pumped, so a count above zero would mean the constructor
    // passed the settings on.
    EXPECT_EQ(editor->getMainPanel()->getNumScaleUpdates(), 0);
    // Waits for exactly one update, so a timer that passed the settings on more than once before
    // the check would fail it.
    EXPECT_TRUE(zutest::pumpUntil([&] { return editor->getMainPanel()->getNumScaleUpdates() == 1; }));
}

TEST(MenuStrip, LaysItsButtonsOutAtItsSizeInTheMainPanel)
{
    ZuMiraCollection2_MenuPanel strip(juce::ValueTree("param"));
    strip.setBounds(0, 0, 772, 23);
    // Nine bounds in button order, each 16 high at y 4 in a 772 x 23 strip, tiling left to right
    // with one gap between 157 and 238: 238 + 56 = 294, + 220 = 514, and so on to 683 + 76 = 759.
    const juce::Rectangle<int> expected[] = {{13, 4, 73, 16},   {86, 4, 71, 16},  {238, 4, 56, 16},
                                             {294, 4, 220, 16}, {514, 4, 26, 16}, {540, 4, 26, 16},
                                             {566, 4, 49, 16},  {615, 4, 68, 16}, {683, 4, 76, 16}};
    for (int i = 0; i < ZuMiraCollection2_MenuPanel::numButtons; ++i)
        EXPECT_EQ(strip.getButton(i).getBounds(), expected[i]) << strip.getButton(i).getButtonText();
}

TEST(MenuStrip, ButtonsCarryTheirIdsTextsAndTooltips)
{
    ZuMiraCollection2_MenuPanel strip(juce::ValueTree("param"));
    struct Row
    {
        const char *text, *id, *tooltip;
    };
    const Row rows[] = {{"ZU-MIRA8", "", ""},
                        {"ver 1.1.82", "", ""},
                        {"Menu", "menu", "Menu"},
                        {"", "preset", "Preset"},
                        {"<", "preset_left", "Previous preset"},
                        {">", "preset_right", "Next preset"},
                        {"Save", "save", "Overwrites the existing preset"},
                        {"Save As", "saveas", "Saves as a new preset"},
                        {"Zurvana", "", ""}};
    for (int i = 0; i < ZuMiraCollection2_MenuPanel::numButtons; ++i)
    {
        auto& b = strip.getButton(i);
        EXPECT_EQ(b.getButtonText(), rows[i].text);
        EXPECT_EQ(b.getComponentID(), rows[i].id);
        EXPECT_EQ(b.getTooltip(), rows[i].tooltip);
        EXPECT_NE(dynamic_cast<ZuCLAF_PresetButton*>(&b.getLookAndFeel()), nullptr);
        // Every button carries the same outline colour, compared as strings so the full ARGB value
        // must match.
        EXPECT_EQ(b.getProperties()["outlinecolor"].toString(), juce::Colour(0xff35383c).toString());
    }
    // The product, maker and version entries are display-only: neither they nor their children
    // take mouse clicks.
    for (auto* label : {&strip.productLabel, &strip.makerLabel, &strip.versionButton})
    {
        bool self = true, children = true;
        // getInterceptsMouseClicks writes both flags, and starting them true means the check fails
        // unless the call clears both.
        label->getInterceptsMouseClicks(self, children);
        EXPECT_FALSE(self || children) << label->getButtonText();
    }
    EXPECT_DOUBLE_EQ((double) strip.makerLabel.getProperties()["fontsize"], (double) 0.6f);
    EXPECT_DOUBLE_EQ((double) strip.menuButton.getProperties()["fontsize"], (double) 0.58f);
}

TEST(MenuStrip, PresetButtonFollowsThePresetNameButNeverShowsItEmpty)
{
    juce::ValueTree param("param");
    ZuMiraCollection2_MenuPanel strip(param);
    // Building the strip on a tree without presetname writes the default Preset into it.
    EXPECT_EQ(param.getProperty("presetname").toString(), "Preset");

    param.setProperty("presetname", "Bass line", nullptr);
    ASSERT_TRUE(zutest::pumpUntil([&] { return strip.presetButton.getButtonText() == "Bass line"; }));
    // An empty name followed by an unrelated property change: after 50 ms of pumping the button
    // still shows the last non-empty name, so an empty name is ignored rather than shown.
    param.setProperty("presetname", "", nullptr);
    param.setProperty("other", 1, nullptr);
    zutest::pumpFor(50);
    EXPECT_EQ(strip.presetButton.getButtonText(), "Bass line");
}

TEST(MenuStrip, ButtonsActThroughTheEditorAndNotWithoutOne)
{
    zutest::DefaultScaleAfterwards defaultScale;
    juce::ValueTree param("param");
    // A strip with no editor above it: a call-out entry does nothing and the save confirmation
    // cannot open, so it returns false.
    ZuMiraCollection2_MenuPanel loose(param);
    loose.calloutBoxButtonIsClicked(0);
    EXPECT_FALSE(loose.openSaveConfirmation());

    ZumiraboxAudioProcessor processor;
    processor.scaleFactor = 1.0f;
    // Another test of this process may have left a folder of its own, gone
    // since, in the settings: the default one is made when needed.
    processor.presetLocation = processor.getDefaultPresetFolder();
    auto editor = zutest::makeEditor(processor);
    auto& strip = editor->getMainPanel()->menuPanel;
    int choosers = 0;
    // launchSaveAsChooser is replaced, so the test counts chooser launches instead of opening a
    // file dialog.
    editor->launchSaveAsChooser = [&](const juce::File&) { ++choosers; };

    // Save asks first; without a current preset "Overwrite" leads to the chooser.
    strip.saveButton.triggerClick();
    // The question is found by walking the editor's children for a CallOutBox whose content is the
    // overwrite window.
    ZuOverWritePresetWndw* question = nullptr;
    ASSERT_TRUE(zutest::pumpUntil(
        [&]
        {
            for (auto* child : editor->getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*>(child))
                    for (auto* content : box->getChildren())
                        if (auto* q = dynamic_cast<ZuOverWritePresetWndw*>(content))
                            question = q;
            return question != nullptr;
        }));
    // With scaleFactor 1.0 the question window has its unscaled size of 190 x 85.
    EXPECT_EQ(question->getWidth(), 190);
    EXPECT_EQ(question->getHeight(), 85);
    question->getOverwriteButton().triggerClick();
    ASSERT_TRUE(zutest::pumpUntil([&] { return choosers == 1; }));
    // After Overwrite the call-out has to close, so the test waits until no CallOutBox is left
    // among the editor's children.
    EXPECT_TRUE(zutest::pumpUntil(
        [&]
        {
            for (auto* child : editor->getChildren())
                if (dynamic_cast<juce::CallOutBox*>(child) != nullptr)
                    return false;
            return true;
        }));

    // Call-out entries 0 and 1 and the Save As button each launch the chooser once, raising the
    // count from 1 to 4.
    strip.calloutBoxButtonIsClicked(0);
    strip.calloutBoxButtonIsClicked(1);
    strip.saveAsButton.triggerClick();
    ASSERT_TRUE(zutest::pumpUntil([&] { return choosers == 4; }));

    // At 1500 x 870 the strip scales by 1.5: its x of 162 plus the button's 615 gives about
    // 1165.5, and the width 68 gives about 102, allowing 2 pixels for rounding.
    editor->setSize(1500, 870);
    juce::Rectangle<int> area;
    strip.getSaveAsButtonPos(area);
    EXPECT_EQ(area, editor->getLocalArea(&strip.saveAsButton, strip.saveAsButton.getLocalBounds()));
    EXPECT_NEAR(area.getX(), (162 + 615) * 1.5, 2.0);
    EXPECT_NEAR(area.getWidth(), 68 * 1.5, 2.0);
}

TEST(TooltipStrip, ShowsTheTooltipOfWhatTheMouseIsOverOrNothing)
{
    ZuKern_TooltipPanel strip;
    auto& text = strip.getText();
    EXPECT_EQ(text.getName(), "tooltip");
    // The text polls for the component under the mouse only when the main mouse source can hover.
    EXPECT_EQ(text.isPolling(), juce::Desktop::getInstance().getMainMouseSource().canHover());

    juce::TextButton withTip, withoutTip;
    withTip.setTooltip("Saves as a new preset");
    // getTipFor gives an empty string for null, for a button without a tooltip and for a plain
    // component with no tooltip to give.
    EXPECT_EQ(text.getTipFor(nullptr), "");
    EXPECT_EQ(text.getTipFor(&withTip), "Saves as a new preset");
    EXPECT_EQ(text.getTipFor(&withoutTip), "");
    juce::Component plain;
    EXPECT_EQ(text.getTipFor(&plain), "");

    // A modal component blocks the widget: nothing to show.
    juce::Component host, modal;
    host.addAndMakeVisible(withTip);
    // Both components go on the desktop as windows of their own, so the modal one blocks the one
    // holding the button.
    host.addToDesktop(0);
    modal.addToDesktop(0);
    modal.setVisible(true);
    modal.enterModalState(false);
    EXPECT_EQ(text.getTipFor(&withTip), "");
    // Leaving the modal state unblocks the button, and its tip comes back.
    modal.exitModalState(0);
    EXPECT_EQ(text.getTipFor(&withTip), "Saves as a new preset");
}

TEST(TooltipStrip, PlacesTheIconAndTheText)
{
    ZuKern_TooltipPanel strip;
    strip.setBounds(0, 0, 1000, 16);
    // At 1000 x 16 the icon is a 12-pixel square with a 2-pixel margin and the text starts at 22,
    // 680 wide; at a height of 7 the icon fills the whole height from the corner.
    EXPECT_EQ(strip.getIcon().getBounds(), juce::Rectangle<int>(2, 2, 12, 12));
    EXPECT_EQ(strip.getText().getBounds(), juce::Rectangle<int>(22, 2, 680, 12));
    strip.setBounds(0, 0, 300, 7);
    EXPECT_EQ(strip.getIcon().getBounds(), juce::Rectangle<int>(0, 0, 7, 7));
    EXPECT_NE(dynamic_cast<ZuCLAF_TooltipLabel*>(&strip.getText().getLookAndFeel()), nullptr);
    EXPECT_NE(dynamic_cast<ZuCLAF_InfoSvgLabel*>(&strip.getIcon().getLookAndFeel()), nullptr);
}

TEST(TooltipStrip, TheEditorHasNoPopUpTooltipWindow)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    // Searches the editor's whole tree recursively, since a TooltipWindow could be a child at any
    // depth, and std::function lets the lambda call itself.
    std::function<bool(juce::Component&)> hasTooltipWindow = [&](juce::Component& c)
    {
        if (dynamic_cast<juce::TooltipWindow*>(&c) != nullptr)
            return true;
        for (auto* child : c.getChildren())
            if (hasTooltipWindow(*child))
                return true;
        return false;
    };
    EXPECT_FALSE(hasTooltipWindow(*editor));
}
} // namespace

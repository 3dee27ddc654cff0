// SPDX-License-Identifier: GPL-3.0-or-later
#include "LfoPanel.h"
#include "MessagePump.h"
#include "ModDisplayFixture.h"
#include "ScreenWriter.h"

#include <gtest/gtest.h>

namespace
{
using zutest::pumpUntil;

// Where the slot header would hold the power and the engine mode.
struct SlotStandIn : juce::Component, ModSlotHooks
{
    // The panel reads on and mode back through getCurOnOffAndModeState. The mode is clamped to
    // 0..2, so 5 reads as 2 and -1 as 0.
    bool on = true;
    int mode = 0, modeCalls = 0;
    // Only counts calls; the tests drive the panel's own modeButtonClicked through setMode
    // instead.
    void modeButtonClicked() override { ++modeCalls; }
    std::pair<bool, int> getCurOnOffAndModeState() const override { return {on, juce::jlimit(0, 2, mode)}; }
};

struct LfoEditor : ::testing::Test
{
    LfoData data;
    juce::ValueTree node{"mod3"};
    const juce::String prefix{"p6m213_"};
    zutest::ShowingHost host{520, 160};
    SlotStandIn slot;
    std::unique_ptr<LfoPanel> panel;

    // Builds the panel into the slot, sizes it to the slot and only then binds it to node under
    // prefix. The binding writes the defaults that BindsTheSlotProperties reads.
    explicit LfoEditor(int slotIndex = 2)
    {
        host.addAndMakeVisible(slot);
        slot.setBounds(0, 0, 420, 150);
        panel = std::make_unique<LfoPanel>(slot, std::pair<int, int>{5, slotIndex}, data);
        slot.addAndMakeVisible(*panel);
        panel->setBounds(slot.getLocalBounds());
        panel->setAttachment(node, prefix);
    }
    void setMode(int mode)
    {
        slot.mode = mode;
        panel->modeButtonClicked();
    }
    // getTextFromValue only formats x; the knob's value is not changed.
    juce::String text(int knob, double x) { return panel->getKnob(knob).mainKnob.getTextFromValue(x); }
};

TEST_F(LfoEditor, KnobTexts)
{
    // Free rate runs from 0.01 to 20 Hz over 0..1, and offset runs from -100 to +100 with 0 at
    // 0.5. The synced rate shows nothing while sync is off. Texts are compared exactly, spacing
    // included.
    const struct
    {
        int knob;
        double x;
        const char* text;
    } cases[] = {
        {LfoPanel::freeRate, 0.0, "0.01 Hz"}, {LfoPanel::freeRate, 0.5, "3.66 Hz"},
        {LfoPanel::freeRate, 0.9, "14.56Hz"}, {LfoPanel::freeRate, 1.0, "20   Hz"},
        {LfoPanel::offset, 0.0, "-100"},      {LfoPanel::offset, 0.5, "0"},
        {LfoPanel::offset, 1.0, "+100"},      {LfoPanel::phase, 0.29, "28"},
        {LfoPanel::smooth, 0.5, "50"},        {LfoPanel::level, 1.0, "100"},
        {LfoPanel::syncedRate, 8.0, ""}, // sync off
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.knob, c.x), c.text) << c.knob << " " << c.x;
}

TEST_F(LfoEditor, SyncedRateTextsFollowTheClockType)
{
    // The panel follows property changes on the node through the message loop, so each change is
    // waited for before the knob text is read.
    node.setProperty(prefix + "csync", 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return panel->getSyncBlock().isSyncOn(); }));
    const char* expected[] = {"1/2", "1/2T", "1/2D"};
    for (int type = 0; type < 3; ++type)
    {
        // Clock types 0, 1 and 2 give no suffix, T and D on the same step; value 8 gives 1/2.
        node.setProperty(prefix + "clktyp", (double) type, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return panel->getSyncBlock().getClockTypeIndex() == type; }));
        EXPECT_EQ(text(LfoPanel::syncedRate, 8.0), expected[type]);
    }
    // Clock type 2 is still set from the loop, so value 40 reads with the D suffix.
    EXPECT_EQ(text(LfoPanel::syncedRate, 40.0), "1/64D");
    // With sync on, the synced-rate knob replaces the free-rate one.
    EXPECT_TRUE(panel->getKnob(LfoPanel::syncedRate).isVisible());
    EXPECT_FALSE(panel->getKnob(LfoPanel::freeRate).isVisible());
}

TEST_F(LfoEditor, ModeDecidesWhatShows)
{
    struct Expect
    {
        bool phaseOffset, shapes, waveform, sah, prob;
    };
    // Rows are modes 0, 1 and 2. Mode 0 shows the waveform with phase, offset and the shape
    // switches. Mode 1 shows only the sample-and-hold selector and display. Mode 2 shows phase,
    // offset, the shapes and the probability sliders.
    const Expect table[] = {
        {true, true, true, false, false}, {false, false, false, true, false}, {true, true, false, false, true}};
    for (int mode = 0; mode < 3; ++mode)
    {
        setMode(mode);
        const auto& e = table[mode];
        EXPECT_EQ(panel->getKnob(LfoPanel::phase).isVisible(), e.phaseOffset) << mode;
        EXPECT_EQ(panel->getKnob(LfoPanel::offset).isVisible(), e.phaseOffset) << mode;
        for (int s : {LfoPanel::invertSwitch, LfoPanel::squareSwitch, LfoPanel::saturateSwitch})
            EXPECT_EQ(panel->getSwitch(s).isVisible(), e.shapes) << mode;
        EXPECT_EQ(panel->getWaveformSelector().isVisible(), e.waveform) << mode;
        EXPECT_EQ(panel->getLfoDisplay().isVisible(), e.waveform) << mode;
        EXPECT_EQ(panel->getSahModeSelector().isVisible(), e.sah) << mode;
        EXPECT_EQ(panel->getSahDisplay().isVisible(), e.sah) << mode;
        EXPECT_EQ(panel->getProbSliders().isVisible(), e.prob) << mode;
        EXPECT_TRUE(panel->getSwitch(LfoPanel::bipolarSwitch).isVisible());
        EXPECT_TRUE(panel->getKnob(LfoPanel::smooth).isVisible());
        EXPECT_TRUE(panel->getKnob(LfoPanel::level).isVisible());
        EXPECT_TRUE(panel->getSyncBlock().isVisible());
    }
}

TEST_F(LfoEditor, LayoutPerMode)
{
    setMode(1);
    const auto selector = panel->getSahModeSelector().getBounds();
    const auto sah = panel->getSahDisplay().getBounds();
    // The display ends 65 % of the selector's band above the selector.
    EXPECT_NEAR(sah.getBottom(), selector.getY() - 0.65 * selector.getHeight(), 2.0);
    setMode(2);
    const auto row = panel->getSwitch(0).getBounds();
    // In mode 2 the sliders sit above the switch row, and the synced-rate knob shares the
    // free-rate knob's x while sitting higher and being taller.
    EXPECT_LT(panel->getProbSliders().getBottom(), row.getY());
    const auto synced = panel->getKnob(LfoPanel::syncedRate).getBounds();
    const auto free = panel->getKnob(LfoPanel::freeRate).getBounds();
    EXPECT_EQ(synced.getX(), free.getX());
    EXPECT_LT(synced.getY(), free.getY());
    EXPECT_GT(synced.getHeight(), free.getHeight());
}

TEST_F(LfoEditor, PowerOffDisablesEverythingAndHidesNothing)
{
    slot.on = false;
    panel->powerButtonClicked();
    for (int k = 0; k < LfoPanel::numKnobs; ++k)
    {
        EXPECT_FALSE(panel->getKnob(k).isEnabled()) << k;
        for (int s = 0; s < 2; ++s)
            EXPECT_FALSE(panel->getKnob(k).slots[(size_t) s].isEnabled()) << k << " slot " << s;
    }
    for (int s = 0; s < LfoPanel::numSwitches; ++s)
        EXPECT_FALSE(panel->getSwitch(s).isEnabled()) << s;
    EXPECT_FALSE(panel->getWaveformSelector().isEnabled());
    EXPECT_FALSE(panel->getLfoDisplay().isEnabled());
    EXPECT_FALSE(panel->getProbSliders().isEnabled());
    // Disabled controls stay visible.
    EXPECT_TRUE(panel->getWaveformSelector().isVisible());
    slot.on = true;
    panel->powerButtonClicked();
    EXPECT_TRUE(panel->getKnob(LfoPanel::level).isEnabled());
}

TEST_F(LfoEditor, ShapeChangesRedrawAndOthersDoNot)
{
    // Waits until the redraw timer started by building the panel has stopped, so any timer seen
    // below was started by the change.
    ASSERT_TRUE(zutest::pumpUntilSettled([&] { return !panel->isTimerRunning(LfoPanel::redrawTimer); }));
    // Smooth and free rate do not start the redraw timer; level does.
    panel->getKnob(LfoPanel::smooth).mainKnob.setValue(0.7, juce::sendNotificationSync);
    panel->getKnob(LfoPanel::freeRate).mainKnob.setValue(0.7, juce::sendNotificationSync);
    EXPECT_FALSE(panel->isTimerRunning(LfoPanel::redrawTimer));
    const auto before = panel->getLfoDisplay().getWavePath().getBounds();
    panel->getKnob(LfoPanel::level).mainKnob.setValue(0.3, juce::sendNotificationSync);
    EXPECT_TRUE(panel->isTimerRunning(LfoPanel::redrawTimer));
    // Not at once: 10 ms later.
    EXPECT_EQ(panel->getLfoDisplay().getWavePath().getBounds(), before);
    // Once the timer stops, the wave path has been rebuilt and the drawing parameters carry the
    // new level.
    ASSERT_TRUE(pumpUntil([&] { return !panel->isTimerRunning(LfoPanel::redrawTimer); }));
    EXPECT_NE(panel->getLfoDisplay().getWavePath().getBounds(), before);
    EXPECT_EQ(panel->getPramStatesForDrawPath().level, 0.3f);
}

TEST_F(LfoEditor, TheWaveFollowsShapeValuesALoadWritesIntoTheSlot)
{
    // The panel's own first drawing done, and every callback it was still
    // owed, so that only the change can redraw.
    ASSERT_TRUE(zutest::pumpUntilSettled([&] { return !panel->isTimerRunning(LfoPanel::redrawTimer); }));
    // Each value is written straight to the node, as a preset load would write it, and must reach
    // the wave through the redraw timer; the whole path is compared, not only its bounds.
    for (const auto& [key, value] : {std::pair<const char*, double>{"klv", 0.3}, {"bphi", 1.0}, {"bwf", 3.0}})
    {
        SCOPED_TRACE(key);
        const auto before = panel->getLfoDisplay().getWavePath();
        node.setProperty(prefix + key, value, nullptr);
        EXPECT_TRUE(pumpUntil(
            [&] {
                return !panel->isTimerRunning(LfoPanel::redrawTimer) && panel->getLfoDisplay().getWavePath() != before;
            }));
    }
}

TEST_F(LfoEditor, BindsTheSlotProperties)
{
    const struct
    {
        const char* key;
        double value;
    } defaults[] = {{"kfr", 0.5},   {"kph", 0.0},    {"kos", 0.5},  {"ksm", 0.0},  {"klv", 1.0}, {"ksr", 8.0},
                    {"bbi", 0.0},   {"bphi", 0.0},   {"bexp", 0.0}, {"bsat", 0.0}, {"bwf", 0.0}, {"bsahm", 0.0},
                    {"csync", 0.0}, {"clktyp", 0.0}, {"prb1", 1.0}, {"prb2", 0.0}};
    for (const auto& d : defaults)
    {
        ASSERT_TRUE(node.hasProperty(prefix + d.key)) << d.key;
        EXPECT_EQ((double) node.getProperty(prefix + d.key), d.value) << d.key;
    }
    panel->getSwitch(LfoPanel::invertSwitch).triggerClick();
    // The click reaches the node through the attachment, and the panel's drawing parameters follow
    // it.
    ASSERT_TRUE(pumpUntil([&] { return (int) node.getProperty(prefix + "bphi") == 1; }));
    EXPECT_TRUE(panel->getPramStatesForDrawPath().invert);
}

juce::DragAndDropTarget::SourceDetails handleText(const juce::String& text)
{
    // Builds drag details whose description is the handle's text, with no source component and
    // position 0, 0.
    return {text, nullptr, {}};
}

TEST_F(LfoEditor, EveryKnobCarriesTwoBoundModulationSlots)
{
    // keys[k] must line up with knob index k.
    const char* keys[] = {"kfr", "kph", "kos", "ksm", "klv", "ksr"};
    for (int k = 0; k < LfoPanel::numKnobs; ++k)
    {
        auto& knob = panel->getKnob(k);
        EXPECT_EQ(knob.numSlots, 2) << k;
        // Each of the two slots stores the dropped handle under _msN and its amount under _mdN,
        // beside the knob's own key.
        for (auto suffix : {"_ms1", "_md1", "_ms2", "_md2"})
            EXPECT_TRUE(node.hasProperty(prefix + keys[k] + suffix)) << keys[k] << suffix;
        // The slots sit in a row under the main knob.
        for (int s = 0; s < 2; ++s)
        {
            EXPECT_TRUE(knob.slots[(size_t) s].isVisible()) << k;
            EXPECT_GE(knob.slots[(size_t) s].getY(), knob.mainKnob.getBottom()) << k;
        }
        EXPECT_EQ(knob.slots[0].getY(), knob.slots[1].getY()) << k;
        // The slot height is 29 % of the knob height minus 2, truncated: a 52 px knob gives (int)
        // (50 × 0.29) = 14.
        EXPECT_EQ(knob.slots[0].getHeight(), (int) ((float) (knob.getHeight() - 2) * 0.29f)) << k;
    }
}

TEST_F(LfoEditor, AModulatorHandleDroppedOnAKnobSlotAssignsIt)
{
    const juce::String id = prefix + "kfr";
    auto& rateSlot = panel->getKnob(LfoPanel::freeRate).slots[0];
    // The slot takes the handles of its own unit and the macros only.
    EXPECT_TRUE(rateSlot.isInterestedInDragSource(handleText("m21MOD2")));
    EXPECT_TRUE(rateSlot.isInterestedInDragSource(handleText("MACRO1")));
    EXPECT_FALSE(rateSlot.isInterestedInDragSource(handleText("m11MOD2")));
    EXPECT_EQ((double) node.getProperty(id + "_ms1"), 0.0);
    // The drop writes into _ms1 the number the slot takes from the text; the amount knob, changed
    // with sendNotificationSync, writes _md1 at once.
    rateSlot.itemDropped(handleText("m21MOD2"));
    EXPECT_EQ((double) node.getProperty(id + "_ms1"), 2.0);
    rateSlot.amountKnob.setValue(-0.4, juce::sendNotificationSync);
    EXPECT_DOUBLE_EQ((double) node.getProperty(id + "_md1"), -0.4);

    // The synced-rate knob's second slot writes beside its own key.
    panel->getKnob(LfoPanel::syncedRate).slots[1].itemDropped(handleText("MACRO3"));
    // The free-rate knob's second slot stays at 0, so a slot writes only under its own knob's key.
    EXPECT_EQ((double) node.getProperty(prefix + "ksr_ms2"), 11.0);
    EXPECT_EQ((double) node.getProperty(id + "_ms2"), 0.0);
}

TEST_F(LfoEditor, SlotColoursFollowTheBaseColour)
{
    ZuMirabox_ColorTheme theme;
    // Kept to check that recolouring leaves the synced-rate knob's first slot display as it was
    // built.
    const auto syncedDispBg = panel->getKnob(LfoPanel::syncedRate).slots[0].dispBgColor;
    for (int k = 0; k < LfoPanel::numKnobs; ++k)
        EXPECT_EQ(panel->getKnob(k).slots[1].outlineColor, theme.entry(ThemeEntry::unitModKnobColor, 0)) << k;

    // Built on skin 1's background; skin 0 recolours the first five.
    const auto background = theme.entry(ThemeEntry::modPanelBgColor, 0);
    // The two skins' backgrounds must differ, or the synced-rate check below could not tell which
    // one it has.
    ASSERT_NE(background, theme.entry(ThemeEntry::modPanelBgColor, 1));
    panel->setSkinMode(0);
    const juce::Colour base(0xff4fb0d0);
    // Skin 0 is set before the base colour. Outlines are then expected darker by 1.5, tracks
    // darker by 3 and text brighter by 0.1 than base.
    panel->setBaseColor(base);
    for (int k = 0; k < LfoPanel::numKnobs; ++k)
    {
        auto& knob = panel->getKnob(k);
        for (int s = 0; s < 2; ++s)
            EXPECT_EQ(knob.slots[(size_t) s].outlineColor, base.darker(1.5f)) << k;
        EXPECT_EQ(knob.mainKnob.findColour(juce::Slider::thumbColourId), base) << k;
        EXPECT_EQ(knob.mainKnob.findColour(juce::Slider::textBoxTextColourId), base.brighter(0.1f)) << k;
        if (k == LfoPanel::syncedRate)
        {
            EXPECT_EQ(knob.slots[0].dispBgColor, syncedDispBg);
            EXPECT_EQ(knob.bgColor, theme.entry(ThemeEntry::modPanelBgColor, 1));
        }
        else
        {
            EXPECT_EQ(knob.slots[0].dispBgColor, background.brighter(0.16f)) << k;
            EXPECT_EQ(knob.bgColor, background) << k;
            EXPECT_EQ(knob.mainKnob.findColour(juce::Slider::trackColourId), base.darker(3.0f)) << k;
        }
    }
}

TEST_F(LfoEditor, PolarityAndHoverValuesReachTheFirstFiveKnobsOnly)
{
    // Two shared values: the first five knobs' slots are expected to refer to the same sources,
    // and the synced-rate knob's slots to neither of them.
    juce::Value polarity(false), hovered(juce::String("off"));
    panel->setModPolAndIndctSrcValue(polarity, hovered);
    for (int k = 0; k < LfoPanel::numKnobs; ++k)
        for (int s = 0; s < 2; ++s)
        {
            const auto& modSlot = panel->getKnob(k).slots[(size_t) s];
            EXPECT_EQ(modSlot.polarityToggle.refersToSameSourceAs(polarity), k != LfoPanel::syncedRate) << k;
            EXPECT_EQ(modSlot.hoveredHandle.refersToSameSourceAs(hovered), k != LfoPanel::syncedRate) << k;
        }
}

struct LastSlotOfAPage : LfoEditor
{
    // Uses slot index 3 instead of the default 2.
    LastSlotOfAPage() : LfoEditor(3) {}
};

TEST_F(LastSlotOfAPage, HasNoSeparator)
{
    EXPECT_FALSE(panel->hasSeparator());
}

TEST_F(LfoEditor, OtherSlotsHaveASeparator)
{
    EXPECT_TRUE(panel->hasSeparator());
}

TEST_F(LfoEditor, ScreensPerEngineMode)
{
    panel->setSkinMode(1);
    panel->setBaseColor(juce::Colour(0xff4fb0d0));
    // The display reads its values from data; mode 1 gets a different value before its snapshot.
    data.unitSnaps[5][0][2].dispValue = 0.7f;
    data.unitSnaps[5][0][2].dispWaveIndex = 3;
    const char* names[] = {"gui-lfo-editor-lfo.png", "gui-lfo-editor-sah.png", "gui-lfo-editor-prob.png"};
    for (int mode = 0; mode < 3; ++mode)
    {
        setMode(mode);
        if (mode == 1)
            data.unitSnaps[5][0][2].dispValue = 0.3f;
        // The display timer's callback is called directly so the data is read at once. Pumping for
        // 300 ms then lets the repaint happen, and the snapshot is taken at scale 2.
        panel->timerCallback(LfoPanel::displayCheckTimer);
        zutest::pumpFor(300);
        const auto image = panel->createComponentSnapshot(panel->getLocalBounds(), true, 2.0f);
        EXPECT_TRUE(zutest::writeScreen(image, names[mode]));
    }
}
} // namespace

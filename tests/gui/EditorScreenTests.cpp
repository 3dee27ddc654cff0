// SPDX-License-Identifier: GPL-3.0-or-later
// The whole editor at scale 1.0 and 1.5, empty, with four pitch units and with
// a unit of every kind, and a pitch unit at the sizes the editor gives it,
// written to build/test/screens/.

#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuUnits.h"

#include <gtest/gtest.h>

namespace
{
const char* scaleName(float scale)
{
    return scale == 1.0f ? "1.0" : "1.5";
}

// An editor on a processor at that window scale, with its first build, its
// unit column and its visible skin done.
std::unique_ptr<ZumiraboxAudioProcessorEditor> settledEditor(ZumiraboxAudioProcessor& processor, float scale, int units)
{
    processor.scaleFactor = scale;
    auto editor = zutest::makeEditor(processor);
    auto& content = *editor->getMainPanel()->centerContainer.getCenterContent();
    EXPECT_TRUE(zutest::pumpUntil(
        [&]
        {
            return !editor->isTimerRunning(ZumiraboxAudioProcessorEditor::skinTimer) &&
                   content.getNumUnitPanels() == units && !content.isTimerRunning(ZuMirabox_CenterContent::colourTimer);
        }));
    zutest::pumpFor(100);
    return editor;
}

TEST(EditorScreens, WholeEditorAtScaleOneAndOneAndAHalf)
{
    zutest::DefaultScaleAfterwards defaultScale;
    ZuShared<ZuMirabox_ColorTheme> theme;
    for (float scale : {1.0f, 1.5f})
    {
        ZumiraboxAudioProcessor processor;
        processor.paramTree.setProperty("presetname", "Bass line", nullptr);
        auto editor = settledEditor(processor, scale, 0);
        const auto image = editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f);
        EXPECT_EQ(image.getWidth(), (int) (1000 * scale));
        EXPECT_EQ(image.getHeight(), (int) (580 * scale));
        EXPECT_TRUE(zutest::writeScreen(image, juce::String("gui-editor-") + scaleName(scale) + ".png"));

        // The background shows through the empty center area.
        const auto centre = juce::Point<float>(500.0f, 250.0f) * scale;
        EXPECT_EQ(image.getPixelAt((int) centre.x, (int) centre.y), theme->entry(ThemeEntry::mainBgColor, 1));
        EXPECT_EQ(editor->getMainPanel()->menuPanel.presetButton.getButtonText(), "Bass line");
    }
}

// What a user sees with four pitch units, and the normal and expanded pitch
// unit cut out of the same window at the pixel size it has there.
TEST(EditorScreens, FourPitchUnitsAndAPitchUnitNormalAndExpanded)
{
    zutest::DefaultScaleAfterwards defaultScale;
    for (float scale : {1.0f, 1.5f})
    {
        SCOPED_TRACE(scale);
        const juce::String suffix = juce::String("-") + scaleName(scale) + ".png";
        ZumiraboxAudioProcessor processor;
        processor.mainTree.setProperty("ctstate", "CT:100 200 300 400 ", nullptr);
        // Steps with notes and a window, as a song would have them.
        auto seqmain = processor.paramTree.getChildWithName("seqmain");
        for (int u = 0; u < 4; ++u)
        {
            const auto prefix = "p1m1" + juce::String(u + 1) + "_";
            auto unit = seqmain.getChildWithName("ptchsq" + juce::String(u + 1));
            for (int s = 1; s <= 16; ++s)
                unit.setProperty(prefix + "pch" + juce::String(s), (s * (u + 3)) % 13, nullptr);
        }
        auto editor = settledEditor(processor, scale, 4);
        auto& content = *editor->getMainPanel()->centerContainer.getCenterContent();
        EXPECT_TRUE(zutest::writeScreen(editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f),
                                        "gui-editor-4pitch" + suffix));

        // The first unit as the window shows it: about 0.2085 of the column.
        auto* unit = content.getUnitPanel(0);
        const auto area = editor->getLocalArea(unit, unit->getLocalBounds());
        EXPECT_NEAR((double) area.getHeight() / (double) editor->getHeight(), 0.2085 * 0.75, 0.05);
        EXPECT_TRUE(
            zutest::writeScreen(editor->createComponentSnapshot(area, true, 1.0f), "gui-pitch-unit-normal" + suffix));

        // Expanded, it takes about 0.448 of the column.
        unit->expandButton.setToggleState(true, juce::sendNotification);
        zutest::pumpFor(100);
        const auto expanded = editor->getLocalArea(unit, unit->getLocalBounds());
        EXPECT_GT(expanded.getHeight(), 2 * area.getHeight());
        EXPECT_TRUE(zutest::writeScreen(editor->createComponentSnapshot(expanded, true, 1.0f),
                                        "gui-pitch-unit-expanded" + suffix));
    }
}

// What a user sees with a unit of every kind: a pitch, a parameter, a CC and
// the octave-transpose unit and a CC rack, with steps set as a song would have
// them; the parameter unit is minimised, so that all five fit the column.
TEST(EditorScreens, AUnitOfEveryKindInOneColumn)
{
    zutest::DefaultScaleAfterwards defaultScale;
    using namespace zu::units;
    ZumiraboxAudioProcessor processor;
    processor.paramTree.setProperty("presetname", "Night drive", nullptr);
    const int ids[] = {unitIdOf(pitch, 0), unitIdOf(param, 0), unitIdOf(cc, 0), unitIdOf(octTp, 0),
                       unitIdOf(ccRack, 0)};
    // "ctstate": a unit's id times 100, plus 10 for a minimised one.
    juce::String units("CT:");
    for (const int id : ids)
        units << id * 100 + (id == unitIdOf(param, 0) ? 10 : 0) << " ";
    processor.mainTree.setProperty("ctstate", units, nullptr);
    auto seqmain = processor.paramTree.getChildWithName("seqmain");
    for (int s = 0; s < numSteps; ++s)
    {
        seqmain.getChildWithName(nodeName(pitch, 0)).setProperty(stepKey(pitch, 0, "pch", s), (s * 5) % 13, nullptr);
        seqmain.getChildWithName(nodeName(param, 0)).setProperty(stepKey(param, 0, "sval", s), (s % 4) / 4.0, nullptr);
        seqmain.getChildWithName(nodeName(cc, 0)).setProperty(stepKey(cc, 0, "sval", s), (s % 8) / 8.0, nullptr);
        seqmain.getChildWithName(nodeName(octTp, 0))
            .setProperty(stepKey(octTp, 0, "stp", s), (s * 7) % 12 - 5, nullptr);
    }
    auto rack = seqmain.getChildWithName(nodeName(ccRack, 0));
    for (int k = 1; k <= numRackKnobs; ++k)
        rack.setProperty(numberedKey(unitPrefix(ccRack, 0), "kval", k), k / 9.0, nullptr);

    auto editor = settledEditor(processor, 1.0f, 5);
    auto& container = editor->getMainPanel()->centerContainer;
    auto& content = *container.getCenterContent();
    ASSERT_EQ(content.getNumUnitPanels(), 5);

    // Every unit shows in the column's view, at least nine tenths of it.
    const auto view = container.getViewport().getViewArea();
    for (int i = 0; i < 5; ++i)
    {
        auto* unit = content.getUnitPanel(i);
        SCOPED_TRACE(unit->unitId);
        EXPECT_EQ(unit->unitId, ids[i]);
        const auto shown = unit->getBounds().getIntersection(view);
        EXPECT_GE(shown.getHeight() * 10, unit->getHeight() * 9);
    }
    EXPECT_TRUE(zutest::writeScreen(editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f),
                                    "gui-editor-all-kinds-1.0.png"));
}
} // namespace

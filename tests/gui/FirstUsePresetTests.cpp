// SPDX-License-Identifier: GPL-3.0-or-later
// First use, with an empty home folder: every kind of preset is saved through
// its menu's "Save as" under a typed name, lands in its default folder, is
// listed by its menu and loads back; a preset folder that is gone is told.

#include "ColumnUnits.h"
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"

#include "ChordPanel.h"
#include "NoteUnit.h"
#include "SEQ1ChordModeEditPanel.h"
#include "ScalePanel.h"
#include "ZuMirabox_BottomPanel.h"
#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// Points HOME at a new, empty folder for one test, and back afterwards: the
// settings and every default preset folder live under it.
struct EmptyHome
{
    // setenv with overwrite 1 replaces HOME for this process.
    EmptyHome() { setenv("HOME", folder.getFullPathName().toRawUTF8(), 1); }
    ~EmptyHome()
    {
        setenv("HOME", saved.toRawUTF8(), 1);
        folder.deleteRecursively();
    }

    // Members are initialised in order before the constructor body runs, so saved still holds the
    // previous HOME.
    juce::String saved{juce::SystemStats::getEnvironmentVariable("HOME", {})};
    juce::File folder{zutest::uniqueTempFolder("zu-empty-home")};
};

// home is declared first, so HOME points at the empty folder before the processor and editor read
// their settings, and it is restored only after they are destroyed.
struct FirstUse : ::testing::Test
{
    FirstUse()
    {
        // The whole-preset Save as chooser is replaced by a recorder of the folder it would open
        // in.
        editor->launchSaveAsChooser = [this](const juce::File& start) { wholeChooserStarts.push_back(start); };
    }
    ~FirstUse() override
    {
        // Open menus and callouts are closed, and messages pumped until none is left, while the
        // editor still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        for (auto* child : editor->getChildren())
            if (auto* box = dynamic_cast<juce::CallOutBox*>(child))
                box->dismiss();
        EXPECT_TRUE(
            zutest::pumpUntil([this] { return zutest::openCallOutContent<juce::Component>(*editor) == nullptr; }));
        chords().closeChordFloatWndw();
    }

    // The folder the settings file lives in.
    juce::File config() const { return home.folder.getChildFile(".config/Zurvana/ZU-MIRA8"); }

    // The chord and scale panels are reached through the editor's bottom main page.
    ChordPanel& chords() { return editor->getMainPanel()->bottomPanel.mainPagePanel.chordPanel; }
    ScaleType1Panel& scale() { return editor->getMainPanel()->bottomPanel.mainPagePanel.scalePanel.type1Panel; }
    ChordEditMenuPanel& chordSetMenu()
    {
        // Each call opens the chord float window, where the chord set menu lives.
        chords().openChordFloatWndw();
        EXPECT_TRUE(chords().isWindowShown());
        return chords().getChordEditPanel().getMenuPanel();
    }

    // Clicks a button that opens a menu, then closes the menu unchosen, as a
    // user who looked at it would.
    static void openAndClose(juce::Button& button)
    {
        ASSERT_TRUE(zutest::click(button));
        juce::PopupMenu::dismissAllActiveMenus();
    }

    // The chooser the last panel launched; the test answers it with name
    // typed in the folder it opened in.
    juce::File answerChooser(const juce::String& name)
    {
        // Records a failure and returns an empty File when no chooser was launched.
        EXPECT_FALSE(desktop.launches.empty());
        if (desktop.launches.empty())
            return {};
        const auto launch = desktop.launches.back();
        launch.done(launch.request.start.getChildFile(name));
        // Returns the folder the chooser opened in, so the caller can compare it with the default
        // folder.
        return launch.request.start;
    }

    juce::String shownMessage() const { return editor->getShownMessageTitle(); }

    // Swing stands in for the whole preset's state: it is saved at 0.5 and changed to -0.5 before
    // loading.
    juce::RangedAudioParameter& swing() { return *processor.paramState.getParameter("p0_swing"); }
    float swingValue() { return processor.paramState.getRawParameterValue("p0_swing")->load(); }
    // The value is given in real units and converted to the parameter's 0 to 1 range before the
    // host is notified.
    void setSwing(float v) { swing().setValueNotifyingHost(swing().convertTo0to1(v)); }

    EmptyHome home;
    zutest::DesktopRecorder desktop;
    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
    std::vector<juce::File> wholeChooserStarts;
};

TEST_F(FirstUse, AWholePresetSavedAsLandsInThePresetFolderIsListedAndLoadsBack)
{
    const auto presets = config().getChildFile("MIRA8 Preset");
    ASSERT_FALSE(presets.exists());
    auto& strip = editor->getMainPanel()->menuPanel;

    setSwing(0.5f);
    // Clicking Save as is expected to create the preset folder before the chooser opens in it.
    ASSERT_TRUE(zutest::click(strip.saveAsButton));
    ASSERT_EQ(wholeChooserStarts.size(), 1u);
    EXPECT_EQ(wholeChooserStarts[0], presets) << "the chooser opens in the preset folder, not in its parent";
    EXPECT_TRUE(presets.isDirectory());
    // The name is given without an extension; the archive lands as "First Song.zip".
    editor->saveAsChosen(wholeChooserStarts[0].getChildFile("First Song"), false);
    const auto archive = presets.getChildFile("First Song.zip");
    ASSERT_TRUE(archive.existsAsFile());
    // No archive may land in the settings folder, the preset folder's parent.
    EXPECT_TRUE(config().findChildFiles(juce::File::findFiles, false, "*.zip").isEmpty());

    setSwing(-0.5f);
    // Opening the preset menu refreshes the listed paths; item 1 then loads the only archive.
    openAndClose(strip.presetButton);
    ASSERT_EQ(editor->getPresetPaths(), std::vector<juce::String>{archive.getFullPathName()});
    editor->menuItemSelected(1);
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    EXPECT_TRUE(shownMessage().isEmpty());

    // Pointed at the settings' own folder, the menu lists the preset in its
    // subfolder and never the settings file beside it.
    processor.updateAndSaveSettingFile();
    ASSERT_TRUE(config().getChildFile("ZU-MIRA8.ini").existsAsFile());
    ASSERT_TRUE(processor.presetFolderChosen(config()));
    openAndClose(strip.presetButton);
    EXPECT_EQ(editor->getPresetPaths(), std::vector<juce::String>{archive.getFullPathName()});
}

// Each case names a unit kind, its default folder and extension, a property of its live tree, and
// the saved and changed values for that property.
TEST_F(FirstUse, AUnitPresetOfEachKindIsSavedAsListedAndLoadsBack)
{
    struct Case
    {
        int kind;
        const char *folder, *extension;
        juce::String key;
        double saved, changed;
    };
    using namespace zu::units;
    const Case cases[] = {
        {pitch, "SEQ Unit/Pitch SEQ", ".pchsq", stepKey(pitch, 0, "pch", 0), 7.0, 2.0},
        {param, "SEQ Unit/Param SEQ", ".prmsq", stepKey(param, 0, "sval", 0), 0.5, 0.25},
        {cc, "SEQ Unit/CC SEQ", ".ccsq", stepKey(cc, 0, "sval", 0), 64.0, 3.0},
        {octTp, "SEQ Unit/OctTp SEQ", ".octsq", stepKey(octTp, 0, "stp", 0), 3.0, -2.0},
        {ccRack, "SEQ Unit/CC Rack", ".ccrk", numberedKey(unitPrefix(ccRack, 0), "kval", 1), 64.0, 5.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.extension);
        const auto folder = config().getChildFile(c.folder);
        ASSERT_FALSE(folder.exists());
        auto& unit = zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, c.kind, 0);
        auto live = processor.paramTree.getChildWithName("seqmain").getChildWithName(nodeName(c.kind, 0));
        ASSERT_TRUE(live.hasProperty(c.key));
        // The value to be saved is written straight into the unit's node in the processor tree.
        live.setProperty(c.key, c.saved, nullptr);

        // Right click, "Save as...", a typed name.
        unit.showUnitMenu(unit);
        juce::PopupMenu::dismissAllActiveMenus();
        // Showing the unit menu is enough to create the default folder.
        EXPECT_TRUE(folder.isDirectory());
        unit.menuHandler(ZuCenterUnitPanelBase::saveAsId, editor.get());
        EXPECT_EQ(answerChooser("Mine"), folder);
        const auto file = folder.getChildFile(juce::String("Mine") + c.extension);
        ASSERT_TRUE(file.existsAsFile());

        // The value is changed before loading, so reading c.saved afterwards shows the preset was
        // applied.
        live.setProperty(c.key, c.changed, nullptr);
        unit.showUnitMenu(unit);
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_EQ(unit.presetFiles, juce::StringArray(file.getFullPathName()));
        unit.menuHandler(ZuCenterUnitPanelBase::firstFileId, editor.get());
        EXPECT_EQ((double) live[juce::Identifier(c.key)], c.saved);
    }
    EXPECT_TRUE(shownMessage().isEmpty());
}

TEST_F(FirstUse, AChordSetIsSavedAsListedAndLoadsBack)
{
    const auto folder = config().getChildFile("Chord");
    ASSERT_FALSE(folder.exists());
    auto& menu = chordSetMenu();
    auto& set = chords().getChordEditPanel();
    auto& units = set.getUnitsPanel();
    // Two units are moved off their defaults, and the resulting state is kept as the reference for
    // the load.
    units.getUnit(0).normPanel.setChordFromId(5);
    units.getUnit(3).customButton.setToggleState(true, juce::sendNotification);
    const auto saved = set.getXmlStateForSaveingPreset("Mine");

    ASSERT_TRUE(zutest::click(menu.saveAsButton));
    EXPECT_EQ(answerChooser("Mine"), folder);
    const auto file = folder.getChildFile("Mine.chordset");
    ASSERT_TRUE(file.existsAsFile());

    menu.menuHandler(EffectUnitPanelBae::initializeId, menu.menuButton, nullptr);
    // Initialize must change the state, or the comparison after the load would prove nothing.
    ASSERT_FALSE(set.getXmlStateForSaveingPreset("Mine").isEquivalentTo(&saved, false));
    openAndClose(menu.presetButton);
    ASSERT_EQ(menu.presetFiles, juce::StringArray(file.getFullPathName()));
    menu.menuHandler(EffectUnitPanelBae::firstFileId, menu.presetButton, nullptr);
    EXPECT_TRUE(set.getXmlStateForSaveingPreset("Mine").isEquivalentTo(&saved, false));
    // After a load, the preset button shows the preset's name.
    EXPECT_EQ(menu.presetButton.getButtonText(), "Mine");
    EXPECT_TRUE(shownMessage().isEmpty());
}

TEST_F(FirstUse, ACustomChordIsSavedAsListedAndLoadsBack)
{
    const auto folder = config().getChildFile("Custom Chord");
    ASSERT_FALSE(folder.exists());
    chordSetMenu();
    auto& custom = chords().getChordEditPanel().getUnitsPanel().getUnit(2).customPanel;
    custom.editButtonClicked();
    auto* notes = zutest::openCallOutContent<SEQ1ChordModeEditPanel>(*editor);
    ASSERT_NE(notes, nullptr);
    // Only the first three notes, 61, 65 and 68, are set; each picker's item index is the note
    // plus 1.
    const int chord[] = {61, 65, 68, 0, 0};
    for (int k = 0; k < 3; ++k)
        notes->getNotePicker(k).setSelectedItemIndex(chord[k] + 1, juce::sendNotification);

    openAndClose(notes->getMenuButton());
    notes->menuHandler(EffectUnitPanelBae::saveAsId, notes->getMenuButton(), nullptr);
    EXPECT_EQ(answerChooser("Stack"), folder);
    const auto file = folder.getChildFile("Stack.chord");
    ASSERT_TRUE(file.existsAsFile());

    // Initialize puts the first picker back to index 0, so the load must restore it.
    notes->initialize();
    ASSERT_EQ(notes->getNotePicker(0).getSelectedItemIndex(), 0);
    openAndClose(notes->getPresetButton());
    ASSERT_EQ(notes->presetFiles, juce::StringArray(file.getFullPathName()));
    notes->menuHandler(EffectUnitPanelBae::firstFileId, notes->getPresetButton(), nullptr);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(notes->getNotePicker(k).getSelectedItemIndex(), chord[k] + 1) << k;
    // The test expects the processor tree to hold 63, the first note plus 2.
    EXPECT_EQ((int) processor.paramTree["p9_chord3_cn1"], chord[0] + 2);
    EXPECT_TRUE(shownMessage().isEmpty());
}

TEST_F(FirstUse, AScaleIsSavedAsListedAndLoadsBack)
{
    const auto folder = config().getChildFile("Scale");
    ASSERT_FALSE(folder.exists());
    auto& panel = scale();
    const auto key = [this](int k)
    { return zu::readIntProperty(processor.paramTree, zu::scalekeys::keyProperty(k), -1); };
    // Keys 7 to 11 are cleared; keys 0 to 6 keep their value, and the load is expected to give 1
    // for those and 0 for the rest.
    for (const int k : {7, 8, 9, 10, 11})
        processor.paramTree.setProperty(zu::scalekeys::keyProperty(k), 0, nullptr);

    openAndClose(panel.menuButton);
    panel.menuHandler(EffectUnitPanelBae::saveAsId, panel.menuButton, nullptr);
    EXPECT_EQ(answerChooser("Major"), folder);
    const auto file = folder.getChildFile("Major.scaletype1");
    ASSERT_TRUE(file.existsAsFile());

    panel.initialize();
    // Initialize turns key 8 back to 1, so the load has to clear it again.
    ASSERT_EQ(key(8), 1);
    openAndClose(panel.presetButton);
    ASSERT_EQ(panel.presetFiles, juce::StringArray(file.getFullPathName()));
    panel.menuHandler(EffectUnitPanelBae::firstFileId, panel.presetButton, nullptr);
    for (int k = 0; k < zu::scalekeys::numKeys; ++k)
        EXPECT_EQ(key(k), k < 7 ? 1 : 0) << k;
    EXPECT_EQ(panel.presetButton.getButtonText(), "Major");
    EXPECT_TRUE(shownMessage().isEmpty());
}

TEST_F(FirstUse, APresetFolderThatIsGoneIsToldInsteadOfIgnored)
{
    // Folders the user chose, removed since.
    const auto gone = home.folder.getChildFile("gone").getFullPathName();
    // Every kind of folder the user can choose is pointed at the same missing path.
    processor.presetLocation = gone;
    processor.scalePresetFolder = gone;
    processor.chordPresetFolder = gone;
    processor.customChordPresetFolder = gone;
    processor.unitPresetFolders[zu::units::pitch] = gone;

    struct Case
    {
        const char* what;
        std::function<void()> act;
    };
    auto& strip = editor->getMainPanel()->menuPanel;
    auto& unit = zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, zu::units::pitch, 0);
    auto& chordSet = chordSetMenu();
    const Case cases[] = {
        {"whole Save As", [&] { ASSERT_TRUE(zutest::click(strip.saveAsButton)); }},
        {"whole preset menu", [&] { ASSERT_TRUE(zutest::click(strip.presetButton)); }},
        {"whole Open Preset Folder", [&] { editor->menuItemSelected(ZuMainMenuHandler::openPresetFolderCommand); }},
        {"unit Save as",
         [&]
         {
             unit.showUnitMenu(unit);
             juce::PopupMenu::dismissAllActiveMenus();
             unit.menuHandler(ZuCenterUnitPanelBase::saveAsId, editor.get());
         }},
        {"unit Open Preset Folder", [&] { unit.menuHandler(ZuCenterUnitPanelBase::openFolderId, editor.get()); }},
        {"chord set Save as", [&] { ASSERT_TRUE(zutest::click(chordSet.saveAsButton)); }},
        {"chord set list", [&] { ASSERT_TRUE(zutest::click(chordSet.presetButton)); }},
        {"scale Save as",
         [&]
         {
             openAndClose(scale().menuButton);
             scale().menuHandler(EffectUnitPanelBae::saveAsId, scale().menuButton, nullptr);
         }},
        {"scale arrow", [&] { ASSERT_TRUE(zutest::click(scale().nextButton)); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The message window is closed first, so the title checked belongs to this case alone.
        editor->closeMessageWndw();
        c.act();
        // Some cases leave a menu open; it is closed before the message is checked.
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_EQ(shownMessage(), "Preset folder not found");
    }
    // No case may launch a chooser, start a process, or create the missing folder again.
    EXPECT_TRUE(wholeChooserStarts.empty());
    EXPECT_TRUE(desktop.launches.empty());
    EXPECT_TRUE(desktop.started.empty());
    EXPECT_FALSE(juce::File(gone).exists()) << "a folder the user chose is not made again";

    // The custom chord editor's Save as, from its own menu.
    auto& custom = chords().getChordEditPanel().getUnitsPanel().getUnit(0).customPanel;
    custom.editButtonClicked();
    auto* notes = zutest::openCallOutContent<SEQ1ChordModeEditPanel>(*editor);
    ASSERT_NE(notes, nullptr);
    // The message left by the cases is closed, so the title checked next comes from this Save as.
    editor->closeMessageWndw();
    openAndClose(notes->getMenuButton());
    notes->menuHandler(EffectUnitPanelBae::saveAsId, notes->getMenuButton(), nullptr);
    EXPECT_EQ(shownMessage(), "Preset folder not found");
    EXPECT_TRUE(desktop.launches.empty());
}

TEST_F(FirstUse, AFolderThatTakesNoFileIsToldOnSave)
{
    const auto locked = home.folder.getChildFile("locked");
    ASSERT_TRUE(locked.createDirectory());
    // The folder is made read-only so that saving into it fails.
    ASSERT_TRUE(locked.setReadOnly(true));
    // A user who can still write into it would make the test meaningless, so it is skipped.
    if (locked.hasWriteAccess())
        GTEST_SKIP() << "this user may write into any folder";
    processor.presetLocation = locked.getFullPathName();
    processor.chordPresetFolder = locked.getFullPathName();
    processor.unitPresetFolders[zu::units::cc] = locked.getFullPathName();

    auto& unit = zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, zu::units::cc, 0);
    auto& chordSet = chordSetMenu();
    // Each case saves into the locked folder by a different route and must show the same
    // permission message.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"whole Save As", [&] { editor->menuItemSelected(ZuMainMenuHandler::saveAsCommand); }},
        {"unit Save as", [&] { unit.menuHandler(ZuCenterUnitPanelBase::saveAsId, editor.get()); }},
        {"chord set Save as", [&] { ASSERT_TRUE(zutest::click(chordSet.saveAsButton)); }},
    };
    for (const auto& [what, act] : cases)
    {
        SCOPED_TRACE(what);
        editor->closeMessageWndw();
        act();
        EXPECT_EQ(shownMessage(), "Folder permission denied.");
        EXPECT_EQ(editor->getShownMessageText(), "Please check the folder permissions.");
    }
    // Write access is given back before the empty home folder is deleted.
    locked.setReadOnly(false);
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The chord and scale panels' preset frame.
#include "EffectUnitPanelBae.h"
#include "MessagePump.h"
#include "TempFolder.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"

#include <gtest/gtest.h>

namespace
{
using Panel = EffectUnitPanelBae;

// A preset panel whose state is one number.
struct ChordSetPanel : EffectUnitPanelBae
{
    // Writes a ChordSet element with the preset name and the current value; valueIn reads the
    // "value" attribute back to see what a save wrote.
    juce::XmlElement getXmlStateForSaveingPreset(const juce::String& presetName) override
    {
        juce::XmlElement xml("ChordSet");
        xml.setAttribute("name", presetName);
        xml.setAttribute("value", value);
        return xml;
    }
    // Takes value from the loaded tree and records each name the load reports, so a test can check
    // which preset name a load passed on.
    void updateFxStateFromVt(juce::ValueTree tree, juce::String presetName) override
    {
        value = tree["value"];
        loadedNames.add(presetName);
    }
    // Each hook only counts its calls, so a test can tell whether a folder change or a
    // missing-folder notice happened.
    void newPresetFolderPathIsSelected() override { ++folderChanges; }
    void openPresetFolderNotFoundWndw() override { ++notFound; }
    // Resets value to 0, which the Initialize menu item is expected to reach.
    void initialize() override { value = 0; }

    int value = 0;
    juce::StringArray loadedNames;
    int folderChanges = 0;
    int notFound = 0;
};

// Each test gets a new, uniquely named temporary folder as the panel's preset folder, with
// ".chordset" as the extension; the destructor deletes the folder and everything written into it.
struct EffectPanel : ::testing::Test
{
    EffectPanel()
    {
        folder = zutest::uniqueTempFolder("zu-chord-presets");
        panel.presetFolder = folder.getFullPathName();
        panel.presetExtension = ".chordset";
    }
    ~EffectPanel() override { folder.deleteRecursively(); }

    // Sets the value, picks "Save as..." and answers the chooser the desktop recorder saw last
    // with a name in the folder; the tests read the file right after this returns, so they expect
    // the write to happen inside done.
    void saveAs(const juce::String& name, int value)
    {
        panel.value = value;
        panel.menuHandler(Panel::saveAsId, anchor, nullptr);
        desktop.launches.back().done(folder.getChildFile(name));
    }
    // Gives -1 both for a file that does not parse as XML and for one without a value attribute,
    // so a missing file and a preset without a value read the same.
    int valueIn(const juce::String& name)
    {
        const auto xml = juce::parseXML(folder.getChildFile(name));
        return xml == nullptr ? -1 : xml->getIntAttribute("value", -1);
    }

    zutest::DesktopRecorder desktop;
    ChordSetPanel panel;
    juce::TextButton anchor;
    juce::File folder;
};

// One file, "a.chordset", is in the folder; each entry is shown as its text, plus ":id" when its
// id is not 0.
TEST_F(EffectPanel, MenuVariants)
{
    folder.getChildFile("a.chordset").replaceWithText("<ChordSet/>");
    const auto texts = [this](bool filesOnly, bool withoutFiles)
    {
        juce::StringArray out;
        for (const auto& e : zutest::entriesOf(panel.getMyMenu(filesOnly, withoutFiles)))
            out.add(e.text + (e.id != 0 ? ":" + juce::String(e.id) : juce::String()));
        return out;
    };
    // The full menu lists the files first, named without their extension, then the save items,
    // Initialize and the folder items, split by separators.
    EXPECT_EQ(texts(false, false).joinIntoString("|"), "a:1005|---|Save:1000|Save as...:1001|---|Initialize:1004|---|"
                                                       "Open Preset Folder:1002|Set Preset Folder:1003");
    // filesOnly keeps only the file list, withoutFiles drops it so Save comes first, and with both
    // set nothing is left.
    EXPECT_EQ(texts(true, false).joinIntoString("|"), "a:1005");
    EXPECT_EQ(texts(false, true)[0], "Save:1000");
    EXPECT_TRUE(texts(true, true).isEmpty());
}

TEST_F(EffectPanel, SaveAsKeepsTheCurrentFileAndSaveTargetsTheFileLoadedLast)
{
    saveAs("first", 1);
    EXPECT_EQ(valueIn("first.chordset"), 1);
    // Save as writes the file but does not make it the current preset.
    EXPECT_TRUE(panel.currentPresetPath.isEmpty());
    EXPECT_EQ(desktop.launches.back().request.title, "save preset as...");
    EXPECT_EQ(desktop.launches.back().request.pattern, "*.chordset");

    // The menu is built first because firstFileId picks from the file list that getMyMenu fills.
    panel.getMyMenu(false, false);
    panel.menuHandler(Panel::firstFileId, anchor, nullptr);
    EXPECT_EQ(panel.currentPresetPath, folder.getChildFile("first.chordset").getFullPathName());
    EXPECT_EQ(panel.loadedNames, juce::StringArray("first"));

    // A later Save as to another name leaves the current path on the file loaded last.
    saveAs("second", 2);
    EXPECT_EQ(panel.currentPresetPath, folder.getChildFile("first.chordset").getFullPathName());
    panel.value = 3;
    // Save writes to the current path, "first", and not to the file written by the last Save as.
    panel.savePreset(Panel::saveId);
    EXPECT_EQ(valueIn("first.chordset"), 3);
    EXPECT_EQ(valueIn("second.chordset"), 2);
}

// The current path names a file that is not in the list, so Save falls back to the Save as
// chooser.
TEST_F(EffectPanel, SaveWithACurrentFileNoLongerListedAsksForAName)
{
    panel.currentPresetPath = folder.getChildFile("gone.chordset").getFullPathName();
    panel.getMyMenu(false, false);
    panel.menuHandler(Panel::saveId, anchor, nullptr);
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].request.title, "save preset as...");

    // With the preset folder gone, Save as calls openPresetFolderNotFoundWndw and launches no
    // second chooser.
    panel.presetFolder = folder.getChildFile("missing").getFullPathName();
    panel.menuHandler(Panel::saveAsId, anchor, nullptr);
    EXPECT_EQ(panel.notFound, 1);
    EXPECT_EQ(desktop.launches.size(), 1u);
}

// The folder's odd characters must survive; only the typed file name "pad?*" is made legal and
// given the extension.
TEST_F(EffectPanel, OnlyTheFileNameIsMadeLegalAndTheChosenFolderIsKept)
{
    const auto odd = folder.getChildFile("Chords #@,;: mine");
    odd.createDirectory();
    panel.presetFolder = odd.getFullPathName();
    panel.value = 7;
    panel.menuHandler(Panel::saveAsId, anchor, nullptr);
    desktop.launches.back().done(odd.getChildFile("pad?*"));
    const auto written = odd.findChildFiles(juce::File::findFiles, false);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].getParentDirectory(), odd);
    EXPECT_TRUE(written[0].getFileName().endsWith(".chordset"));
    EXPECT_EQ(juce::parseXML(written[0])->getIntAttribute("value"), 7);
}

TEST_F(EffectPanel, SaveWritesTheCurrentFileUnderItsOwnNameAndNoOther)
{
    // Names that making them legal again would change: longer than a file
    // name JUCE keeps, and one with a comma.
    const juce::String names[] = {juce::String::repeatedString("Lush pad ", 20).trimEnd() + ".chordset",
                                  "Pad, warm.chordset", "plain.chordset"};
    // Each name gets a fresh folder holding only that file, so any second file after Save would be
    // a renamed copy.
    for (const auto& name : names)
    {
        SCOPED_TRACE(name);
        folder.deleteRecursively();
        folder.createDirectory();
        const auto file = folder.getChildFile(name);
        ASSERT_TRUE(file.replaceWithText("<ChordSet value=\"1\"/>"));
        panel.getMyMenu(true, false);
        panel.menuHandler(Panel::firstFileId, anchor, nullptr);
        ASSERT_EQ(panel.currentPresetPath, file.getFullPathName());

        panel.value = 8;
        panel.savePreset(Panel::saveId);
        EXPECT_EQ(valueIn(name), 8);
        // Exactly one file shows that Save wrote back under the loaded name instead of a legalised
        // one.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles), 1);
        EXPECT_EQ(panel.currentPresetPath, file.getFullPathName());
    }

    // Chosen again in "Save as...", where the chooser asked before replacing
    // it, an existing name is kept too; a new name loses its comma.
    folder.getChildFile("Pad, warm.chordset").replaceWithText("<ChordSet value=\"1\"/>");
    // The chooser already asked before replacing this existing name, so Save as keeps it as it is,
    // comma included.
    saveAs("Pad, warm.chordset", 9);
    EXPECT_EQ(valueIn("Pad, warm.chordset"), 9);
    // A new name is made legal: "Pad, cold" becomes "Pad cold" plus the extension.
    saveAs("Pad, cold", 3);
    EXPECT_EQ(valueIn("Pad cold.chordset"), 3);
    EXPECT_FALSE(folder.getChildFile("Pad, cold.chordset").exists());
}

TEST_F(EffectPanel, SteppingLoadsByPositionOrName)
{
    saveAs("a", 1);
    saveAs("b", 2);
    saveAs("c", 3);
    // current and refresh are passed by reference; the empty last argument means no preset name to
    // step from.
    juce::String current, refresh("yes");
    panel.presetSelectArrow(true, current, refresh, {});
    EXPECT_EQ(panel.value, 1) << "forward without a current file or name: the first";
    current.clear();
    panel.presetSelectArrow(false, current, refresh, {});
    EXPECT_EQ(panel.value, 2) << "backward: the second-to-last";
    current.clear();
    panel.presetSelectArrow(true, current, refresh, "b");
    EXPECT_EQ(panel.value, 3) << "after the file of that name";
    // current is set to the path of the first listed file and value is zeroed, so stepping back
    // shows the wrap by loading c, value 3.
    current = panel.presetFiles[0];
    panel.value = 0;
    panel.presetSelectArrow(false, current, refresh, {});
    EXPECT_EQ(panel.value, 3) << "backward from the first wraps";

    // A fourth file that is not XML sorts after a, b and c, so relisting puts it at index 3.
    folder.getChildFile("d.chordset").replaceWithText("not xml");
    panel.getMyMenu(true, false);
    const auto before = panel.currentPresetPath;
    panel.presetLoadHandler(3);
    EXPECT_EQ(panel.currentPresetPath, before) << "a file that did not load does not become current";
}

// Set Preset Folder opens a chooser at the parent of the current folder; the same launch is
// answered twice, first with a folder that does not exist and then with one that does.
TEST_F(EffectPanel, SetPresetFolderTakesOnlyAnExistingFolder)
{
    panel.menuHandler(Panel::setFolderId, anchor, nullptr);
    ASSERT_EQ(desktop.launches.size(), 1u);
    EXPECT_EQ(desktop.launches[0].request.title, "Select Preset Folder");
    EXPECT_EQ(desktop.launches[0].request.start, folder.getParentDirectory());
    desktop.launches[0].done(folder.getChildFile("nope"));
    // A folder that does not exist is ignored: no hook call and no change to presetFolder.
    EXPECT_EQ(panel.folderChanges, 0);
    const auto other = folder.getChildFile("other");
    other.createDirectory();
    desktop.launches[0].done(other);
    EXPECT_EQ(panel.presetFolder, other.getFullPathName());
    EXPECT_EQ(panel.folderChanges, 1);

    // Open Preset Folder is expected to start xdg-open on the folder; the desktop recorder keeps
    // the command line instead of running it.
    panel.menuHandler(Panel::openFolderId, anchor, nullptr);
    ASSERT_EQ(desktop.started.size(), 1u);
    EXPECT_EQ(desktop.started[0], juce::StringArray("xdg-open", other.getFullPathName()));
    panel.value = 5;
    panel.menuHandler(Panel::initializeId, anchor, nullptr);
    EXPECT_EQ(panel.value, 0);
}

// The panel and its anchor sit in a real editor so that Save can show its confirmation as a
// CallOutBox there.
TEST_F(EffectPanel, SaveOnTheListedCurrentFileAsksInTheEditor)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    editor->addAndMakeVisible(panel);
    panel.setBounds(0, 300, 400, 200);
    panel.addAndMakeVisible(anchor);
    anchor.setBounds(5, 5, 40, 20);

    saveAs("x", 4);
    panel.getMyMenu(true, false);
    panel.menuHandler(Panel::firstFileId, anchor, nullptr);
    panel.value = 9;
    panel.menuHandler(Panel::saveId, anchor, nullptr);
    juce::CallOutBox* box = nullptr;
    // The last CallOutBox among the editor's children is the one Save opened.
    for (auto* child : editor->getChildren())
        if (auto* b = dynamic_cast<juce::CallOutBox*>(child))
            box = b;
    ASSERT_NE(box, nullptr);
    // Until the user answers, the file keeps the value 4 from the Save as.
    EXPECT_EQ(valueIn("x.chordset"), 4);
    // Button 0 confirms, and only then is the value 9 written.
    panel.calloutBoxButtonIsClicked(0);
    EXPECT_EQ(valueIn("x.chordset"), 9);
    box->dismiss();
    // Dismissal is asynchronous, so messages are pumped until the box has left the editor.
    EXPECT_TRUE(zutest::pumpUntil([&] { return editor->getIndexOfChildComponent(box) < 0; }));
    // The panel is a fixture member that outlives this local editor, so it is detached before the
    // editor goes.
    editor->removeChildComponent(&panel);
}
} // namespace

namespace
{
// "pad.txt" with ".chordset" added names an existing file the chooser could not have warned about,
// so the panel asks in a callout before writing.
TEST_F(EffectPanel, AnAddedExtensionThatNamesAnExistingFileIsAskedAboutFirst)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    editor->addAndMakeVisible(panel);
    panel.setBounds(0, 300, 400, 200);
    const auto existing = folder.getChildFile("pad.txt.chordset");
    existing.replaceWithText("keep me");

    saveAs("pad.txt", 6);
    EXPECT_EQ(existing.loadFileAsString(), "keep me");
    // Button 1 saves as new: the file is left alone and the chooser is launched again.
    panel.calloutBoxButtonIsClicked(1);
    EXPECT_EQ(existing.loadFileAsString(), "keep me");
    EXPECT_EQ(desktop.launches.size(), 2u) << "Save as new asks again";
    desktop.launches.back().done(folder.getChildFile("pad.txt"));
    // After the same name is chosen again, button 0 overwrites the file with the value 6.
    panel.calloutBoxButtonIsClicked(0);
    EXPECT_EQ(valueIn("pad.txt.chordset"), 6);
    EXPECT_TRUE(zutest::dismissCallOuts(*editor));
    editor->removeChildComponent(&panel);
}
} // namespace

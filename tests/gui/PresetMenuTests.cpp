// SPDX-License-Identifier: GPL-3.0-or-later
// The preset menu's numbering, ticks, folder scan and the previous and next
// steps.

#include "GuiTestHelpers.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
// A folder with subfolders A and B (each x.zip, y.zip), an empty subfolder
// "C empty", a hidden one, the top-level files p.zip and notes.txt, and a
// settings file as the settings' own folder holds it.
struct PresetFolder
{
    // Builds the whole layout up front: file() creates each missing parent folder, so "A", "B" and
    // ".hidden" need no separate createDirectory call, while "C empty" gets one because no file is
    // written into it.
    PresetFolder()
    {
        root.createDirectory();
        for (auto sub : {"A", "B"})
            for (auto name : {"x.zip", "y.zip"})
                file(juce::String(sub) + "/" + name);
        root.getChildFile("C empty").createDirectory();
        file(".hidden/z.zip");
        file("p.zip");
        file("notes.txt");
        file("ZU-MIRA8.ini");
    }
    ~PresetFolder() { root.deleteRecursively(); }

    // Creates the parent folder before writing, so nested paths such as "B/y.zip" work, and fills
    // the file with a short text so it exists with content; the returned file is the one just
    // written.
    juce::File file(const juce::String& relative)
    {
        auto f = root.getChildFile(relative);
        f.getParentDirectory().createDirectory();
        f.replaceWithText("preset");
        return f;
    }
    // Only builds the full path for comparison with what the handler reports; unlike file() it
    // creates nothing on disk.
    juce::String path(const juce::String& relative) const { return root.getChildFile(relative).getFullPathName(); }

    // A unique folder per fixture keeps tests that run side by side apart; it is set before the
    // constructor body runs, which depends on it.
    juce::File root{zutest::uniqueTempFolder("zu-preset-menu")};
};

// One flattened menu entry; depth is 0 for top-level entries and one more for each submenu it sits
// inside.
struct Item
{
    juce::String text;
    int id;
    bool ticked;
    int depth;
};

// Walks the menu depth first, so a submenu's header is pushed just before its own entries, which
// gives the order the test below checks.
void collect(const juce::PopupMenu& menu, std::vector<Item>& items, int depth = 0)
{
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({item.text, item.itemID, item.isTicked, depth});
        if (item.subMenu != nullptr)
            collect(*item.subMenu, items, depth + 1);
    }
}

// The current preset B/x.zip must be the only ticked entry, and folder headers carry id 0 while
// presets are numbered from 1.
TEST(PresetMenu, NumbersSubfoldersFirstThenTheTopPresetsAndListsNothingElse)
{
    PresetFolder presets;
    ZuMainMenuHandler handler;
    auto folder = presets.root.getFullPathName();
    auto current = presets.path("B/x.zip");
    std::vector<Item> items;
    collect(handler.getMyPresetPopupMenu(folder, current), items);

    // Eight entries: three folder headers, four presets inside A and B, and p; the hidden folder's
    // z.zip is not among them.
    ASSERT_EQ(items.size(), 8u);
    const std::vector<std::pair<juce::String, int>> head{{"A", 0}, {"x", 1}, {"y", 2},      {"B", 0},
                                                         {"x", 3}, {"y", 4}, {"C empty", 0}};
    for (size_t i = 0; i < head.size(); ++i)
    {
        EXPECT_EQ(items[i].text, head[i].first) << i;
        EXPECT_EQ(items[i].id, head[i].second) << i;
        EXPECT_EQ(items[i].ticked, i == 4) << i;
    }
    // Neither notes.txt nor the settings file is listed: they are no presets.
    EXPECT_EQ(items[7].text, "p");
    EXPECT_EQ(items[7].id, 5);
    // Building the menu fills the path list as it goes: id n maps to paths[n - 1], so id 4 (B/y)
    // is paths[3].
    const auto& paths = handler.getPresetPaths();
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], presets.path("A/x.zip"));
    EXPECT_EQ(paths[3], presets.path("B/y.zip"));
}

// Builds the menu with no current preset and counts the presets the scan found.
size_t numPresetsListed(const PresetFolder& presets)
{
    ZuMainMenuHandler handler;
    auto folder = presets.root.getFullPathName();
    juce::String current;
    handler.getMyPresetPopupMenu(folder, current);
    return handler.getPresetPaths().size();
}

// A/up points back to the root and B/self at its own folder; the count staying at 5 shows neither
// link adds presets again. symlink returns 0 on success.
TEST(PresetMenu, LinksBackToAParentNeitherRepeatNorLoop)
{
    PresetFolder presets;
    ASSERT_EQ(symlink(presets.root.getFullPathName().toRawUTF8(), presets.path("A/up").toRawUTF8()), 0);
    ASSERT_EQ(symlink(presets.path("B").toRawUTF8(), presets.path("B/self").toRawUTF8()), 0);
    EXPECT_EQ(numPresetsListed(presets), 5u);
}

// Nests deep.zip maxFolderDepth + 4 folders below A, past the limit, so it must not be counted.
TEST(PresetMenu, StopsAtTheDepthCap)
{
    PresetFolder presets;
    juce::String deep = "A";
    for (int d = 0; d < ZuMainMenuHandler::maxFolderDepth + 4; ++d)
        deep += "/d";
    presets.file(deep + "/deep.zip");
    EXPECT_EQ(numPresetsListed(presets), 5u);
}

// An absolute path that does not exist, an empty string and a relative path must each give no menu
// items and leave the path list empty.
TEST(PresetMenu, MissingOrEmptyFolderGivesAnEmptyMenu)
{
    ZuMainMenuHandler handler;
    for (juce::String folder : {juce::String("/nonexistent/zu-presets"), juce::String(), juce::String("relative")})
    {
        juce::String current;
        EXPECT_EQ(handler.getMyPresetPopupMenu(folder, current).getNumItems(), 0);
        EXPECT_TRUE(handler.getPresetPaths().empty());
    }
}

// true steps forward and false back, and the result is a 1-based id: with nothing current, forward
// gives 1 and back gives the last, 5; from id 1 back wraps to 5, and from id 5 forward wraps to 1.
TEST(PresetMenu, ArrowsWrapAndStartAtTheEnds)
{
    PresetFolder presets;
    ZuMainMenuHandler handler;
    auto folder = presets.root.getFullPathName();
    juce::String none;
    EXPECT_EQ(handler.presetSelectArrow(true, none, folder), 1);
    EXPECT_EQ(handler.presetSelectArrow(false, none, folder), 5);

    auto first = presets.path("A/x.zip");
    EXPECT_EQ(handler.presetSelectArrow(false, first, folder), 5);
    EXPECT_EQ(handler.presetSelectArrow(true, first, folder), 2);
    auto last = handler.getPresetPaths().back();
    EXPECT_EQ(handler.presetSelectArrow(true, last, folder), 1);
    EXPECT_EQ(handler.presetSelectArrow(false, last, folder), 4);

    // A folder with no presets gives 0 even though the current path names a preset elsewhere.
    auto empty = zutest::uniqueTempFolder("zu-preset-menu-empty");
    empty.createDirectory();
    auto emptyPath = empty.getFullPathName();
    EXPECT_EQ(handler.presetSelectArrow(true, first, emptyPath), 0);
    empty.deleteRecursively();
}

// With no menu built, the call scans the folder itself, so id 5 is p.zip, as in the menu; ids 0
// and 6 are out of range and return a default file without touching the path.
TEST(PresetMenu, LoadingByIdNumbersAsTheMenuWhenNoMenuWasBuilt)
{
    PresetFolder presets;
    ZuMainMenuHandler handler;
    auto folder = presets.root.getFullPathName();
    juce::String path;
    EXPECT_EQ(handler.getFileForLoadingPreset(5, path, folder), presets.root.getChildFile("p.zip"));
    EXPECT_EQ(path, presets.path("p.zip"));
    EXPECT_EQ(handler.getPresetPaths().size(), 5u);
    juce::String unchanged = "keep";
    EXPECT_EQ(handler.getFileForLoadingPreset(6, unchanged, folder), juce::File());
    EXPECT_EQ(handler.getFileForLoadingPreset(0, unchanged, folder), juce::File());
    EXPECT_EQ(unchanged, "keep");

    // Once p.zip is gone, id 5 no longer yields a file.
    presets.root.getChildFile("p.zip").deleteFile();
    EXPECT_EQ(handler.getFileForLoadingPreset(5, unchanged, folder), juce::File());
}
} // namespace

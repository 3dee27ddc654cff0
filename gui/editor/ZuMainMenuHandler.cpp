// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMainMenuHandler.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
// The folder with every link resolved; the path itself when it cannot be resolved.
juce::String canonicalPath(const juce::File& folder)
{
    char resolved[PATH_MAX];
    // realpath resolves every symbolic link, "." and ".." into one absolute path, and
    // addFolderContent compares these strings to spot a folder it reaches again through a link.
    // When realpath fails, for example on a missing folder or one it may not read, the unresolved
    // path is used instead.
    if (realpath(folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
        return juce::String::fromUTF8(resolved);
    return folder.getFullPathName();
}

// Orders entries by full path through String::compare, so the menu order, and with it the preset
// numbering, does not depend on the order in which the file system lists them.
void sortByFullPath(juce::Array<juce::File>& files)
{
    std::sort(files.begin(), files.end(),
              [](const juce::File& a, const juce::File& b)
              { return a.getFullPathName().compare(b.getFullPathName()) < 0; });
}

// A relative or empty path gives a default File, which is no directory, so rebuildMenu and
// addFilesToMenu2 then add nothing.
juce::File folderOf(const juce::String& path)
{
    return juce::File::isAbsolutePath(path) ? juce::File(path) : juce::File();
}
} // namespace

ZuLinkButton::ZuLinkButton(const juce::String& address) : juce::HyperlinkButton(address, juce::URL(address)) {}

void ZuLinkButton::clicked()
{
    // toString(false) leaves out the URL's GET parameters; the whole address is passed as the
    // single argument after "xdg-open".
    ZuDesktop::processStarter()({"xdg-open", getURL().toString(false)});
}

// The token holds a pointer to this handler and is shared with pending menu callbacks through
// weak_ptr. The destructor sets that pointer to null, so a callback that still locks the token
// finds null instead of a destroyed handler.
ZuMainMenuHandler::ZuMainMenuHandler() : lifeToken(std::make_shared<ZuMainMenuHandler*>(this))
{
    // The slots 0, 1 and 2 are the ones getLinkButton reads; it clamps any index into 0..2.
    linkButtons[0] = std::make_unique<ZuLinkButton>(makerSiteAddress);
    linkButtons[1] = std::make_unique<ZuLinkButton>(manualAddress);
    linkButtons[2] = std::make_unique<ZuLinkButton>(bugReportAddress);
}

ZuMainMenuHandler::~ZuMainMenuHandler()
{
    *lifeToken = nullptr;
}

// The base class ignores the choice. An override receives every positive id chosen in a menu
// opened by showMenu.
void ZuMainMenuHandler::menuItemSelected(int) {}

juce::PopupMenu ZuMainMenuHandler::getMyPluginPopupMenu()
{
    juce::PopupMenu menu;
    menu.addItem(initializeCommand, "Initialize All Param Values");
    menu.addSeparator();
    menu.addItem(setPresetFolderCommand, "Set Preset Folder Location");
    menu.addItem(openPresetFolderCommand, "Open Preset Folder");
    menu.addSeparator();
    juce::PopupMenu resize;
    // Adds 16 items, firstResizeCommand to lastResizeCommand, labelled in steps of 10%: k = 0
    // gives "50%" and k = 15 gives "200%". resizeCommandSize uses the same scale.
    for (int k = 0; k < numResizeCommands; ++k)
        resize.addItem(firstResizeCommand + k, juce::String(50 + 10 * k) + "%");
    menu.addSubMenu("Resize", resize);
    menu.addSeparator();
    menu.addItem(resetWindowSizeCommand, "Reset Window Size");
    menu.addSeparator();
    menu.addItem(visitMakerCommand, "Visit Zurvana");
    menu.addItem(manualCommand, "Go to Manual Page");
    menu.addItem(bugReportCommand, "Bug Report");
    menu.addSeparator();
    menu.addItem(aboutCommand, "About");
    return menu;
}

juce::Point<int> ZuMainMenuHandler::resizeCommandSize(int commandId, int baseWidth, int baseHeight)
{
    // Same scale as the labels. firstResizeCommand + 5 gives f = 1.0, so an 800x500 base stays
    // 800x500. firstResizeCommand + 15 gives f = 2.0, so the result is 1600x1000. Products are
    // truncated toward zero.
    const float f = 0.5f + 0.1f * (float) (commandId - firstResizeCommand);
    return {(int) ((float) baseWidth * f), (int) ((float) baseHeight * f)};
}

void ZuMainMenuHandler::openMyPluginMenu(juce::Button* button, juce::Component* parent)
{
    // With no parent to tie the answer to, no menu is shown.
    if (parent == nullptr)
        return;
    showMenu(getMyPluginPopupMenu(), button, parent, 16);
}

void ZuMainMenuHandler::openMyPresetMenu(juce::Button* button, juce::String& folder, juce::String& current,
                                         juce::Component* parent)
{
    // An empty folder string means no preset folder is set, so no preset menu opens.
    if (parent == nullptr || folder.isEmpty())
        return;
    showMenu(getMyPresetPopupMenu(folder, current), button, parent, 8);
}

void ZuMainMenuHandler::showMenu(juce::PopupMenu menu, juce::Button* button, juce::Component* parent, int maxColumns)
{
    // The zero-size target area at the pointer makes the menu open where the mouse is. The target
    // component still ties the menu to the button, or to the parent when there is no button.
    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth(120)
                       .withStandardItemHeight(20)
                       .withMaximumNumColumns(maxColumns)
                       .withTargetComponent(button != nullptr ? static_cast<juce::Component*>(button) : parent)
                       .withTargetScreenArea(juce::Rectangle<int>(mouse.x, mouse.y, 0, 0));

    // The answer can arrive after the handler or the parent is gone. The weak token, its null
    // check and the SafePointer each make the callback do nothing then. A result of 0 means the
    // menu was dismissed.
    std::weak_ptr<ZuMainMenuHandler*> weakSelf = lifeToken;
    juce::Component::SafePointer<juce::Component> owner(parent);
    menu.showMenuAsync(options,
                       [weakSelf, owner](int result)
                       {
                           auto handler = weakSelf.lock();
                           if (result > 0 && handler != nullptr && *handler != nullptr && owner != nullptr)
                               (*handler)->menuItemSelected(result);
                       });
}

juce::PopupMenu ZuMainMenuHandler::getMyPresetPopupMenu(juce::String& folder, juce::String& current)
{
    juce::PopupMenu menu;
    rebuildMenu(menu, folder, current);
    return menu;
}

void ZuMainMenuHandler::addFilesToMenu(juce::PopupMenu& menu, juce::String folder, juce::String& current)
{
    rebuildMenu(menu, folder, current);
}

void ZuMainMenuHandler::rebuildMenu(juce::PopupMenu& menu, const juce::String& folder, const juce::String& current)
{
    // Ids are positions in presetPaths plus one, so each rebuild must start from an empty list and
    // an unticked state. scanChain is emptied both before and after the scan, so no folder from an
    // earlier scan blocks this one.
    presetPaths.clear();
    currentFound = false;
    scanChain.clear();
    const auto top = folderOf(folder);
    if (top.isDirectory())
        addFolderContent(menu, top, current);
    scanChain.clear();
}

void ZuMainMenuHandler::addFilesToMenu2(juce::PopupMenu& menu, juce::String folder, juce::String& current)
{
    // Keeps presetPaths, currentFound and scanChain as they are, so the new items carry on the
    // existing numbering instead of restarting at 1.
    const auto dir = folderOf(folder);
    if (dir.isDirectory())
        addFolderContent(menu, dir, current);
}

void ZuMainMenuHandler::addFolderContent(juce::PopupMenu& menu, const juce::File& folder, const juce::String& current)
{
    // Stops when 16 (maxFolderDepth) folders are already open above, or when this folder's
    // resolved path is among them. For example, a link a/b pointing back to a ends the scan there.
    const auto canonical = canonicalPath(folder);
    if ((int) scanChain.size() >= maxFolderDepth ||
        std::find(scanChain.begin(), scanChain.end(), canonical) != scanChain.end())
        return;
    // The folder stays on the chain while its subfolders are scanned and comes off again at the
    // end.
    scanChain.push_back(canonical);

    constexpr int hiddenSkipped = juce::File::ignoreHiddenFiles;
    auto folders = folder.findChildFiles(juce::File::findDirectories | hiddenSkipped, false, "*");
    sortByFullPath(folders);
    for (const auto& sub : folders)
    {
        // A link back into a folder the scan is inside would only repeat it.
        const auto subCanonical = canonicalPath(sub);
        // The same two tests are applied before recursing, so a folder that would be refused gets
        // no empty submenu. At the depth limit no subfolder entries are added at all.
        if (std::find(scanChain.begin(), scanChain.end(), subCanonical) != scanChain.end() ||
            (int) scanChain.size() >= maxFolderDepth)
            continue;
        juce::PopupMenu submenu;
        addFolderContent(submenu, sub, current);
        // Subfolders are added before this folder's own files, so the presets inside them get the
        // lower ids: numbering is depth first. The submenu entry is enabled even when it holds no
        // presets.
        menu.addSubMenu(sub.getFileName(), submenu, true);
    }

    // Only presets, at every level: a folder may hold other files too (the
    // settings file, when the preset folder is the settings' own).
    auto files = folder.findChildFiles(juce::File::findFiles | hiddenSkipped, false, presetWildcard);
    sortByFullPath(files);
    for (const auto& file : files)
        addFileItem(menu, file, current);

    // Popping restores the chain for sibling folders. Two sibling links to the same folder
    // therefore each list it in full.
    scanChain.pop_back();
}

void ZuMainMenuHandler::addFileItem(juce::PopupMenu& menu, const juce::File& file, const juce::String& current)
{
    // The id is the file's future position plus one: the first file added gets 1, the fifth gets
    // 5.
    const int id = (int) presetPaths.size() + 1;
    const auto path = file.getFullPathName();
    // Only the first entry equal to current is ticked. If a file is reached twice through links,
    // its later copies stay unticked.
    const bool ticked = !currentFound && path == current;
    if (ticked)
        currentFound = true;
    menu.addItem(id, file.getFileNameWithoutExtension(), true, ticked);
    presetPaths.push_back(path);
}

int ZuMainMenuHandler::presetSelectArrow(bool next, juce::String& current, juce::String& folder)
{
    // The numbering is rebuilt from the folder now, so the arrows see presets added or removed
    // since the menu was last shown.
    juce::PopupMenu discarded;
    rebuildMenu(discarded, folder, current);
    const int n = (int) presetPaths.size();
    // With no current preset, next gives 1 and previous gives n, which is 0 when there are no
    // presets.
    if (current.isEmpty())
        return next ? 1 : n;
    if (n == 0)
        return 0;
    // Example: with n = 4 and current at index 2 (id 3), next gives 4 and previous gives 2. Index
    // 3 wraps to 1 on next, and index 0 wraps to 4 on previous. A current path not in the list
    // gives i = n, so next gives 1 and previous gives n.
    const auto found = std::find(presetPaths.begin(), presetPaths.end(), current);
    const int i = (int) std::distance(presetPaths.begin(), found);
    if (next)
        return i + 1 < n ? i + 2 : 1;
    return i > 0 ? i : n;
}

juce::File ZuMainMenuHandler::getFileForLoadingPreset(int id, juce::String& path, juce::String& folder)
{
    // The list is built only when empty; otherwise the ids of the last menu are kept, so an id
    // taken from that menu still names the same entry.
    if (presetPaths.empty())
    {
        juce::PopupMenu discarded;
        addFilesToMenu(discarded, folder, path);
    }
    if (id < 1 || id > (int) presetPaths.size())
        return {};
    const auto& candidate = presetPaths[(size_t) id - 1];
    // The file may have vanished since the scan. An empty File is then returned and path is left
    // as it was.
    if (!juce::File::isAbsolutePath(candidate) || !juce::File(candidate).existsAsFile())
        return {};
    path = candidate;
    return juce::File(candidate);
}

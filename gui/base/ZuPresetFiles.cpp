// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuPresetFiles.h"

#include "ZuCallOut.h"
#include "ZuEditorAccess.h"
#include "ZuXmlGuard.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include <climits>
#include <cstring>
#include <cstdlib>
#include <set>
#include <string>

namespace zu::presetfiles
{
namespace
{
// The canonical path of a folder (links resolved), empty when it has none.
std::string canonicalPath(const juce::File& folder)
{
    // realpath fails when the folder is missing or cannot be resolved, and the empty string then
    // tells callers to skip it. The buffer holds PATH_MAX bytes, the size realpath needs for a
    // buffer it is given.
    char resolved[PATH_MAX];
    if (::realpath(folder.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return {};
    return resolved;
}

// Walks depth-first, each folder followed by its descendants, down to maxFolderDepth, skipping
// hidden folders. A folder whose canonical path has been seen already, such as a link back to a
// parent, is skipped together with everything under it, so link loops end.
void collectSubFolders(const juce::File& folder, int depth, std::set<std::string>& seen, juce::Array<juce::File>& out)
{
    if (depth >= maxFolderDepth)
        return;
    for (const auto& child : folder.findChildFiles(juce::File::findDirectories | juce::File::ignoreHiddenFiles, false))
    {
        const auto real = canonicalPath(child);
        if (real.empty() || !seen.insert(real).second)
            continue;
        out.add(child);
        collectSubFolders(child, depth + 1, seen, out);
    }
}

juce::Array<juce::File> presetFilesIn(const juce::File& folder, const juce::String& extension, bool withHidden)
{
    juce::Array<juce::File> result;
    // The extension match is case-sensitive. A file whose whole name is the extension is left out,
    // and the list is sorted.
    const int flags = juce::File::findFiles | (withHidden ? 0 : juce::File::ignoreHiddenFiles);
    for (const auto& file : folder.findChildFiles(flags, false))
        if (file.getFileName().endsWith(extension) && file.getFileName().length() > extension.length())
            result.add(file);
    result.sort();
    return result;
}

void addFileItems(juce::PopupMenu& menu, const juce::Array<juce::File>& presets, const juce::String& currentPath,
                  int firstId, juce::StringArray& files)
{
    for (const auto& file : presets)
    {
        const auto path = file.getFullPathName();
        // Each item's ID is firstId plus the number of paths listed so far, so IDs run on across
        // every submenu and the top menu, and ID - firstId indexes files. The current file is
        // ticked.
        menu.addItem(firstId + files.size(), file.getFileNameWithoutExtension(), true, path == currentPath);
        files.add(path);
    }
}
} // namespace

void addFilesToMenu(juce::PopupMenu& menu, const juce::String& folderPath, const juce::String& extension,
                    const juce::String& currentPath, int firstId, juce::StringArray& files)
{
    // files is cleared first, so even an early return leaves no IDs from an earlier menu.
    files.clear();
    if (folderPath.isEmpty() || !juce::File::isAbsolutePath(folderPath))
        return;
    const juce::File folder(folderPath);
    if (!folder.isDirectory())
        return;

    // The root's canonical path is seeded into seen, so a link inside it back to the root is
    // skipped.
    std::set<std::string> seen{canonicalPath(folder)};
    juce::Array<juce::File> subFolders;
    collectSubFolders(folder, 0, seen, subFolders);
    subFolders.sort();
    // Every subfolder at any depth becomes its own submenu on the top menu, labelled with its file
    // name only and sorted by full path. Hidden files are listed in subfolders, but not in the
    // root, whose files follow the submenus.
    for (const auto& sub : subFolders)
    {
        juce::PopupMenu subMenu;
        addFileItems(subMenu, presetFilesIn(sub, extension, true), currentPath, firstId, files);
        menu.addSubMenu(sub.getFileName(), subMenu);
    }
    addFileItems(menu, presetFilesIn(folder, extension, false), currentPath, firstId, files);
}

juce::File withExtension(const juce::File& chosen, const juce::String& extension)
{
    // The extension is compared without case, so "Lead.EXT" stays as it is when the extension is
    // ".ext", while "Lead" becomes "Lead.ext".
    if (chosen.getFileExtension().equalsIgnoreCase(extension))
        return chosen;
    return chosen.getSiblingFile(chosen.getFileName() + extension);
}

juce::File withLegalName(const juce::File& chosen)
{
    // A file that exists already has a name this system takes (the chooser
    // asked before replacing it): keep it, or the answer would write another.
    if (chosen.exists())
        return chosen;
    // The path form keeps long names whole (the file form cuts them at 128).
    const auto name = juce::File::createLegalPathName(chosen.getFileName());
    // A name that comes out empty gives the default File, which callers have to check before
    // writing.
    return name.isEmpty() ? juce::File() : chosen.getSiblingFile(name);
}

bool writeXmlReplacing(const juce::XmlElement& xml, const juce::File& file)
{
    // The data is written to a temporary file beside the target and only then replaces it, so a
    // failed write leaves the target as it was. The TemporaryFile deletes its file when it goes
    // out of scope.
    if (file.isDirectory())
        return false;
    juce::TemporaryFile temp(file);
    {
        // The inner scope closes the stream before the overwrite, so every byte has been flushed
        // and the handle released by then.
        juce::FileOutputStream out(temp.getFile());
        if (!out.openedOk())
            return false;
        xml.writeTo(out, juce::XmlElement::TextFormat());
        out.flush();
        if (out.getStatus().failed())
            return false;
    }
    return temp.overwriteTargetFileWithTemporary();
}

std::unique_ptr<juce::XmlElement> readXml(const juce::File& file)
{
    // Preset files come from anywhere: they are screened and read through a
    // bound before JUCE's recursive parser sees them.
    return zu::parseXmlGuarded(file);
}

void addInitializeAndFolderItems(juce::PopupMenu& menu)
{
    menu.addItem(initializeItemId, "Initialize");
    menu.addSeparator();
    menu.addItem(openFolderItemId, "Open Preset Folder");
    menu.addItem(setFolderItemId, "Set Preset Folder");
}

FolderState prepareFolder(const juce::Component& panel, const juce::String& folder)
{
    // Inside an editor the plug-in's settings prepare the folder; anywhere else its state is only
    // looked up.
    if (auto* editor = panel.findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        return ZuEditorAccess(editor->processor).getSettings().preparePresetFolder(folder);
    return PluginSettingState::stateOfFolder(folder);
}

void showFolderNotFound(const juce::Component& panel)
{
    if (auto* editor = panel.findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        editor->OpenPresetFolderNotFoundWndw();
}

void showPermissionDenied(const juce::Component& panel)
{
    if (auto* editor = panel.findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        editor->openPresetFolderPermDeniedWndw();
}

void openFolderOrTell(const juce::Component& panel, const juce::String& folder)
{
    // Only a missing folder gets the message; every other state goes on to open the folder.
    if (prepareFolder(panel, folder) == FolderState::missing)
        showFolderNotFound(panel);
    else
        ZuDesktop::openFolder(juce::File(folder));
}

// pendingOverwrite is set only when an extension was added and that file already exists. The
// chooser's overwrite warning covered the name it returned, not this one, so the caller still has
// to ask.
juce::File saveAsTarget(const juce::File& chosen, const juce::String& extension, juce::String& pendingOverwrite)
{
    const auto file = withExtension(chosen, extension);
    pendingOverwrite.clear();
    if (file != chosen && file.exists())
        pendingOverwrite = file.getFullPathName();
    return file;
}

// holder keeps the chooser alive while it is open. The filter is "*" plus the extension, and the
// chooser itself warns before overwriting the file it returns.
void launchSaveChooser(std::unique_ptr<juce::FileChooser>& holder, juce::Component& panel, const juce::String& folder,
                       const juce::String& extension, ZuDesktop::ChooserDone done)
{
    const int flags = juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                      juce::FileBrowserComponent::warnAboutOverwriting;
    ZuDesktop::launchChooser(
        holder, {"save preset as...", juce::File(folder), "*" + extension, flags, zu::callout::coverFor(panel)},
        std::move(done));
}

void launchFolderChooser(std::unique_ptr<juce::FileChooser>& holder, juce::Component& panel, const juce::File& start,
                         ZuDesktop::ChooserDone done)
{
    ZuDesktop::launchChooser(holder,
                             {"Select Preset Folder",
                              start,
                              {},
                              juce::FileBrowserComponent::canSelectDirectories,
                              zu::callout::coverFor(panel)},
                             std::move(done));
}

// Steps wrap around at both ends, so with 3 files forward from index 2 gives 0, and back from 0
// gives 2. A current path that is not in the list gives 0.
int stepIndex(const juce::StringArray& files, const juce::String& current, bool forward)
{
    const int n = files.size();
    if (current.isEmpty())
        return forward ? 0 : n - 2;
    const int i = files.indexOf(current);
    if (i < 0)
        return 0;
    if (forward)
        return i + 1 >= n ? 0 : i + 1;
    return i - 1 < 0 ? n - 1 : i - 1;
}
} // namespace zu::presetfiles

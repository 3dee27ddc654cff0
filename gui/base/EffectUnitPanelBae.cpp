// SPDX-License-Identifier: GPL-3.0-or-later
#include "EffectUnitPanelBae.h"

#include "ZuPresetFiles.h"
#include "ZuTextBounds.h"
#include "ZuXmlGuard.h"

EffectUnitPanelBae::~EffectUnitPanelBae()
{
    // Any open chooser is released first, before the rest of the panel is destroyed.
    presetChooser.reset();
}

// These are the default hooks and do nothing; subclasses override them.
void EffectUnitPanelBae::initialize() {}
void EffectUnitPanelBae::updateFxStateFromVt(juce::ValueTree, juce::String) {}
void EffectUnitPanelBae::newPresetFolderPathIsSelected() {}

juce::XmlElement EffectUnitPanelBae::getXmlStateForSaveingPreset(const juce::String& presetName)
{
    // An element needs a name: a preset name that is no XML name falls back.
    return juce::XmlElement(juce::XmlElement::isValidXmlName(presetName) ? presetName : juce::String("Preset"));
}

// A save never fails without a word: the editor's messages.
void EffectUnitPanelBae::openPresetFolderPermDeniedWndw()
{
    zu::presetfiles::showPermissionDenied(*this);
}

void EffectUnitPanelBae::openPresetFolderNotFoundWndw()
{
    zu::presetfiles::showFolderNotFound(*this);
}

zu::presetfiles::FolderState EffectUnitPanelBae::preparedFolder()
{
    return zu::presetfiles::prepareFolder(*this, presetFolder);
}

bool EffectUnitPanelBae::folderTakesFiles(const juce::String& folder)
{
    // The folder is prepared once, and its state picks which message, if any, the user sees; only
    // a ready folder gives true.
    return zu::presetfiles::isReadyOrTell(
        zu::presetfiles::prepareFolder(*this, folder), [this] { openPresetFolderNotFoundWndw(); },
        [this] { openPresetFolderPermDeniedWndw(); });
}

// With both flags false the menu is files, a separator, then the save and folder items. filesOnly
// alone gives just the files, and withoutFiles alone gives just the items. Both flags together
// give an empty menu.
juce::PopupMenu EffectUnitPanelBae::getMyMenu(bool filesOnly, bool withoutFiles)
{
    juce::PopupMenu menu;
    if (!withoutFiles)
    {
        if (presetFolder.isNotEmpty())
        {
            // A preset list that would stay empty because its folder is gone
            // says so instead.
            if (preparedFolder() == zu::presetfiles::FolderState::missing && filesOnly)
                openPresetFolderNotFoundWndw();
            // This also fills presetFiles in the same order as the items, and that list is what
            // the default branch of menuHandler indexes into.
            addFilesToMenu(menu, presetFolder);
        }
        if (filesOnly)
            return menu;
        menu.addSeparator();
    }
    if (withoutFiles && filesOnly)
        return menu;
    menu.addItem(saveId, "Save");
    menu.addItem(saveAsId, "Save as...");
    menu.addSeparator();
    zu::presetfiles::addInitializeAndFolderItems(menu);
    return menu;
}

void EffectUnitPanelBae::addFilesToMenu(juce::PopupMenu& menu, juce::String folder)
{
    zu::presetfiles::addFilesToMenu(menu, folder, presetExtension, currentPresetPath, firstFileId, presetFiles);
}

void EffectUnitPanelBae::menuHandler(int id, juce::TextButton& anchor, juce::Component*)
{
    // A SafePointer, so if the anchor is deleted before the overwrite question opens,
    // askToOverwrite points at the panel instead.
    lastAnchor = &anchor;
    switch (id)
    {
    case saveId:
        // A question left unanswered earlier no longer holds.
        pendingOverwritePath.clear();
        // Save over a file still in the preset list asks first; any other Save becomes a Save as.
        if (presetFiles.contains(currentPresetPath))
            askToOverwrite();
        else
            savePreset(saveAsId);
        return;
    case saveAsId:
        savePreset(saveAsId);
        return;
    case initializeId:
        initialize();
        return;
    case openFolderId:
        if (preparedFolder() == zu::presetfiles::FolderState::missing)
            openPresetFolderNotFoundWndw();
        else
            ZuDesktop::openFolder(juce::File(presetFolder));
        return;
    case setFolderId:
    {
        // The chooser starts in the parent of the preset folder. A relative or empty folder gives
        // a default File, leaving the start to the chooser.
        const auto start =
            juce::File::isAbsolutePath(presetFolder) ? juce::File(presetFolder).getParentDirectory() : juce::File();
        zu::presetfiles::launchFolderChooser(presetChooser, *this, start,
                                             zu::presetfiles::answerTo(this, &EffectUnitPanelBae::presetFolderChosen));
        return;
    }
    default:
        // With firstFileId 1005, id 1007 loads index 2, but only if presetFiles has at least three
        // entries; any other id does nothing.
        if (id >= firstFileId && id - firstFileId < presetFiles.size())
            presetLoadHandler(id - firstFileId);
        return;
    }
}

void EffectUnitPanelBae::askToOverwrite()
{
    if (auto* anchor = lastAnchor.getComponent())
        openOverWritePresetWndw(*anchor);
    else
        openOverWritePresetWndw(*this);
}

void EffectUnitPanelBae::presetFolderChosen(const juce::File& chosen)
{
    // A cancelled chooser or a path that is not a directory leaves presetFolder unchanged.
    if (chosen == juce::File() || !chosen.isDirectory())
        return;
    presetFolder = chosen.getFullPathName();
    newPresetFolderPathIsSelected();
}

void EffectUnitPanelBae::calloutBoxButtonIsClicked(int choice)
{
    zu::presetfiles::answerOverwrite(
        choice, pendingOverwritePath, [this](const juce::File& file) { writePreset(file); },
        [this](bool overCurrent) { savePreset(overCurrent ? saveId : saveAsId); });
}

bool EffectUnitPanelBae::writePreset(const juce::File& file)
{
    // The file's name goes into the preset and the state: as text, whatever
    // bytes the file system holds.
    const auto xml = getXmlStateForSaveingPreset(zu::nameFromOutside(file.getFileNameWithoutExtension()));
    if (zu::presetfiles::writeXmlReplacing(xml, file))
        return true;
    zu::presetfiles::tellWhyNotWritten(
        file, [this] { openPresetFolderNotFoundWndw(); }, [this] { openPresetFolderPermDeniedWndw(); });
    return false;
}

void EffectUnitPanelBae::savePreset(int id)
{
    // A Save with a known absolute path checks that file's own folder, not presetFolder, and
    // writes straight into the file.
    if (id == saveId && currentPresetPath.isNotEmpty() && juce::File::isAbsolutePath(currentPresetPath))
    {
        // The file loaded last, as it is named: making its name legal again
        // could name another file and leave this one as it was.
        const juce::File file(currentPresetPath);
        if (folderTakesFiles(file.getParentDirectory().getFullPathName()))
            writePreset(file);
        return;
    }
    // The chooser opens in the preset folder, so the file lands where the
    // preset list finds it.
    if (!folderTakesFiles(presetFolder))
        return;
    zu::presetfiles::launchSaveChooser(presetChooser, *this, presetFolder, presetExtension,
                                       zu::presetfiles::answerTo(this, &EffectUnitPanelBae::saveAsFileChosen));
}

void EffectUnitPanelBae::saveAsFileChosen(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    const auto legal = zu::presetfiles::withLegalName(chosen);
    // An empty result from withLegalName means no usable name, and the save stops there.
    if (legal == juce::File() || !folderTakesFiles(legal.getParentDirectory().getFullPathName()))
        return;
    // saveAsTarget fills pendingOverwritePath when adding the extension hits an existing file;
    // that case waits for the overwrite answer.
    const auto file = zu::presetfiles::saveAsTarget(legal, presetExtension, pendingOverwritePath);
    if (pendingOverwritePath.isNotEmpty())
        askToOverwrite();
    else
        writePreset(file); // a new name leaves the current file as it was
}

void EffectUnitPanelBae::presetLoadHandler(int index)
{
    if (index < 0 || index >= presetFiles.size())
        return;
    const juce::File file(presetFiles[index]);
    const auto xml = zu::presetfiles::readXml(file);
    if (xml == nullptr)
        return;
    auto tree = zu::treeFromXml(*xml);
    if (!tree.isValid())
        return;
    // currentPresetPath changes only after the file has been read and gave a valid tree, so a
    // failed load keeps the previous preset current.
    currentPresetPath = file.getFullPathName();
    updateFxStateFromVt(tree, zu::nameFromOutside(file.getFileNameWithoutExtension()));
}

void EffectUnitPanelBae::presetSelectArrow(bool forward, juce::String& current, juce::String& refresh,
                                           juce::String presetName)
{
    // A non-empty refresh first reads the folder again, through a menu that is thrown away, only
    // to bring presetFiles up to date.
    if (refresh.isNotEmpty())
    {
        if (preparedFolder() == zu::presetfiles::FolderState::missing)
        {
            openPresetFolderNotFoundWndw();
            return;
        }
        juce::PopupMenu unused;
        addFilesToMenu(unused, presetFolder);
    }
    // With no current file, stepping starts from the file whose name matches the preset shown.
    if (current.isEmpty() && presetName.isNotEmpty())
        for (int i = 0; i < presetFiles.size(); ++i)
            if (juce::File(presetFiles[i]).getFileNameWithoutExtension() == presetName)
            {
                current = presetFiles[juce::jmin(i, presetFiles.size() - 1)];
                break;
            }
    presetLoadHandler(zu::presetfiles::stepIndex(presetFiles, current, forward));
}

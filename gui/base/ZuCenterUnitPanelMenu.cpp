// SPDX-License-Identifier: GPL-3.0-or-later
// The unit frame's right-click menu and its unit preset files.
#include "ZuCenterUnitPanelBase.h"

#include "ZuEditorAccess.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuPresetFiles.h"
#include "ZuXmlGuard.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"

// Builds the unit menu: a Preset submenu with the kind's files, Save and Save as, toggle items
// whose wording follows the current state of the minimise, modulation and expand buttons, Delete,
// and the Initialize and folder items. On the way it refreshes presetExtension, presetFolder and
// presetFiles, which the file item ids and later saves depend on.
juce::PopupMenu ZuCenterUnitPanelBase::getDeleteItemMenu()
{
    // unitType is clamped to 0..4, so an unset kind (-1) takes the first extension instead of
    // reading outside the array.
    presetExtension = presetExtensions[(size_t) juce::jlimit(0, 4, unitType)];
    // Without an editor, or with a negative kind, the previous presetFolder is kept; a number that
    // is not a kind clears it.
    if (auto* editor = findEditor(); editor != nullptr && unitType >= 0)
        presetFolder = zu::units::isKind(unitType)
                           ? ZuEditorAccess(editor->processor).getSettings().unitPresetFolders[(size_t) unitType]
                           : juce::String();

    // A fresh home has no preset folders yet: the kind's default is made here.
    zu::presetfiles::prepareFolder(*this, presetFolder);
    // presetFiles goes along with firstFileId; menuHandler later reads a chosen file item as index
    // id - firstFileId, e.g. id 1013 as presetFiles[2].
    juce::PopupMenu files;
    addFilesToMenu(files, presetFolder);

    juce::PopupMenu menu;
    menu.addSubMenu("Preset", files);
    menu.addSeparator();
    menu.addItem(saveId, "Save");
    menu.addItem(saveAsId, "Save as...");
    menu.addSeparator();
    menu.addItem(minimizeId, minimizeButton.getToggleState() ? "Maximize the panel" : "Minimize the panel");
    menu.addItem(modPanelId, modButton.getToggleState() ? "Hide the Mod panel" : "Show the Mod panel");
    // Only the pitch kind offers the expand item.
    if (unitType == zu::units::pitch)
        menu.addItem(expandId, expandButton.getToggleState() ? "Contract the panel" : "Expand the panel");
    menu.addSeparator();
    menu.addItem(deleteId, "Delete This Unit");
    menu.addSeparator();
    zu::presetfiles::addInitializeAndFolderItems(menu);
    return menu;
}

void ZuCenterUnitPanelBase::addFilesToMenu(juce::PopupMenu& menu, juce::String folder)
{
    zu::presetfiles::addFilesToMenu(menu, folder, presetExtension, currentPresetPath, firstFileId, presetFiles);
}

// Item ids from firstFileId upward stand for preset files; the lower ones are fixed actions.
void ZuCenterUnitPanelBase::menuHandler(int id, juce::Component*)
{
    switch (id)
    {
    case saveId:
        // A question left unanswered earlier no longer holds.
        pendingOverwritePath.clear();
        // Save asks before overwriting only when the current file is among the listed ones;
        // otherwise it behaves as Save as, e.g. after Initialize cleared currentPresetPath.
        if (presetFiles.contains(currentPresetPath))
            openOverWritePresetWndw(menuButton);
        else
            savePreset(saveAsId);
        return;
    case saveAsId:
        savePreset(saveAsId);
        return;
    case openFolderId:
        zu::presetfiles::openFolderOrTell(*this, presetFolder);
        return;
    case setFolderId:
    {
        zu::presetfiles::launchFolderChooser(
            presetChooser, *this, juce::File(),
            zu::presetfiles::answerTo(this, &ZuCenterUnitPanelBase::presetFolderChosen));
        return;
    }
    // After Initialize the panel has no current file, so the next Save asks for a name; the
    // processor's copy of the unit is reset too.
    case initializeId:
        initialize();
        currentPresetPath.clear();
        if (auto* editor = findEditor())
            ZuEditorAccess(editor->processor).initUnitParams(unitType, unitIndex);
        return;
    // The method returns right after deleteItem because this object may already be gone.
    case deleteId:
        // The container deletes this frame: nothing may touch it afterwards.
        if (auto* container = findParentComponentOfClass<ZuMirabox_CenterContent>())
            container->deleteItem(unitId);
        return;
    case minimizeId:
        minimizeButton.setToggleState(!minimizeButton.getToggleState(), juce::sendNotification);
        return;
    case modPanelId:
        modButton.setToggleState(!modButton.getToggleState(), juce::sendNotification);
        return;
    case expandId:
        expandButton.setToggleState(!expandButton.getToggleState(), juce::sendNotification);
        return;
    default:
        // The range check drops ids from a listing that has since shrunk.
        if (id >= firstFileId && id - firstFileId < presetFiles.size())
            presetLoadHandler(id - firstFileId);
        return;
    }
}

// An empty file is a cancel and leaves the folder unchanged. The panel keeps the new folder even
// without an editor, but only a valid kind with an editor stores it in the saved settings.
void ZuCenterUnitPanelBase::presetFolderChosen(const juce::File& chosen)
{
    if (chosen == juce::File())
        return;
    presetFolder = chosen.getFullPathName();
    auto* editor = findEditor();
    if (editor == nullptr || !zu::units::isKind(unitType))
        return;
    auto& settings = ZuEditorAccess(editor->processor).getSettings();
    settings.unitPresetFolders[(size_t) unitType] = presetFolder;
    settings.updateAndSaveSettingFile();
}

// The tree is built by the processor from this unit's kind and index, then written as XML; an XML
// that could not be made counts as a failed write.
bool ZuCenterUnitPanelBase::writeUnitPreset(const juce::File& file)
{
    auto* editor = findEditor();
    if (editor == nullptr)
        return false;
    juce::ValueTree tree("Preset");
    ZuEditorAccess(editor->processor).createVtForUnitPreset(tree, unitType, unitIndex);
    const auto xml = tree.createXml();
    if (xml != nullptr && zu::presetfiles::writeXmlReplacing(*xml, file))
        return true;
    // A save never fails without a word.
    zu::presetfiles::tellWhyNotWritten(
        file, [this] { zu::presetfiles::showFolderNotFound(*this); },
        [this] { zu::presetfiles::showPermissionDenied(*this); });
    return false;
}

bool ZuCenterUnitPanelBase::folderTakesFiles(const juce::String& folder)
{
    return zu::presetfiles::isReadyOrTell(
        zu::presetfiles::prepareFolder(*this, folder), [this] { zu::presetfiles::showFolderNotFound(*this); },
        [this] { zu::presetfiles::showPermissionDenied(*this); });
}

// saveId with an absolute current path writes that file in place once its folder is ready; every
// other case opens the save chooser.
void ZuCenterUnitPanelBase::savePreset(int id)
{
    // The unit panels refresh presetFolder here before any path is used.
    getPresetFolderPath();
    // A save that no menu led to still writes under the kind's extension.
    if (presetExtension.isEmpty())
        presetExtension = presetExtensions[(size_t) juce::jlimit(0, 4, unitType)];
    // An empty or relative current path is not written in place; it goes to the chooser instead.
    if (id == saveId && currentPresetPath.isNotEmpty() && juce::File::isAbsolutePath(currentPresetPath))
    {
        const juce::File file(currentPresetPath);
        if (folderTakesFiles(file.getParentDirectory().getFullPathName()))
            writeUnitPreset(file);
        return;
    }
    // The chooser opens in the kind's folder, so the file lands where the
    // menu lists it.
    if (!folderTakesFiles(presetFolder))
        return;

    zu::presetfiles::launchSaveChooser(presetChooser, *this, presetFolder, presetExtension,
                                       zu::presetfiles::answerTo(this, &ZuCenterUnitPanelBase::saveAsFileChosen));
}

// saveAsTarget may add the extension; when the resulting name already exists it fills
// pendingOverwritePath, and the write waits for the answer in calloutBoxButtonIsClicked.
// currentPresetPath changes only after a successful write.
void ZuCenterUnitPanelBase::saveAsFileChosen(const juce::File& chosen)
{
    if (chosen == juce::File() || !folderTakesFiles(chosen.getParentDirectory().getFullPathName()))
        return;
    const auto file = zu::presetfiles::saveAsTarget(chosen, presetExtension, pendingOverwritePath);
    if (pendingOverwritePath.isNotEmpty())
        openOverWritePresetWndw(menuButton);
    else if (writeUnitPreset(file))
        currentPresetPath = file.getFullPathName();
}

// The first callback writes the confirmed file and makes it current; the second starts the save
// again, writing the current file in place when overCurrent, otherwise asking for a new name.
void ZuCenterUnitPanelBase::calloutBoxButtonIsClicked(int choice)
{
    zu::presetfiles::answerOverwrite(
        choice, pendingOverwritePath,
        [this](const juce::File& file)
        {
            if (writeUnitPreset(file))
                currentPresetPath = file.getFullPathName();
        },
        [this](bool overCurrent) { savePreset(overCurrent ? saveId : saveAsId); });
}

// An out-of-range index, an unreadable file, an invalid tree or a missing editor leaves everything
// as it was. An empty string from loadUnitStateFromVt counts as success.
void ZuCenterUnitPanelBase::presetLoadHandler(int index)
{
    if (index < 0 || index >= presetFiles.size())
        return;
    const juce::File file(presetFiles[index]);
    const auto xml = zu::presetfiles::readXml(file);
    if (xml == nullptr)
        return;
    auto tree = zu::treeFromXml(*xml);
    auto* editor = findEditor();
    if (!tree.isValid() || editor == nullptr)
        return;
    // Unit presets fail silently; a refused one does not become current.
    if (ZuEditorAccess(editor->processor).loadUnitStateFromVt(tree, unitType, unitIndex).isEmpty())
        currentPresetPath = file.getFullPathName();
}

// A non-empty refresh re-reads the folder into a throwaway menu only to bring presetFiles up to
// date; the step from current then picks the file to load.
void ZuCenterUnitPanelBase::presetSelectArrow(bool forward, juce::String& current, juce::String& refresh)
{
    if (refresh.isNotEmpty())
    {
        juce::PopupMenu unused;
        addFilesToMenu(unused, presetFolder);
    }
    presetLoadHandler(zu::presetfiles::stepIndex(presetFiles, current, forward));
}

// The short menu with only Initialize and Delete; handleMaenuItem answers its ids.
juce::PopupMenu ZuCenterUnitPanelBase::getMyMenu(bool)
{
    juce::PopupMenu menu;
    menu.addItem(initializeId, "Initialize");
    menu.addSeparator();
    menu.addItem(deleteId, "Delete This FX");
    return menu;
}

// Unlike menuHandler, Initialize here resets only the panel: the processor's parameters and
// currentPresetPath stay as they were.
void ZuCenterUnitPanelBase::handleMaenuItem(int id)
{
    if (id == initializeId)
        initialize();
    else if (id == deleteId)
        if (auto* container = findParentComponentOfClass<ZuMirabox_CenterContent>())
            container->deleteItem(unitId);
}

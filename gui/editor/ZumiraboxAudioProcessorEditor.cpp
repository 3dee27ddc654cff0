// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZumiraboxAudioProcessorEditor.h"

#include "ZuCallOut.h"
#include "ZuEditorChooser.h"
#include "ZuEditorAccess.h"
#include "ZuMirabox_CenterContent.h"

#include <cmath>
#include <cstdlib>

int ZumiraboxAudioProcessorEditor::numOpenEditors = 0;

const juce::String ZumiraboxAudioProcessorEditor::aboutText =
    "ZU-MIRA8 " + juce::String(ZumiraboxAudioProcessor::pluginVersionString) +
    " by Zurvana\nVST is a trademark of Steinberg Media Technologies GmbH, registered in Europe and other countries.";

ZumiraboxAudioProcessorEditor::ZumiraboxAudioProcessorEditor(ZumiraboxAudioProcessor& p, MirabelGlobalData& globalData,
                                                             CtrPtchSqData& pitchData, LfoData& lfoData,
                                                             ScaleData& scaleData, ChordData& chordData,
                                                             juce::ValueTree midiMapTree, juce::Value modPolarity,
                                                             juce::Value hoveredSource)
    : juce::AudioProcessorEditor(p), processor(p)
{
    focusPolicy.attachTo(*this);
    background.setOpaque(true);
    background.setBufferedToImage(true);
    background.setInterceptsMouseClicks(false, true);

    modPolValue.referTo(modPolarity);
    indctSrcValue.referTo(hoveredSource);
    ++numOpenEditors;
    juce::LookAndFeel::setDefaultLookAndFeel(&lookAndFeel.get());
    // Fonts resolved by name before this look-and-feel became the default
    // would keep the system face.
    juce::Typeface::clearTypefaceCache();
    indctSrcValue.setValue("off");

    addAndMakeVisible(background);

    mainPanel = std::make_unique<ZuMirabox_MainPanel>(access.getParameterState(), access.getMainTree(),
                                                      access.getParamTree(), midiMapTree, globalData, pitchData,
                                                      lfoData, scaleData, chordData, modPolValue, indctSrcValue);
    addAndMakeVisible(*mainPanel);

    startTimer(resizeRulesTimer, resizeRulesDelayMs);
    startTimer(presetNameTimer, presetNameDelayMs);
    startTimer(skinTimer, skinDelayMs);

    background.toBack();

    launchSaveAsChooser = [this](const juce::File& startFolder) { startSaveAsChooser(startFolder); };

    editorScale = juce::jmax(access.getSettings().scaleFactor, PluginSettingState::minScaleFactor);
    const auto size = sizeForScale(editorScale);
    setSize(size.x, size.y);
}

ZumiraboxAudioProcessorEditor::~ZumiraboxAudioProcessorEditor()
{
    // What the editor opened goes first, while everything it shows stands.
    zu::callout::closeAllCovering(*this);
    zu::chooser::closeAllIn(*this);
    juce::PopupMenu::dismissAllActiveMenus();
    stopTimer(resizeRulesTimer);
    stopTimer(presetNameTimer);
    stopTimer(skinTimer);
    // The corner refers to our constrainer, which goes before the base class.
    resizableCorner = nullptr;

    // The scale stays the one the user chose: the host may have scaled or
    // rounded the window since.
    auto& settings = access.getSettings();
    settings.setLastWidthHeight({getWidth(), getHeight()});
    settings.updateAndSaveSettingFile();

    messageWindow.reset();
    mainPanel.reset();
    // With the editor gone no note editor shows what MIDI chord entry takes.
    access.setChordNoteTarget(-1);

    // Only the last editor resets the default; the share member then releases
    // the instance (or leaves it to the panels that still hold it).
    if (--numOpenEditors == 0)
    {
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
        juce::Typeface::clearTypefaceCache();
    }
}

void ZumiraboxAudioProcessorEditor::resized()
{
    // The size is a function of one scale. JUCE's wrapper hands the editor
    // its window's size through the inverse of the host's scale and takes
    // the editor's size back through the scale, each time rounding out to
    // whole pixels: at 1.75 a window 1750 wide comes back as 1001 and goes out
    // as 1752. Taken as they come, such sizes would grow the editor by a pixel
    // a trip (in width alone where the height converts exactly) up to a size
    // that converts exactly both ways, and at a scale such as 1.3 without end.
    editorScale = scaleForSize(getWidth(), getHeight());
    if (isSizeChosenByUser())
        access.getSettings().setScaleFactor(editorScale);
    if (const auto size = sizeForScale(editorScale); size != juce::Point<int>(getWidth(), getHeight()))
    {
        // Lays out in the resized() this calls.
        setSize(size.x, size.y);
        return;
    }
    // Widths below 50 are drawn as 50.
    const float s = juce::jmax(editorScale, 50.0f / (float) baseWidth);
    const auto transform = juce::AffineTransform::scale(s, s);
    background.setBounds(0, 0, baseWidth, baseHeight);
    background.setTransform(transform);
    if (mainPanel != nullptr)
    {
        mainPanel->setBounds(0, 0, baseWidth, baseHeight);
        mainPanel->setTransform(transform);
    }
    keepHostWindowInStep();
}

void ZumiraboxAudioProcessorEditor::setScaleFactor(float newScale)
{
    juce::AudioProcessorEditor::setScaleFactor(newScale);
    // The wrapper resizes its X window to the scaled editor but leaves its
    // component at the old size until the window's configure event comes
    // back; a redraw from scratch before that would set the window back.
    keepHostWindowInStep();
}

bool ZumiraboxAudioProcessorEditor::isSizeChosenByUser() const
{
    return !followingHolder && (sizePickedByUser || cornerConstrainer.isDragging());
}

juce::Point<int> ZumiraboxAudioProcessorEditor::sizeForScale(float scale)
{
    return {juce::roundToInt((float) baseWidth * scale), juce::roundToInt((float) baseHeight * scale)};
}

float ZumiraboxAudioProcessorEditor::scaleForSize(int width, int height) const
{
    if (!isSizeChosenByUser())
    {
        // A pixel out on the way to the window and up to 1 / scale pixels on
        // the way back, rounded out each time.
        const float hostScale = juce::jmax(std::sqrt(std::abs(getTransform().getDeterminant())), 0.1f);
        const int slack = 1 + (int) std::ceil(1.0f / hostScale);
        const auto current = sizeForScale(editorScale);
        if (std::abs(width - current.x) <= slack && std::abs(height - current.y) <= slack)
            return editorScale;
    }
    return (float) width / (float) baseWidth;
}

void ZumiraboxAudioProcessorEditor::setSizePickedByUser(int width, int height)
{
    const juce::ScopedValueSetter<bool> picked(sizePickedByUser, true);
    setSize(width, height);
}

void ZumiraboxAudioProcessorEditor::keepHostWindowInStep()
{
    // In a host, the editor sits in the plug-in wrapper's window. On Linux
    // JUCE's wrapper resizes the X window and the host's, but leaves its own
    // component at the old size, and the window's peer later sets the window
    // back to that component's bounds when it next redraws from scratch: the
    // host shows the new size, then the old one. Resizing the holder with us
    // keeps the three in step. (Standalone or in tests there is no holder on
    // the desktop, and a host's own resize arrives here already in step.)
    auto* holder = getParentComponent();
    if (holder == nullptr || !holder->isOnDesktop())
        return;
    const auto wanted = holder->getLocalArea(this, getLocalBounds()).withPosition(holder->getPosition());
    if (holder->getBounds() != wanted)
    {
        const juce::ScopedValueSetter<bool> following(followingHolder, true);
        holder->setBounds(wanted);
    }
}

void ZumiraboxAudioProcessorEditor::applyResizeRules()
{
    // The limits hold for the corner and the host's own resizing only:
    // JUCE's setResizeLimits would also force the current size into them, so
    // a stored scale below the corner's minimum (0.4) or a "50%" resize would
    // jump back to 0.55, and a host that does not follow shows the editor cut.
    setConstrainer(&cornerConstrainer);
    setResizable(true, true);
    if (auto* c = getConstrainer())
    {
        c->setSizeLimits(minWidth, minHeight, maxWidth, maxHeight);
        c->setFixedAspectRatio((double) baseAspect);
    }
}

void ZumiraboxAudioProcessorEditor::timerCallback(int timerId)
{
    stopTimer(timerId);
    switch (timerId)
    {
    case resizeRulesTimer:
        applyResizeRules();
        break;
    case presetNameTimer:
        if (mainPanel != nullptr)
            mainPanel->menuPanel.setPresetButtonText(
                access.getParamTree().getProperty("presetname", "Preset").toString());
        break;
    case skinTimer:
        if (mainPanel != nullptr)
        {
            mainPanel->setSkinMode(1);
            background.colour = colorTheme->entry(ThemeEntry::mainBgColor, 1);
            background.repaint();
        }
        break;
    default:
        break;
    }
}

void ZumiraboxAudioProcessorEditor::handleCommandMessage(int commandId)
{
    if (commandId == stateLoadedCommand && mainPanel != nullptr)
        mainPanel->presetIsChanged();
}

void ZumiraboxAudioProcessorEditor::closeModFloatWndw()
{
    if (auto* window = findChildWithID("floatmodwndw"))
        removeChildComponent(window);
    if (mainPanel != nullptr)
        mainPanel->closeModFloatWndw();
}

void ZumiraboxAudioProcessorEditor::closeChordFloatWndw()
{
    if (auto* window = findChildWithID("floatchordwndw"))
        removeChildComponent(window);
    if (mainPanel != nullptr)
        mainPanel->closeChordFloatWndw();
}

int ZumiraboxAudioProcessorEditor::getModSrcPolarity(int unitType, int instance, int slot)
{
    return access.getModSrcPolarity(unitType, instance, slot) ? 1 : 0;
}

void ZumiraboxAudioProcessorEditor::OpenPresetFolderNotFoundWndw()
{
    openMessageWndw(folderNotFoundTitle, {}, 0.21f);
}

void ZumiraboxAudioProcessorEditor::openPresetFolderPermDeniedWndw()
{
    openMessageWndw(permissionDeniedTitle, permissionDeniedText, 0.21f);
}

void ZumiraboxAudioProcessorEditor::openAboutWndw()
{
    openMessageWndw(aboutText, {}, 0.15f);
}

void ZumiraboxAudioProcessorEditor::openPluginMenu(juce::Button* button)
{
    openMyPluginMenu(button, this);
    if (button != nullptr)
        button->setState(juce::Button::buttonNormal);
}

void ZumiraboxAudioProcessorEditor::openPresetMenu(juce::Button* button)
{
    auto folder = presetFolder();
    auto current = access.getSettings().curPresetPath;
    if (folder.isNotEmpty())
    {
        // The default folder is made on first use; a chosen one that is gone
        // is told rather than shown as an empty menu.
        if (preparedPresetFolder() == PluginSettingState::FolderState::missing)
            OpenPresetFolderNotFoundWndw();
        else
            openMyPresetMenu(button, folder, current, this);
    }
    if (button != nullptr)
        button->setState(juce::Button::buttonNormal);
    repaint();
}

juce::String ZumiraboxAudioProcessorEditor::presetFolder() const
{
    return access.getSettings().presetLocation.toString();
}

void ZumiraboxAudioProcessorEditor::initializeAllParamValues()
{
    access.initializeAllParamValues();
    access.getGlobalData().initChainerData();
    access.getChordData().init();
    access.getScaleData().init();
    access.getSettings().setCurPresetPath({});
    if (mainPanel != nullptr)
        mainPanel->initAllTriggered();
}

void ZumiraboxAudioProcessorEditor::menuItemSelected(int itemId)
{
    if (itemId <= 0)
        return;
    if (itemId >= firstResizeCommand && itemId <= lastResizeCommand)
    {
        const auto size = resizeCommandSize(itemId, baseWidth, baseHeight);
        setSizePickedByUser(size.x, size.y);
        access.getSettings().setScaleFactor(0.5f + 0.1f * (float) (itemId - firstResizeCommand));
        return;
    }

    switch (itemId)
    {
    case saveCommand:
        savePreset(0);
        break;
    case saveAsCommand:
        savePreset(1);
        break;
    case initializeCommand:
        initializeAllParamValues();
        break;
    case setPresetFolderCommand:
        access.getSettings().selectPresetFolderLocation();
        break;
    case openPresetFolderCommand:
    {
        if (preparedPresetFolder() != PluginSettingState::FolderState::missing)
            ZuDesktop::openFolder(juce::File(presetFolder()));
        else
            OpenPresetFolderNotFoundWndw();
        break;
    }
    case visitMakerCommand:
    case manualCommand:
    case bugReportCommand:
        getLinkButton(itemId - visitMakerCommand).triggerClick();
        break;
    case aboutCommand:
        openAboutWndw();
        break;
    case resetWindowSizeCommand:
        setSizePickedByUser(baseWidth, baseHeight);
        access.getSettings().setScaleFactor(1.0f);
        break;
    default:
        loadMyPreset(itemId);
        break;
    }
}

void ZumiraboxAudioProcessorEditor::openMessageWndw(const juce::String& title, const juce::String& text,
                                                    float sizeFactor)
{
    const juce::Colour black(0xff000000);
    messageWindow = std::make_unique<ZuMessageWindow>(title, text, sizeFactor, juce::Colour(0xff505050),
                                                      juce::Colour(0xffdddddd), black, black, black, black);
    messageWindow->toFront(false);
    addAndMakeVisible(*messageWindow);
    messageWindow->setBounds(getLocalBounds());
    shownMessageTitle = title;
    shownMessageText = text;
}

void ZumiraboxAudioProcessorEditor::closeMessageWndw()
{
    if (messageWindow == nullptr)
        return;
    removeChildComponent(messageWindow.get());
    messageWindow->setVisible(false);
    messageWindow->setEnabled(false);
    messageWindow->toBack();
    messageWindow.reset();
    shownMessageTitle = {};
    shownMessageText = {};
}

namespace
{
// The unit column, wherever the editor's panels hold it.
ZuMirabox_CenterContent* findCenterContent(juce::Component& root)
{
    for (auto* child : root.getChildren())
    {
        if (auto* content = dynamic_cast<ZuMirabox_CenterContent*>(child))
            return content;
        if (auto* found = findCenterContent(*child))
            return found;
    }
    return nullptr;
}
} // namespace

void ZumiraboxAudioProcessorEditor::unitNameChanged(int unitId, juce::String name)
{
    if (auto* content = findCenterContent(*this))
        content->unitNameChanged(unitId, name);
}

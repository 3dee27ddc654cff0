// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_BottomPanel.h"

#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
// The buttons and the column use the first entry; the page backgrounds use the second.
constexpr ThemeEntry columnBgEntry = ThemeEntry::unitAreaBgColor;
constexpr ThemeEntry pageBgEntry = ThemeEntry::panelBgColor;
} // namespace

BottomMenuButton::BottomMenuButton()
{
    currentIndex = 0;
    // The slider is not added as a child here. It carries the page index that setAttachment binds.
    hiddenSlider.setSliderStyle(juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    for (int i = 0; i < numPages; ++i)
    {
        auto& button = buttons[(size_t) i];
        addAndMakeVisible(button);
        zu::global::keepFocusAway(button);
        // All buttons share radio group 1000, so turning one on turns the others off. A click
        // turns its button on.
        button.setRadioGroupId(1000);
        button.setLookAndFeel(&buttonLook.get());
        button.setClickingTogglesState(true);
        auto& props = button.getProperties();
        props.set(ZuStyle::fontsize, 1.0);
        props.set(ZuStyle::fontface, "SemiBold");
        props.set("istextdisp", 1);
        props.set(ZuStyle::corner, 1.5);
        button.setButtonText(texts[(size_t) i]);
        props.set(ZuStyle::index, i);
        // The captured reference stays valid because the buttons live in a fixed member array.
        button.onClick = [this, &button] { buttonClicked(&button); };
    }
    colourButtons(juce::Colour(0xff7a7a7a));
    // Edges are joined along the stack: the first button at its bottom, the middle ones at both
    // ends, the last at its top.
    buttons[0].setConnectedEdges(juce::Button::ConnectedOnBottom);
    for (int i = 1; i < numPages - 1; ++i)
        buttons[(size_t) i].setConnectedEdges(juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom);
    buttons[numPages - 1].setConnectedEdges(juce::Button::ConnectedOnTop);
}

BottomMenuButton::~BottomMenuButton()
{
    // The timer is stopped before the listeners go, so no page switch runs during destruction.
    stopTimer(pageTimer);
    hiddenSlider.getValueObject().removeListener(this);
    hiddenSlider.removeListener(this);
    for (auto& button : buttons)
        button.setLookAndFeel(nullptr);
}

void BottomMenuButton::colourButtons(juce::Colour textOff)
{
    const auto colour = colorTheme->entry(columnBgEntry, skinMode);
    for (auto& button : buttons)
    {
        ZuStyle::setColour(button, ZuStyle::bgcolor, colour);
        ZuStyle::setColour(button, ZuStyle::outlinecolor, colour);
        button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffdddddd));
        button.setColour(juce::TextButton::buttonColourId, colour);
        button.setColour(juce::TextButton::textColourOffId, textOff);
        button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff000000));
    }
}

void BottomMenuButton::setAttachment(juce::ValueTree& tree, juce::String id)
{
    // The slider takes values 0..numPages-1 in steps of 1, with a default of 0. The stored value,
    // clamped, selects the first lit button without notifying.
    attacher->attachToSlider(tree, id, 0.0f, {0.0, (double) (numPages - 1), 1.0}, hiddenSlider);
    currentIndex = juce::jlimit(0, numPages - 1, getSelectedValue());
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
    // The listeners are added only after the initial state is set, so setting it starts no timer.
    hiddenSlider.getValueObject().addListener(this);
    hiddenSlider.addListener(this);
}

void BottomMenuButton::buttonClicked(juce::Button* button)
{
    // Only a button that ends up on counts; one being turned off is ignored.
    if (button == nullptr || !button->getToggleState())
        return;
    const int index = button->getProperties().getWithDefault(ZuStyle::index, 0);
    if (index != currentIndex && index >= 0)
    {
        currentIndex = index;
        // sendNotification updates the bound value and fires sliderValueChanged, which starts the
        // page timer.
        hiddenSlider.setValue(index, juce::sendNotification);
    }
}

void BottomMenuButton::valueChanged(juce::Value&)
{
    // Both listeners only restart the timer, so a burst of changes ends in one page switch
    // pageDelayMs after the last one.
    startTimer(pageTimer, pageDelayMs);
}

void BottomMenuButton::sliderValueChanged(juce::Slider*)
{
    startTimer(pageTimer, pageDelayMs);
}

void BottomMenuButton::timerCallback(int)
{
    // A stored page beyond the column lights its nearest button.
    const int n = juce::jlimit(0, numPages - 1, getSelectedValue());
    // A stored value above the last index lights the last button, and a negative one lights button
    // 0. A value that already matches changes nothing.
    if (n != currentIndex && getSelectedValue() >= 0)
    {
        currentIndex = n;
        buttons[(size_t) n].setToggleState(true, juce::dontSendNotification);
    }
    else if (getSelectedValue() < 0 && currentIndex != 0)
    {
        currentIndex = 0;
        buttons[0].setToggleState(true, juce::dontSendNotification);
    }
    stopTimer(pageTimer);
    // The timer is one-shot: it is stopped, and then the panel shows the page.
    if (auto* panel = findParentComponentOfClass<ZuMirabox_BottomPanel>())
        panel->menuButtonClicked();
}

void BottomMenuButton::colorMapping()
{
    // Skin changes recolour the buttons with a slightly darker off-text than the constructor uses.
    panelColor = colorTheme->entry(columnBgEntry, skinMode);
    colourButtons(juce::Colour(0xff707070));
    repaint();
}

void BottomMenuButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // Each button is 19.5% of the inner height, at 2 px from each side. For h = 202: H = 200 and
    // bh = 39.
    const int H = juce::jmax(h - 2, 0);
    const int bh = (int) ((float) H * 0.195f);
    // The stack is centred vertically in the space left over by numPages * bh.
    const int y0 = 1 + (int) ((float) (H - numPages * bh) * 0.5f);
    for (int i = 0; i < numPages; ++i)
        buttons[(size_t) i].setBounds(2, y0 + i * bh, juce::jmax(w - 4, 0), bh);
}

//==============================================================================
ZuMirabox_BottomPanel::ZuMirabox_BottomPanel(juce::AudioProcessorValueTreeState& state, juce::ValueTree tree,
                                             juce::ValueTree paramTree, juce::ValueTree midiMapTree,
                                             MirabelGlobalData& globalData, LfoData& lfoData, ScaleData& scaleData,
                                             juce::Value modPolValue, juce::Value indctSrcValue)
    : floatModWindow("Test", juce::Colour(0xff505050), tree, 0, true),
      mainPagePanel(state, tree, paramTree, globalData, scaleData),
      modPagePanel(state, tree, globalData, lfoData, floatModWindow, modPolValue, indctSrcValue),
      settingsPagePanel(state, midiMapTree), chainerPagePanel(state, tree, paramTree, globalData), guiTree(tree)
{
    // The background is opaque and cached as an image. It ignores clicks for itself while its
    // children still get them.
    background.setOpaque(true);
    background.setBufferedToImage(true);
    background.setInterceptsMouseClicks(false, true);

    // The column behind the menu buttons is a filled and an outlined path, shaped in resized.
    addAndMakeVisible(columnBackground);
    columnBackground.addAndMakeVisible(columnFill);
    columnBackground.addAndMakeVisible(columnOutline);
    columnBackground.toBack();
    const auto columnColour = colorTheme->entry(columnBgEntry, skinMode);
    columnFill.setFill(columnColour);
    columnOutline.setFill(columnColour.brighter(0.12f));

    addAndMakeVisible(menuButtons);
    // The selected page is stored as "btm_wndwsel" in the GUI tree.
    menuButtons.setAttachment(guiTree, "btm_wndwsel");

    addAndMakeVisible(tabs);
    // No outline and a zero tab bar depth hide the tab bar, so pages change only through
    // menuButtons.
    tabs.setOutline(0);
    tabs.setTabBarDepth(0);
    // The order of these calls fixes the tab index that each menu value selects.
    addPage("Main", mainPagePanel);
    addPage("Mod", modPagePanel);
    addPage("Chainer", chainerPagePanel);
    addPage("Settings", settingsPagePanel);
    addPage("Color", colorPagePanel);

    floatModWindow.setComponentID("floatmodwndw");
    floatModWindow.setDraggable(true);
    floatModWindow.setUsingNativeTitleBar(false);
    floatModWindow.setTitleBarButtonsRequired(juce::DocumentWindow::closeButton, true);
    floatModWindow.setResizable(true, true);
    // The window keeps a fixed aspect ratio while resized.
    floatModWindow.getConstrainer()->setFixedAspectRatio(floatWindowAspect);
    floatModWindow.setTitleBarHeight(22);

    // The stored page is shown at once, clamped into range.
    const int stored = menuButtons.getSelectedValue();
    tabs.setCurrentTabIndex(juce::jlimit(0, BottomMenuButton::numPages - 1, stored), true);
    // The settings page loads its states whenever it is chosen, here and in menuButtonClicked.
    if (stored == settingsPage)
        settingsPagePanel.loadSettingStates();

    // The background is added last but moved behind every other child.
    addAndMakeVisible(background);
    background.toBack();

    // The stored page is applied again once firstPageDelayMs has passed. The SafePointer makes
    // this do nothing if the panel is gone by then.
    juce::Component::SafePointer<ZuMirabox_BottomPanel> self(this);
    juce::Timer::callAfterDelay(firstPageDelayMs,
                                [self]
                                {
                                    if (auto* panel = self.getComponent())
                                        panel->menuButtonClicked();
                                });
}

ZuMirabox_BottomPanel::~ZuMirabox_BottomPanel()
{
    // The fill and outline are detached from columnBackground before the members are destroyed.
    columnBackground.removeAllChildren();
}

void ZuMirabox_BottomPanel::addPage(const juce::String& name, juce::Component& page)
{
    // false: the tabs do not own the pages, which are members of this panel.
    tabs.addTab(name, colorTheme->entry(pageBgEntry, skinMode), &page, false);
}

void ZuMirabox_BottomPanel::menuButtonClicked()
{
    // An out-of-range value is clamped to a valid tab, but the settings states load only on an
    // exact match.
    const int a = menuButtons.getSelectedValue();
    tabs.setCurrentTabIndex(juce::jlimit(0, BottomMenuButton::numPages - 1, a), true);
    if (a == settingsPage)
        settingsPagePanel.loadSettingStates();
}

void ZuMirabox_BottomPanel::setSkinMode(int skin)
{
    skinMode = skin;
    background.colour = colorTheme->entry(pageBgEntry, skinMode);
    background.repaint();
    const auto columnColour = colorTheme->entry(columnBgEntry, skinMode);
    columnFill.setFill(columnColour);
    // Here the outline is brightened by 1.5, against 0.12 in the constructor.
    columnOutline.setFill(columnColour.brighter(1.5f));
    mainPagePanel.setSkinMode(skinMode);
    modPagePanel.setSkinMode(skinMode);
    settingsPagePanel.setSkinMode(skinMode);
    chainerPagePanel.setSkinMode(skinMode);
    menuButtons.setSkinMode(skinMode);
    for (int i = 0; i < tabs.getNumTabs(); ++i)
        tabs.setTabBackgroundColour(i, colorTheme->entry(pageBgEntry, skinMode));
    // The colour page is updated only when the panel is inside the editor.
    if (findParentComponentOfClass<ZumiraboxAudioProcessorEditor>() != nullptr)
        colorPagePanel.updateColor();
    repaint();
}

void ZuMirabox_BottomPanel::presetIsChanged()
{
    mainPagePanel.presetIsChanged();
    chainerPagePanel.onoffStateChanged();
}

void ZuMirabox_BottomPanel::initAllTriggered()
{
    mainPagePanel.initAllTriggered();
}

void ZuMirabox_BottomPanel::closeModFloatWndw()
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // The float window is looked up by its component id among the editor's direct children. It is
    // only removed there, not deleted.
    if (auto* window = editor->findChildWithID(floatModWindow.getComponentID()))
        editor->removeChildComponent(window);
}

void ZuMirabox_BottomPanel::resized()
{
    const auto b = getLocalBounds();
    background.setBounds(b);
    const juce::Rectangle<int> inner(b.getX() + 1, b.getY() + 1, juce::jmax(b.getWidth() - 2, 0),
                                     juce::jmax(b.getHeight() - 2, 0));
    tabs.setTabBarDepth(0);
    // The column is 4.8% of the inner width. Its inset e is 6% of that, clamped to 2..12. For an
    // inner width of 1000: d = 48, e = 2, and the column is 44 wide.
    const int d = juce::jmin((int) ((float) inner.getWidth() * 0.048f), inner.getWidth());
    const int e = juce::jlimit(2, 12, (int) ((float) d * 0.06f));
    const juce::Rectangle<int> r(inner.getX() + e, inner.getY() + e, juce::jmax(d - 2 * e, 0),
                                 juce::jmax(inner.getHeight() - 2 * e, 0));
    juce::Path fill;
    fill.addRoundedRectangle(r.toFloat(), 2.0f);
    columnFill.setPath(fill);
    juce::Path outline;
    // The outline is a 0.5 px stroke around the same rounded shape as the fill.
    juce::PathStrokeType(0.5f).createStrokedPath(outline, fill);
    columnOutline.setPath(outline);

    // The menu buttons sit 1 px inside the column.
    menuButtons.setBounds(r.getX() + 1, r.getY() + 1, juce::jmax(r.getWidth() - 2, 0),
                          juce::jmax(r.getHeight() - 2, 0));
    // The pages fill the width to the right of the column band, leaving 2 px between them.
    tabs.setBounds(inner.getX() + d + 2, inner.getY(), juce::jmax(inner.getWidth() - d - 2, 0), inner.getHeight());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SeqUnitModPanelMain.h"
#include "ZuStyleProps.h"

// A unit's modulation area: two pages of four slot panels each, chosen by a two-button tab switch
// whose state lives in the unit's tree as "tab". A tab click writes the hidden slider
// asynchronously. Each slider or value change schedules one async update, which sets the buttons
// from the stored value and calls SeqUnitModPanelMain::tabButtonClicked. That call builds the
// chosen page the first time it is shown, selects it, and refreshes its colours and signal
// displays. The panel owns the pages; the tabbed component only shows them and is cleared before
// they are destroyed.
SeqUnitModTabButton::SeqUnitModTabButton()
{
    textOnColour = colorTheme->entry(ThemeEntry::unitAreaBgColor, 0);
    // One label per page of four slots.
    const char* texts[] = {"1~4", "5~8"};
    for (int k = 0; k < 2; ++k)
    {
        auto& b = buttons[(size_t) k];
        addAndMakeVisible(b);
        b.setButtonText(texts[k]);
        b.setRadioGroupId(1000);
        b.setClickingTogglesState(true);
        b.setLookAndFeel(&dirLook.get());
        b.setTooltip("Selects the modulation unit panel");
        ZuStyle::set(b, ZuStyle::fontsize, 0.68f);
        b.setColour(juce::TextButton::buttonOnColourId, colorTheme->entry(ThemeEntry::waveButtonOnColor, 0));
        b.setColour(juce::TextButton::buttonColourId, colorTheme->entry(ThemeEntry::waveButtonColor, 0));
        b.setColour(juce::TextButton::textColourOffId, colorTheme->entry(ThemeEntry::waveButtonTextOffColor, 0));
        b.setColour(juce::TextButton::textColourOnId, colorTheme->entry(ThemeEntry::waveButtonTextOnColor, 0));
        b.addListener(this);
    }
    buttons[0].setConnectedEdges(juce::Button::ConnectedOnBottom);
    buttons[1].setConnectedEdges(juce::Button::ConnectedOnTop);
    slider.setName("tab");
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
    // Before attachment the slider's own value picks the lit button; setAttachment syncs it again
    // later.
    const double v = slider.getValue();
    curPage = juce::jlimit(0, 1, (int) v);
    buttons[(size_t) curPage].setToggleState(true, juce::dontSendNotification);
}

SeqUnitModTabButton::~SeqUnitModTabButton()
{
    // Cancelling the pending update keeps handleAsyncUpdate from running on a destroyed button.
    cancelPendingUpdate();
    slider.getValueObject().removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void SeqUnitModTabButton::setAttachment(juce::ValueTree unitModTree, juce::String unitHead)
{
    attacher->attachToSlider(unitModTree, unitHead + "tab", 0.0f, {0.0, 1.0, 1.0}, slider);
    slider.getValueObject().addListener(this);
    sliderValueChanged(&slider);
}

void SeqUnitModTabButton::buttonClicked(juce::Button*)
{
    // Reads which button is on rather than which was clicked; if neither is on, nothing is
    // written.
    int v = -1;
    if (buttons[0].getToggleState())
        v = 0;
    else if (buttons[1].getToggleState())
        v = 1;
    if (v < 0)
        return;
    // curPage changes at once, while the buttons are rechecked by the async update.
    slider.setValue(v, juce::sendNotificationAsync);
    curPage = v;
}

void SeqUnitModTabButton::sliderValueChanged(juce::Slider*)
{
    // Cancel-then-trigger folds several changes into one update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void SeqUnitModTabButton::valueChanged(juce::Value&)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void SeqUnitModTabButton::handleAsyncUpdate()
{
    const double stored = slider.getValue();
    // A stored 0 or 1 lights one button; any other value lights neither but still goes into
    // curPage, which tabButtonClicked clamps to 0..1. Non-finite values read as 0.
    const int v = std::isfinite(stored) ? (int) stored : 0;
    buttons[0].setToggleState(v == 0, juce::dontSendNotification);
    buttons[1].setToggleState(v == 1, juce::dontSendNotification);
    curPage = v;
    if (auto* area = findParentComponentOfClass<SeqUnitModPanelMain>())
        area->tabButtonClicked();
}

void SeqUnitModTabButton::setSkinMode(int skin, juce::Colour unitColour)
{
    skinMode = skin;
    // On-text uses the skin's panel colour, and the off fill is that colour made darker.
    textOnColour = colorTheme->entry(ThemeEntry::modPanelBgColor, skin);
    setBaseColor(unitColour);
}

void SeqUnitModTabButton::setBaseColor(juce::Colour unitColour)
{
    for (auto& b : buttons)
    {
        b.setColour(juce::TextButton::buttonOnColourId, unitColour);
        b.setColour(juce::TextButton::textColourOffId, unitColour.darker(0.2f));
        b.setColour(juce::TextButton::buttonColourId, textOnColour.darker(0.3f));
        b.setColour(juce::TextButton::textColourOnId, textOnColour);
    }
    repaint();
}

void SeqUnitModTabButton::resized()
{
    const int H = std::max(0, getHeight() - 2), c = (int) (0.5 * H), o = (int) ((H - 2 * c) * 0.5);
    buttons[0].setBounds(1, 1 + o, std::max(0, getWidth() - 2), c);
    buttons[1].setBounds(1, 1 + o + c, std::max(0, getWidth() - 2), c);
}

SeqUnitModTabContent::SeqUnitModTabContent(juce::ValueTree unitModTree, LfoData& data, zu::units::UnitKind unitType,
                                           int unitIndex, int p)
    : page(p)
{
    // Unit number: kinds below 4 take four units each (kind 2, index 1 gives 9); other kinds give
    // 13 plus the index.
    const int n = unitIndex + (unitType < 4 ? 4 * unitType : 13);
    for (int k = 0; k < 4; ++k)
    {
        // Page 0 holds slots 0..3 and page 1 slots 4..7, read from the children "mod1".."mod8".
        const int slot = 4 * page + k;
        slots[(size_t) k] = std::make_unique<FloatUnitPanel>(data, std::pair<int, int>{n, slot});
        slots[(size_t) k]->setAttachment(unitModTree.getChildWithName("mod" + juce::String(slot + 1)),
                                         ZuParamAttacher::getModParamHead(unitType, unitIndex, slot));
        addAndMakeVisible(*slots[(size_t) k]);
    }
}

void SeqUnitModTabContent::setSkinMode(int skin, juce::Colour unitColour)
{
    for (auto& s : slots)
        s->setSkinMode(skin, unitColour);
}

void SeqUnitModTabContent::setBaseColor(juce::Colour colour)
{
    for (auto& s : slots)
        s->setBaseColor(colour);
}

void SeqUnitModTabContent::updateSigDisp()
{
    // Starts a 200 ms display check in each slot's LFO panel.
    for (auto& s : slots)
        s->getLfoPanel().startTimer(LfoPanel::displayCheckTimer, 200);
}

void SeqUnitModTabContent::setSeqTypeIndex(int type)
{
    for (auto& s : slots)
        s->getLfoPanel().setSeqTypeIndex(type);
}

void SeqUnitModTabContent::resized()
{
    const int W = std::max(0, getWidth());
    // Width 403 gives Wq 100, so slots sit at x 1, 101, 201 and 301, each 98 wide, and the last 3
    // px stay empty.
    const int Wq = std::min(W, (int) (0.25 * W));
    for (int k = 0; k < 4; ++k)
    {
        const int left = std::max(0, W - k * Wq);
        const int w = std::min(Wq, left);
        slots[(size_t) k]->setBounds(k * Wq + 1, 1, std::max(0, w - 2), std::max(0, std::max(0, getHeight()) - 2));
    }
}

SeqUnitModPanelMain::SeqUnitModPanelMain(juce::ValueTree tree, LfoData& data, zu::units::UnitKind type, int index)
    : unitType(type), unitIndex(index), lfoData(data), unitModTree(tree)
{
    addAndMakeVisible(tabButton);
    unitColour = colorTheme->entry(unitColourEntry(unitType), 0);
    bgFill.setFill(colorTheme->entry(ThemeEntry::modPanelBgColor, skinMode));
    bgOutline.setFill(unitColour.darker(0.2f));
    addAndMakeVisible(bgFill);
    addAndMakeVisible(bgOutline);
    for (int k = 0; k < 2; ++k)
    {
        auto& b = tabButton.getButton(k);
        b.setColour(juce::TextButton::buttonOnColourId, unitColour);
        b.setColour(juce::TextButton::buttonColourId, tabButton.getTextOnColour().darker(0.3f));
        b.setColour(juce::TextButton::textColourOffId, unitColour.darker(0.2f));
        b.setColour(juce::TextButton::textColourOnId, tabButton.getTextOnColour());
    }
    tabButton.setAttachment(unitModTree, ZuParamAttacher::getModParamHead(unitType, unitIndex));
    // With no tab bar and no content, the two placeholder tabs let pages be built lazily.
    tabs.setOutline(0);
    tabs.setTabBarDepth(0);
    tabs.addTab("1", juce::Colours::transparentBlack, nullptr, false);
    tabs.addTab("2", juce::Colours::transparentBlack, nullptr, false);
    addAndMakeVisible(tabs);
    tabButtonClicked();
}

SeqUnitModPanelMain::~SeqUnitModPanelMain()
{
    // The tabs only show the pages; the pages go with this panel.
    tabs.clearTabs();
}

void SeqUnitModPanelMain::tabButtonClicked()
{
    const int b = juce::jlimit(0, 1, tabButton.getCurPage());
    // Built only while the tab has no content; the placeholder is swapped for the page at the same
    // index, and the tabs do not take ownership of it.
    if (tabs.getTabContentComponent(b) == nullptr)
    {
        pages[(size_t) b] = std::make_unique<SeqUnitModTabContent>(unitModTree, lfoData, unitType, unitIndex, b);
        ++pagesBuilt;
        tabs.removeTab(b);
        tabs.addTab(juce::String(b + 1), juce::Colours::transparentBlack, pages[(size_t) b].get(), false, b);
    }
    // Selecting the tab also sends a change message.
    tabs.setCurrentTabIndex(b, true);
    if (auto* page = pages[(size_t) b].get())
    {
        page->setSkinMode(skinMode, unitColour);
        // Signal displays are restarted on every switch, not only on first build.
        page->updateSigDisp();
    }
}

void SeqUnitModPanelMain::setSkinMode(int skin, juce::Colour colour)
{
    skinMode = skin;
    unitColour = colour;
    tabButton.setSkinMode(skin, colour);
    for (auto& p : pages)
        if (p != nullptr)
            p->setSkinMode(skin, colour);
    bgFill.setFill(colorTheme->entry(ThemeEntry::modPanelBgColor, skin));
    // The outline now follows the skin's panel colour, not the unit colour used at construction.
    bgOutline.setFill(colorTheme->entry(ThemeEntry::modPanelBgColor, skin).darker(0.5f));
    repaint();
}

void SeqUnitModPanelMain::setSeqTypeIndex(int type)
{
    for (auto& p : pages)
        if (p != nullptr)
            p->setSeqTypeIndex(type);
}

void SeqUnitModPanelMain::resized()
{
    const int W = std::max(0, getWidth() - 2), H = std::max(0, getHeight() - 2);
    // Width 802 gives W 800, d 20, X1 21 and W2 778.
    const int d = std::min(W, (int) (0.025 * W)), X1 = d + 1;
    const int W2 = std::max(0, W - d - 2);
    // Height 502 gives H 500 and H2 498; m = (int) 9.96 = 9, so H3 is 489; n = (int) 6.36 = 6.
    const int H2 = std::max(0, H - 2), m = std::min(H2, juce::jlimit(1, 18, (int) (0.02 * H2))), H3 = H2 - m;
    const int n = std::min(W2, juce::jlimit(1, 18, (int) (0.013 * H3)));
    juce::Path bg;
    bg.addRectangle(juce::Rectangle<int>(X1 + 1, 2, W2 - n, H3));
    bgFill.setPath(bg);
    juce::Path outline;
    juce::PathStrokeType(0.8f).createStrokedPath(outline, bg);
    bgOutline.setPath(outline);
    const int k = std::min(H3, std::max(1, (int) (0.013 * H3)));
    tabs.setTabBarDepth(0);
    tabs.setBounds(X1 + 2, 2 + k, std::max(0, W2 - n - 2), H3 - k);
    // For H 500 and d 20, vm clamps 45 to 14 and hm lifts 1 to 2. That gives H4 472 and t 127, so
    // the tab buttons sit at y 142 and are 218 high and 14 wide.
    const int vm = juce::jlimit(2, 14, (int) (0.09 * H)), hm = juce::jlimit(2, 14, (int) (0.05 * d));
    const int H4 = std::max(0, H - 2 * vm), t = (int) (0.27 * H4);
    tabButton.setBounds(hm + 2, 1 + vm + t, std::max(0, std::max(0, d - 2 * hm) - 2), std::max(0, H4 - 2 * t));
}

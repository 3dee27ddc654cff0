// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPanelQuickBar.h"

#include "ZuFocusPolicy.h"

#include "RenameWndw.h"
#include "ZuCallOut.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuMirabox_CenterPanelMain.h"
#include "ZuStyleProps.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
// Key under which each button stores its unit id. buttonUnitId reads it back, and a component
// without it counts as id -1.
const juce::Identifier idProperty{"id"};

// Theme entries of the bar: its base colour and its background.
constexpr ThemeEntry baseEntry = ThemeEntry::panelBgColor;
// Before setSkinMode first runs, baseColour holds this entry at skin 0. Afterwards it holds
// baseEntry at the current skin, and the outline is drawn from it.
constexpr ThemeEntry backgroundEntry = ThemeEntry::unitAreaBgColor;

// Ids for the bar's three timers. reorderTimer delays the report of a new button order, blinkTimer
// steps the edit-mode blink, and blinkEndTimer restores the idle look once editing ends.
enum Timers : int
{
    reorderTimer = 0,
    blinkTimer = 1,
    blinkEndTimer = 2
};

// The kind colour index of a unit id: the settings' unit colour order.
int kindColourOf(int unitId)
{
    // The button constructor clamps this to 0..numKindColours-1, so an index outside that range
    // takes the nearest end's colour.
    return (int) settingsColourIndex(zu::units::kindOf(unitId));
}

// The text a button shows before its unit's label replaces it.
juce::String initialText(int unitId)
{
    // The number shown is 1-based: a param unit with index 0 reads "Param SEQ1". The OCT/TP kind
    // gets no number, and an unknown kind gets empty text.
    const int n = zu::units::indexOf(unitId) + 1;
    switch (zu::units::kindOf(unitId))
    {
    case zu::units::pitch:
        return "Pitch SEQ" + juce::String(n);
    case zu::units::param:
        return "Param SEQ" + juce::String(n);
    case zu::units::cc:
        return "CC SEQ" + juce::String(n);
    case zu::units::octTp:
        return "OCT/TP SEQ";
    case zu::units::ccRack:
        return "CC Rack" + juce::String(n);
    default:
        return {};
    }
}

// The unit number the button's number box shows (0-based), -1 for none.
int unitNumberShown(int unitId)
{
    return zu::units::kindOf(unitId) == zu::units::octTp ? -1 : zu::units::indexOf(unitId);
}

// A zero-sized rectangle at the mouse's screen position, used as the popup's target area so the
// menu opens where the right click happened.
juce::Rectangle<int> zeroAreaAtMouse()
{
    return juce::Rectangle<int>().withPosition(juce::Desktop::getMousePosition());
}

// The unit column of the container that encloses c; none outside one. A
// container that has not published its column yet still holds it inside.
ZuMirabox_CenterContent* enclosingContent(juce::Component& c)
{
    // Null when c is not inside a ZuMirabox_CenterPanelMain or that container returns no column;
    // every caller then skips its work.
    auto* container = c.findParentComponentOfClass<ZuMirabox_CenterPanelMain>();
    return container != nullptr ? container->getCenterContent() : nullptr;
}

// Returns -1 when the property is absent, which buttonClicked treats as no unit.
int buttonUnitId(const juce::Component& button)
{
    const auto* id = button.getProperties().getVarPointer(idProperty);
    return id == nullptr ? -1 : (int) *id;
}
} // namespace

// Toolbar ----------------------------------------------------------------------

void ZuDraggableToolbar::resized()
{
    // Lays the items out again without animation, so the buttons follow a new width at once.
    updateAllItemPositions(false);
}

// Restarts the bar's reorder timer on each call, so a burst of drop and exit events yields a
// single report after reorderDelayMs. Outside a quick bar nothing is reported.
void ZuDraggableToolbar::reportOrderSoon()
{
    if (auto* bar = findParentComponentOfClass<CenterPanelQuickBar>())
        bar->startTimer(reorderTimer, CenterPanelQuickBar::reorderDelayMs);
}

void ZuDraggableToolbar::itemDropped(const SourceDetails& details)
{
    // The base class moves the dropped item first; the new order is then reported through the
    // delayed timer rather than at once.
    juce::Toolbar::itemDropped(details);
    reportOrderSoon();
}

void ZuDraggableToolbar::itemDragExit(const SourceDetails&)
{
    // The toolbar's own handling would take the button off the bar: a unit
    // cannot leave the column by a drag.
    updateAllItemPositions(true);
    // The order is reported even though no button left, because the drag may already have moved
    // items inside the bar.
    reportOrderSoon();
}

// Each label comes from the gui tree property "unitlabel" plus the item id, "----" when absent;
// unit 3, for example, reads "unitlabel3".
void ZuDraggableToolbar::updateButtonText(juce::ValueTree guiTree)
{
    for (int i = 0; i < getNumItems(); ++i)
        if (auto* item = getItemComponent(i))
            item->setButtonText(guiTree.getProperty("unitlabel" + juce::String(getItemId(i)), "----").toString());
}

// Buttons ----------------------------------------------------------------------

CenterPanelQuickBar::CustomToolbarButton::CustomToolbarButton(int unitId, CenterPanelQuickBar& bar)
    : juce::ToolbarItemComponent(unitId, initialText(unitId), true), quickBar(bar),
      kindIndex(juce::jlimit(0, numKindColours - 1, kindColourOf(unitId)))
{
    // Off, the button is filled with its kind colour and written in the background colour; on, the
    // two are reversed. The background is always taken at skin 0 here.
    const auto backColour = colorTheme->entry(backgroundEntry, 0);
    const auto kind = bar.kindColour(kindIndex);
    setLookAndFeel(&toolbarLookAndFeel.get());
    setTooltip("Quick focus button");
    auto& props = getProperties();
    props.set(idProperty, unitId);
    ZuStyle::setReal(*this, ZuStyle::fontsize, 0.85f);
    ZuStyle::setReal(*this, ZuStyle::corner, 1.4f);
    ZuStyle::setColour(*this, ZuStyle::bgcolor, backColour);
    // Tells the look which unit number to draw, -1 for the OCT/TP unit, which has none.
    props.set(ZuStyle::uniti, unitNumberShown(unitId));
    ZuStyle::setColour(*this, ZuStyle::outlinecolor, kind);
    setColour(juce::TextButton::buttonOnColourId, backColour);
    setColour(juce::TextButton::buttonColourId, kind);
    setColour(juce::TextButton::textColourOffId, backColour);
    setColour(juce::TextButton::textColourOnId, kind);
}

CenterPanelQuickBar::DemoToolbarItemFactory::CustomToolbarButton::~CustomToolbarButton()
{
    // Clears the look-and-feel pointer before the button is destroyed.
    setLookAndFeel(nullptr);
}

bool CenterPanelQuickBar::CustomToolbarButton::getToolbarItemSizes(int, bool isVertical, int& preferred, int& minimum,
                                                                   int& maximum)
{
    // Only horizontal bars are sized; for a vertical one the button returns false. Width may range
    // from 20 to 500 px, preferring 100.
    if (isVertical)
        return false;
    preferred = 100;
    minimum = 20;
    maximum = 500;
    return true;
}

void CenterPanelQuickBar::CustomToolbarButton::mouseDown(const juce::MouseEvent& e)
{
    // A left press keeps the toolbar item's usual handling (click or drag). A right press opens a
    // Delete/Rename menu instead, and not at all while the editor is absent or has no area.
    if (!e.mods.isRightButtonDown())
    {
        juce::ToolbarItemComponent::mouseDown(e);
        return;
    }
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0)
        return;

    juce::PopupMenu menu;
    menu.addItem(deleteItemId, "Delete");
    menu.addItem(renameItemId, "Rename");
    menu.showMenuAsync(juce::PopupMenu::Options()
                           .withMinimumWidth(80)
                           .withStandardItemHeight(18)
                           .withMaximumNumColumns(2)
                           .withTargetComponent(this)
                           .withTargetScreenArea(zeroAreaAtMouse()),
                       makeMenuCallback());
    // The press opened the menu; it is no click.
    setState(juce::Button::buttonNormal);
}

std::function<void(int)> CenterPanelQuickBar::CustomToolbarButton::makeMenuCallback()
{
    // The menu answers asynchronously, so the callback keeps the unit id by value and safe
    // pointers to bar and button. With the bar gone the choice is dropped; with only the button
    // gone it still arrives, as a null button.
    const int unitId = buttonUnitId(*this);
    juce::Component::SafePointer<CenterPanelQuickBar> bar(&quickBar);
    juce::Component::SafePointer<CustomToolbarButton> button(this);
    return [bar, unitId, button](int result)
    {
        if (auto* b = bar.getComponent())
            b->unitMenuChosen(result, unitId, button);
    };
}

void CenterPanelQuickBar::CustomToolbarButton::handleCommandMessage(int)
{
    // Any command message (setSkinMode posts 1000) recolours the fill from the bar's current kind
    // colour, slightly brightened; the message id itself is ignored.
    setColour(juce::TextButton::buttonColourId, quickBar.kindColour(kindIndex).brighter(0.2f));
    repaint();
}

// Factory ----------------------------------------------------------------------

void CenterPanelQuickBar::DemoToolbarItemFactory::getAllToolbarItemIds(juce::Array<int>& ids)
{
    // Unit ids run 1..numUnits, and the toolbar's separator and spacer ids are offered as well.
    for (int id = 1; id <= zu::units::numUnits; ++id)
        ids.add(id);
    ids.add(separatorBarId);
    ids.add(spacerId);
    ids.add(flexibleSpacerId);
}

void CenterPanelQuickBar::DemoToolbarItemFactory::getDefaultItemSet(juce::Array<int>& ids)
{
    ids.addArray({1, 2, 3, 4});
}

juce::ToolbarItemComponent* CenterPanelQuickBar::DemoToolbarItemFactory::createItem(int itemId)
{
    // Only unit ids produce a button; separators, spacers and any other id return null. The bar
    // listens to every button it creates.
    if (!zu::units::isUnitId(itemId))
        return nullptr;
    auto* button = new CustomToolbarButton(itemId, quickBar);
    button->addListener(&quickBar);
    return button;
}

// Quick bar --------------------------------------------------------------------

CenterPanelQuickBar::CenterPanelQuickBar(juce::ValueTree gui) : guiTree(gui)
{
    // Kind colours stay white until setSkinMode copies the processor's unit colours. "TB:" with no
    // ids restores an empty bar; buttons arrive through update.
    kindColours.fill(juce::Colour(0xffffffff));
    baseColour = colorTheme->entry(backgroundEntry, 0);
    addAndMakeVisible(background);
    background.toBack();
    addAndMakeVisible(outline);

    addAndMakeVisible(toolbar);
    toolbar.setColour(juce::Toolbar::backgroundColourId, colorTheme->entry(backgroundEntry, 0));
    toolbar.setEditingActive(false);
    toolbar.restoreFromString(factory, "TB:");
    toolbar.setVertical(false);
    toolbar.setStyle(juce::Toolbar::textOnly);

    addAndMakeVisible(shadowLayer);
}

CenterPanelQuickBar::~CenterPanelQuickBar()
{
    // Each timer is stopped before the toolbar's items are removed.
    stopTimer(reorderTimer);
    stopTimer(blinkTimer);
    stopTimer(blinkEndTimer);
    toolbar.clear();
}

void CenterPanelQuickBar::update(std::vector<int>& ids)
{
    // Builds the toolbar's order string, so ids {3, 1, 2} give "TB:3 1 2". resized must follow
    // because the bar's width depends on the item count, and labels are reapplied because new
    // buttons start with initialText.
    juce::String order("TB:");
    juce::StringArray tokens;
    for (const int id : ids)
        tokens.add(juce::String(id));
    order << tokens.joinIntoString(" ");
    toolbar.restoreFromString(factory, order);
    resized();
    toolbar.updateButtonText(guiTree);
}

juce::Colour CenterPanelQuickBar::kindColour(int k) const noexcept
{
    // Out-of-range k falls on the first or last kind colour.
    return kindColours[(size_t) juce::jlimit(0, numKindColours - 1, k)];
}

CenterPanelQuickBar::CustomToolbarButton* CenterPanelQuickBar::getButton(int index) const
{
    return dynamic_cast<CustomToolbarButton*>(toolbar.getItemComponent(index));
}

void CenterPanelQuickBar::setSkinMode(int skin)
{
    skinMode = skin;
    baseColour = colorTheme->entry(baseEntry, skinMode);
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
    {
        const auto& colours = editor->processor.unitColors;
        // Copies only as many colours as both arrays hold. Each button is then sent a command
        // message so it recolours itself.
        for (size_t k = 0; k < kindColours.size() && k < colours.size(); ++k)
            kindColours[k] = colours[k];
    }
    for (int i = 0; i < toolbar.getNumItems(); ++i)
        if (auto* item = toolbar.getItemComponent(i))
            item->postCommandMessage(1000);
    repaint();
}

void CenterPanelQuickBar::setEditMode(bool on)
{
    toolbar.setEditingActive(on);
    // Edit mode on starts the blink. Off stops it and schedules blinkEndTimer, which restores the
    // idle look after blinkEndDelayMs.
    if (on)
    {
        // Switched on again before the end of the last edit settled: that
        // ending must not switch this edit off under a toggle showing on.
        stopTimer(blinkEndTimer);
        startTimer(blinkTimer, blinkPeriodMs);
        return;
    }
    stopTimer(blinkTimer);
    startTimer(blinkEndTimer, blinkEndDelayMs);
}

void CenterPanelQuickBar::unitLabelChanged()
{
    toolbar.updateButtonText(guiTree);
}

void CenterPanelQuickBar::buttonClicked(juce::Button* button)
{
    // The click goes to the container with the button's unit id; a button without an id, or a bar
    // outside a container, does nothing.
    const int unitId = button == nullptr ? -1 : buttonUnitId(*button);
    if (unitId < 0)
        return;
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
        container->quickAccessButtonClicked(unitId);
}

void CenterPanelQuickBar::unitMenuChosen(int result, int unitId,
                                         juce::Component::SafePointer<CustomToolbarButton> button)
{
    if (result == deleteItemId)
    {
        // Deleting rebuilds this bar, which deletes the clicked button: from
        // here on only the id and this bar are used.
        juce::Component::SafePointer<CenterPanelQuickBar> self(this);
        auto* content = enclosingContent(*this);
        if (content == nullptr)
            return;
        content->deleteItem(unitId);
        if (auto* bar = self.getComponent())
            bar->unitLabelChanged();
        return;
    }
    // Any other result ends here, including 0 from a menu dismissed without a choice.
    if (result != renameItemId)
        return;

    auto* clicked = button.getComponent();
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (clicked == nullptr || editor == nullptr)
        return;
    // The rename window is seeded with the button's current text and sized to 18% by 10% of the
    // editor (a 1000x600 editor gives 180x60). It opens as a callout pointing at the button's
    // bounds in editor coordinates.
    auto window = std::make_unique<RenameWndw>(
        *editor, unitId, clicked->getButtonText(), juce::Colour(0xff303030), juce::Colour(0xffdddddd),
        juce::Colour(0xff2a2a2a), juce::Colour(0xffdddddd), juce::Colour(0xffdddddd), juce::Colour(0xff303030));
    window->setSize((int) (0.18f * (float) editor->getWidth()), (int) (0.1f * (float) editor->getHeight()));
    zu::callout::launch(std::move(window), editor->getLocalArea(clicked, clicked->getLocalBounds()), *editor,
                        juce::Colour(0xff303030), juce::Colour(0xffaaaaaa));
}

void CenterPanelQuickBar::timerCallback(int timerID)
{
    if (timerID == reorderTimer)
    {
        // One-shot: the reorder report fires once per burst of drag events, sending
        // toolbar.toString() to the unit column.
        stopTimer(reorderTimer);
        if (auto* content = enclosingContent(*this))
        {
            content->unitOrderChanged(toolbar.toString());
            // Keys go to the unit column again, not to the dragged button.
            if (auto* view = content->findParentComponentOfClass<juce::Viewport>())
                ZuFocusPolicy::focusIfWindowHasKeys(*view);
        }
        unitLabelChanged();
    }
    else if (timerID == blinkTimer)
    {
        // The level moves by blinkCurrentStep on each tick, and the step's sign flips once the
        // level reaches 0 or 1. With a step of 0.25 from 1.0 it goes 0.75, 0.5, 0.25, 0.0, then
        // climbs back.
        blinkLevel -= blinkCurrentStep;
        if (blinkLevel <= 0.0f || blinkLevel >= 1.0f)
            blinkCurrentStep = -blinkCurrentStep;
        blinkColour = juce::Colour(0xffffffff);
        updateDrawable();
    }
    else if (timerID == blinkEndTimer)
    {
        // One-shot: puts the level, step and colour back to their idle values.
        stopTimer(blinkEndTimer);
        blinkLevel = 1.0f;
        blinkCurrentStep = blinkStep;
        blinkColour = juce::Colour(0xff686868);
        updateDrawable();
    }
}

void CenterPanelQuickBar::resized()
{
    // The inner area is the bounds less 1 px, never negative. The toolbar gets 0.06666 of that
    // width (less 2) per item: an inner width of 602 with 4 items gives 600*0.06666*4, about
    // 159.98, so 159 px.
    auto inner = getLocalBounds().toFloat().reduced(1.0f);
    inner.setSize(juce::jmax(0.0f, inner.getWidth()), juce::jmax(0.0f, inner.getHeight()));
    backgroundPath.clear();
    backgroundPath.addRoundedRectangle(inner, 2.0f);
    shadowLayer.setBounds(inner.toNearestInt());

    const float width = juce::jmax(0.0f, inner.getWidth() - 2.0f) * 0.06666f * (float) toolbar.getNumItems();
    toolbar.setBounds((int) inner.getX() + 2, (int) inner.getY() + 2, (int) width,
                      (int) juce::jmax(0.0f, inner.getHeight() - 2.0f));
    updateDrawable();
}

void CenterPanelQuickBar::updateDrawable()
{
    // The fill uses the theme at the current skin. The outline is a 0.9 px stroke of the same
    // rounded path, in baseColour brightened.
    background.setFill(colorTheme->entry(backgroundEntry, skinMode));
    background.setPath(backgroundPath);
    juce::Path stroked;
    juce::PathStrokeType(0.9f).createStrokedPath(stroked, backgroundPath);
    outline.setFill(baseColour.brighter(0.3f));
    outline.setPath(stroked);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterContent.h"

#include "ZuMirabox_CenterPanelMain.h"
#include "ZuMirabox_CenterUnitPanels.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include "PluginSettingState.h"
#include "ZuConvert.h"
#include "ZuEditorAccess.h"
#include "ZuUnits.h"

namespace
{
// The unit id's index into the per-id tables, clamped.
size_t tableIndex(int unitId)
{
    // Ids are 1-based, so id 1 maps to 0 and id numUnits to numUnits - 1; an id of 0 or below maps
    // to 0, and any id past numUnits maps to the last entry.
    return (size_t) juce::jlimit(0, zu::units::numUnits - 1, unitId - 1);
}

// The integer values of the blank-separated tokens after the first three
// characters; empty tokens read 0, huge ones saturate.
std::vector<int> tokenValues(const juce::String& text)
{
    juce::StringArray tokens;
    // Skips a three-character header, such as the "CT:" that updateVtState writes, then splits on
    // spaces, tabs and line breaks with no quote characters.
    tokens.addTokens(text.substring(3), " \t\r\n", "");
    std::vector<int> values;
    for (const auto& token : tokens)
        values.push_back(zu::parseLeadingInt(token.getCharPointer()));
    return values;
}
} // namespace

// The two children are found or created first, so makeUnitPanel can look up a unit's nodes under
// them; the panels themselves are built later from the saved "ctstate" property.
ZuMirabox_CenterContent::ZuMirabox_CenterContent(juce::AudioProcessorValueTreeState& state, juce::ValueTree gui,
                                                 juce::ValueTree paramTree, MirabelGlobalData& global, ScaleData& scale,
                                                 ChordData& chord, CtrPtchSqData& pitch, LfoData& lfo)
    : guiTree(gui), parameters(state), globalData(global), scaleData(scale), chordData(chord), pitchData(pitch),
      lfoData(lfo)
{
    // Returns the named child of paramTree, appending an empty one if it is absent; when paramTree
    // itself is invalid nothing is appended and the returned tree stays invalid.
    auto childOrNew = [&paramTree](const char* name)
    {
        auto child = paramTree.getChildWithName(name);
        if (!child.isValid() && paramTree.isValid())
        {
            child = juce::ValueTree(name);
            paramTree.appendChild(child, nullptr);
        }
        return child;
    };
    modMain = childOrNew("modmain");
    seqMain = childOrNew("seqmain");
    // Each pitch unit index gets its mod node passed through checkModUnitParamTree; no other kind
    // is handled here.
    if (modMain.isValid())
        for (int index = 0; index < zu::units::unitsOfKind[zu::units::pitch]; ++index)
        {
            juce::Identifier name(zu::units::modNodeName(zu::units::pitch, index));
            checkModUnitParamTree(modMain, name, 0, index);
        }

    // The delayed call goes through a SafePointer, so it does nothing if this component is deleted
    // before firstBuildDelayMs passes.
    juce::Component::SafePointer<ZuMirabox_CenterContent> self(this);
    // Building is delayed because this object is constructed as a member of
    // ZuMirabox_CenterPanelMain before that panel puts it in its viewport, and
    // loadPanelStateFromVt looks up that parent to relayout, refresh the quick bar and restore the
    // scroll position.
    juce::Timer::callAfterDelay(firstBuildDelayMs,
                                [self]
                                {
                                    if (auto* content = self.getComponent())
                                        content->loadPanelStateFromVt();
                                });
}

ZuMirabox_CenterContent::~ZuMirabox_CenterContent()
{
    // The pending colour refresh is stopped before the panels it would recolour are removed.
    stopTimer(colourTimer);
    deleteAllPanels();
}

void ZuMirabox_CenterContent::removeUnitPanelAt(size_t index)
{
    // The panel is detached from this component before erase destroys it through its unique_ptr.
    removeChildComponent(unitPanels[index].get());
    unitPanels.erase(unitPanels.begin() + (std::ptrdiff_t) index);
}

void ZuMirabox_CenterContent::deleteAllPanels()
{
    // Removing from the back means no erase shifts the remaining panels.
    while (!unitPanels.empty())
        removeUnitPanelAt(unitPanels.size() - 1);
    // Add slots are dropped too; updateAddComps rebuilds them as one more than the panel count.
    addSlots.clear();
}

// Builds the panel class for the id's kind, hands it that unit's node under modmain and seqmain,
// then binds it to host parameters and to its seqmain node; returns null for a kind it has no case
// for.
std::unique_ptr<ZuCenterUnitPanelBase> ZuMirabox_CenterContent::makeUnitPanel(int unitId)
{
    const int kind = zu::units::kindOf(unitId), index = zu::units::indexOf(unitId);
    const auto modTree = modMain.getChildWithName(zu::units::modNodeName(kind, index));
    const auto unitTree = seqMain.getChildWithName(zu::units::nodeName(kind, index));
    // A rack panel is built with the CC colour.
    const auto colour =
        colorTheme->entry(unitColourEntry(kind == zu::units::ccRack ? zu::units::cc : zu::units::UnitKind(kind)), 0);
    // panel owns the result, and exactly one of the typed pointers below is set alongside it, so
    // the matching setAttachment call can run once the common setup is done.
    std::unique_ptr<ZuCenterUnitPanelBase> panel;
    ZuMirabox_CenterPitchSeqPanel* pitchPanel = nullptr;
    ZuMirabox_CenterSeqPanelBase* seqPanel = nullptr;
    ZuMirabox_CenterCcRackPanel* rackPanel = nullptr;
    // For the three kinds sharing ZuMirabox_CenterSeqPanelBase, keeps a base pointer before
    // ownership moves into panel; the generic lambda accepts each concrete unique_ptr type.
    const auto keep = [&panel, &seqPanel](auto owned)
    {
        seqPanel = owned.get();
        panel = std::move(owned);
    };
    switch (kind)
    {
    case zu::units::pitch:
    {
        // The pitch panel is the only one given the scale, chord and pitch data.
        auto owned = std::make_unique<ZuMirabox_CenterPitchSeqPanel>(index, guiTree, modTree, colour, globalData,
                                                                     scaleData, chordData, pitchData, lfoData);
        pitchPanel = owned.get();
        panel = std::move(owned);
        break;
    }
    case zu::units::param:
        keep(std::make_unique<ZuMirabox_CenterParamSeqPanel>(index, guiTree, modTree, colour, globalData, lfoData));
        break;
    case zu::units::cc:
        keep(std::make_unique<ZuMirabox_CenterCcSeqPanel>(index, guiTree, modTree, colour, globalData, lfoData));
        break;
    case zu::units::octTp:
        keep(std::make_unique<ZuMirabox_CenterOctTpSeqPanel>(index, guiTree, modTree, colour, globalData, lfoData));
        break;
    case zu::units::ccRack:
    {
        // The rack panel is built without the global data.
        auto rack = std::make_unique<ZuMirabox_CenterCcRackPanel>(index, guiTree, modTree, colour, lfoData);
        rackPanel = rack.get();
        panel = std::move(rack);
        break;
    }
    default:
        // An unhandled kind yields no panel, and addChildUnit then adds nothing.
        return nullptr;
    }
    // Set before setAttachments, since the pitch panel's setAttachments builds its parameter
    // prefix from unitId.
    panel->unitId = unitId;
    // Host parameter attachments come first; the seqmain tree attachments follow below.
    panel->setAttachments(parameters);
    if (pitchPanel != nullptr)
    {
        // Binds the pitch steps and toggles to the unit's seqmain node, with property names under
        // the unit's prefix.
        pitchPanel->setAttachment(unitTree, zu::units::unitPrefix(unitId));
        // A unit added after the last scale or chord change shows the names
        // of the scale or chord that targets it from the start.
        pitchPanel->chordParamChanged();
    }
    if (seqPanel != nullptr)
        seqPanel->setAttachment(unitTree, zu::units::unitPrefix(unitId));
    if (rackPanel != nullptr)
        rackPanel->setAttachment(unitTree, zu::units::unitPrefix(unitId));
    return panel;
}

// Adds the panel hidden, as addChildComponent leaves it invisible; addUnit and
// loadPanelStateFromVt make it visible after setting its toggles. Invalid ids and unhandled kinds
// are skipped silently.
void ZuMirabox_CenterContent::addChildUnit(int unitId, int index)
{
    if (!zu::units::isUnitId(unitId))
        return;
    auto panel = makeUnitPanel(unitId);
    if (panel == nullptr)
        return;
    insertPanel(std::move(panel), index);
    // Restarting the timer on each add means a burst of adds, as in loadPanelStateFromVt, ends in
    // a single colorMapping call colourDelayMs after the last one.
    startTimer(colourTimer, colourDelayMs);
}

// Takes a panel built elsewhere and shows it before insertion; unlike addUnit it does not rebuild
// the add slots, relayout the container or write the ctstate property.
void ZuMirabox_CenterContent::adoptUnitPanel(std::unique_ptr<ZuCenterUnitPanelBase> panel, int index)
{
    if (panel == nullptr)
        return;
    panel->setVisible(true);
    insertPanel(std::move(panel), index);
}

void ZuMirabox_CenterContent::insertPanel(std::unique_ptr<ZuCenterUnitPanelBase> panel, int index)
{
    addChildComponent(*panel);
    // An index outside 0..size-1 appends: with 3 panels, index 3 or -1 goes to the end, while
    // index 1 becomes the second panel.
    const auto at = (index < 0 || index >= (int) unitPanels.size()) ? unitPanels.end() : unitPanels.begin() + index;
    unitPanels.insert(at, std::move(panel));
}

// Linear search by unitId; addUnit uses it to keep one panel per unit.
bool ZuMirabox_CenterContent::hasUnit(int unitId) const
{
    for (auto& panel : unitPanels)
        if (panel != nullptr && panel->unitId == unitId)
            return true;
    return false;
}

// An out-of-range index gives null.
ZuCenterUnitPanelBase* ZuMirabox_CenterContent::getUnitPanel(int index) const
{
    return index >= 0 && index < (int) unitPanels.size() ? unitPanels[(size_t) index].get() : nullptr;
}

AddComp* ZuMirabox_CenterContent::getAddSlot(int index) const
{
    return index >= 0 && index < (int) addSlots.size() ? addSlots[(size_t) index].get() : nullptr;
}

// Rejects invalid ids and ids that already have a panel, so each unit shows at most once.
void ZuMirabox_CenterContent::addUnit(int unitId, int index)
{
    if (!zu::units::isUnitId(unitId) || hasUnit(unitId))
        return;
    addChildUnit(unitId, index);
    // Recomputes where insertPanel put the panel: an out-of-range index appended it, so it is now
    // the last one. With 3 panels and index -1, the new panel sits at 3 and at is 4 - 1 = 3.
    const int at = (index < 0 || index >= (int) unitPanels.size()) ? (int) unitPanels.size() - 1 : index;
    auto* panel = getUnitPanel(at);
    // If nothing was inserted, the panel found there belongs to another unit and the rest is
    // skipped.
    if (panel == nullptr || panel->unitId != unitId)
        return;

    // Defaults for the mod and expand toggles come from the plugin settings and are applied only
    // when this is inside the editor; no notifications are sent.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
    {
        const auto& settings = ZuEditorAccess(editor->processor).getSettings();
        panel->modButton.setToggleState(settings.modPanelByDefault, juce::dontSendNotification);
        panel->colorMappingGlobalStuff();
        // Only pitch panels take the expand default.
        if (zu::units::kindOf(unitId) == zu::units::pitch)
            panel->expandButton.setToggleState(settings.pitchPanelByDefault, juce::dontSendNotification);
    }
    panel->setVisible(true);
    // The add slots are rebuilt because their count follows the panel count.
    updateAddComps();

    // The container relayouts, refreshes its quick bar and scrolls to the new unit.
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
    {
        container->resized();
        container->updateQuickBar();
        container->quickAccessButtonClicked(unitId);
    }
    // The new order and toggles are written to ctstate last, after layout.
    updateVtState();
}

// Removes the first panel with this id; an id with no panel still rebuilds the add slots,
// relayouts and rewrites ctstate.
void ZuMirabox_CenterContent::deleteItem(int unitId)
{
    for (size_t i = 0; i < unitPanels.size(); ++i)
        if (unitPanels[i]->unitId == unitId)
        {
            removeUnitPanelAt(i);
            break;
        }
    updateAddComps();
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
    {
        container->resized();
        container->updateQuickBar();
    }
    updateVtState();
}

// Moves each listed id to the position of its index in the list, searching the whole list each
// time; ids without a panel are skipped. Panels [3,1,2] with ids 2 3 give [2,3,1].
void ZuMirabox_CenterContent::unitOrderChanged(juce::String order)
{
    const auto values = tokenValues(order);
    for (size_t n = 0; n < values.size(); ++n)
        for (size_t i = 0; i < unitPanels.size(); ++i)
            if (unitPanels[i]->unitId == values[n])
            {
                if (i != n)
                {
                    auto panel = std::move(unitPanels[i]);
                    unitPanels.erase(unitPanels.begin() + (std::ptrdiff_t) i);
                    // After the erase the list is one shorter, so a position past its end becomes
                    // an append: panels [5,6] with ids 7 8 5 move 5 at n = 2 to min(2, 1) = 1, the
                    // end.
                    const auto to = juce::jmin(n, unitPanels.size());
                    unitPanels.insert(unitPanels.begin() + (std::ptrdiff_t) to, std::move(panel));
                }
                break;
            }
    // Only a relayout follows; the quick bar is not refreshed here.
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
        container->resized();
    updateVtState();
}

// Without a container nothing is laid out and ctstate is not rewritten.
void ZuMirabox_CenterContent::seqUnitPanelStateChanged()
{
    auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>();
    if (container == nullptr)
        return;
    container->resized();
    updateVtState();
}

void ZuMirabox_CenterContent::getUnitOrderList(std::vector<int>& out) const
{
    // out is replaced, not appended to.
    out.clear();
    for (auto& panel : unitPanels)
        out.push_back(panel->unitId);
}

// Encodes each panel as id * 100 + (minimised + 2 * expanded) * 10 + mod, space-separated after
// "CT:". Unit 3 expanded with its mod panel shown writes 321; minimised and expanded together give
// a tens digit of 3.
void ZuMirabox_CenterContent::updateVtState()
{
    juce::String state("CT:");
    for (auto& panel : unitPanels)
    {
        if (panel == nullptr)
            continue;
        const int minimised = panel->minimizeButton.getToggleState() ? 1 : 0;
        const int expanded = panel->expandButton.getToggleState() ? 1 : 0;
        const int mod = panel->modButton.getToggleState() ? 1 : 0;
        state << juce::String(panel->unitId * 100 + (minimised + 2 * expanded) * 10 + mod) << " ";
    }
    // Stored without an undo manager, so layout changes are not undoable.
    guiTree.setProperty("ctstate", state, nullptr);
    // The same string goes to globalData, keeping it in step with the tree property.
    globalData.loadCenterUnitStateFromString(state);
}

// Rebuilds every panel from the ctstate property, then shows them, rebuilds the add slots and asks
// the container to relayout and restore the scroll position.
void ZuMirabox_CenterContent::loadPanelStateFromVt()
{
    const auto text = guiTree.getProperty("ctstate", "CT:").toString();
    // A missing property reads as "CT:", which still passes this test, so the panels are cleared
    // and the list comes out empty.
    if (text.isNotEmpty())
    {
        deleteAllPanels();

        struct Entry
        {
            int id, state, mod;
        };
        std::vector<Entry> entries;
        std::array<bool, zu::units::numUnits> seen{};
        for (const int v : tokenValues(text))
        {
            // Values under 100 carry no unit id, since v / 100 would be 0.
            if (v < 100)
                continue;
            // Decodes the digit groups: 321 gives id 3, state 2 and mod 1. The id is capped at
            // numUnits, the state at 3, and any nonzero last digit counts as mod shown.
            const Entry entry{juce::jmin(v / 100, zu::units::numUnits), juce::jmin((v % 100) / 10, 3),
                              v % 10 > 0 ? 1 : 0};
            // A repeated id would be a second panel of one unit.
            if (std::exchange(seen[tableIndex(entry.id)], true))
                continue;
            entries.push_back(entry);
        }

        // Each entry is inserted at its own position n, so the panels follow the saved order.
        for (size_t n = 0; n < entries.size(); ++n)
        {
            addChildUnit(entries[n].id, (int) n);
            auto* panel = getUnitPanel((int) n);
            if (panel == nullptr)
                continue;
            const int state = entries[n].state;
            // State 1 or 3 means minimised and 2 or 3 means expanded, matching the tens digit
            // updateVtState writes.
            panel->minimizeButton.setToggleState(state == 1 || state == 3, juce::dontSendNotification);
            panel->colorMappingGlobalStuff();
            if (state >= 2)
                panel->expandButton.setToggleState(true, juce::dontSendNotification);
            panel->modButton.setToggleState(entries[n].mod == 1, juce::dontSendNotification);
            panel->colorMappingGlobalStuff();
        }
    }

    // Runs even when the property was empty and nothing was rebuilt, so existing panels are shown
    // as well.
    for (auto& panel : unitPanels)
        panel->setVisible(true);
    updateAddComps();
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
    {
        container->resized();
        container->updateQuickBar();
        // recallCenterPanelPos also clears the viewport's suppressWrites, so scroll changes made
        // during this rebuild are not saved as the position.
        container->recallCenterPanelPos();
    }
}

// Creates one add slot per insertion gap, panels + 1 in all, each given its position i;
// calcChildBounds relies on that count to alternate slots and panels.
void ZuMirabox_CenterContent::updateAddComps()
{
    addSlots.clear();
    for (int i = 0; i <= (int) unitPanels.size(); ++i)
    {
        addSlots.push_back(std::make_unique<AddComp>(i));
        addAndMakeVisible(*addSlots.back());
    }
}

// Returns a panel's height as a fraction of the content height; a null or minimised panel gets
// minimisedFactor. At a height of 1000, an expanded panel with its mod section shown is 691 px
// tall and a plain one 208.
float ZuMirabox_CenterContent::heightFactorOf(const ZuCenterUnitPanelBase* panel) const
{
    if (panel == nullptr || panel->minimizeButton.getToggleState())
        return minimisedFactor;
    const bool mod = panel->modButton.getToggleState();
    if (panel->expandButton.getToggleState())
        return mod ? 0.691f : 0.447887f;
    return mod ? 0.4418f : 0.2085f;
}

// Lays out slot, panel, slot, and so on down to a final slot, and returns the total height the
// content needs. With an area of 500 by 1000, H is 999, gap 10, addH 14, innerW 480, inset 187,
// addW 106, addX 197 and slotPitch 34.
int ZuMirabox_CenterContent::calcChildBounds(juce::Rectangle<int> area)
{
    const float H = area.getHeight() >= 1 ? (float) (area.getHeight() - 1) : 0.0f;
    const int W = area.getWidth();
    const int gap = juce::jmax(2, (int) (H * 0.0105f));
    const int addH = juce::jmax(4, (int) (H * 0.015f));
    const int innerW = juce::jmax(0, W - 2 * gap);
    const int inset = (int) ((float) innerW * 0.39f);
    const int addW = juce::jmax(0, innerW - 2 * inset);
    const int addX = inset + gap;
    // slotPitch is the vertical space one add slot takes with its gaps; quickAccessButtonClicked
    // scrolls up by it so the slot above a unit stays in view.
    slotPitch = addH + 2 * gap;

    slotRects.clear();
    const size_t n = addSlots.size() + unitPanels.size();
    int y = gap;
    for (size_t j = 0; j < n; ++j)
    {
        juce::Rectangle<int> r;
        if (j % 2 == 0)
            r = {addX, y, addW, addH};
        else
        {
            // Odd rectangles are panels: j = 3 is panel k = 1.
            const size_t k = (j - 1) / 2;
            // An odd rectangle without a matching panel gets the minimised height.
            const auto* panel = k < unitPanels.size() ? unitPanels[k].get() : nullptr;
            r = {gap, y, innerW, juce::jmax(0, (int) (heightFactorOf(panel) * H))};
        }
        slotRects.push_back(r);
        // Each rectangle starts one gap below the previous one.
        y = r.getBottom() + gap;
    }

    // Even rectangles go to add slots and odd ones to panels, in list order.
    for (size_t i = 0; i < addSlots.size(); ++i)
        if (2 * i < slotRects.size())
            addSlots[i]->setBounds(slotRects[2 * i]);
    for (size_t k = 0; k < unitPanels.size(); ++k)
        if (2 * k + 1 < slotRects.size())
            unitPanels[k]->setBounds(slotRects[2 * k + 1]);

    // The content ends a little below the last slot: with addH 14 the tail is 3 px, and it is
    // never under 1.
    const int tail = juce::jmax(1, (int) ((float) addH * 0.28f));
    return slotRects.empty() ? tail : slotRects.back().getBottom() + tail;
}

// Returns the unit's panel top within the content; the three position arguments are not used. A
// missing unit gives -1 with four panels or fewer and 0 otherwise, and the caller clamps the
// result to the top.
int ZuMirabox_CenterContent::getForcustYpos(int unitId, int, int, int) const
{
    for (auto& panel : unitPanels)
        if (panel->unitId == unitId)
            return panel->getY();
    return unitPanels.size() <= 4 ? -1 : 0;
}

void ZuMirabox_CenterContent::unitNameChanged(int unitId, juce::String name)
{
    // Sent with notification, so the label's listeners see the new name.
    for (auto& panel : unitPanels)
        if (panel->unitId == unitId)
            panel->nameLabel.setText(name, juce::sendNotification);
}

void ZuMirabox_CenterContent::scaleParamChanged()
{
    // Only panels with an expand button get scale updates.
    for (auto& panel : unitPanels)
        if (panel->withExpandButton)
            panel->scaleParamChanged();
}

void ZuMirabox_CenterContent::chordParamChanged()
{
    // Same filter as scaleParamChanged, for chord changes.
    for (auto& panel : unitPanels)
        if (panel->withExpandButton)
            panel->chordParamChanged();
}

void ZuMirabox_CenterContent::timerCallback(int timerId)
{
    if (timerId != colourTimer)
        return;
    // The colour timer acts as one-shot: it stops itself before recolouring.
    stopTimer(colourTimer);
    colorMapping();
}

void ZuMirabox_CenterContent::colorMapping()
{
    // panelColor, used by paint, follows the current skin, and every panel is switched to it.
    panelColor = colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode);
    for (auto& panel : unitPanels)
        panel->setSkinMode(skinMode);
    repaint();
}

void ZuMirabox_CenterContent::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

// Empty: ZuMirabox_CenterPanelMain sizes this component and places its children through
// calcChildBounds.
void ZuMirabox_CenterContent::resized() {}

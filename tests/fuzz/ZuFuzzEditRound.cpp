// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzEditRound.h"

#include "ModelTreeCompare.h"
#include "SameState.h"
#include "ZuFuzzXml.h"
#include "ZuParamTrees.h"
#include "ZuTextBounds.h"
#include "ZuUnits.h"
#include "ZuXmlGuard.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <unordered_set>

namespace zufuzz
{
namespace
{
namespace units = zu::units;

// The first step value of each kind (a rack's knob value), and values for it
// and for a slot's frequency knob that lie inside every range they have.
const char* stepStem(int kind)
{
    switch (kind)
    {
    case units::pitch:
        return "pch";
    case units::octTp:
        return "stp";
    case units::ccRack:
        return "kval";
    default:
        return "sval";
    }
}

double stepValue(int kind, bool inA)
{
    if (kind == units::pitch || kind == units::octTp)
        return inA ? 3.0 : 7.0;
    return inA ? 0.25 : 0.75;
}

double slotValue(bool inA)
{
    return inA ? 0.25 : 0.75;
}

constexpr const char* slotStem = "kfr";

struct Plan
{
    UnitRef unit;
    int a, b, step, slot;
    juce::Identifier stepId, slotId;

    int id() const { return units::unitIdOf(unit.kind, unit.index); }
    std::string name() const { return "unit " + std::to_string(id()); }
};

juce::ValueTree liveUnit(ZumiraboxAudioProcessor& p, const Plan& plan)
{
    return p.paramTree.getChildWithName("seqmain").getChildWithName(units::nodeName(plan.unit.kind, plan.unit.index));
}

juce::ValueTree liveSlot(ZumiraboxAudioProcessor& p, const Plan& plan)
{
    return p.paramTree.getChildWithName("modmain")
        .getChildWithName(units::modNodeName(plan.unit.kind, plan.unit.index))
        .getChildWithName(units::slotNodeName(plan.slot));
}

juce::ValueTree storedUnit(ZumiraboxAudioProcessor& p, const Plan& plan, int snapshot)
{
    return p.snapTree.getChildWithName(units::nodeName(plan.unit.kind, plan.unit.index))
        .getChildWithName(units::snapNodeName(snapshot));
}

juce::ValueTree storedSlot(ZumiraboxAudioProcessor& p, const Plan& plan, int snapshot)
{
    return p.snapTree.getChildWithName("modsnapmain")
        .getChildWithName(units::modSnapNodeName(plan.unit.kind, plan.unit.index))
        .getChildWithName(units::snapNodeName(snapshot))
        .getChildWithName(units::storedSlotNodeName(plan.slot));
}

bool holds(const juce::ValueTree& node, const juce::Identifier& id, double value)
{
    const auto* v = node.getPropertyPointer(id);
    return v != nullptr && (double) *v == value;
}

// An edit as the editor's step knob and slot knob make it, in the snapshot
// the unit's live trees hold.
std::string edit(ZumiraboxAudioProcessor& p, const Plan& plan, bool inA)
{
    auto unit = liveUnit(p, plan);
    auto slot = liveSlot(p, plan);
    if (!unit.isValid())
        return plan.name() + " has no live node";
    if (!slot.isValid())
        return plan.name() + " has no live node for modulation slot " + std::to_string(plan.slot + 1);
    unit.setProperty(plan.stepId, stepValue(plan.unit.kind, inA), nullptr);
    slot.setProperty(plan.slotId, slotValue(inA), nullptr);
    return {};
}

// Every unit's snapshot parameter set, as host automation or the snapshot
// buttons set it, and the switches carried out as the switch timer does.
void switchAll(ZumiraboxAudioProcessor& p, const std::vector<Plan>& plans, bool toB)
{
    if (plans.empty())
        return;
    for (const auto& plan : plans)
        p.setValueToValueTree(p.kindSnapParamIndex[plan.unit.kind][plan.unit.index], (float) (toB ? plan.b : plan.a));
    p.timerCallback(ZumiraboxAudioProcessor::snapshotSwitchTimer);
}

std::string editsKept(ZumiraboxAudioProcessor& p, const std::vector<Plan>& plans, const std::string& after)
{
    const auto where = [&](const Plan& plan, int snapshot)
    { return "after " + after + ", the edit of " + plan.name() + " in snapshot " + std::to_string(snapshot); };
    for (const auto& plan : plans)
    {
        if (p.liveSnapshotOfUnit(plan.id()) != plan.a)
            return "after " + after + ", " + plan.name() + " holds snapshot " +
                   std::to_string(p.liveSnapshotOfUnit(plan.id())) + ", not " + std::to_string(plan.a);
        if (!holds(liveUnit(p, plan), plan.stepId, stepValue(plan.unit.kind, true)))
            return where(plan, plan.a) + " is lost from its step";
        if (!holds(liveSlot(p, plan), plan.slotId, slotValue(true)))
            return where(plan, plan.a) + " is lost from its modulation slot";
        if (!holds(storedUnit(p, plan, plan.b), plan.stepId, stepValue(plan.unit.kind, false)))
            return where(plan, plan.b) + " is not stored for its step";
        if (!holds(storedSlot(p, plan, plan.b), slotStem, slotValue(false)))
            return where(plan, plan.b) + " is not stored for its modulation slot";
    }
    return {};
}

// Elements and attribute counts only (JUCE's attribute list is walked from
// its start for each index): a count that differs is what an attribute given
// twice shows, as our parser keeps one of them.
std::string sameElement(const juce::XmlElement& theirs, const juce::ValueTree& ours, const juce::String& path)
{
    const auto here = path + "/" + theirs.getTagName();
    if (theirs.getTagName() != ours.getType().toString())
        return (here + ": our parser read " + ours.getType().toString()).toStdString();
    if (theirs.getNumAttributes() != ours.getNumProperties())
        return (here + ": " + juce::String(theirs.getNumAttributes()) + " attributes, our parser read " +
                juce::String(ours.getNumProperties()) + " (an attribute given twice?)")
            .toStdString();
    if (theirs.getNumChildElements() != ours.getNumChildren())
        return (here + ": " + juce::String(theirs.getNumChildElements()) + " elements, our parser read " +
                juce::String(ours.getNumChildren()))
            .toStdString();
    int i = 0;
    for (const auto* child : theirs.getChildIterator())
        if (auto differs = sameElement(*child, ours.getChild(i++), here); !differs.empty())
            return differs;
    return {};
}

// A plain scan of a save's text, which keeps every attribute it meets: a
// tenth of the cost of JUCE's parser. Its lists are kept from call to call
// (message thread only).
const xml::Map& scanOf(const char* text, size_t length)
{
    static xml::Map map;
    map.scan(reinterpret_cast<const uint8_t*>(text), length);
    return map;
}

// JUCE's parser appends each reference in a value to all of the value read
// before it, so a value of megabytes of references takes it minutes (an
// attribute the plug-in does not know keeps what the document gave it, and
// the writer gives every character beyond ASCII as a reference). A save with
// a value longer than this is compared with the plain scan instead.
constexpr size_t longestValueForJuce = 64 << 10;

size_t longestValue(const xml::Map& map)
{
    size_t longest = 0;
    for (const auto& a : map.attributes)
        longest = std::max(longest, a.valueEnd - a.valueStart);
    return longest;
}

// The same comparison as sameElement's against the plain scan.
std::string sameCounts(const zu::statetext::Document& ours, const xml::Map& map)
{
    std::vector<juce::ValueTree> preorder;
    for (auto it = ours.children.rbegin(); it != ours.children.rend(); ++it)
        preorder.push_back(*it);
    for (size_t i = 1; i < map.elements.size(); ++i)
    {
        if (preorder.empty())
            return "the save holds more elements than our parser read";
        const auto node = preorder.back();
        preorder.pop_back();
        for (int c = node.getNumChildren(); --c >= 0;)
            preorder.push_back(node.getChild(c));
        const auto& element = map.elements[i];
        if (map.nameOf(element) != node.getType().toString().toRawUTF8())
            return "the save's element " + std::string(map.nameOf(element)) + " reads as " +
                   node.getType().toString().toStdString();
        if ((int) element.numAttributes != node.getNumProperties())
            return "the save's element " + std::string(map.nameOf(element)) + " has " +
                   std::to_string(element.numAttributes) + " attributes, our parser read " +
                   std::to_string(node.getNumProperties()) + " (an attribute given twice?)";
    }
    return preorder.empty() ? std::string() : "our parser read more elements than the save holds";
}

// The start of a text for a message, and its length where it is long.
std::string excerpt(const juce::String& text)
{
    const auto start = text.substring(0, 40).toStdString();
    return text.length() > 40 ? start + "...\" (" + std::to_string(text.length()) + " characters)" : start + "\"";
}

// Whether a text reads as a finite number, all of it, as the host
// parameters are written (a number in its shortest form).
bool readsAsFiniteNumber(const juce::String& text)
{
    const auto* start = text.toRawUTF8();
    const auto* end = start + text.getNumBytesAsUTF8();
    double value = 0.0;
    const auto [at, error] = std::from_chars(start, end, value);
    return error == std::errc() && at == end && std::isfinite(value);
}

// The first of the three trees (main, param, snapshots) that holds a value
// out of its bounds against a new instance's, with where; a tree that is
// missing counts as one.
std::string treesOutOfBounds(const std::vector<juce::ValueTree>& trees, const std::string& whose)
{
    const juce::ValueTree* layouts[] = {&ZuParamBase::layoutMainTree(), &ZuParamBase::layoutParamTree(),
                                        &ZuParamBase::layoutSnapTree()};
    for (const auto* layout : layouts)
    {
        const auto tree = std::find_if(trees.begin(), trees.end(),
                                       [layout](const juce::ValueTree& t) { return t.hasType(layout->getType()); });
        if (tree == trees.end())
            return whose + " has no tree " + layout->getType().toString().toStdString();
        if (const auto found = zu::unitops::findValueOutOfBounds(*tree, *layout); found.isNotEmpty())
            return whose + " holds a value out of its bounds: " + found.toStdString();
    }
    return {};
}
} // namespace

std::vector<UnitRef> listedUnits(ZumiraboxAudioProcessor& p)
{
    std::vector<UnitRef> out;
    const auto list = p.globalData.getCenterUnits();
    for (const int id : list)
    {
        const UnitRef unit{units::kindOf(id), units::indexOf(id)};
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const UnitRef& u) { return u.kind == unit.kind && u.index == unit.index; });
        if (units::isUnit(unit.kind, unit.index) && !seen)
            out.push_back(unit);
    }
    return out;
}

bool sameState(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return zutest::sameState({static_cast<const char*>(a.getData()), a.getSize()},
                             {static_cast<const char*>(b.getData()), b.getSize()});
}

std::string firstDifference(const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const std::string_view x(static_cast<const char*>(a.getData()), a.getSize());
    const std::string_view y(static_cast<const char*>(b.getData()), b.getSize());
    // The header holds the text's length: the text tells where they differ.
    const auto start = std::min<size_t>(8, std::min(x.size(), y.size()));
    const auto [at, ignored] =
        std::mismatch(x.begin() + (std::ptrdiff_t) start, x.begin() + (std::ptrdiff_t) std::min(x.size(), y.size()),
                      y.begin() + (std::ptrdiff_t) start);
    const auto offset = (size_t) (at - x.begin());
    const auto from = offset > 40 ? offset - 40 : 0;
    return "at byte " + std::to_string(offset) + ": \"" + std::string(x.substr(from, 80)) + "\" then \"" +
           std::string(y.substr(from, 80)) + "\"";
}

std::string nameOutOfBounds(const std::string& what, const juce::String& name)
{
    if (zu::isWithinNameBound(name))
        return {};
    return what + " is longer than a name may be: \"" + excerpt(name);
}

std::string valueOutOfBounds(ZumiraboxAudioProcessor& p)
{
    if (auto found = treesOutOfBounds({p.mainTree, p.paramTree, p.snapTree}, "the processor"); !found.empty())
        return found;
    return nameOutOfBounds("the processor's preset name", p.presetName.toString());
}

std::string checkSave(const juce::MemoryBlock& chunk, bool withJuce)
{
    if (chunk.getSize() <= 9)
        return "the save is empty";
    const auto* text = static_cast<const char*>(chunk.getData()) + 8;
    const auto length = std::min<size_t>(juce::ByteOrder::littleEndianInt(text - 4), chunk.getSize() - 8);
    if (length > zu::maxStateDocumentBytes)
        return "the save holds " + std::to_string(length >> 20) + " MB, more than the plug-in reads";
    // A save goes into presets as well, which every reader screens.
    if (!zu::screenXml(text, length).accepted)
        return "the screen refuses the save";
    const auto ours = zu::statetext::parseDocument(text, length);
    if (!ours.has_value())
        return "our parser does not read the save";
    std::unordered_set<const void*> names;
    for (const auto& [name, value] : ours->attributes)
    {
        if (!names.insert(name.getCharPointer().getAddress()).second)
            return "the save's root has " + name.toString().toStdString() + " twice";
        if (!readsAsFiniteNumber(value))
            return "the save's root gives " + name.toString().toStdString() + " as \"" + excerpt(value) +
                   ", which reads as no finite number";
    }
    if (auto found = treesOutOfBounds(ours->children, "the save"); !found.empty())
        return found;
    if (const auto& scan = scanOf(text, length); !withJuce || longestValue(scan) > longestValueForJuce)
        return sameCounts(*ours, scan);

    const auto theirs = juce::parseXML(juce::String::fromUTF8(text, (int) length));
    if (theirs == nullptr)
    {
        juce::XmlDocument again(juce::String::fromUTF8(text, (int) length));
        again.getDocumentElement();
        return "JUCE's parser does not read the save: " + again.getLastParseError().toStdString();
    }
    if (theirs->getTagName() != ours->tag || theirs->getNumAttributes() != (int) ours->attributes.size())
        return "the save's root reads differently with JUCE's parser";
    if (theirs->getNumChildElements() != (int) ours->children.size())
        return "the save's root holds other elements with JUCE's parser";
    size_t i = 0;
    for (const auto* child : theirs->getChildIterator())
        if (auto differs = sameElement(*child, ours->children[i++], ours->tag); !differs.empty())
            return "the save reads differently with JUCE's parser: " + differs;
    return {};
}

std::string editSwitchSaveAndCheck(ZumiraboxAudioProcessor& p, ZumiraboxAudioProcessor& reader,
                                   const std::vector<UnitRef>& list, uint32_t variant, Depth depth)
{
    std::vector<Plan> plans;
    for (const auto& unit : list)
    {
        Plan plan{unit, 0, 0, 0, 0, {}, {}};
        plan.a = p.liveSnapshotOfUnit(plan.id());
        plan.b = (plan.a + 1 + (int) (variant % 7)) % units::numSnapshots;
        plan.step = (int) (variant % (unit.kind == units::ccRack ? units::numRackKnobs : units::numSteps));
        plan.slot = (int) ((variant / 7) % units::numSlots);
        plan.stepId = units::stepKey(unit.kind, unit.index, stepStem(unit.kind), plan.step);
        plan.slotId = units::slotKey(unit.kind, unit.index, plan.slot, slotStem);
        plans.push_back(plan);
    }

    for (const auto& plan : plans)
        if (auto failed = edit(p, plan, true); !failed.empty())
            return failed;
    switchAll(p, plans, true);
    for (const auto& plan : plans)
        if (auto failed = edit(p, plan, false); !failed.empty())
            return "after a switch, " + failed;
    switchAll(p, plans, false);
    if (auto lost = editsKept(p, plans, "edits, a switch, edits and a switch back"); !lost.empty())
        return lost;
    // A document that lists no unit still has one unit's models compared.
    // They are compared after every edit round, however deep, so that an
    // input that finds a difference finds it again on its own.
    const bool thorough = depth == Depth::thorough;
    const int kind = (int) (variant / 4 % units::numKinds);
    const auto compared = plans.empty() ? UnitRef{kind, (int) (variant % (uint32_t) units::unitsOfKind[(size_t) kind])}
                                        : plans[variant % plans.size()].unit;
    if (auto differs =
            thorough ? zutest::modelsAgainstTrees(p) : zutest::unitModelsAgainstTrees(p, compared.kind, compared.index);
        !differs.empty())
        return "after edits and switches, the models differ from the trees: " + differs;
    if (depth == Depth::edits)
        return {};

    juce::MemoryBlock saved, again;
    p.getStateInformation(saved);
    if (auto wrong = checkSave(saved, thorough); !wrong.empty())
        return "the save after edits and switches: " + wrong;
    reader.setStateInformation(saved.getData(), (int) saved.getSize());
    reader.getStateInformation(again);
    if (!sameState(saved, again))
        return "an instance that loads the save saves other bytes, " + firstDifference(saved, again);
    return editsKept(reader, plans, "a save and its load into another instance");
}
} // namespace zufuzz

// SPDX-License-Identifier: GPL-3.0-or-later
// A document the plug-in did not write whole (a node missing, some of a
// node's properties missing, a node held twice, out of order or under another
// name) loads into trees that every later edit, switch and save can use: each
// snapshot keeps its own edits, the models hold what the trees hold, and the
// next save holds every node and reads back to itself. The same after a unit
// preset that lacks a node or part of one.
#include "ModelTreeCompare.h"
#include "ProcessorWait.h"
#include "StateChunks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using zutest::load;
using zutest::save;
using namespace zu::units;

using Path = std::vector<juce::String>;

void switchUnit(ZumiraboxAudioProcessor& p, int kind, int index, int snapshot)
{
    p.setValueToValueTree(p.kindSnapParamIndex[kind][index], (float) snapshot);
}

// Waits until every queued snapshot switch is carried out. The edits' "Dummy"
// flip may still be waiting, which no check here reads.
bool switchesDone(ZumiraboxAudioProcessor& p)
{
    return zutest::pumpUntil([&p] { return !p.hasPendingSwitches() && !p.isTimerRunning(p.snapshotSwitchTimer); });
}

double number(const juce::var& v)
{
    return v.toString().getDoubleValue();
}

// Every numeric property of node set to a small whole number of its own (one
// that every key's range holds), most away from the defaults; salt tells two
// fills apart.
void fillNumbers(juce::ValueTree node, int salt)
{
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = node.getPropertyName(i);
        const auto& v = node.getProperty(name);
        if (v.isInt())
            node.setProperty(name, (i + salt) % 3, nullptr);
        else if (v.isDouble())
            node.setProperty(name, 1.0 + (i + salt) % 3, nullptr);
    }
}

// Every unit with values of its own in snapshots A and B, both stored, and
// playing A: the document then holds every kind of node filled, and a value
// that came from elsewhere shows.
void fillSnapshotsAAndB(ZumiraboxAudioProcessor& p, int salt)
{
    for (int s : {1, 0})
    {
        for (int id = 1; id <= numUnits; ++id)
            switchUnit(p, kindOf(id), indexOf(id), s);
        ASSERT_TRUE(switchesDone(p));
        for (int id = 1; id <= numUnits; ++id)
        {
            const int kind = kindOf(id), index = indexOf(id);
            fillNumbers(p.paramTree.getChildWithName("seqmain").getChildWithName(nodeName(kind, index)), salt + s);
            const auto mods = p.paramTree.getChildWithName("modmain").getChildWithName(modNodeName(kind, index));
            for (int k = 0; k < numSlots; ++k)
                fillNumbers(mods.getChildWithName(slotNodeName(k)), salt + s + k);
        }
    }
}

// Where a unit's data lives: the unit named on a node's path (the first pitch
// unit for the nodes all units share) and the modulation slot named there
// (the first when none is).
struct Place
{
    int kind = pitch;
    int index = 0;
    int slot = 0;
    // No unit named: a node all units share.
    bool shared = true;
};

Place placeOf(const Path& path)
{
    Place place;
    for (const auto& name : path)
    {
        for (int id = 1; id <= numUnits; ++id)
            if (name == nodeName(id) || name == modNodeName(kindOf(id), indexOf(id)) || name == modSnapNodeName(id))
                place = {kindOf(id), indexOf(id), place.slot, false};
        for (int k = 0; k < numSlots; ++k)
            if (name == slotNodeName(k) || name == storedSlotNodeName(k))
                place.slot = k;
    }
    return place;
}

// Every kind of node once per unit kind: the nodes all units share, and those
// of the first unit of each kind, of its snapshots A and B (the two the test
// switches between) and of its first modulation slot.
bool isRepresentative(const Path& path)
{
    for (const auto& name : path)
    {
        for (int id = 1; id <= numUnits; ++id)
            if (indexOf(id) > 0 &&
                (name == nodeName(id) || name == modNodeName(kindOf(id), indexOf(id)) || name == modSnapNodeName(id)))
                return false;
        for (int s = 2; s < numSnapshots; ++s)
            if (name == snapNodeName(s))
                return false;
        for (int k = 1; k < numSlots; ++k)
            if (name == slotNodeName(k) || name == storedSlotNodeName(k))
                return false;
    }
    return true;
}

void collectPaths(const juce::XmlElement& node, Path path, std::vector<Path>& out)
{
    path.push_back(node.getTagName());
    if (isRepresentative(path))
        out.push_back(path);
    for (auto* child : node.getChildIterator())
        collectPaths(*child, path, out);
}

juce::XmlElement* elementAt(juce::XmlElement& root, const Path& path, size_t depth)
{
    auto* node = &root;
    for (size_t i = 0; node != nullptr && i < depth; ++i)
        node = node->getChildByName(path[i]);
    return node;
}

enum class Damage
{
    removed,
    halfEmptied,
    heldTwice,
    movedLast,
    renamed,
    // A unit preset's snapshot without the values of its later half of steps
    // (knobs): step 1 stays, as it tells the unit's kind.
    laterStepsStripped
};

const char* nameOf(Damage d)
{
    static const char* const names[] = {"removed",    "half emptied", "held twice",
                                        "moved last", "renamed",      "later steps stripped"};
    return names[(int) d];
}

// The last step (knob) of a unit kind.
int lastStepOf(int kind)
{
    return kind == ccRack ? numRackKnobs : numSteps;
}

// Attributes stripped: every second one from the first, or those of a preset
// snapshot's steps (knobs) past the first half.
void strip(juce::XmlElement& node, Damage d, int kind)
{
    for (int i = node.getNumAttributes(); --i >= 0;)
    {
        const auto name = node.getAttributeName(i);
        const int step = name.upToFirstOccurrenceOf("_", false, false).getTrailingIntValue();
        if (d == Damage::halfEmptied ? i % 2 == 0 : step > lastStepOf(kind) / 2)
            node.removeAttribute(name);
    }
}

// Every attribute of a node and its descendants changed, text or number.
void alter(juce::XmlElement& node)
{
    for (int i = 0; i < node.getNumAttributes(); ++i)
        node.setAttribute(node.getAttributeName(i), node.getAttributeValue(i) + "1");
    for (auto* child : node.getChildIterator())
        alter(*child);
}

// Damages the node at path (below root) in place; kind is the unit kind of a
// unit preset.
void damage(juce::XmlElement& root, const Path& path, Damage d, int kind = pitch)
{
    auto* parent = elementAt(root, path, path.size() - 1);
    auto* node = elementAt(root, path, path.size());
    ASSERT_NE(node, nullptr);
    switch (d)
    {
    case Damage::removed:
        parent->removeChildElement(node, true);
        break;
    case Damage::halfEmptied:
    case Damage::laterStepsStripped:
        strip(*node, d, kind);
        break;
    case Damage::heldTwice:
    {
        auto* copy = new juce::XmlElement(*node);
        alter(*copy);
        int index = 0;
        while (parent->getChildElement(index) != node)
            ++index;
        parent->insertChildElement(copy, index + 1);
        break;
    }
    case Damage::movedLast:
        parent->removeChildElement(node, false);
        parent->addChildElement(node);
        break;
    case Damage::renamed:
        node->setTagName(node->getTagName() + "x");
        break;
    }
}

// The first difference between an element and the tree node that was loaded
// from it: an attribute the node lacks or holds another value of, or a child
// element without such a node.
juce::String differenceFrom(const juce::XmlElement& element, const juce::ValueTree& node)
{
    if (!node.isValid())
        return element.getTagName() + " is missing";
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (node.getProperty(element.getAttributeName(i)).toString() != element.getAttributeValue(i))
            return element.getTagName() + "." + element.getAttributeName(i) + " differs";
    for (auto* child : element.getChildIterator())
        if (const auto text = differenceFrom(*child, node.getChildWithName(child->getTagName())); text.isNotEmpty())
            return text;
    return {};
}

juce::ValueTree treeAt(ZumiraboxAudioProcessor& p, const Path& path)
{
    auto node = path[0] == "maintree" ? p.mainTree : path[0] == "param" ? p.paramTree : p.snapTree;
    for (size_t i = 1; i < path.size(); ++i)
        node = node.getChildWithName(path[i]);
    return node;
}

// Where a saved tree departs from the same tree of a new instance: a node of
// the layout missing or held twice, a node with fewer properties than the
// layout's, or a stored snapshot holding some but fewer than its defaults.
juce::String departure(const juce::ValueTree& saved, const juce::ValueTree& layout, const juce::ValueTree& defaults,
                       const juce::String& path)
{
    const bool stored = layout.getNumProperties() == 0 && layout.getNumChildren() == 0;
    const int wanted = stored && saved.getNumProperties() > 0 ? defaults.getNumProperties() : layout.getNumProperties();
    if (saved.getNumProperties() < wanted)
        return path + " holds " + juce::String(saved.getNumProperties()) + " of " + juce::String(wanted);
    auto own = layout.getChildWithName("snapdef");
    if (!own.isValid())
        own = layout.getChildWithName("moddef");
    for (const auto& child : layout)
    {
        const auto name = path + "/" + child.getType().toString();
        int count = 0;
        for (const auto& s : saved)
            count += s.getType() == child.getType() ? 1 : 0;
        if (count != 1)
            return name + " held " + juce::String(count) + " times";
        if (const auto text =
                departure(saved.getChildWithName(child.getType()), child, own.isValid() ? own : defaults, name);
            text.isNotEmpty())
            return text;
    }
    return {};
}

// A saved chunk that reads as a document with every node of a new instance.
juce::String departureFromLayout(const juce::MemoryBlock& chunk)
{
    if (chunk.getSize() <= 9)
        return "no chunk";
    auto document = zu::statetext::parseDocument(static_cast<const char*>(chunk.getData()) + 8, chunk.getSize() - 9);
    if (!document.has_value())
        return "the save does not parse";
    for (const auto* layout :
         {&ZuParamBase::layoutMainTree(), &ZuParamBase::layoutParamTree(), &ZuParamBase::layoutSnapTree()})
        if (const auto text = departure(document->child(layout->getType()), *layout, {}, layout->getType().toString());
            text.isNotEmpty())
            return text;
    return {};
}

// The main value of each kind's steps (knobs) and the values step 1 takes in
// A and B; the same for a slot.
struct Edit
{
    const char* key;
    double a, b;
};
const Edit stepEdits[numKinds] = {
    {"pch", 7, 3}, {"sval", 0.75, 0.25}, {"sval", 0.75, 0.25}, {"stp", 7, 3}, {"kval", 0.75, 0.25}};
const Edit slotEdit{"kfr", 0.25, 0.75};

juce::Identifier stepKeyOf(const Place& place, int step)
{
    return numberedKey(unitPrefix(place.kind, place.index), stepEdits[place.kind].key, step);
}

// What a unit's snapshot B holds once loaded: reference's values, each
// replaced by the loaded node's where that held one (names with prefix put
// before the node's).
juce::ValueTree overlaid(const juce::ValueTree& reference, const juce::XmlElement* node,
                         const juce::String& prefix = {})
{
    auto result = reference.createCopy();
    for (int i = 0; node != nullptr && i < node->getNumAttributes(); ++i)
        result.setProperty(prefix + node->getAttributeName(i), node->getAttributeValue(i), nullptr);
    return result;
}

// The first property of expected that node shows otherwise (numbers compared
// as the models read them, in single precision); names in node with prefix
// put before expected's.
std::string firstDifference(const juce::ValueTree& node, const juce::ValueTree& expected,
                            const juce::String& prefix = {})
{
    for (int i = 0; i < expected.getNumProperties(); ++i)
    {
        const auto name = expected.getPropertyName(i);
        const auto got = node.getProperty(prefix + name.toString()).toString();
        const auto wanted = expected.getProperty(name).toString();
        if (got != wanted && (float) got.getDoubleValue() != (float) wanted.getDoubleValue())
            return name.toString().toStdString() + " is " + got.toStdString() + ", not " + wanted.toStdString();
    }
    return {};
}

struct Sequence
{
    ZumiraboxAudioProcessor& p;
    Place place;
    // What B and B's slot hold once loaded (slot names without prefix).
    juce::ValueTree loadedB, loadedBSlot;

    juce::ValueTree liveUnit() const
    {
        return p.paramTree.getChildWithName("seqmain").getChildWithName(nodeName(place.kind, place.index));
    }
    juce::ValueTree liveSlot() const
    {
        return p.paramTree.getChildWithName("modmain")
            .getChildWithName(modNodeName(place.kind, place.index))
            .getChildWithName(slotNodeName(place.slot));
    }
    juce::ValueTree storedUnit(int s) const
    {
        return p.snapTree.getChildWithName(nodeName(place.kind, place.index)).getChildWithName(snapNodeName(s));
    }
    juce::ValueTree storedSlot(int s) const
    {
        return p.snapTree.getChildWithName("modsnapmain")
            .getChildWithName(modSnapNodeName(place.kind, place.index))
            .getChildWithName(snapNodeName(s))
            .getChildWithName(storedSlotNodeName(place.slot));
    }
    juce::Identifier stepKey() const { return stepKeyOf(place, 1); }
    juce::Identifier slotKeyLive() const { return slotKey(place.kind, place.index, place.slot, slotEdit.key); }

    // A switch through the unit's host parameter, carried out.
    bool switchTo(int snapshot) const
    {
        switchUnit(p, place.kind, place.index, snapshot);
        return switchesDone(p);
    }

    // Edits step 1 and the slot in A, switches to B (which shows what was
    // loaded into it, nothing of A) and edits them there, switches back to A;
    // returns the first thing that is not as it should be, empty when all is.
    std::string run() const
    {
        const auto& step = stepEdits[place.kind];
        liveUnit().setProperty(stepKey(), step.a, nullptr);
        liveSlot().setProperty(slotKeyLive(), slotEdit.a, nullptr);
        if (!switchTo(1))
            return "the switch to B never ended";
        if (const auto text = firstDifference(liveUnit(), loadedB); !text.empty())
            return "B shows " + text;
        if (const auto text = firstDifference(liveSlot(), loadedBSlot, slotPrefix(place.kind, place.index, place.slot));
            !text.empty())
            return "B's slot shows " + text;
        liveUnit().setProperty(stepKey(), step.b, nullptr);
        liveSlot().setProperty(slotKeyLive(), slotEdit.b, nullptr);
        if (!switchTo(0))
            return "the switch back to A never ended";

        if (number(liveUnit()[stepKey()]) != step.a)
            return "A shows " + liveUnit()[stepKey()].toString().toStdString();
        if (number(liveSlot()[slotKeyLive()]) != slotEdit.a)
            return "A's slot shows " + liveSlot()[slotKeyLive()].toString().toStdString();
        if (number(storedUnit(1)[stepKey()]) != step.b)
            return "B holds " + storedUnit(1)[stepKey()].toString().toStdString();
        if (number(storedSlot(1)[slotEdit.key]) != slotEdit.b)
            return "B's slot holds " + storedSlot(1)[slotEdit.key].toString().toStdString();
        return zutest::unitModelsAgainstTrees(p, place.kind, place.index);
    }
};

// The checks after a load: the edit, switch, edit, switch back sequence
// keeps each snapshot's edit and leaves the models holding what the trees
// hold; the save holds every node; a load of it saves the same bytes again
// (no message runs in between, so the edits' "Dummy" flip cannot come
// between the two saves).
void expectUsableAfterLoad(const Sequence& sequence)
{
    auto& p = sequence.p;
    ASSERT_TRUE(switchesDone(p));
    EXPECT_EQ(sequence.run(), "");
    const auto saved = save(p);
    EXPECT_EQ(departureFromLayout(saved), "");
    load(p, saved);
    EXPECT_TRUE(save(p) == saved) << "save, load, save";
}

std::unique_ptr<juce::XmlElement> savedDocument(ZumiraboxAudioProcessor& p)
{
    const auto chunk = save(p);
    return juce::AudioProcessor::getXmlFromBinary(chunk.getData(), (int) chunk.getSize());
}

// The state of an instance whose units hold their own values in A and B.
std::unique_ptr<juce::XmlElement> filledDocument()
{
    ZumiraboxAudioProcessor source;
    fillSnapshotsAAndB(source, 0);
    return savedDocument(source);
}

// The nodes all units share, as a group beside the unit kinds.
constexpr int sharedNodes = numKinds;

// Each damage to each node that isRepresentative picks of one unit kind or
// of the shared nodes (their sequence runs on the first pitch unit).
void runTable(const std::vector<Damage>& damages, int group)
{
    const auto document = filledDocument();
    ASSERT_NE(document, nullptr);
    std::vector<Path> paths;
    for (auto* tree : document->getChildIterator())
        collectPaths(*tree, {}, paths);

    for (const auto& path : paths)
        for (const auto d : damages)
        {
            auto* original = elementAt(*document, path, path.size());
            const auto place = placeOf(path);
            if ((place.shared ? sharedNodes : place.kind) != group ||
                (d == Damage::halfEmptied && original->getNumAttributes() == 0))
                continue;
            const auto where = juce::StringArray(path.data(), (int) path.size()).joinIntoString("/");
            SCOPED_TRACE((where + " " + nameOf(d)).toStdString());
            auto damaged = std::make_unique<juce::XmlElement>(*document);
            damage(*damaged, path, d);
            juce::MemoryBlock chunk;
            juce::AudioProcessor::copyXmlToBinary(*damaged, chunk);

            ZumiraboxAudioProcessor p;
            load(p, chunk);
            // A node held twice: its first copy is what the trees hold.
            if (d == Damage::heldTwice && path.size() > 1)
            {
                EXPECT_EQ(differenceFrom(*original, treeAt(p, path)), "");
            }
            // B holds what the document's B held, the defaults for the rest.
            const auto& layout = ZuParamBase::layoutSnapTree();
            const auto unitB = Path{"snapmain", nodeName(place.kind, place.index), snapNodeName(1)};
            const auto slotB = Path{"snapmain", "modsnapmain", modSnapNodeName(place.kind, place.index),
                                    snapNodeName(1), storedSlotNodeName(place.slot)};
            expectUsableAfterLoad({p, place,
                                   overlaid(layout.getChildWithName(unitB[1]).getChildWithName("snapdef"),
                                            elementAt(*damaged, unitB, unitB.size())),
                                   overlaid(layout.getChildWithName(slotB[1]).getChildWithName("moddef"),
                                            elementAt(*damaged, slotB, slotB.size()))});
        }
}

// One unit kind, or the shared nodes, a test.
struct IncompleteState : ::testing::TestWithParam<int>
{
};
struct IncompleteUnitPreset : ::testing::TestWithParam<int>
{
};

std::string groupName(const ::testing::TestParamInfo<int>& group)
{
    return group.param == sharedNodes ? "shared" : nodeStem(group.param).toStdString();
}
} // namespace

TEST_P(IncompleteState, ANodeMissingOrHalfEmptyKeepsEverySnapshotsEditsAndSavesWhole)
{
    runTable({Damage::removed, Damage::halfEmptied}, GetParam());
}

TEST_P(IncompleteState, ANodeHeldTwiceMovedOrRenamedLoadsItsFirstCopyAndKeepsEverySnapshotsEdits)
{
    runTable({Damage::heldTwice, Damage::movedLast, Damage::renamed}, GetParam());
}

TEST_P(IncompleteUnitPreset, LackingANodeOrPartOfOneKeepsEverySnapshotsEdits)
{
    // The preset's unit and the unit it loads into hold values of their own
    // in A and B.
    ZumiraboxAudioProcessor source, target;
    fillSnapshotsAAndB(source, 0);
    fillSnapshotsAAndB(target, 5);
    const auto targetState = save(target);

    const int kind = GetParam();
    juce::ValueTree preset("Preset");
    source.createVtForUnitPreset(preset, kind, 0);
    const auto text = preset.createXml()->toString();
    const Place place{kind, 0, 0};
    const std::pair<Path, Damage> cases[] = {{{"snapmain", "snap2"}, Damage::laterStepsStripped},
                                             {{"snapmain", "snap2"}, Damage::removed},
                                             {{"modmain", "mod1"}, Damage::halfEmptied},
                                             {{"modmain", "mod1"}, Damage::removed}};
    for (const auto& [path, d] : cases)
    {
        SCOPED_TRACE((path.back() + " " + nameOf(d)).toStdString());
        auto xml = juce::parseXML(text);
        ASSERT_NE(xml, nullptr);
        damage(*xml, path, d, kind);
        auto tree = juce::ValueTree::fromXml(*xml);

        ZumiraboxAudioProcessor p;
        load(p, targetState);
        ASSERT_TRUE(switchesDone(p));
        // B holds what the preset's B held, the unit's own B for the rest;
        // the preset leaves the stored slots alone.
        const Sequence own{p, place};
        const Sequence sequence{
            p, place, overlaid(own.storedUnit(1), elementAt(*xml, {"snapmain", "snap2"}, 2), unitPrefix(kind, 0)),
            own.storedSlot(1).createCopy()};
        ASSERT_EQ(p.loadUnitStateFromVt(tree, kind, 0), "");
        expectUsableAfterLoad(sequence);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryUnitKind, IncompleteState, ::testing::Range(0, numKinds + 1), groupName);
INSTANTIATE_TEST_SUITE_P(EveryUnitKind, IncompleteUnitPreset, ::testing::Range(0, numKinds), groupName);

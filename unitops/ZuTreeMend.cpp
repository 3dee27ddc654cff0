// SPDX-License-Identifier: GPL-3.0-or-later
// Making a loaded tree whole against the layout: a document from outside may
// lack a node or some of its properties, or hold a node twice, and every
// later store, switch and save looks its nodes up by name and writes only
// into nodes that exist.
#include "ZuParamTrees.h"
#include "ZuTextBounds.h"
#include "ZuTreeProperties.h"

#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zu::unitops
{
namespace
{
const juce::Identifier unitDefaultsId{"snapdef"};
const juce::Identifier slotDefaultsId{"moddef"};

// Whether node holds every property of reference. The nodes a document holds
// keep the layout's order, so the names are compared in place first and only
// those after the first difference are looked up.
bool holdsEveryProperty(const juce::ValueTree& node, const juce::ValueTree& reference)
{
    const int n = reference.getNumProperties();
    if (node.getNumProperties() < n)
        return false;
    const zu::PropertiesInPlace held(node), wanted(reference);
    int i = 0;
    if (held.inPlace() && wanted.inPlace())
        while (i < n && held.name(i) == wanted.name(i))
            ++i;
    for (; i < n; ++i)
        if (!node.hasProperty(reference.getPropertyName(i)))
            return false;
    return true;
}

// Whether two children of node share a type; a node with many children (no
// node of the layout has more than sixteen) is taken to.
bool mayHoldACopy(const juce::ValueTree& node)
{
    const int n = node.getNumChildren();
    if (n > 64)
        return true;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j)
            if (node.getChild(i).getType() == node.getChild(j).getType())
                return true;
    return false;
}

// A node held twice: the first is what every lookup by name reads and
// writes, so the later copies go, or a save would give them back and the
// tree copies, which visit every child, would let the last one win. The
// children are put back at once rather than removed one by one, which would
// take a time that grows with the square of their number.
void dropLaterCopies(juce::ValueTree& node)
{
    if (!mayHoldACopy(node))
        return;
    std::unordered_set<const void*> seen;
    std::vector<juce::ValueTree> kept;
    for (const auto& child : node)
        if (seen.insert(child.getType().getCharPointer().getAddress()).second)
            kept.push_back(child);
    if ((int) kept.size() == node.getNumChildren())
        return;
    node.removeAllChildren(nullptr);
    for (auto& child : kept)
        node.appendChild(child, nullptr);
}

bool isNumber(const juce::var& v)
{
    return v.isInt() || v.isInt64() || v.isDouble() || v.isBool();
}

// Whether a text in a number's place is out of bounds: longer than any number
// of ours (a number followed by text, which plays as that number, may be
// megabytes long and grows with every save that escapes it), or reading as a
// number that is not finite. Our own writers give short runs of digits,
// points and signs, which are neither.
bool isOutOfBoundsAsNumber(const juce::String& text)
{
    int length = 0;
    bool plain = true;
    for (auto p = text.getCharPointer(); !p.isEmpty(); ++p)
    {
        if (++length > zu::maxNumberTextLength)
            return true;
        const auto c = *p;
        plain = plain && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+');
    }
    return !plain && zu::readsAsNonFiniteNumber(text);
}

// Whether a value a document gave is outside what its reference (the value
// of the same name in a new instance's node) allows: a number that is not
// finite, or a text longer than a number of ours, where the reference is a
// number; a text longer than a name may be where it is a text. Keys the
// reference does not know are nobody's.
bool isOutOfBounds(const juce::var& value, const juce::var& reference)
{
    if (reference.isString())
        return value.isString() && !zu::isWithinNameBound(value.toString());
    if (!isNumber(reference))
        return false;
    if (isNumber(value))
        return !std::isfinite((double) value);
    return isOutOfBoundsAsNumber(value.toString());
}

// The value that replaces one out of bounds: a text is cut; a number that is
// not finite counts as missing, and the models then play the reference's
// value; a long text in a number's place plays as the number it starts with.
// The tree takes what plays, so that a save writes it as numbers are written.
juce::var withinBounds(const juce::var& value, const juce::var& reference)
{
    if (reference.isString())
        return zu::boundedName(value.toString());
    const double number = value.toString().getDoubleValue();
    return std::isfinite(number) ? juce::var(number) : reference;
}

// Visits each value of node that is out of bounds against reference, with its
// name; visit returns false to stop. Names are compared in place while the
// two nodes keep the same order, as documents of ours do, and looked up past
// the first difference.
template <class Visit>
bool forEachValueOutOfBounds(const juce::ValueTree& node, const juce::ValueTree& reference, Visit&& visit)
{
    if (node.getNumProperties() == 0 || reference.getNumProperties() == 0)
        return true;
    const zu::PropertiesInPlace held(node), wanted(reference);
    const bool inPlace = held.inPlace() && wanted.inPlace();
    bool aligned = inPlace;
    for (int i = 0; i < node.getNumProperties(); ++i)
    {
        const auto name = inPlace ? held.name(i) : node.getPropertyName(i);
        aligned = aligned && i < wanted.size() && wanted.name(i) == name;
        const auto* ref = aligned ? &wanted.value(i) : reference.getPropertyPointer(name);
        const auto* value = inPlace ? &held.value(i) : node.getPropertyPointer(name);
        if (ref != nullptr && value != nullptr && isOutOfBounds(*value, *ref) && !visit(name, *value, *ref))
            return false;
    }
    return true;
}

void boundValues(juce::ValueTree& node, const juce::ValueTree& reference)
{
    std::vector<std::pair<juce::Identifier, juce::var>> mended;
    forEachValueOutOfBounds(node, reference,
                            [&mended](const juce::Identifier& name, const juce::var& value, const juce::var& ref)
                            {
                                mended.emplace_back(name, withinBounds(value, ref));
                                return true;
                            });
    for (auto& [name, value] : mended)
        node.setProperty(name, value, nullptr);
}

bool isStoredSnapshot(const juce::ValueTree& layout)
{
    return layout.getNumProperties() == 0 && layout.getNumChildren() == 0;
}

// The defaults of the stored snapshots below a node: its unit's ("snapdef"),
// its slots' ("moddef"), or those of the node above.
juce::ValueTree defaultsBelow(const juce::ValueTree& layout, const juce::ValueTree& storedDefaults)
{
    auto defaults = layout.getChildWithName(unitDefaultsId);
    if (!defaults.isValid())
        defaults = layout.getChildWithName(slotDefaultsId);
    return defaults.isValid() ? defaults : storedDefaults;
}

juce::String outOfBoundsIn(const juce::ValueTree& node, const juce::ValueTree& layout,
                           const juce::ValueTree& storedDefaults, const juce::String& path)
{
    const auto here = path + "/" + node.getType().toString();
    juce::String found;
    forEachValueOutOfBounds(node, isStoredSnapshot(layout) ? storedDefaults : layout,
                            [&found, &here](const juce::Identifier& name, const juce::var& value, const juce::var&)
                            {
                                const auto text = value.toString();
                                found = here + " " + name.toString() + "=\"" + text.substring(0, 40) +
                                        (text.length() > 40 ? "...\" (" + juce::String(text.length()) + " characters)"
                                                            : "\"");
                                return false;
                            });
    const auto defaults = defaultsBelow(layout, storedDefaults);
    for (int i = 0; found.isEmpty() && i < layout.getNumChildren(); ++i)
    {
        const auto wanted = layout.getChild(i);
        const auto child = node.getChildWithName(wanted.getType());
        if (child.isValid())
            found = outOfBoundsIn(child, wanted, defaults, here);
    }
    return found;
}

// A node the layout holds empty and childless is a stored snapshot: empty in
// a document, it was never stored; holding anything, it must hold all that
// its unit's defaults (storedDefaults) hold.
void mendNode(juce::ValueTree& loaded, const juce::ValueTree& layout, const juce::ValueTree& storedDefaults)
{
    const bool storedSnapshot = isStoredSnapshot(layout);
    const auto& reference = storedSnapshot ? storedDefaults : layout;
    if (!storedSnapshot)
        fillMissingProperties(loaded, layout);
    else if (loaded.getNumProperties() > 0 && storedDefaults.isValid())
        fillMissingProperties(loaded, storedDefaults);
    boundValues(loaded, reference);

    dropLaterCopies(loaded);

    const auto defaults = defaultsBelow(layout, storedDefaults);

    // A missing node goes in after the one that comes before it in the
    // layout, so a document that lost one saves in the layout's order again.
    int next = 0;
    for (int i = 0; i < layout.getNumChildren(); ++i)
    {
        const auto wanted = layout.getChild(i);
        auto child = loaded.getChildWithName(wanted.getType());
        if (child.isValid())
            mendNode(child, wanted, defaults);
        else
        {
            child = wanted.createCopy();
            loaded.addChild(child, next, nullptr);
        }
        next = loaded.indexOf(child) + 1;
    }
}
} // namespace

void fillMissingProperties(juce::ValueTree& node, const juce::ValueTree& reference)
{
    if (holdsEveryProperty(node, reference))
        return;
    juce::ValueTree whole(node.getType());
    whole.copyPropertiesFrom(reference, nullptr);
    zu::forEachProperty(node, [&whole](const juce::Identifier& name, const juce::var& value)
                        { whole.setProperty(name, value, nullptr); });
    // Copied onto an empty node, the properties keep the reference's order.
    node.removeAllProperties(nullptr);
    node.copyPropertiesFrom(whole, nullptr);
}

void mendToLayout(juce::ValueTree& loaded, const juce::ValueTree& layout)
{
    jassert(loaded.isValid() && loaded.getType() == layout.getType());
    mendNode(loaded, layout, {});
}
juce::String findValueOutOfBounds(const juce::ValueTree& tree, const juce::ValueTree& layout)
{
    if (!tree.isValid() || tree.getType() != layout.getType())
        return {};
    return outOfBoundsIn(tree, layout, {}, {});
}
} // namespace zu::unitops

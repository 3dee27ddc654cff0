// SPDX-License-Identifier: GPL-3.0-or-later
// Making a loaded tree whole against the layout: a document from outside may
// lack a node or some of its properties, or hold a node twice, and every
// later store, switch and save looks its nodes up by name and writes only
// into nodes that exist.
#include "ZuParamTrees.h"
#include "ZuTreeProperties.h"

#include <unordered_set>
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

// A node the layout holds empty and childless is a stored snapshot: empty in
// a document, it was never stored; holding anything, it must hold all that
// its unit's defaults (storedDefaults) hold.
void mendNode(juce::ValueTree& loaded, const juce::ValueTree& layout, const juce::ValueTree& storedDefaults)
{
    const bool storedSnapshot = layout.getNumProperties() == 0 && layout.getNumChildren() == 0;
    if (!storedSnapshot)
        fillMissingProperties(loaded, layout);
    else if (loaded.getNumProperties() > 0 && storedDefaults.isValid())
        fillMissingProperties(loaded, storedDefaults);

    dropLaterCopies(loaded);

    auto defaults = layout.getChildWithName(unitDefaultsId);
    if (!defaults.isValid())
        defaults = layout.getChildWithName(slotDefaultsId);
    if (!defaults.isValid())
        defaults = storedDefaults;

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
} // namespace zu::unitops

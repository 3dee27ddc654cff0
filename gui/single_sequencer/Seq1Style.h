// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuConvert.h"
#include "ZuGuiBase.h"
#include "ZuStyleProps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

// Layout and style steps that the single-sequencer widgets share. Message
// thread only.
namespace zu::seq1
{
constexpr int stepsPerPage = 16;
constexpr int numSteps = 32;

// A single-precision product truncated toward zero, as the layouts take it.
inline int trunc(float v) noexcept
{
    return (int) v;
}

// The 1-based step number of widget k of page p (0 steps 1..16, 1 steps 17..32).
inline int stepNumber(int page, int k) noexcept
{
    return stepsPerPage * page + k + 1;
}

// The four colours of a text button: on, off, text off, text on.
inline void setButtonColours(juce::Button& b, juce::Colour on, juce::Colour off, juce::Colour textOff,
                             juce::Colour textOn)
{
    b.setColour(juce::TextButton::buttonOnColourId, on);
    b.setColour(juce::TextButton::buttonColourId, off);
    b.setColour(juce::TextButton::textColourOffId, textOff);
    b.setColour(juce::TextButton::textColourOnId, textOn);
}

// A slider drawn as a number box by look: range 0..1, dragged up and down,
// no text box, with its bar ("barflag") and text size.
inline void shapeNumberBox(juce::Slider& box, juce::LookAndFeel& look, int barFlag, float fontSize)
{
    box.setLookAndFeel(&look);
    box.setRange(0.0, 1.0, 0.0);
    box.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    ZuStyle::set(box, ZuStyle::barflag, barFlag);
    ZuStyle::set(box, ZuStyle::fontsize, fontSize);
    box.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    box.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
}

// A page toggle drawn by look (which draws the page texts itself): no text,
// no tooltip, clicks toggle it, "fontsize" 1.2, with its fill and a fully
// transparent outline.
inline void shapePageToggle(juce::Button& toggle, juce::LookAndFeel& look, juce::Colour fill)
{
    toggle.setButtonText({});
    toggle.setTooltip({});
    toggle.setLookAndFeel(&look);
    toggle.setClickingTogglesState(true);
    ZuStyle::set(toggle, ZuStyle::fontsize, 1.2f);
    ZuStyle::set(toggle, ZuStyle::bgcolor, fill);
    ZuStyle::set(toggle, ZuStyle::outlinecolor, juce::Colour(0x00505050));
}

// A number box's five colours.
inline void setNumberBoxColours(juce::Slider& box, juce::Colour background, juce::Colour textBoxBackground,
                                juce::Colour text, juce::Colour track, juce::Colour outline)
{
    box.setColour(juce::Slider::backgroundColourId, background);
    box.setColour(juce::Slider::textBoxBackgroundColourId, textBoxBackground);
    box.setColour(juce::Slider::textBoxTextColourId, text);
    box.setColour(juce::Slider::trackColourId, track);
    box.setColour(juce::Slider::textBoxOutlineColourId, outline);
}

// A number stored in a snapshot or GUI tree, read through its text: the
// default when the property is missing or its number is not finite; text
// that is no number reads as 0.
inline double readDouble(const juce::ValueTree& tree, const juce::Identifier& id, double def)
{
    const auto* v = tree.getPropertyPointer(id);
    if (v == nullptr)
        return def;
    const double d = v->toString().getDoubleValue();
    return std::isfinite(d) ? d : def;
}

// The GUI-tree key of step property k's lock (1..7): "sq1_prmlck" + k.
inline juce::Identifier lockKey(int k)
{
    return juce::Identifier("sq1_prmlck" + juce::String(k));
}

// Whether step property k is locked: only a stored 1 locks.
inline bool isLocked(const juce::ValueTree& tree, int k)
{
    return zu::toIntSaturating(readDouble(tree, lockKey(k), 0.0)) == 1;
}

// Rows cut from the top and the bottom of a height (left, starting at y);
// nothing is ever taller than what is left.
struct RowCutter
{
    int y, left;

    // A row at the top of what is left: its top.
    int top(int height) noexcept
    {
        const int h = juce::jlimit(0, juce::jmax(0, left), height);
        const int at = y;
        y += h;
        left -= h;
        return at;
    }
    // A row at the bottom of what is left: its top.
    int bottom(int height) noexcept
    {
        const int h = juce::jlimit(0, juce::jmax(0, left), height);
        left -= h;
        return y + left;
    }
    // 1-pixel gaps.
    void gap() noexcept { top(1); }
    void gapAtBottom() noexcept { bottom(1); }
    int lastHeight(int height) const noexcept { return juce::jlimit(0, juce::jmax(0, left), height); }
};

// The child of tree that holds snapshot s (0..7) of the single sequencer:
// "seq1snapmain", then "seq1snap_c" + (s + 1). Invalid when either is missing.
inline juce::ValueTree snapshotNode(const juce::ValueTree& tree, int s)
{
    if (s < 0 || s > 7)
        return {};
    return tree.getChildWithName("seq1snapmain").getChildWithName("seq1snap_c" + juce::String(s + 1));
}

// Runs a callback when one of the followed properties of a tree changes,
// whoever changed it (another page writing the same key, a state load), so
// the widgets that show GUI-tree keys never go stale. Declare it after the
// widgets its callbacks touch. Message thread only.
class TreeKeyFollower : private juce::ValueTree::Listener
{
public:
    TreeKeyFollower() = default;
    ~TreeKeyFollower() override { tree.removeListener(this); }

    void follow(juce::ValueTree t, const juce::Identifier& key, std::function<void()> onChange)
    {
        if (tree != t)
        {
            tree.removeListener(this);
            tree = t;
            tree.addListener(this);
        }
        keys.emplace_back(key, std::move(onChange));
    }

private:
    void valueTreePropertyChanged(juce::ValueTree& changed, const juce::Identifier& property) override
    {
        if (changed != tree)
            return;
        for (auto& k : keys)
            if (k.first == property)
                k.second();
    }

    juce::ValueTree tree;
    std::vector<std::pair<juce::Identifier, std::function<void()>>> keys;

    JUCE_DECLARE_NON_COPYABLE(TreeKeyFollower)
};

// Lays count widgets out in the step cells of panel's row, left to right.
template <typename Units> void placeStepRow(ZuGuiBase& panel, Units& units)
{
    auto area = panel.getLocalBounds();
    juce::Rectangle<int> cell;
    panel.calcSeq1StepBaseRect(area, cell, (int) std::size(units));
    for (auto& unit : units)
    {
        unit.setBounds(cell);
        cell.translate(cell.getWidth(), 0);
    }
}
} // namespace zu::seq1

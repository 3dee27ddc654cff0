// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuStyleProps.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A row of radio buttons that mirrors a hidden slider (bound to a host
// parameter or a tree property): each button carries its place in the
// property "index"; a click on a button that is now on selects it and moves
// the slider, a slider change from elsewhere lights the matching button
// without a click. The selectors share these steps.
namespace zu::radiorow
{
// Selects the clicked button's index when the button is on and the index is
// new (and not negative): stores it in current and moves the slider with
// notification. Returns whether it did.
inline bool selectFromClick(juce::Button* button, int& current, juce::Slider& slider)
{
    if (button == nullptr || !button->getToggleState())
        return false;
    const int idx = button->getProperties().getWithDefault(ZuStyle::index, 0).toString().getIntValue();
    if (idx == current || idx < 0)
        return false;
    current = idx;
    slider.setValue(idx, juce::sendNotificationSync);
    return true;
}

// Lights the button the slider names when it is in range and not current.
template <typename Buttons> void followSlider(const juce::Slider& slider, int& current, Buttons& buttons)
{
    const int v = (int) slider.getValue();
    if (v == current || v < 0 || v >= (int) std::size(buttons))
        return;
    current = v;
    buttons[(size_t) v].setToggleState(true, juce::dontSendNotification);
}

// Adds the buttons to owner as one row of radio toggles (group 1000) drawn by
// look, each with its text and its place ("index"); a click reports the
// button to onClick. The row's edges are joined.
template <typename Buttons, typename Texts>
void addRow(juce::Component& owner, Buttons& buttons, juce::LookAndFeel& look, const Texts& texts,
            const std::function<void(juce::Button*)>& onClick);

// Joins the buttons of a row: the first on its right (or bottom), the last
// on its left (or top), the others on both.
template <typename Buttons> void connectEdges(Buttons& buttons, bool vertical, int extraEdges = 0)
{
    using E = juce::Button::ConnectedEdgeFlags;
    const int before = vertical ? E::ConnectedOnTop : E::ConnectedOnLeft;
    const int after = vertical ? E::ConnectedOnBottom : E::ConnectedOnRight;
    const auto count = std::size(buttons);
    for (size_t i = 0; i < count; ++i)
        buttons[i].setConnectedEdges(extraEdges | (i > 0 ? before : 0) | (i + 1 < count ? after : 0));
}

template <typename Buttons, typename Texts>
void addRow(juce::Component& owner, Buttons& buttons, juce::LookAndFeel& look, const Texts& texts,
            const std::function<void(juce::Button*)>& onClick)
{
    int i = 0;
    for (auto& b : buttons)
    {
        owner.addAndMakeVisible(b);
        b.setRadioGroupId(1000);
        b.setLookAndFeel(&look);
        b.setClickingTogglesState(true);
        b.setButtonText(texts[(size_t) i]);
        ZuStyle::set(b, ZuStyle::index, i++);
        b.onClick = [onClick, &b] { onClick(&b); };
    }
    connectEdges(buttons, false);
}

// Prepares a slider that is never shown: a linear bar without a text box.
inline void prepareHiddenSlider(juce::Slider& slider, const juce::String& name)
{
    slider.setName(name);
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
}
} // namespace zu::radiorow

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Shows content in a call-out box over parent, pointing at area (parent's
// coordinates). Unlike juce::CallOutBox::launchAsynchronously:
// - the box stays until the user answers, also while JUCE judges the process
//   to be in the background (an editor embedded in a host's window may be
//   judged so all along);
// - the box is not modal: JUCE's plug-in wrapper keeps an editor that holds a
//   modal component after the host closed it, in a window the host then
//   destroys. Instead the rest of parent is covered while the box shows: a
//   click there dismisses the box and does nothing else. Escape dismisses it
//   too.
// Content larger than the room the box leaves it in parent is made smaller, so
// that the box with its frame and arrow lies inside parent. The box owns
// content and deletes both when it is dismissed or parent goes.
// Message thread only.
juce::CallOutBox& launchZuCallOut(std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                  juce::Component& parent);

namespace zu::callout
{
// Closes the call-out box that holds content, when there is one. The box
// deletes its content later, on the message loop, so the caller may go on
// using itself until it returns.
inline void dismissEnclosing(juce::Component& content)
{
    if (auto* box = content.findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// Launches content in a call-out over parent pointing at target (in parent's
// coordinates), filled and outlined with the given colours, as the common
// look-and-feel draws call-outs; the box stays on top.
inline juce::CallOutBox& launch(std::unique_ptr<juce::Component> content, juce::Rectangle<int> target,
                                juce::Component& parent, juce::Colour fill, juce::Colour outline)
{
    auto& box = launchZuCallOut(std::move(content), target, parent);
    box.setColour(juce::BubbleComponent::backgroundColourId, fill);
    box.setColour(juce::BubbleComponent::outlineColourId, outline);
    box.setAlwaysOnTop(true);
    return box;
}
} // namespace zu::callout

// The same box as a window of its own on the desktop, pointing at screenArea
// (screen coordinates); clicks on cover (the editor that opened it, when
// given) dismiss it and do nothing else, and it goes when cover goes.
juce::CallOutBox& launchZuCallOutOnDesktop(std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea,
                                           juce::Component* cover);

namespace zu::callout
{
// The editor a desktop call-out opened from c should cover: the plug-in's
// editor above c, or nullptr outside one.
juce::Component* coverFor(juce::Component& c);

// Closes, at once, every call-out over cover or opened from it: the first
// thing an editor does when it closes, while everything the call-outs show
// still stands.
void closeAllCovering(juce::Component& cover);
} // namespace zu::callout

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zu::chooser
{
// Shows JUCE's file chooser dialog inside editor, where the host's window
// gives the keyboard to its name field, as juce::FileChooser does for a parent
// component, but not modal: JUCE's plug-in wrapper keeps an editor that holds
// a modal component after the host closed it, in a window the host then
// destroys. While the dialog shows, the rest of the editor is covered (a click
// there does nothing) and the name field has the keys. flags are those of
// juce::FileChooser::launchAsync; pattern filters the files shown. done gets
// the chosen file, or an empty one when the user cancelled; it is not called
// when the editor goes first. Message thread only.
void launchInEditor(juce::Component& editor, const juce::String& title, const juce::File& start,
                    const juce::String& pattern, int flags, std::function<void(const juce::File&)> done);

// Closes every chooser shown in editor at once, without an answer: the first
// thing an editor does when it closes.
void closeAllIn(juce::Component& editor);

// The chooser dialogs shown in editor now.
int numShownIn(const juce::Component& editor);
} // namespace zu::chooser

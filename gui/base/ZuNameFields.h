// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuTextBounds.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>

// Where the user types a name that is kept. Every such field takes typing and
// pasting only up to the length a name may have (zu::maxNameLength) or a
// shorter one of its own: a name past it would be cut by the next load anyway,
// and a long paste would cost the editor its memory each time it lays the name
// out. Message thread only.

// A label the user renames in place (a CC rack knob, a macro, a unit's
// header). Its editor takes at most maxLength characters, and opens on the
// label's text cut to zu::maxNameLength, the most the editor ever lays out.
class ZuNameLabel : public juce::Label
{
public:
    explicit ZuNameLabel(int maxLength = zu::maxNameLength);

protected:
    juce::TextEditor* createEditorComponent() override;
    void editorShown(juce::TextEditor* field) override;

private:
    const int maxLength;
};

namespace zu::namefields
{
// The longest name a Linux file system takes for one file, in bytes (NAME_MAX).
constexpr int maxFileNameBytes = 255;
// What a save adds to the name typed for a preset file on its way to the
// disk: the extension of its kind (".scaletype1" is the longest) and, for the
// temporary file written beside the target first, a leading dot, "_temp" and
// eight hexadecimal digits.
constexpr int longestPresetExtensionBytes = 11;
constexpr int temporaryFileExtraBytes = 1 + 5 + 8;
// The most a name typed for a preset file may take, written as UTF-8: every
// save of a name that fits can write its file.
constexpr int maxTypedFileNameBytes = maxFileNameBytes - longestPresetExtensionBytes - temporaryFileExtraBytes;

// Holds what is typed or pasted into field to maxCharacters characters and
// maxBytes bytes as UTF-8; the text it holds already stays as it is.
void limitTyping(juce::TextEditor& field, int maxCharacters, int maxBytes = std::numeric_limits<int>::max());

// The name box of a chooser that saves a preset: a name of at most
// zu::maxNameLength characters that every save can write as a file.
void limitToPresetFileName(juce::TextEditor& field);
} // namespace zu::namefields

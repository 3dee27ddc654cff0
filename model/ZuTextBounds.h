// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// Bounds on what a document from outside may bring into the plug-in. A
// project, a preset from a stranger or a host's parameter field is untrusted:
// every name is held to one length before anything keeps or draws it, and a
// state document above a size no state of ours reaches is refused whole.
namespace zu
{
// The longest name, in characters: a unit, macro or CC rack knob name, a
// whole, unit, chord, chord set or scale preset's name, and any other text
// of a document that the editor draws. Every name the typing fields take fits
// (the rename and save fields take 50), and so does every file name, which a
// file system holds to 255 bytes.
constexpr int maxNameLength = 255;

// The largest state document that is read: the host chunk's text and the
// document in a whole-plug-in preset. The largest state this plug-in writes,
// every unit with all its snapshots stored, every number as long as our
// writer writes one and every name at the bound in the characters that take
// the most bytes to write, is 5.2 MB as a chunk and 6.3 MB as an indented
// preset entry (a new instance's state 0.8 MB). Each document is held and
// parsed in memory several times over, so the bound leaves a margin of five
// times that and no more.
constexpr size_t maxStateDocumentBytes = 32 * 1024 * 1024;

// The name cut after its first maxNameLength characters (code points, so a
// cut never splits one); a name within the bound comes back as it is.
juce::String boundedName(const juce::String& name);

// Whether the name holds at most maxNameLength characters; reads no further
// than one character past the bound, however long the text.
bool isWithinNameBound(const juce::String& name);

// A name from outside as it is kept: a file's name (any bytes the file
// system holds) or a document's text, with bytes that start no UTF-8
// character replaced (see zu::withValidUtf8) and cut to the bound.
juce::String nameFromOutside(const juce::String& text);

// Whether a text reads as a number that is not finite, as JUCE's number
// reading (juce::String::getDoubleValue) takes it: "nan", "-inf", "Infinity"
// or "1e309". Such a number counts as missing wherever a number is read.
bool readsAsNonFiniteNumber(const juce::String& text);
} // namespace zu

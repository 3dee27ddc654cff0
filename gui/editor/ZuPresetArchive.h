// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ZuTextBounds.h"

#include <juce_core/juce_core.h>

#include <memory>

// The whole-plug-in preset file: a zip archive holding one entry, the state
// document as indented UTF-8 XML, named after the preset with ".zumira8".
//
// An archive is written from memory into a temporary file beside it, which
// then replaces it: a failed write leaves the old preset as it was, and no
// other file of the folder is touched.
namespace zu::presets
{
enum class WriteResult
{
    written,
    // The archive's folder does not exist.
    folderMissing,
    // The folder exists, but the archive could not be written into it.
    writeFailed
};

constexpr int compressionLevel = 6;
// The largest entry that is read: the largest state document, as the host
// chunk's text.
constexpr juce::int64 maxEntryBytes = (juce::int64) zu::maxStateDocumentBytes;
// The largest archive that is read: an entry of the largest size stored
// uncompressed, with every name, extra field and comment the archive's
// headers can hold.
constexpr juce::int64 maxArchiveBytes = maxEntryBytes + 1024 * 1024;

WriteResult writeArchive(const juce::File& archive, const juce::String& entryName, const juce::XmlElement& document);

// The document of the archive's first entry, whatever its name; null when the
// file is no archive, has no entry, its headers disagree with each other or
// with the file, or the entry is larger than maxEntryBytes, inflates to more
// or fewer bytes than it declares or to bytes whose CRC-32 is not the one its
// headers give, or is no XML.
std::unique_ptr<juce::XmlElement> readArchive(const juce::File& archive);
} // namespace zu::presets

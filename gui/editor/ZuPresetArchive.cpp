// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuPresetArchive.h"
#include "ZuBoundedRead.h"
#include "ZuXmlGuard.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace zu::presets
{
WriteResult writeArchive(const juce::File& archive, const juce::String& entryName, const juce::XmlElement& document)
{
    const auto folder = archive.getParentDirectory();
    if (!folder.isDirectory())
        return WriteResult::folderMissing;

    juce::MemoryOutputStream text;
    document.writeTo(text, juce::XmlElement::TextFormat());

    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(text.getMemoryBlock(), true), compressionLevel, entryName,
                     juce::Time::getCurrentTime());

    const juce::TemporaryFile temporary(archive, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out(temporary.getFile(), 16384);
        if (!out.openedOk() || !builder.writeToStream(out, nullptr))
            return WriteResult::writeFailed;
        out.flush();
        if (out.getStatus().failed())
            return WriteResult::writeFailed;
    }
    return temporary.overwriteTargetFileWithTemporary() ? WriteResult::written : WriteResult::writeFailed;
}

// The archive is read here rather than by juce::ZipFile, which trusts its
// headers before anyone can look at them: it reads everything from the
// offset the end record names to the end of the file into memory, makes an
// object for every entry the count claims, and inflates an entry for as long
// as its data goes on. Only the first entry is looked at, every size its
// headers give is checked against the file and against the others, and its
// data is inflated through a bound.
namespace
{
constexpr juce::uint32 localHeaderSignature = 0x04034b50;
constexpr juce::uint32 directoryHeaderSignature = 0x02014b50;
constexpr juce::uint32 endRecordSignature = 0x06054b50;
constexpr int localHeaderBytes = 30;
constexpr int directoryHeaderBytes = 46;
constexpr int endRecordBytes = 22;
constexpr int maxCommentBytes = 0xffff;
constexpr int storedMethod = 0;
constexpr int deflatedMethod = 8;
constexpr int encryptedFlag = 1;
constexpr int sizesAfterDataFlag = 8;

juce::int64 le16(const juce::uint8* p) noexcept
{
    return juce::ByteOrder::littleEndianShort(p);
}
juce::int64 le32(const juce::uint8* p) noexcept
{
    return juce::ByteOrder::littleEndianInt(p);
}

bool readAt(juce::InputStream& in, juce::int64 position, juce::uint8* dest, int bytes)
{
    return position >= 0 && in.setPosition(position) && in.read(dest, bytes) == bytes;
}

// Where the first entry's data lies and what its headers declare for it.
struct EntryData
{
    juce::int64 start = 0;
    juce::int64 storedBytes = 0;
    juce::int64 bytes = 0;
    juce::uint32 crc = 0;
    bool deflated = false;
};

// The zip format's CRC-32 (the reflected polynomial 0xEDB88320).
juce::uint32 crc32Of(const void* data, size_t size) noexcept
{
    static const auto table = []
    {
        std::array<juce::uint32, 256> t{};
        for (juce::uint32 n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    juce::uint32 crc = 0xffffffffu;
    const auto* bytes = static_cast<const juce::uint8*>(data);
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ bytes[i]) & 0xffu] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

// The end record is the file's last record, followed by a comment of the
// length it declares. It is looked for at the very end first, where an
// archive without a comment (as this plug-in writes them) has it.
std::optional<juce::int64> findEndRecord(juce::InputStream& in, juce::int64 fileBytes)
{
    for (const int span : {endRecordBytes, endRecordBytes + maxCommentBytes})
    {
        const auto tailBytes = std::min((juce::int64) span, fileBytes);
        std::vector<juce::uint8> tail((size_t) tailBytes);
        if (tailBytes < endRecordBytes || !readAt(in, fileBytes - tailBytes, tail.data(), (int) tailBytes))
            return std::nullopt;
        for (auto i = tailBytes - endRecordBytes; i >= 0; --i)
        {
            const auto* record = tail.data() + i;
            if (le32(record) == endRecordSignature && i + endRecordBytes + le16(record + 20) == tailBytes)
                return fileBytes - tailBytes + i;
        }
        if (tailBytes == fileBytes)
            break;
    }
    return std::nullopt;
}

std::optional<EntryData> findFirstEntry(juce::InputStream& in, juce::int64 fileBytes)
{
    const auto endRecord = findEndRecord(in, fileBytes);
    juce::uint8 end[endRecordBytes];
    if (!endRecord.has_value() || !readAt(in, *endRecord, end, endRecordBytes))
        return std::nullopt;
    // One disk, at least one entry, and the directory right before the end
    // record, where the record says it is.
    const auto entries = le16(end + 10);
    const auto directoryBytes = le32(end + 12);
    const auto directoryStart = le32(end + 16);
    if (le16(end + 4) != 0 || le16(end + 6) != 0 || le16(end + 8) != entries || entries == 0 ||
        directoryStart + directoryBytes != *endRecord)
        return std::nullopt;

    juce::uint8 central[directoryHeaderBytes];
    if (!readAt(in, directoryStart, central, directoryHeaderBytes) || le32(central) != directoryHeaderSignature)
        return std::nullopt;
    const auto flags = le16(central + 8);
    const auto method = le16(central + 10);
    EntryData entry;
    entry.deflated = method == deflatedMethod;
    entry.crc = (juce::uint32) le32(central + 16);
    entry.storedBytes = le32(central + 20);
    entry.bytes = le32(central + 24);
    const auto centralBytes = directoryHeaderBytes + le16(central + 28) + le16(central + 30) + le16(central + 32);
    if ((flags & encryptedFlag) != 0 || (method != storedMethod && !entry.deflated) || centralBytes > directoryBytes ||
        (!entry.deflated && entry.storedBytes != entry.bytes))
        return std::nullopt;

    // The entry's own header agrees with the directory (its sizes may follow
    // the data instead), and the data lies between it and the directory.
    const auto localStart = le32(central + 42);
    juce::uint8 local[localHeaderBytes];
    if (!readAt(in, localStart, local, localHeaderBytes) || le32(local) != localHeaderSignature ||
        le16(local + 8) != method)
        return std::nullopt;
    if ((le16(local + 6) & sizesAfterDataFlag) == 0 &&
        ((juce::uint32) le32(local + 14) != entry.crc || le32(local + 18) != entry.storedBytes ||
         le32(local + 22) != entry.bytes))
        return std::nullopt;
    entry.start = localStart + localHeaderBytes + le16(local + 26) + le16(local + 28);
    if (entry.start + entry.storedBytes > directoryStart)
        return std::nullopt;
    return entry;
}
} // namespace

std::unique_ptr<juce::XmlElement> readArchive(const juce::File& archive)
{
    // An archive larger than any entry can make is not read at all; a smaller
    // one bounds every read below, the inflater's input included.
    const auto fileBytes = archive.getSize();
    if (!archive.existsAsFile() || fileBytes > maxArchiveBytes)
        return nullptr;
    juce::FileInputStream in(archive);
    if (!in.openedOk())
        return nullptr;
    const auto entry = findFirstEntry(in, fileBytes);
    if (!entry.has_value() || entry->bytes > maxEntryBytes)
        return nullptr;

    juce::SubregionStream data(&in, entry->start, entry->storedBytes, false);
    std::optional<juce::MemoryBlock> text;
    if (entry->deflated)
    {
        juce::GZIPDecompressorInputStream inflated(&data, false, juce::GZIPDecompressorInputStream::deflateFormat,
                                                   entry->bytes);
        text = zu::readExactly(inflated, (size_t) entry->bytes);
    }
    else
        text = zu::readExactly(data, (size_t) entry->bytes);
    // Data whose checksum disagrees with its headers was damaged after it was
    // written, however well it inflates.
    if (!text.has_value() || crc32Of(text->getData(), text->getSize()) != entry->crc)
        return nullptr;
    return zu::parseXmlGuarded(static_cast<const char*>(text->getData()), text->getSize());
}
} // namespace zu::presets

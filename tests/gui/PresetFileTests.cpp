// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-plug-in presets: save as, save, load, drop, the arrows and failures.

#include "GuiTestHelpers.h"
#include "TempFolder.h"
#include "MessagePump.h"
#include "ThreadIo.h"
#include "WidgetTestHelpers.h"
#include "ZuOverWritePresetWndw2.h"
#include "ZuPresetArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{
struct PresetFixture : ::testing::Test
{
    // The folder must exist and be set as the preset location before the editor is made.
    void SetUp() override
    {
        folder.createDirectory();
        processor.presetLocation = folder.getFullPathName();
        editor = zutest::makeEditor(processor);
        // Replaces the chooser with a recorder: each request for a name is logged with its start
        // folder, and no dialog opens.
        editor->launchSaveAsChooser = [this](const juce::File& start) { chooserStarts.push_back(start); };
    }
    void TearDown() override
    {
        // Open call-outs are closed while the editor still exists. The folder is deleted last,
        // after the editor is gone.
        if (editor != nullptr)
            closeCallOuts();
        editor.reset();
        folder.deleteRecursively();
    }

    // The overwrite question the editor has open, if any.
    ZuOverWritePresetWndw2* openQuestion() { return zutest::openCallOutContent<ZuOverWritePresetWndw2>(*editor); }

    // Call-outs outlive a test's editor unless they are closed.
    void closeCallOuts()
    {
        // Returns the first call-out box among the editor's direct children, or null if there is
        // none.
        const auto anyOpen = [this]
        {
            for (auto* child : editor->getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*>(child))
                    return box;
            return static_cast<juce::CallOutBox*>(nullptr);
        };
        // Each dismissal completes asynchronously. The loop waits until the box has left the
        // editor before looking for the next one, so it ends only when no call-out is open.
        while (auto* box = anyOpen())
        {
            box->dismiss();
            ASSERT_TRUE(zutest::pumpUntil([&] { return editor->getIndexOfChildComponent(box) < 0; }));
        }
    }

    // Saves the archive "Song.zip", then asks to save as "Song" again with
    // another state; returns the archive's first bytes.
    juce::MemoryBlock saveSongTwice()
    {
        // The first save, at one swing value, creates the archive.
        setSwing(0.5f);
        editor->saveAsChosen(folder.getChildFile("Song"), false);
        juce::MemoryBlock first;
        folder.getChildFile("Song.zip").loadFileAsData(first);
        // Clearing the current preset makes the second call a save-as again. It meets the existing
        // Song.zip, so it opens the overwrite question instead of writing.
        processor.setCurPresetPath({});
        setSwing(-0.5f);
        editor->saveAsChosen(folder.getChildFile("Song"), false);
        // The first archive's bytes let callers tell whether the second state was ever written.
        return first;
    }

    juce::RangedAudioParameter& swing() { return *processor.paramState.getParameter("p0_swing"); }
    float swingValue() { return processor.paramState.getRawParameterValue("p0_swing")->load(); }
    // Parameters take normalised values, so the plain swing value is first converted into the
    // 0-to-1 range.
    void setSwing(float v) { swing().setValueNotifyingHost(swing().convertTo0to1(v)); }

    juce::StringArray filesInFolder() const
    {
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
            names.add(f.getFileName());
        // Sorted with case taken into account, so comparisons with expected lists do not depend on
        // directory order.
        names.sort(false);
        return names;
    }

    juce::File validArchive(const juce::String& name)
    {
        const auto file = folder.getChildFile(name + ".zip");
        // Written directly by the archive writer, without the editor. The entry is named after the
        // archive and holds the current state.
        EXPECT_EQ(zu::presets::writeArchive(file, name + ".zumira8", processor.getXmlStateForSaveingPreset({})),
                  zu::presets::WriteResult::written);
        return file;
    }

    juce::File folder{zutest::uniqueTempFolder("zu-preset-files")};
    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor;
    std::vector<juce::File> chooserStarts;
};

juce::MemoryBlock bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return block;
}

// An archive of one entry, written field by field so that each size its
// headers declare can be made to disagree with the data.
struct ArchiveParts
{
    juce::MemoryBlock data; // the entry as it lies in the archive
    int method = 8;         // 8 deflated, 0 stored
    juce::int64 bytes = 0;  // the inflated size both headers declare
    // Added to the stored size in both the entry header and the directory, which moves the
    // declared end of the stored data away from its real end.
    juce::int64 storedBytesShift = 0;
    juce::int64 entryHeaderBytesShift = 0; // the entry's own header only
    juce::int64 directoryBytesShift = 0;   // the end record's directory size
    juce::uint32 crc = 0;                  // the inflated data's CRC-32
    juce::uint32 entryHeaderCrcFlip = 0;   // bits flipped in the entry's own header's CRC
    juce::uint32 directoryCrcFlip = 0;     // and in the directory's
};

// The CRC-32 of data as JUCE's zip writer gives it.
juce::uint32 zipCrcOf(const juce::MemoryBlock& data)
{
    // JUCE's own writer builds a one-entry archive and the CRC is read back from it, so the test
    // does not compute CRC-32 itself.
    juce::ZipFile::Builder builder;
    builder.addEntry(new juce::MemoryInputStream(data, true), 0, "x", juce::Time());
    juce::MemoryOutputStream out;
    EXPECT_TRUE(builder.writeToStream(out, nullptr));
    // Offset 14 of a zip local header is its CRC field: 4 bytes of signature, then version, flags,
    // method, time and date at 2 bytes each.
    return (juce::uint32) juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(out.getData(), 14));
}

juce::MemoryBlock archiveBytes(const ArchiveParts& parts)
{
    // The entry name is fixed here; the drop test shows that an entry of any name is read.
    const juce::String name("x.zumira8");
    const auto nameBytes = (int) name.getNumBytesAsUTF8();
    // The stored size both headers declare: the data's true length plus any shift.
    const auto storedBytes = (juce::int64) parts.data.getSize() + parts.storedBytesShift;
    juce::MemoryOutputStream out;
    // Fields shared by the local header and the directory entry. The final writeInt sets both time
    // and date to zero.
    const auto versionFlagsMethodTime = [&]
    {
        out.writeShort(20);
        out.writeShort(0);
        out.writeShort((short) parts.method);
        out.writeInt(0);
    };
    // Writes the CRC, stored size, inflated size, name length and an empty extra field. Only the
    // inflated size and the CRC can differ between the two headers.
    const auto sizesAndName = [&](juce::int64 bytes, juce::uint32 crcFlip)
    {
        out.writeInt((int) (parts.crc ^ crcFlip));
        out.writeInt((int) storedBytes);
        out.writeInt((int) bytes);
        out.writeShort((short) nameBytes);
        out.writeShort(0);
    };
    // The local file header signature of the zip format. JUCE streams write integers
    // little-endian, as the format requires.
    out.writeInt(0x04034b50);
    versionFlagsMethodTime();
    sizesAndName(parts.bytes + parts.entryHeaderBytesShift, parts.entryHeaderCrcFlip);
    out.write(name.toRawUTF8(), (size_t) nameBytes);
    // The entry's data follows its name directly.
    out << parts.data;

    // This offset goes into the end record, which is how readers find the directory.
    const auto directoryStart = out.getPosition();
    out.writeInt(0x02014b50);
    // Version made by, a field the local header lacks. The rest of the entry repeats the local
    // header's fields.
    out.writeShort(20);
    versionFlagsMethodTime();
    // The directory always declares parts.bytes; only the local header takes
    // entryHeaderBytesShift.
    sizesAndName(parts.bytes, parts.directoryCrcFlip);
    for (int i = 0; i < 3; ++i)
        out.writeShort(0); // comment, disk, internal attributes
    out.writeInt(0);       // external attributes
    out.writeInt(0);       // where the entry's header starts
    out.write(name.toRawUTF8(), (size_t) nameBytes);

    // The true directory length plus any shift, so the end record can misstate it.
    const auto directoryBytes = out.getPosition() - directoryStart + parts.directoryBytesShift;
    // The end of central directory record: disk numbers 0 and 0, then one entry on this disk and
    // one entry in total.
    out.writeInt(0x06054b50);
    for (const int field : {0, 0, 1, 1})
        out.writeShort((short) field);
    out.writeInt((int) directoryBytes);
    out.writeInt((int) directoryStart);
    // No archive comment.
    out.writeShort(0);
    return out.getMemoryBlock();
}

juce::MemoryBlock deflated(const juce::MemoryBlock& plain)
{
    juce::MemoryOutputStream out;
    {
        // windowBitsRaw gives a bare deflate stream with no gzip or zlib wrapper, which is what a
        // method-8 zip entry holds.
        juce::GZIPCompressorOutputStream packer(out, zu::presets::compressionLevel,
                                                juce::GZIPCompressorOutputStream::windowBitsRaw);
        packer.write(plain.getData(), plain.getSize());
    }
    // The packer's scope ends first, so its destruction flushes the compressed tail into out
    // before the block is copied.
    return out.getMemoryBlock();
}

// Deflated zeros, quick to make at any length: one literal zero, then copies
// of the 258 bytes before at distance 1, in one block of the fixed codes (13
// bits for every 258 bytes).
juce::MemoryBlock deflatedZeros(int copies)
{
    juce::MemoryOutputStream out;
    // Bits collect here from the lowest upward and are written a byte at a time, as deflate packs
    // them.
    juce::uint32 pending = 0;
    int pendingBits = 0;
    const auto put = [&](juce::uint32 bit)
    {
        pending |= bit << pendingBits;
        if (++pendingBits == 8)
        {
            out.writeByte((char) pending);
            pending = 0;
            pendingBits = 0;
        }
    };
    // Codes go out from their highest bit; the block header from its lowest.
    const auto code = [&](juce::uint32 value, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            put((value >> i) & 1);
    };
    // BFINAL is 1. code(2, 2) then emits bits 1 and 0, which, read low bit first, give BTYPE 1,
    // the fixed codes.
    put(1); // the last block
    code(2, 2);
    code(0x30, 8); // the literal 0
    // Each copy costs 8 bits of length code 285 plus 5 bits of distance code 0, so 13 bits for 258
    // bytes. 320000 copies take 4,160,000 bits, about 520,000 bytes, and inflate to about 82.6 MB.
    for (int i = 0; i < copies; ++i)
    {
        code(0xc5, 8); // length 258
        code(0, 5);    // distance 1
    }
    code(0, 7); // end of block
    // The last partial byte is written with its unused high bits set to zero.
    if (pendingBits > 0)
        out.writeByte((char) pending);
    return out.getMemoryBlock();
}

juce::StringArray entryNames(const juce::File& archive)
{
    // Reads the archive with JUCE's reader, independently of the plug-in's own reader.
    juce::ZipFile zip(archive);
    juce::StringArray names;
    for (int i = 0; i < zip.getNumEntries(); ++i)
        names.add(zip.getEntry(i)->filename);
    return names;
}

TEST_F(PresetFixture, SaveAsWritesOneEntryAndLeavesAUsersStateFileAlone)
{
    // A state file with the same stem as the preset, which the save must neither change nor
    // remove.
    const auto userFile = folder.getChildFile("My Song.zumira8");
    userFile.replaceWithText("the user's own file");

    editor->saveAsChosen(folder.getChildFile("My Song"), false);

    EXPECT_EQ(userFile.loadFileAsString(), "the user's own file");
    const auto archive = folder.getChildFile("My Song.zip");
    EXPECT_EQ(entryNames(archive), juce::StringArray("My Song.zumira8"));
    // Only the archive is added; the user's file stays beside it.
    EXPECT_EQ(filesInFolder(), juce::StringArray("My Song.zip", "My Song.zumira8"));
    const auto document = zu::presets::readArchive(archive);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->getTagName(), "ZUMIRA8");

    // A save-as makes the archive the current preset, remembers its folder and names the preset
    // after it.
    EXPECT_EQ(processor.curPresetPath, archive.getFullPathName());
    EXPECT_EQ(processor.lastSaveFolder, folder.getFullPathName());
    EXPECT_EQ(processor.paramTree.getProperty("presetname").toString(), "My Song");
    auto& button = editor->getMainPanel()->menuPanel.presetButton;
    // The button text updates asynchronously.
    EXPECT_TRUE(zutest::pumpUntil([&] { return button.getButtonText() == "My Song"; }));
}

TEST_F(PresetFixture, SaveAsTakesTheNameWithOrWithoutExtensions)
{
    struct Case
    {
        const char *typed, *archive, *entry;
    };
    // A typed .zip or .zumira8 extension is dropped once, while other dots stay in the name:
    // "My.Song" keeps both parts.
    for (const auto& c :
         {Case{"Bass", "Bass.zip", "Bass.zumira8"}, Case{"Lead.zip", "Lead.zip", "Lead.zumira8"},
          Case{"Pad.zumira8", "Pad.zip", "Pad.zumira8"}, Case{"My.Song", "My.Song.zip", "My.Song.zumira8"}})
    {
        // The second argument is true only for the name typed with .zip.
        editor->saveAsChosen(folder.getChildFile(c.typed), juce::String(c.typed) == "Lead.zip");
        const auto archive = folder.getChildFile(c.archive);
        EXPECT_EQ(entryNames(archive), juce::StringArray(c.entry)) << c.typed;
        EXPECT_EQ(processor.curPresetPath, archive.getFullPathName()) << c.typed;
    }
    // Four archives and nothing else: no state file is left beside any of them.
    EXPECT_EQ(filesInFolder().size(), 4);
}

TEST_F(PresetFixture, LoadingRestoresTheSavedStateAndName)
{
    setSwing(0.5f);
    editor->saveAsChosen(folder.getChildFile("My Song"), false);
    setSwing(-0.25f);
    // The name is changed and the current path cleared, so all three can only come back from the
    // loaded archive.
    processor.paramTree.setProperty("presetname", "Other", nullptr);
    processor.setCurPresetPath({});

    // loadPresetWithFile returns whether the preset was loaded.
    ASSERT_TRUE(editor->loadPresetWithFile(folder.getChildFile("My Song.zip")));
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    EXPECT_EQ(processor.paramTree.getProperty("presetname").toString(), "My Song");
    EXPECT_EQ(processor.curPresetPath, folder.getChildFile("My Song.zip").getFullPathName());
    auto& button = editor->getMainPanel()->menuPanel.presetButton;
    EXPECT_TRUE(zutest::pumpUntil([&] { return button.getButtonText() == "My Song"; }));
}

TEST_F(PresetFixture, AFileNameOfBytesThatAreNotUtf8NamesThePresetAndEverySaveStillLoads)
{
    setSwing(0.5f);
    editor->saveAsChosen(folder.getChildFile("Song"), false);
    // A name written on a system of another encoding: "Café" in Latin-1 and
    // a surrogate's bytes, as the file system hands them over.
    const std::string raw = folder.getFullPathName().toStdString() + "/Caf\xe9 \xed\xa0\x80.zip";
    std::error_code failed;
    // std::filesystem passes the raw bytes through unchanged, so the file gets a name that is not
    // valid UTF-8.
    std::filesystem::rename(folder.getChildFile("Song.zip").getFullPathName().toStdString(), raw, failed);
    ASSERT_FALSE(failed) << failed.message();
    // JUCE reads the same bytes as UTF-8 to reach that file.
    const juce::File renamed(juce::String(juce::CharPointer_UTF8(raw.c_str())));
    ASSERT_TRUE(renamed.existsAsFile());
    setSwing(-0.25f);

    ASSERT_TRUE(editor->loadPresetWithFile(renamed));
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    const auto name = processor.paramTree.getProperty("presetname").toString();
    // Each byte that is not valid UTF-8 becomes U+FFFD: one for 0xe9 and three for the surrogate's
    // three bytes. The name reads "Caf", one replacement, a space, then three replacements.
    EXPECT_EQ(name, juce::String::fromUTF8("Caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"));

    // The host's project and a preset saved from here both load again.
    juce::MemoryBlock chunk;
    // The name must also survive a round trip through the host state into a new processor.
    processor.getStateInformation(chunk);
    ZumiraboxAudioProcessor again;
    again.setStateInformation(chunk.getData(), (int) chunk.getSize());
    EXPECT_NEAR(again.paramState.getRawParameterValue("p0_swing")->load(), 0.5f, 1e-6f);
    EXPECT_EQ(again.paramTree.getProperty("presetname").toString(), name);
    // A save-as made while that name is current still writes an archive that loads.
    editor->saveAsChosen(folder.getChildFile("Again"), false);
    setSwing(-0.25f);
    ASSERT_TRUE(editor->loadPresetWithFile(folder.getChildFile("Again.zip")));
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
}

TEST_F(PresetFixture, AnExistingArchiveIsReplacedOnlyAfterAsking)
{
    setSwing(0.5f);
    editor->saveAsChosen(folder.getChildFile("Song"), false);
    const auto archive = folder.getChildFile("Song.zip");
    const auto before = bytesOf(archive);
    // Clearing the current path makes the next call a save-as that meets the existing file.
    processor.setCurPresetPath({});

    setSwing(-0.5f);
    editor->saveAsChosen(folder.getChildFile("Song"), false);
    // With the archive present and no answer given yet, nothing is written. The typed path,
    // without extension, is held as pending.
    EXPECT_EQ(bytesOf(archive), before);
    EXPECT_EQ(editor->getPendingOverwritePath(), folder.getChildFile("Song").getFullPathName());
    EXPECT_TRUE(processor.curPresetPath.isEmpty());

    // "Save as new" asks for another name.
    editor->calloutBoxButtonIsClicked(1);
    // Button 1 opens the chooser once and drops the pending path.
    EXPECT_EQ(chooserStarts.size(), 1u);
    EXPECT_TRUE(editor->getPendingOverwritePath().isEmpty());

    // "Overwrite" replaces the archive, as a save as of that name.
    editor->saveAsChosen(folder.getChildFile("Song"), false);
    // Button 0 writes over the archive; Song.zip is the only file left.
    editor->calloutBoxButtonIsClicked(0);
    EXPECT_NE(bytesOf(archive), before);
    EXPECT_EQ(processor.curPresetPath, archive.getFullPathName());
    EXPECT_EQ(filesInFolder(), juce::StringArray("Song.zip"));
    ASSERT_TRUE(editor->loadPresetWithFile(archive));
    EXPECT_NEAR(swingValue(), -0.5f, 1e-6f);

    // The chooser asked itself for the archive's full name.
    setSwing(0.25f);
    // With the flag set, as when the chooser has done the asking, the archive is replaced with no
    // question left pending.
    editor->saveAsChosen(archive, true);
    EXPECT_TRUE(editor->getPendingOverwritePath().isEmpty());
    ASSERT_TRUE(editor->loadPresetWithFile(archive));
    EXPECT_NEAR(swingValue(), 0.25f, 1e-6f);
}

TEST_F(PresetFixture, TheOverwriteQuestionOverSaveAsDecidesWhatIsWritten)
{
    const auto archive = folder.getChildFile("Song.zip");
    for (const bool overwrite : {true, false})
    {
        SCOPED_TRACE(overwrite ? "Overwrite" : "Save as new");
        // Each pass starts with no archive, so the first save in saveSongTwice creates it.
        archive.deleteFile();
        chooserStarts.clear();
        const auto before = saveSongTwice();

        // A SafePointer turns null once the question is deleted, which is how the wait below
        // detects that it has closed.
        juce::Component::SafePointer<ZuOverWritePresetWndw2> question(openQuestion());
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->getMessage(), "\"Song.zip\"  already exists.");
        const auto w = (float) editor->getWidth();
        // The question is sized from the editor width and truncated to int: an editor 1000 wide
        // gives 190 by 85.
        EXPECT_EQ(question->getWidth(), (int) (0.19f * w));
        EXPECT_EQ(question->getHeight(), (int) (0.085f * w));
        auto* box = question->findParentComponentOfClass<juce::CallOutBox>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->findColour(juce::BubbleComponent::outlineColourId), juce::Colour(0xffaaaaaa));
        // Nothing is written while the question is open.
        EXPECT_EQ(bytesOf(archive), before);

        auto& button = overwrite ? question->getOverwriteButton() : question->getSaveAsNewButton();
        button.triggerClick();
        // The question closes asynchronously after the click.
        ASSERT_TRUE(zutest::pumpUntil([&] { return question == nullptr; }));

        EXPECT_EQ(filesInFolder(), juce::StringArray("Song.zip"));
        EXPECT_TRUE(editor->getPendingOverwritePath().isEmpty());
        if (overwrite)
        {
            EXPECT_NE(bytesOf(archive), before);
            EXPECT_EQ(processor.curPresetPath, archive.getFullPathName());
            // Overwrite writes at once and asks for no new name.
            EXPECT_TRUE(chooserStarts.empty());
            ASSERT_TRUE(editor->loadPresetWithFile(archive));
            EXPECT_NEAR(swingValue(), -0.5f, 1e-6f);
        }
        else
        {
            // Another name is asked for; nothing is written meanwhile.
            EXPECT_EQ(bytesOf(archive), before);
            EXPECT_TRUE(processor.curPresetPath.isEmpty());
            // Save as new goes to the chooser exactly once.
            EXPECT_EQ(chooserStarts.size(), 1u);
        }
    }
}

TEST_F(PresetFixture, AQuestionOpenWhenTheEditorClosesGoesWithItAndWritesNothing)
{
    const auto archive = folder.getChildFile("Song.zip");
    const auto before = saveSongTwice();
    juce::Component::SafePointer<ZuOverWritePresetWndw2> question(openQuestion());
    ASSERT_NE(question, nullptr);

    // Destroying the editor removes its open call-out at once, so the SafePointer is null without
    // pumping.
    editor.reset();
    EXPECT_EQ(question, nullptr);
    bool delivered = false;
    // A message posted now runs after any already queued. Once it has run, nothing left over from
    // the question can still write.
    juce::MessageManager::callAsync([&delivered] { delivered = true; });
    ASSERT_TRUE(zutest::pumpUntil([&] { return delivered; }));

    EXPECT_EQ(bytesOf(archive), before);
    EXPECT_TRUE(processor.curPresetPath.isEmpty());
    EXPECT_EQ(filesInFolder(), juce::StringArray("Song.zip"));
}

TEST_F(PresetFixture, SaveReplacesTheCurrentArchiveAndKeepsItsName)
{
    editor->saveAsChosen(folder.getChildFile("Keys"), false);
    setSwing(0.75f);
    processor.paramTree.setProperty("presetname", "Renamed", nullptr);
    // With a current preset, savePreset writes over that archive. The stored presetname has no
    // effect on the file or entry name.
    editor->savePreset(0);

    EXPECT_EQ(filesInFolder(), juce::StringArray("Keys.zip"));
    const auto document = zu::presets::readArchive(folder.getChildFile("Keys.zip"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(entryNames(folder.getChildFile("Keys.zip")), juce::StringArray("Keys.zumira8"));
    // The document holds each parameter as an attribute.
    EXPECT_NEAR(document->getDoubleAttribute("p0_swing"), 0.75, 1e-6);
    EXPECT_TRUE(chooserStarts.empty());
}

TEST_F(PresetFixture, SaveWithoutACurrentPresetOpensTheChooserInTheLastFolderInsideThePresetFolder)
{
    // With no current preset, the chooser starts in the preset folder.
    editor->savePreset(0);
    ASSERT_EQ(chooserStarts.size(), 1u);
    EXPECT_EQ(chooserStarts[0], folder);

    const auto other = folder.getChildFile("other");
    other.createDirectory();
    processor.lastSaveFolder = other.getFullPathName();
    // A last save folder inside the preset folder is where the chooser opens; the argument's value
    // makes no difference here.
    editor->savePreset(1);
    ASSERT_EQ(chooserStarts.size(), 2u);
    EXPECT_EQ(chooserStarts[1], other);

    // After a preset from elsewhere (a dropped file) the chooser still opens
    // where the preset menu looks.
    const auto elsewhere = zutest::uniqueTempFolder("zu-preset-elsewhere");
    processor.lastSaveFolder = elsewhere.getFullPathName();
    editor->savePreset(1);
    // The folder is deleted before the check; what matters is where the chooser started.
    elsewhere.deleteRecursively();
    ASSERT_EQ(chooserStarts.size(), 3u);
    EXPECT_EQ(chooserStarts[2], folder);

    // An empty file from the chooser writes nothing, so the folder still holds only "other".
    editor->saveAsChosen({}, false);
    EXPECT_TRUE(filesInFolder().contains("other"));
    EXPECT_EQ(filesInFolder().size(), 1);
}

TEST_F(PresetFixture, FailedSavesTellWhyAndLeaveWhatWasThere)
{
    // A current path whose folder does not exist.
    processor.setCurPresetPath(folder.getChildFile("gone/Song.zip").getFullPathName());
    editor->savePreset(0);
    EXPECT_EQ(editor->getShownMessageTitle(), "Preset folder not found");
    // Each message is closed so that the next check sees a new one.
    editor->closeMessageWndw();

    // Something that is no file stands where the archive goes: the write fails.
    const auto blocked = folder.getChildFile("Blocked.zip");
    // Creating a child makes Blocked.zip a directory, which the archive write cannot replace.
    blocked.getChildFile("inside").create();
    processor.setCurPresetPath(blocked.getFullPathName());
    editor->savePreset(0);
    EXPECT_EQ(editor->getShownMessageTitle(), "Folder permission denied.");
    EXPECT_EQ(editor->getShownMessageText(), "Please check the folder permissions.");
    // The directory and its content are left as they were.
    EXPECT_TRUE(blocked.getChildFile("inside").existsAsFile());
    EXPECT_EQ(filesInFolder(), juce::StringArray("Blocked.zip"));
    editor->closeMessageWndw();

    // A save-as into a missing subfolder also fails with folder-not-found.
    editor->saveAsChosen(folder.getChildFile("missing/Song"), false);
    EXPECT_EQ(editor->getShownMessageTitle(), "Preset folder not found");
}

TEST_F(PresetFixture, FilesThatDoNotLoadNeverBecomeTheCurrentPreset)
{
    // A good preset is loaded first, so each refused file can be seen not to replace it as
    // current.
    const auto good = validArchive("Good");
    ASSERT_TRUE(editor->loadPresetWithFile(good));

    auto archiveOf = [this](const juce::String& name, const juce::String& text)
    {
        juce::ZipFile::Builder builder;
        juce::MemoryBlock block(text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (text.isNotEmpty())
            builder.addEntry(new juce::MemoryInputStream(block, true), 6, "x.zumira8", juce::Time());
        const auto file = folder.getChildFile(name);
        juce::FileOutputStream out(file);
        // Opening an existing file keeps its bytes, so the stream is rewound and truncated before
        // writing. With empty text, the archive has no entries.
        out.setPosition(0);
        out.truncate();
        builder.writeToStream(out, nullptr);
        return file;
    };
    const auto notZip = folder.getChildFile("text.zip");
    notZip.replaceWithText("no archive");
    // Not a zip, no entries, text that is not XML, the wrong root tag, a version the loader
    // refuses, XML nested 30,000 levels deep, and a missing file.
    const juce::File bad[] = {notZip,
                              archiveOf("empty.zip", {}),
                              archiveOf("noxml.zip", "not xml at all"),
                              archiveOf("other.zip", "<OTHER pluginVersion=\"1.1\"/>"),
                              archiveOf("old.zip", "<ZUMIRA8 pluginVersion=\"0.5\"/>"),
                              archiveOf("deep.zip", "<ZUMIRA8 pluginVersion=\"1.1.82\">" +
                                                        juce::String::repeatedString("<a>", 30000) +
                                                        juce::String::repeatedString("</a>", 30000) + "</ZUMIRA8>"),
                              folder.getChildFile("absent.zip")};
    for (const auto& file : bad)
    {
        EXPECT_FALSE(editor->loadPresetWithFile(file)) << file.getFileName();
        EXPECT_EQ(processor.curPresetPath, good.getFullPathName()) << file.getFileName();
    }
}

TEST_F(PresetFixture, ArchivesWhoseHeadersDisagreeWithTheirDataAreRefusedWhole)
{
    setSwing(0.5f);
    juce::MemoryOutputStream text;
    // The state is written as plain XML text so it can be packed by hand.
    processor.getXmlStateForSaveingPreset({}).writeTo(text, juce::XmlElement::TextFormat());
    const auto plain = text.getMemoryBlock();
    const auto bytes = (juce::int64) plain.getSize();
    // The same XML deflated (method 8) and stored (method 0), both declaring its true size.
    ArchiveParts forms[] = {{deflated(plain), 8, bytes}, {plain, 0, bytes}};
    for (auto& form : forms)
        form.crc = zipCrcOf(plain);
    const auto file = folder.getChildFile("parts.zip");

    // Both forms load as they are written.
    const auto good = folder.getChildFile("good.zip");
    // Checks that hand-built archives load when nothing disagrees, so any refusal below comes from
    // the one change made.
    for (const auto& parts : forms)
    {
        setSwing(-0.5f);
        const auto archive = archiveBytes(parts);
        ASSERT_TRUE(good.replaceWithData(archive.getData(), archive.getSize()));
        ASSERT_TRUE(editor->loadPresetWithFile(good)) << "method " << parts.method;
        EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    }
    // Reset so that a wrongly accepted archive would show in the swing value.
    setSwing(-0.5f);

    struct Case
    {
        const char* what;
        std::function<void(ArchiveParts&)> change;
    };
    const Case cases[] = {
        {"declares a byte fewer than it holds", [&](ArchiveParts& p) { p.bytes = bytes - 1; }},
        {"declares nothing", [](ArchiveParts& p) { p.bytes = 0; }},
        {"ends before the size it declares", [&](ArchiveParts& p) { p.bytes = bytes + 1; }},
        {"declares more than any preset holds", [](ArchiveParts& p) { p.bytes = zu::presets::maxEntryBytes + 1; }},
        {"declares stored data that runs into the directory", [](ArchiveParts& p) { p.storedBytesShift = 16; }},
        {"has an entry header that declares another size", [](ArchiveParts& p) { p.entryHeaderBytesShift = 1; }},
        {"has a directory of another size than the end record says",
         [](ArchiveParts& p) { p.directoryBytesShift = 4; }},
        {"has another checksum in both headers",
         [](ArchiveParts& p) { p.entryHeaderCrcFlip = p.directoryCrcFlip = 0x00010000; }},
        {"has another checksum in its own header only", [](ArchiveParts& p) { p.entryHeaderCrcFlip = 1; }},
        {"has another checksum in the directory only", [](ArchiveParts& p) { p.directoryCrcFlip = 0x80000000; }},
    };
    for (const auto& form : forms)
        for (const auto& c : cases)
        {
            // Each case works on a copy, so changes do not accumulate across cases.
            auto parts = form;
            c.change(parts);
            const auto archive = archiveBytes(parts);
            ASSERT_TRUE(file.replaceWithData(archive.getData(), archive.getSize()));
            juce::MemoryBlock before, after;
            // The full state must match byte for byte before and after: a refused archive changes
            // nothing at all, not even in part.
            processor.getStateInformation(before);

            EXPECT_FALSE(editor->loadPresetWithFile(file)) << c.what << ", method " << parts.method;
            processor.getStateInformation(after);
            EXPECT_TRUE(before == after) << c.what << ", method " << parts.method;
            EXPECT_EQ(processor.curPresetPath, good.getFullPathName()) << c.what;
        }
}

// An entry that inflates without end, or an archive far larger than any
// preset: the load pulls no more of the file than the bounds let through.
TEST_F(PresetFixture, ArchivesAreReadNoFurtherThanTheirBounds)
{
    const auto good = validArchive("Good");
    ASSERT_TRUE(editor->loadPresetWithFile(good));

    // About 500 KB that inflate to about 80 MB.
    const auto zeros = deflatedZeros(320000);
    // bomb returns a writer for an archive of the zeros that declares the given inflated size, far
    // below what they really inflate to.
    const auto bomb = [&](juce::int64 declared)
    {
        // zeros is captured by reference; it outlives every case.
        return [&zeros, declared](const juce::File& file)
        {
            const auto archive = archiveBytes({zeros, 8, declared});
            return file.replaceWithData(archive.getData(), archive.getSize());
        };
    };
    // A sparse file whose end record puts the directory at its first byte.
    const auto huge = [](const juce::File& file)
    {
        juce::FileOutputStream out(file);
        // One byte past the archive limit. Placing the end record at the end leaves a sparse gap
        // before it.
        const auto size = zu::presets::maxArchiveBytes + 1;
        // The end record is 22 bytes and sits at the very end of the file.
        if (!out.openedOk() || !out.setPosition(size - 22))
            return false;
        out.writeInt(0x06054b50);
        for (const int field : {0, 0, 1, 1})
            out.writeShort((short) field);
        // The declared directory spans everything before the end record, starting at offset 0.
        out.writeInt((int) (size - 22));
        out.writeInt(0);
        out.writeShort(0);
        return true;
    };
    struct Case
    {
        const char* what;
        std::function<bool(const juce::File&)> write;
    };
    const Case cases[] = {{"an entry that declares nothing", bomb(0)},
                          {"an entry that declares a little", bomb(1000)},
                          {"an archive larger than any preset", huge}};
    for (const auto& c : cases)
    {
        const auto file = folder.getChildFile("bound.zip");
        file.deleteFile();
        ASSERT_TRUE(c.write(file)) << c.what;
        // Both kinds exceed 500,000 bytes, so a reader that pulled the whole file would go far
        // past the bound checked below.
        ASSERT_GT(file.getSize(), 500000) << c.what;
        juce::MemoryBlock before, after;
        processor.getStateInformation(before);

        // Counts the bytes this thread reads during the load alone.
        const auto readBefore = zutest::bytesReadByThisThread();
        ASSERT_GE(readBefore, 0) << "the kernel counts no bytes read for this thread";
        EXPECT_FALSE(editor->loadPresetWithFile(file)) << c.what;
        const auto pulled = zutest::bytesReadByThisThread() - readBefore;

        // The load must read less than 128 KiB, however large the file.
        EXPECT_LT(pulled, 128 * 1024) << c.what << ": " << pulled << " of " << file.getSize() << " bytes read";
        processor.getStateInformation(after);
        EXPECT_TRUE(before == after) << c.what;
        EXPECT_EQ(processor.curPresetPath, good.getFullPathName()) << c.what;
    }
}

TEST_F(PresetFixture, DropsLoadOnlyAFirstFileEndingInZip)
{
    setSwing(0.5f);
    const auto archive = validArchive("Dropped");
    // A second archive whose only entry has neither the plug-in's extension nor the archive's
    // stem, saved under an upper-case extension.
    juce::ZipFile::Builder builder;
    auto text = processor.getXmlStateForSaveingPreset({}).toString();
    juce::MemoryBlock block(text.toRawUTF8(), text.getNumBytesAsUTF8());
    builder.addEntry(new juce::MemoryInputStream(block, true), 6, "any name.xml", juce::Time());
    const auto upper = folder.getChildFile("UPPER.ZIP");
    {
        juce::FileOutputStream out(upper);
        builder.writeToStream(out, nullptr);
    }
    setSwing(-0.5f);

    // Any drag is accepted; the filtering happens on drop.
    EXPECT_TRUE(editor->isInterestedInFileDrag({"whatever.txt"}));
    // The first file is not a zip, so nothing loads even though the archive comes second.
    // UPPER.ZIP alone is not loaded either.
    editor->filesDropped({folder.getChildFile("a.txt").getFullPathName(), archive.getFullPathName()}, 0, 0);
    editor->filesDropped({upper.getFullPathName()}, 0, 0);
    EXPECT_NEAR(swingValue(), -0.5f, 1e-6f);
    EXPECT_TRUE(processor.curPresetPath.isEmpty());

    // Only the first file counts; with the archive first, it loads.
    editor->filesDropped({archive.getFullPathName(), upper.getFullPathName()}, 0, 0);
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    EXPECT_EQ(processor.curPresetPath, archive.getFullPathName());

    // An entry of any name is read.
    const auto renamed = folder.getChildFile("renamed.zip");
    // The same bytes under a lower-case .zip name do load, so UPPER.ZIP was refused only for its
    // name.
    upper.copyFileTo(renamed);
    setSwing(-0.5f);
    editor->filesDropped({renamed.getFullPathName()}, 0, 0);
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
}

TEST_F(PresetFixture, ArrowsStepPastFilesThatAreNoPresetAndWrap)
{
    setSwing(0.25f);
    const auto a = validArchive("a");
    setSwing(0.75f);
    const auto c = validArchive("c");
    folder.getChildFile("notes.txt").replaceWithText("notes");
    // A .zip file that holds no archive, which the arrows must step past.
    folder.getChildFile("bad.zip").replaceWithText("damaged");

    ASSERT_TRUE(editor->loadPresetWithFile(a));
    // 1 steps forward and 0 steps back. Only a and c load, so each direction alternates between
    // them and wraps at the ends.
    editor->presetArrow(1);
    EXPECT_EQ(processor.curPresetPath, c.getFullPathName());
    EXPECT_NEAR(swingValue(), 0.75f, 1e-6f);
    editor->presetArrow(1);
    EXPECT_EQ(processor.curPresetPath, a.getFullPathName());
    editor->presetArrow(0);
    EXPECT_EQ(processor.curPresetPath, c.getFullPathName());
    editor->presetArrow(0);
    EXPECT_EQ(processor.curPresetPath, a.getFullPathName());

    // Nothing loadable at all: one lap, then nothing changes.
    a.deleteFile();
    c.deleteFile();
    // With both files gone, the arrow finds nothing to load, and the current path stays a's even
    // though that file no longer exists.
    editor->presetArrow(1);
    EXPECT_EQ(processor.curPresetPath, a.getFullPathName());
}

// The real save-as chooser, inside an editor on the desktop: its name field
// holds the keys from the start, and a typed name and Return save the preset
// into the folder it opened in.
TEST(SaveAsChooser, TheNameFieldTakesWhatIsTypedAndThePresetLandsInThePresetFolder)
{
    const auto folder = zutest::uniqueTempFolder("zu-preset-chooser");
    ZumiraboxAudioProcessor processor;
    processor.presetLocation = folder.getFullPathName();
    auto editor = zutest::makeEditor(processor);
    // Placed on the desktop so the editor is showing and the chooser can appear inside it.
    editor->addToDesktop(0);
    editor->setVisible(true);
    ASSERT_TRUE(zutest::pumpUntil([&] { return editor->isShowing(); }));

    // This test keeps launchSaveAsChooser as it is, so the click opens the real chooser.
    ASSERT_TRUE(zutest::click(editor->getMainPanel()->menuPanel.saveAsButton));
    auto* dialog = zutest::chooserIn(*editor);
    ASSERT_NE(dialog, nullptr) << "the chooser shows inside the editor";
    ASSERT_TRUE(zutest::typeIntoChooser(*dialog, "Typed"));
    const auto archive = folder.getChildFile("Typed.zip");
    EXPECT_TRUE(zutest::pumpUntil([&] { return archive.existsAsFile(); }));
    EXPECT_EQ(processor.curPresetPath, archive.getFullPathName());
    // The editor is destroyed before the folder is deleted, as in the fixture.
    editor.reset();
    folder.deleteRecursively();
}

TEST_F(PresetFixture, PresetMenuIdsLoadThroughTheEditor)
{
    setSwing(0.5f);
    validArchive("only");
    setSwing(0.0f);
    // Id 1 is the first preset in the menu, here the only one.
    editor->menuItemSelected(1);
    EXPECT_NEAR(swingValue(), 0.5f, 1e-6f);
    // An id with no preset, such as 2 here, and id 0 both leave the current preset as it was.
    editor->menuItemSelected(2);
    editor->menuItemSelected(0);
    EXPECT_EQ(processor.curPresetPath, folder.getChildFile("only.zip").getFullPathName());
}
} // namespace

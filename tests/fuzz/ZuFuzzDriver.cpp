// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFuzzDriver.h"
#include "ZuFuzzEditRound.h"

#include "ChordEditPanel.h"
#include "NoteUnit.h"
#include "PluginProcessor.h"
#include "SEQ1ChordModeEditPanel.h"
#include "ScaleEditPanel.h"
#include "ScalePanel.h"
#include "ZuCenterUnitPanelBase.h"
#include "ZuEditorAccess.h"
#include "ZuMirabox_BottomPanel.h"
#include "ZuMirabox_MainPanel.h"
#include "ZuPresetArchive.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace juce
{
// JUCE's own step of its message loop (juce_linux_Messaging.cpp): delivers
// one pending message, or answers false at once when there is none. The
// public runDispatchLoopUntil sleeps a millisecond whenever the queue is
// empty, which would be most of a driver's time.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace zufuzz
{
const std::vector<KindInfo>& allKinds()
{
    static const std::vector<KindInfo> kinds{
        {Kind::state, "state", "the host's state chunk (setStateInformation)"},
        {Kind::settings, "settings", "the settings file (PluginSettingState::getSettingFile)"},
        {Kind::preset, "preset", "a whole-plug-in preset archive (the editor's loadPresetWithFile)"},
        {Kind::pitch, "pitch", "a pitch unit preset, .pchsq (the unit frame's presetLoadHandler)"},
        {Kind::param, "param", "a parameter unit preset, .prmsq (the unit frame's presetLoadHandler)"},
        {Kind::cc, "cc", "a CC unit preset, .ccsq (the unit frame's presetLoadHandler)"},
        {Kind::octave, "octave", "the octave-transpose unit preset, .octsq (the unit frame's presetLoadHandler)"},
        {Kind::rack, "rack", "a CC rack preset, .ccrk (the unit frame's presetLoadHandler)"},
        {Kind::chord, "chord", "a chord note preset, .chord (the chord note editor's presetLoadHandler)"},
        {Kind::chordset, "chordset", "a chord set preset, .chordset (the chord set menu's presetLoadHandler)"},
        {Kind::scale, "scale", "a scale preset, .scaletype1 (both scale panels' presetLoadHandler)"},
        {Kind::midi, "midi", "MIDI input events (processBlock with a playing transport)"},
    };
    return kinds;
}

const KindInfo* kindNamed(const std::string& name)
{
    for (const auto& info : allKinds())
        if (name == info.name)
            return &info;
    return nullptr;
}

namespace
{
constexpr int blockSize = 512;
constexpr double sampleRate = 48000.0;
constexpr int maxMidiBlocks = 4;

// Unit kinds by fuzz kind.
int unitKindOf(Kind kind)
{
    switch (kind)
    {
    case Kind::pitch:
        return zu::units::pitch;
    case Kind::param:
        return zu::units::param;
    case Kind::cc:
        return zu::units::cc;
    case Kind::octave:
        return zu::units::octTp;
    case Kind::rack:
        return zu::units::ccRack;
    default:
        return -1;
    }
}

bool needsEditor(Kind kind)
{
    return kind != Kind::state && kind != Kind::settings && kind != Kind::midi;
}

Bytes bytesOf(const juce::MemoryBlock& block)
{
    const auto* p = static_cast<const uint8_t*>(block.getData());
    return Bytes(p, p + block.getSize());
}

Bytes bytesOf(const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    return bytesOf(block);
}

// The text a preset panel writes for a document (writeXmlReplacing).
Bytes documentBytes(const juce::XmlElement& xml)
{
    juce::MemoryOutputStream out;
    xml.writeTo(out, juce::XmlElement::TextFormat());
    return bytesOf(out.getMemoryBlock());
}

Bytes withPrefix(uint8_t first, const Bytes& rest)
{
    Bytes out(rest.size() + 1);
    out[0] = first;
    std::copy(rest.begin(), rest.end(), out.begin() + 1);
    return out;
}

// A transport that plays at 120 bpm from sample 0 (or stands still).
class Transport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying(playing);
        info.setBpm(bpm);
        info.setPpqPosition((double) sample * bpm / (60.0 * sampleRate));
        info.setTimeInSamples(sample);
        return info;
    }
    int64_t sample = 0;
    double bpm = 120.0;
    bool playing = true;
};

// A unit frame as the unit panels use it, for its preset load and save.
class UnitFrame : public ZuCenterUnitPanelBase
{
public:
    explicit UnitFrame(int kind) : ZuCenterUnitPanelBase(juce::Colour(0xff89c997), false)
    {
        unitType = kind;
        unitIndex = 0;
        unitId = zu::units::unitIdOf(kind, 0);
        presetExtension = presetExtensions[(size_t) kind];
    }
    void resized() override { resizeGlobalStuff(); }
    void paint(juce::Graphics&) override {}
};

template <typename Content> Content* callOutContent(juce::CallOutBox* box)
{
    if (box != nullptr)
        for (auto* inner : box->getChildren())
            if (auto* content = dynamic_cast<Content*>(inner))
                return content;
    return nullptr;
}

// Every file and folder under a folder with its size and change time: a
// load that wrote anything there shows in the difference.
using Listing = std::map<std::string, std::pair<uintmax_t, int64_t>>;
Listing listFolder(const std::string& root)
{
    Listing listing;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    {
        struct stat info
        {
        };
        if (::lstat(it->path().c_str(), &info) != 0)
            continue;
        const int64_t changed = (int64_t) info.st_mtim.tv_sec * 1000000000 + info.st_mtim.tv_nsec;
        // A folder counts by its presence: its own times change with any
        // file written into it, which the file's entry tells already.
        if (S_ISDIR(info.st_mode))
            listing[it->path().string()] = {0, 0};
        else
            listing[it->path().string()] = {(uintmax_t) info.st_size, changed};
    }
    return listing;
}

std::string describeDifference(const Listing& before, const Listing& after, const std::string& skip)
{
    for (const auto& [path, info] : after)
    {
        if (path == skip)
            continue;
        const auto old = before.find(path);
        if (old == before.end())
            return "a load made " + path;
        if (old->second != info)
            return "a load changed " + path;
    }
    for (const auto& entry : before)
        if (entry.first != skip && after.count(entry.first) == 0)
            return "a load removed " + entry.first;
    return {};
}

// The most one load may add to the process's peak memory. The largest
// document of ours (a whole preset, about 1 MB of text) needs a few tens of
// megabytes to load; this is far above that, and far below what a document
// that declares one size and holds another can make a reader take.
constexpr int64_t maxLoadBytes = int64_t(512) << 20;

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when unknown.
int64_t memoryField(std::string_view field)
{
    char text[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY);
    if (fd < 0)
        return 0;
    const auto length = ::read(fd, text, sizeof(text) - 1);
    ::close(fd);
    const std::string_view status(text, length > 0 ? (size_t) length : 0);
    const auto at = status.find(field);
    if (at == std::string_view::npos)
        return 0;
    return std::strtoll(text + at + field.size() + 1, nullptr, 10) * 1024;
}

// Starts the peak anew from the memory in use now (Linux's clear_refs);
// without it the peak is the process's whole life's.
void resetPeakMemory()
{
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0)
        return;
    [[maybe_unused]] const auto written = ::write(fd, "5", 1);
    ::close(fd);
}

// The chunk with every CC rack knob name that holds the rack's default name
// emptied, and its length in the header to match.
juce::MemoryBlock withEmptiedKnobNames(const juce::MemoryBlock& chunk)
{
    std::string text(static_cast<const char*>(chunk.getData()), chunk.getSize());
    const std::string named = "=\"Knob Name\"";
    uint32_t removed = 0;
    for (size_t at = text.find(named); at != std::string::npos; at = text.find(named, at + 1))
    {
        size_t name = at;
        while (name > 0 && std::isdigit((unsigned char) text[name - 1]))
            --name;
        if (name == at || name < 5 || text.compare(name - 5, 5, "kname") != 0)
            continue;
        text.replace(at, named.size(), "=\"\"");
        removed += (uint32_t) (named.size() - 3);
    }
    if (text.size() >= 8)
    {
        const auto length = juce::ByteOrder::littleEndianInt(text.data() + 4) - removed;
        for (int b = 0; b < 4; ++b)
            text[(size_t) (4 + b)] = (char) ((length >> (8 * b)) & 0xff);
    }
    return juce::MemoryBlock(text.data(), text.size());
}

// A cheap fingerprint of an input, to vary what is edited from input to input.
uint32_t fingerprint(const uint8_t* data, size_t size)
{
    uint32_t h = 2166136261u ^ (uint32_t) size;
    for (size_t i = 0; i < size; i += 61)
        h = (h ^ data[i]) * 16777619u;
    return h;
}
} // namespace

struct Driver::Impl
{
    Impl(Kind k, int checkEvery) : kind(k), fullCheckEvery(std::max(1, checkEvery))
    {
        work = juce::File::getSpecialLocation(juce::File::tempDirectory)
                   .getChildFile("zu-fuzz-" + juce::Uuid().toString());
        work.createDirectory();
        home = juce::File::getSpecialLocation(juce::File::userHomeDirectory);

        processor = std::make_unique<ZumiraboxAudioProcessor>();
        if (editsAfterLoads())
            reader = std::make_unique<ZumiraboxAudioProcessor>();
        processor->setPlayHead(&transport);
        processor->prepareToPlay(sampleRate, blockSize);
        audio.setSize(2, blockSize);
        if (needsEditor(kind))
            buildEditor();
        drain();

        juce::MemoryBlock chunk;
        processor->getStateInformation(chunk);
        baseChunk = chunk;
        makeSeeds();
        restoreBase();
        loadGood();
        processor->getStateInformation(goodChunk);
        if (kind == Kind::settings)
            goodSettings = settingsSummary();
        drain();
        homeBefore = listFolder(home.getFullPathName().toStdString());
        watchTrees();
    }

    ~Impl()
    {
        for (auto& tree : watched)
            tree.removeListener(&changes);
        drain();
        scaleEditor = nullptr;
        chordEditor = nullptr;
        if (editor != nullptr)
            for (auto* child : editor->getChildren())
                if (auto* box = dynamic_cast<juce::CallOutBox*>(child))
                    box->dismiss();
        drain();
        custom.reset();
        chordSet.reset();
        frame.reset();
        editor.reset();
        processor.reset();
        reader.reset();
        drain();
        work.deleteRecursively();
    }

    // Delivers what is waiting on the message queue (asynchronous updates of
    // the widgets the panels load into), at most a bounded number.
    static void drain()
    {
        for (int i = 0; i < 10000 && juce::dispatchNextMessageOnSystemQueue(true); ++i)
        {
        }
    }

    void buildEditor()
    {
        auto& p = *processor;
        editor = std::make_unique<ZumiraboxAudioProcessorEditor>(
            p, p.globalData, p.pitchSeqData, p.lfoData, p.scaleData, p.chordData, juce::ValueTree("MidiMapState"),
            p.polarityToggle, p.editorValue);
        if (const int unitKind = unitKindOf(kind); unitKind >= 0)
        {
            frame = std::make_unique<UnitFrame>(unitKind);
            editor->addAndMakeVisible(*frame);
            frame->setBounds(0, 40, 1000, 200);
        }
        if (kind == Kind::chord)
        {
            custom = std::make_unique<NoteUnitCumstomPanel>();
            editor->addAndMakeVisible(*custom);
            custom->setBounds(100, 300, 60, 120);
            custom->setAttachments(p.paramTree, 2);
        }
        if (kind == Kind::chordset)
        {
            chordSet = std::make_unique<ChordEditPanel>(p.paramState, p.paramTree);
            editor->addAndMakeVisible(*chordSet);
            chordSet->setBounds(10, 10, 380, 179);
        }
    }

    // The chord note editor and the scale key editor open in call-outs, as
    // their buttons open them; one dismissed meanwhile opens again.
    SEQ1ChordModeEditPanel& chordNoteEditor()
    {
        chordEditor = callOutContent<SEQ1ChordModeEditPanel>(custom->getEditCallOut());
        if (chordEditor == nullptr)
        {
            custom->editButtonClicked();
            chordEditor = callOutContent<SEQ1ChordModeEditPanel>(custom->getEditCallOut());
        }
        jassert(chordEditor != nullptr);
        return *chordEditor;
    }
    ScaleType1Panel& scaleType1() { return editor->getMainPanel()->bottomPanel.mainPagePanel.scalePanel.type1Panel; }
    ScaleEditPanel& scaleKeyEditor()
    {
        scaleEditor = callOutContent<ScaleEditPanel>(scaleType1().getEditCallOut());
        if (scaleEditor == nullptr)
        {
            scaleType1().editButtonClicked();
            scaleEditor = callOutContent<ScaleEditPanel>(scaleType1().getEditCallOut());
        }
        jassert(scaleEditor != nullptr);
        return *scaleEditor;
    }

    juce::File inputFile(const juce::String& extension) const { return work.getChildFile("input" + extension); }
    juce::String extension() const
    {
        if (frame != nullptr)
            return frame->presetExtension;
        switch (kind)
        {
        case Kind::preset:
            return ".zip";
        case Kind::chord:
            return ".chord";
        case Kind::chordset:
            return ".chordset";
        case Kind::scale:
            return ".scaletype1";
        default:
            return ".bin";
        }
    }

    //==========================================================================
    // Seeds: what the plug-in itself writes.
    void makeSeeds()
    {
        switch (kind)
        {
        case Kind::state:
            seeds.push_back(bytesOf(baseChunk));
            changeSomeParameters();
            listUnitsAndStoreSnapshots(zu::units::numUnits);
            seeds.push_back(bytesOf(chunkNow()));
            break;
        case Kind::settings:
            seeds = settingsSeeds();
            break;
        case Kind::preset:
            seeds = presetSeeds();
            break;
        case Kind::chord:
        case Kind::chordset:
        case Kind::scale:
            seeds = toolSeeds();
            break;
        case Kind::midi:
            seeds = midiSeeds();
            break;
        default:
            seeds = unitSeeds();
            break;
        }
    }

    juce::MemoryBlock chunkNow()
    {
        juce::MemoryBlock chunk;
        processor->getStateInformation(chunk);
        return chunk;
    }

    // Moves every seventh host parameter, as automation would.
    void changeSomeParameters()
    {
        const auto& parameters = processor->getParameters();
        for (int i = 0; i < parameters.size(); i += 7)
            parameters[i]->setValueNotifyingHost(std::fmod(0.37f * (float) i, 1.0f));
        drain();
    }

    // Lists the first units (one of each kind first, then the others), then
    // edits and switches them, so that a document holds a unit list and
    // stored snapshots for the mutations to work on (a new instance has
    // neither). Every unit an editor shows costs each load of the document.
    void listUnitsAndStoreSnapshots(int count)
    {
        juce::String list = "CT:";
        for (int index = 0, listed = 0; index < 4; ++index)
            for (int k = 0; k < zu::units::numKinds; ++k)
                if (zu::units::isUnit(k, index) && listed++ < count)
                    list << zu::units::unitIdOf(k, index) * 100 << " ";
        processor->mainTree.setProperty("ctstate", list, nullptr);
        processor->globalData.loadCenterUnitStateFromString(list);
        storeSnapshots(listedUnits(*processor));
    }
    void storeSnapshots(const std::vector<UnitRef>& units)
    {
        editSwitchSaveAndCheck(*processor, *reader, units, 11, Depth::save);
        drain();
    }

    std::vector<Bytes> unitSeeds()
    {
        std::vector<Bytes> out;
        const auto file = work.getChildFile("seed" + extension());
        for (int variant = 0; variant < 2; ++variant)
        {
            if (variant == 1)
            {
                changeSomeParameters();
                storeSnapshots({{frame->unitType, frame->unitIndex}});
            }
            // Save over the current file, as the unit menu's Save does.
            frame->currentPresetPath = file.getFullPathName();
            frame->savePreset(ZuCenterUnitPanelBase::saveId);
            if (file.existsAsFile())
                out.push_back(bytesOf(file));
        }
        file.deleteFile();
        frame->currentPresetPath.clear();
        return out;
    }

    std::vector<Bytes> presetSeeds()
    {
        // Mode byte 0: the rest is the archive; mode 1: the rest is the text of
        // its one entry, packed here, so that mutations reach the document too.
        std::vector<Bytes> out;
        const auto file = work.getChildFile("seed.zip");
        ZuEditorAccess access(*processor);
        for (int variant = 0; variant < 2; ++variant)
        {
            if (variant == 1)
            {
                changeSomeParameters();
                listUnitsAndStoreSnapshots(zu::units::numKinds);
            }
            const auto document = access.getXmlStateForSaveingPreset(variant == 0 ? "Good" : "");
            if (zu::presets::writeArchive(file, "Fuzz Seed.zumira8", document) == zu::presets::WriteResult::written)
                out.push_back(withPrefix(0, bytesOf(file)));
            out.push_back(withPrefix(1, documentBytes(document)));
        }
        file.deleteFile();
        return out;
    }

    std::vector<Bytes> toolSeeds()
    {
        std::vector<Bytes> out;
        auto& tree = processor->paramTree;
        for (int variant = 0; variant < 2; ++variant)
        {
            if (variant == 1)
            {
                for (int k = 1; k <= 5; ++k)
                    tree.setProperty("p9_chord3_cn" + juce::String(k), 40 + 7 * k, nullptr);
                for (int n = 1; n <= 12; n += 3)
                    tree.setProperty("p9_chord_type" + juce::String(n), 1 + n, nullptr);
                for (int k = 0; k < zu::scalekeys::numKeys; k += 3)
                    tree.setProperty(zu::scalekeys::keyProperty(k), 0, nullptr);
                drain();
            }
            const juce::String name = variant == 0 ? "Good" : "Fuzz Seed";
            if (kind == Kind::chord)
                out.push_back(documentBytes(chordNoteEditor().getXmlStateForSaveingPreset(name)));
            else if (kind == Kind::chordset)
                out.push_back(documentBytes(chordSet->getXmlStateForSaveingPreset(name)));
            else
            {
                out.push_back(documentBytes(scaleType1().getXmlStateForSaveingPreset(name)));
                out.push_back(documentBytes(scaleKeyEditor().getXmlStateForSaveingPreset(name)));
            }
        }
        return out;
    }

    std::vector<Bytes> settingsSeeds()
    {
        std::vector<Bytes> out;
        auto& settings = static_cast<PluginSettingState&>(*processor);
        const auto file = settings.getSettingFileLocation();
        const auto& parameters = processor->getParameters();
        for (int variant = 0; variant < 2; ++variant)
        {
            if (variant == 0)
            {
                settings.skinMode = 2;
                settings.modPanelByDefault = true;
                for (int c = 1; c < 6; ++c)
                    if (auto* p = dynamic_cast<juce::AudioProcessorParameterWithID*>(parameters[c * 11]))
                        settings.midiMap[(size_t) c] = p->paramID;
            }
            else
            {
                settings.setScaleFactor(1.5f);
                settings.setLastWidthHeight({1300, 741});
                settings.midiTpNote = 48;
                settings.unitColors[2] = juce::Colour(0xff123456);
                settings.chordPresetFolder = work.getFullPathName();
            }
            settings.updateAndSaveSettingFile();
            if (file.existsAsFile())
                out.push_back(bytesOf(file));
        }
        return out;
    }

    // MIDI inputs: a transport byte, a tempo byte, then events, each a block
    // number, a position (two bytes), a length and the bytes.
    static void addEvent(Bytes& out, int block, int position, const juce::MidiMessage& m)
    {
        out.push_back((uint8_t) block);
        out.push_back((uint8_t) (position >> 8));
        out.push_back((uint8_t) position);
        out.push_back((uint8_t) m.getRawDataSize());
        out.insert(out.end(), m.getRawData(), m.getRawData() + m.getRawDataSize());
    }
    static std::vector<Bytes> midiSeeds()
    {
        std::vector<Bytes> out;
        Bytes notes{1, 100};
        addEvent(notes, 0, 0, juce::MidiMessage::noteOn(1, 60, (uint8_t) 100));
        addEvent(notes, 0, 100, juce::MidiMessage::controllerEvent(1, 1, 64));
        addEvent(notes, 1, 3, juce::MidiMessage::pitchWheel(1, 9000));
        addEvent(notes, 1, 300, juce::MidiMessage::noteOff(1, 60));
        addEvent(notes, 2, 7, juce::MidiMessage::channelPressureChange(2, 80));
        addEvent(notes, 3, 511, juce::MidiMessage::aftertouchChange(3, 61, 20));
        out.push_back(notes);

        Bytes controls{0, 40};
        for (int c = 0; c < 128; c += 9)
            addEvent(controls, c % 4, 4 * c, juce::MidiMessage::controllerEvent(1 + c % 16, c, 127 - c));
        addEvent(controls, 3, 0, juce::MidiMessage::programChange(1, 5));
        addEvent(controls, 3, 1, juce::MidiMessage::allNotesOff(1));
        out.push_back(controls);

        Bytes system{1, 200};
        const uint8_t sysex[] = {0x7e, 0x7f, 0x06, 0x01};
        addEvent(system, 0, 10, juce::MidiMessage::createSysExMessage(sysex, (int) sizeof(sysex)));
        addEvent(system, 0, 11, juce::MidiMessage::midiStart());
        addEvent(system, 1, 0, juce::MidiMessage::midiClock());
        addEvent(system, 1, 1, juce::MidiMessage::songPositionPointer(64));
        addEvent(system, 2, 2, juce::MidiMessage::midiStop());
        addEvent(system, 2, 3, juce::MidiMessage::noteOn(10, 36, (uint8_t) 127));
        out.push_back(system);
        return out;
    }

    //==========================================================================
    void restoreBase()
    {
        // A scale or channel lock keeps its values through the load that
        // finds it on; the next load is a plain one.
        const bool locked = processor->globalData.midiChLock.load() || processor->globalData.scaleLock.load();
        processor->setStateInformation(baseChunk.getData(), (int) baseChunk.getSize());
        if (locked)
            processor->setStateInformation(baseChunk.getData(), (int) baseChunk.getSize());
        drain();
    }

    // Loads the first seed through the kind's loader; false when refused.
    bool loadGood()
    {
        if (seeds.empty())
            return false;
        if (kind == Kind::state || kind == Kind::midi)
            return true; // the base state is the good one
        return load(seeds.front().data(), seeds.front().size(), true);
    }

    void writeSettingsFile(const uint8_t* data, size_t size)
    {
        const auto file = processor->getSettingFileLocation();
        file.getParentDirectory().createDirectory();
        file.replaceWithData(data, size);
        // The settings read keeps what it parsed for a file whose size and
        // times it has seen; every input gets times of its own.
        ++settingsVersion;
        timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_OMIT;
        times[1].tv_sec = 1000000000 + settingsVersion;
        times[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0);
    }

    // Feeds data through the kind's loader; whether it was taken, where the
    // loader tells.
    bool load(const uint8_t* data, size_t size, bool good)
    {
        switch (kind)
        {
        case Kind::state:
            processor->setStateInformation(data, (int) std::min<size_t>(size, (size_t) INT32_MAX));
            return true;
        case Kind::settings:
            writeSettingsFile(data, size);
            processor->getSettingFile();
            return true;
        case Kind::midi:
            playMidi(data, size);
            return true;
        default:
            break;
        }

        const auto file = good ? work.getChildFile("Good" + extension()) : inputFile(extension());
        if (kind == Kind::preset)
            writePresetInput(file, data, size);
        else
            file.replaceWithData(data, size);

        if (kind == Kind::preset)
            return editor->loadPresetWithFile(file);
        const auto path = file.getFullPathName();
        if (frame != nullptr)
        {
            frame->presetFiles = juce::StringArray(path);
            frame->presetLoadHandler(0);
            drain();
            return frame->currentPresetPath == path;
        }
        bool taken = true;
        const auto through = [&](EffectUnitPanelBae& panel)
        {
            panel.presetFiles = juce::StringArray(path);
            panel.presetLoadHandler(0);
            drain();
            taken = taken && panel.currentPresetPath == path;
        };
        if (kind == Kind::chord)
            through(chordNoteEditor());
        else if (kind == Kind::chordset)
            through(chordSet->getMenuPanel());
        else
        {
            through(scaleType1());
            through(scaleKeyEditor());
        }
        return taken;
    }

    void writePresetInput(const juce::File& file, const uint8_t* data, size_t size)
    {
        if (size == 0 || data[0] % 2 == 0)
        {
            file.replaceWithData(size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);
            return;
        }
        juce::ZipFile::Builder builder;
        builder.addEntry(new juce::MemoryInputStream(data + 1, size - 1, true), zu::presets::compressionLevel,
                         "Fuzz.zumira8", juce::Time(2024, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        builder.writeToStream(out, nullptr);
        file.replaceWithData(out.getData(), out.getDataSize());
    }

    void playMidi(const uint8_t* data, size_t size)
    {
        transport.playing = size > 0 && (data[0] & 1) != 0;
        transport.bpm = size > 1 ? 20.0 + (double) data[1] * 2.0 : 120.0;
        std::array<juce::MidiBuffer, maxMidiBlocks> blocks;
        for (size_t i = 2; i + 4 <= size;)
        {
            const int block = data[i] % maxMidiBlocks;
            const int position = ((data[i + 1] << 8) | data[i + 2]) % blockSize;
            const size_t length = std::min<size_t>(data[i + 3], size - (i + 4));
            if (length > 0)
                blocks[(size_t) block].addEvent(data + i + 4, (int) length, position);
            i += 4 + length;
        }
        for (auto& block : blocks)
            playBlock(block);
        transport.playing = true;
        transport.bpm = 120.0;
    }

    // One block with the transport playing; false when the plug-in wrote
    // anything but finite samples.
    bool playBlock(const juce::MidiBuffer& events)
    {
        audio.clear();
        juce::MidiBuffer midi(events);
        processor->processBlock(audio, midi);
        transport.sample += blockSize;
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int s = 0; s < audio.getNumSamples(); ++s)
                if (!std::isfinite(audio.getSample(c, s)))
                    return false;
        return true;
    }

    juce::String currentFile()
    {
        if (kind == Kind::preset)
            return processor->curPresetPath + "|" + processor->lastSaveFolder;
        if (frame != nullptr)
            return frame->currentPresetPath;
        if (kind == Kind::chordset)
            return chordSet->getMenuPanel().currentPresetPath;
        if (kind == Kind::chord && chordEditor != nullptr)
            return chordEditor->currentPresetPath;
        if (kind == Kind::scale)
            return scaleType1().currentPresetPath +
                   (scaleEditor != nullptr ? "|" + scaleEditor->currentPresetPath : juce::String());
        return {};
    }

    // Everything the settings read sets, and whether it lies in range.
    std::string settingsSummary() const
    {
        const auto& s = static_cast<const PluginSettingState&>(*processor);
        std::ostringstream out;
        out << s.presetLocation.toString() << '|' << s.openGlOnOff << '|' << s.lastWidth << 'x' << s.lastHeight << '|'
            << s.scaleFactor << '|' << s.rightCornerResize << '|' << s.scalePresetFolder << '|' << s.chordPresetFolder
            << '|' << s.customChordPresetFolder << '|' << s.skinMode << '|' << s.modPanelByDefault << '|'
            << s.pitchPanelByDefault << '|' << s.midiTpNote.load();
        for (const auto& folder : s.unitPresetFolders)
            out << '|' << folder;
        for (const auto& entry : s.midiMap)
            out << '|' << entry;
        for (const auto& colour : s.unitColors)
            out << '|' << colour.toString();
        return out.str();
    }

    std::string settingsOutOfRange() const
    {
        const auto& s = static_cast<const PluginSettingState&>(*processor);
        if (!std::isfinite(s.scaleFactor) || s.scaleFactor < PluginSettingState::minScaleFactor ||
            s.scaleFactor > PluginSettingState::maxScaleFactor)
            return "scale factor out of range: " + std::to_string(s.scaleFactor);
        if (s.skinMode < 0 || s.skinMode > PluginSettingState::maxSkinMode)
            return "skin mode out of range: " + std::to_string(s.skinMode);
        if (s.midiTpNote < 0 || s.midiTpNote > PluginSettingState::maxMidiTpNote)
            return "transpose note out of range: " + std::to_string(s.midiTpNote.load());
        if (s.lastWidth <= 0 || s.lastHeight <= 0)
            return "window size out of range";
        return {};
    }

    //==========================================================================
    std::string run(const uint8_t* data, size_t size)
    {
        drain();
        const auto fileBefore = currentFile();
        changes.count = 0;

        const int64_t inUse = memoryField("VmRSS:");
        resetPeakMemory();
        const bool taken = load(data, size, false);
        drain();
        if (const int64_t took = memoryField("VmHWM:") - inUse; took > maxLoadBytes)
            return "a load took " + std::to_string(took >> 20) + " MB of memory";

        if (kind == Kind::settings)
        {
            // Compared as byte ranges: JUCE's MemoryBlock comparison hands
            // memcmp a null pointer for an empty file.
            juce::MemoryBlock onDisk;
            processor->getSettingFileLocation().loadFileAsData(onDisk);
            const auto* stored = static_cast<const uint8_t*>(onDisk.getData());
            if (onDisk.getSize() != size || !std::equal(data, data + size, stored))
                return "the settings read rewrote the settings file";
            if (auto range = settingsOutOfRange(); !range.empty())
                return range;
        }
        else if (kind != Kind::state && kind != Kind::midi && !taken)
        {
            if (currentFile() != fileBefore)
                return "a refused document changed the current file to " + currentFile().toStdString();
            if (changes.count != 0)
                return "a refused document changed the state";
        }

        // Still usable: a block with notes and a controller plays.
        juce::MidiBuffer events;
        events.addEvent(juce::MidiMessage::noteOn(1, 60, (uint8_t) 90), 0);
        events.addEvent(juce::MidiMessage::controllerEvent(1, 7, 100), 10);
        events.addEvent(juce::MidiMessage::noteOff(1, 60), 200);
        if (!playBlock(events))
            return "a block after the document gave samples that are not finite";
        drain();

        if (auto written = describeDifference(homeBefore, listFolder(home.getFullPathName().toStdString()),
                                              kind == Kind::settings
                                                  ? processor->getSettingFileLocation().getFullPathName().toStdString()
                                                  : std::string());
            !written.empty())
            return written;

        // Whatever a document brought is held to its bounds before anything
        // plays it, keeps it or draws it.
        const bool loaded = loadsIntoTrees() && (kind == Kind::state || taken);
        if (loaded)
            if (auto kept = boundsKept(); !kept.empty())
                return "after the load, " + kept;

        const bool thorough = ++inputs % fullCheckEvery == 0;
        // A preset is small beside the state that a save writes: after every
        // fourth one taken the state is saved.
        const bool saved = loaded && (thorough || !isSmallPreset() || ++presetsTaken % 4 == 0);
        if (editsFollow(taken))
        {
            const auto depth = thorough ? Depth::thorough : saved ? Depth::save : Depth::edits;
            if (auto failed =
                    editSwitchSaveAndCheck(*processor, *reader, editedUnits(), fingerprint(data, size), depth);
                !failed.empty())
                return failed;
        }
        else if (saved)
        {
            if (auto wrong = checkSave(chunkNow(), thorough); !wrong.empty())
                return "the save after the load: " + wrong;
        }

        if (thorough)
            return fullCheck();
        resetAfter(changes.count != 0);
        return {};
    }

    // Whether the kind's documents load into the processor's trees: the state
    // and the presets of every kind.
    bool loadsIntoTrees() const { return kind != Kind::settings && kind != Kind::midi; }
    // A unit, chord, chord set or scale preset: small beside the whole state.
    bool isSmallPreset() const { return loadsIntoTrees() && kind != Kind::state && kind != Kind::preset; }

    // What the processor and the panels keep out of bounds after a load
    // (see valueOutOfBounds), or empty: the trees, and the names the panels
    // draw beside them.
    std::string boundsKept()
    {
        if (auto found = valueOutOfBounds(*processor); !found.empty())
            return found;
        std::vector<std::pair<std::string, juce::String>> names;
        if (editor != nullptr && editor->getMainPanel() != nullptr)
            names.emplace_back("the preset button", editor->getMainPanel()->menuPanel.presetButton.getButtonText());
        if (chordEditor != nullptr)
            names.emplace_back("the chord note editor's preset button", chordEditor->getPresetButton().getButtonText());
        if (chordSet != nullptr)
            names.emplace_back("the chord set's preset button", chordSet->getMenuPanel().presetButton.getButtonText());
        if (kind == Kind::scale)
            names.emplace_back("the scale panel's preset button", scaleType1().presetButton.getButtonText());
        if (scaleEditor != nullptr)
            names.emplace_back("the scale key editor's preset button", scaleEditor->presetButton.getButtonText());
        for (const auto& [what, name] : names)
            if (auto found = nameOutOfBounds(what, name); !found.empty())
                return found;
        return {};
    }

    // Whether a user's edits, switches and saves are tried after this load:
    // after every state chunk (a refused one leaves the state before it) and
    // after every preset the plug-in took.
    bool editsFollow(bool taken) const { return editsAfterLoads() && (kind == Kind::state || taken); }
    bool editsAfterLoads() const { return kind == Kind::state || kind == Kind::preset || unitKindOf(kind) >= 0; }

    // The units the document lists; for a unit preset, the unit it went into.
    std::vector<UnitRef> editedUnits()
    {
        if (frame != nullptr)
            return {{frame->unitType, frame->unitIndex}};
        return listedUnits(*processor);
    }

    // The base state and the good document again, whatever an input left.
    void recover()
    {
        restoreBase();
        loadGood();
        drain();
    }

    // Back to the good document's state for the next input, so that inputs do
    // not build on each other; a state load replaces everything by itself.
    void resetAfter(bool changed)
    {
        if (kind == Kind::settings)
            load(seeds.front().data(), seeds.front().size(), true);
        else if (changed && kind == Kind::midi)
            restoreBase();
        else if (changed && kind == Kind::preset)
            // The good preset's state through the host's faster chunk path
            // (the full check loads the archive itself).
            processor->setStateInformation(goodChunk.getData(), (int) goodChunk.getSize());
        else if (changed && kind != Kind::state)
            loadGood();
        drain();
    }

    // The base state restores byte for byte, and the good document then
    // gives exactly the state it gave at the start.
    std::string fullCheck()
    {
        if (kind == Kind::settings)
        {
            load(seeds.front().data(), seeds.front().size(), true);
            if (settingsSummary() != goodSettings)
                return "the good settings file no longer reads as it did";
            return {};
        }
        restoreBase();
        // A CC rack the editor still shows from the state before writes
        // "Knob Name" into a knob name the base leaves empty, as a rack does
        // whenever a name becomes empty, when the load reaches it before the
        // rack goes; when it goes depends on the editor's timers. The same
        // holds for the good document below.
        if (const auto now = withEmptiedKnobNames(chunkNow()); !sameState(now, withEmptiedKnobNames(baseChunk)))
            return "the base state no longer restores byte for byte, " + firstDifference(baseChunk, now);
        if (kind == Kind::state || kind == Kind::midi)
            return {};
        if (!loadGood())
            return "the good document is refused";
        drain();
        if (const auto now = withEmptiedKnobNames(chunkNow()); !sameState(now, withEmptiedKnobNames(goodChunk)))
            return "the good document no longer gives the state it gave, " + firstDifference(goodChunk, now);
        return {};
    }

    // Counts every change of the processor's trees but the "dummy"
    // parameter's, which its timer flips some time after an earlier edit
    // (see sameState), whatever input happens to be running then.
    struct ChangeCounter : juce::ValueTree::Listener
    {
        void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier&) override
        {
            if (tree.getProperty("id").toString() != "dummy")
                ++count;
        }
        void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { ++count; }
        void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { ++count; }
        void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { ++count; }
        void valueTreeRedirected(juce::ValueTree&) override { ++count; }
        int count = 0;
    };
    void watchTrees()
    {
        for (auto* tree :
             {&processor->paramState.state, &processor->mainTree, &processor->paramTree, &processor->snapTree})
        {
            watched.push_back(*tree);
            watched.back().addListener(&changes);
        }
    }

    Kind kind;
    juce::File work, home;
    Transport transport;
    juce::AudioBuffer<float> audio;
    std::unique_ptr<ZumiraboxAudioProcessor> processor;
    // Loads what the round saves, as a host opening the project again.
    std::unique_ptr<ZumiraboxAudioProcessor> reader;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor;
    std::unique_ptr<UnitFrame> frame;
    std::unique_ptr<NoteUnitCumstomPanel> custom;
    std::unique_ptr<ChordEditPanel> chordSet;
    SEQ1ChordModeEditPanel* chordEditor = nullptr;
    ScaleEditPanel* scaleEditor = nullptr;
    juce::MemoryBlock baseChunk, goodChunk;
    std::string goodSettings;
    std::vector<Bytes> seeds;
    Listing homeBefore;
    int64_t settingsVersion = 0;
    int fullCheckEvery = 1;
    int64_t inputs = 0;
    int64_t presetsTaken = 0;
    ChangeCounter changes;
    std::vector<juce::ValueTree> watched;
};

Driver::Driver(Kind kind, int fullCheckEvery) : impl(std::make_unique<Impl>(kind, fullCheckEvery)) {}
Driver::~Driver() = default;

const std::vector<Bytes>& Driver::seeds() const
{
    return impl->seeds;
}

bool Driver::feed(const uint8_t* data, size_t size)
{
    Impl::drain();
    const bool taken = impl->load(data, size, false);
    Impl::drain();
    return taken;
}

Bytes Driver::stateNow()
{
    return bytesOf(impl->chunkNow());
}

bool sameState(const Bytes& a, const Bytes& b)
{
    return sameState(juce::MemoryBlock(a.data(), a.size()), juce::MemoryBlock(b.data(), b.size()));
}

std::string Driver::run(const uint8_t* data, size_t size)
{
    std::string failure;
    try
    {
        failure = impl->run(data, size);
    }
    catch (const std::exception& e)
    {
        failure = std::string("an exception left the load: ") + e.what();
    }
    catch (...)
    {
        failure = "an exception left the load";
    }
    // What a failing input left behind must not fail the inputs after it.
    if (!failure.empty())
        impl->recover();
    return failure;
}
} // namespace zufuzz

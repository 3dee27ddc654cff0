// SPDX-License-Identifier: GPL-3.0-or-later
#include "VstHost.h"

#include <chrono>
#include <cstring>
#include <dlfcn.h>
#include <thread>

namespace
{
// The entry point may call back before it has returned the effect, so callbacks without a resvd1
// find the host through this. Being thread_local, a load on one thread never routes callbacks to a
// host loading on another.
thread_local VstHost* hostBeingLoaded = nullptr;
using EntryPoint = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
} // namespace

VstHost::VstHost(const std::string& path)
{
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call, and RTLD_LOCAL
    // keeps the plug-in's symbols out of the global namespace. On failure, fx stays null and
    // loadError holds dlerror's text.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        loadError = dlerror();
        return;
    }

    auto entry = reinterpret_cast<EntryPoint>(dlsym(library, "VSTPluginMain"));
    if (entry == nullptr)
    {
        // legacyEntry is set whenever VSTPluginMain is absent, even if main turns out to be absent
        // too; the error that follows then covers both.
        entry = reinterpret_cast<EntryPoint>(dlsym(library, "main"));
        legacyEntry = true;
    }
    if (entry == nullptr)
    {
        loadError = "no VST2 entry point";
        return;
    }

    // Set only for the span of the entry call, so callbacks made during construction reach this
    // host and later ones do not fall back to it.
    hostBeingLoaded = this;
    fx = entry(&VstHost::hostCallback);
    hostBeingLoaded = nullptr;

    // From here on, resvd1 carries this host, so hostCallback finds it from the effect pointer
    // alone.
    if (fx == nullptr)
        loadError = "entry point returned no effect";
    else
        fx->resvd1 = reinterpret_cast<Vst2::VstIntPtr>(this);
}

VstHost::~VstHost()
{
    // A host closes every instance it loaded, opened or not; one left open
    // would be torn down with the process's statics.
    if (fx != nullptr && !isOpen)
    {
        dispatch(Vst2::effClose);
        fx = nullptr;
    }
    close();
    // The library stays loaded: a plug-in may keep process-wide threads and
    // singletons alive, and unloading it under them proves nothing here.
}

Vst2::VstIntPtr VstHost::hostCallback(Vst2::AEffect* effect, Vst2::VstInt32 opcode, Vst2::VstInt32 index,
                                      Vst2::VstIntPtr value, void* ptr, float opt)
{
    // Hosts are matched in order: the one stored in the effect wins over the one being loaded.
    // audioMasterVersion is answered even without a host, since plug-ins commonly ask it from
    // inside the entry point.
    VstHost* host = hostBeingLoaded;
    if (effect != nullptr && effect->resvd1 != 0)
        host = reinterpret_cast<VstHost*>(effect->resvd1);

    if (opcode == Vst2::audioMasterVersion)
        return kVstVersion;
    if (host == nullptr)
        return 0;
    return host->handleCallback(opcode, index, value, ptr, opt);
}

std::intptr_t VstHost::handleCallback(int opcode, int index, std::intptr_t value, void* ptr, float)
{
    switch (opcode)
    {
    case Vst2::audioMasterGetTime:
        // timeInfo is a member, so the pointer returned stays valid after this call; it is rebuilt
        // on each request from transport. The time signature is always 4/4.
        timeInfo = {};
        timeInfo.sampleRate = transport.sampleRate;
        timeInfo.samplePos = transport.samplePos;
        timeInfo.ppqPos = transport.ppqPos;
        timeInfo.tempo = transport.tempo;
        timeInfo.timeSigNumerator = 4;
        timeInfo.timeSigDenominator = 4;
        timeInfo.cycleStartPos = transport.loopStart;
        timeInfo.cycleEndPos = transport.loopEnd;
        timeInfo.flags = Vst2::kVstPpqPosValid | Vst2::kVstTempoValid | Vst2::kVstTimeSigValid |
                         Vst2::kVstCyclePosValid | (transport.playing ? Vst2::kVstTransportPlaying : 0) |
                         (transport.looping ? Vst2::kVstTransportCycleActive : 0);
        return reinterpret_cast<std::intptr_t>(&timeInfo);

    case Vst2::audioMasterProcessEvents:
    {
        auto* events = static_cast<Vst2::VstEvents*>(ptr);
        // Only MIDI events are kept, each as its first three bytes and its offset; others are
        // skipped. A null list is tolerated. received grows until clearReceived().
        for (int i = 0; events != nullptr && i < events->numEvents; ++i)
        {
            const auto* e = events->events[i];
            if (e->type != Vst2::kVstMidiType)
                continue;
            const auto* m = reinterpret_cast<const Vst2::VstMidiEvent*>(e);
            HostMidiEvent out;
            out.deltaFrames = m->deltaFrames;
            std::memcpy(out.bytes, m->midiData, 3);
            received.push_back(out);
        }
        return 1;
    }

    case Vst2::audioMasterGetSampleRate:
        return (std::intptr_t) transport.sampleRate;
    case Vst2::audioMasterGetBlockSize:
        return maxBlock;
    case Vst2::audioMasterGetCurrentProcessLevel:
        return Vst2::kVstProcessLevelRealtime;
    case Vst2::audioMasterGetAutomationState:
        return Vst2::kVstAutomationOff;
    case Vst2::audioMasterCanDo:
    {
        const auto* what = static_cast<const char*>(ptr);
        // Only these capabilities are claimed, and a null query answers 0.
        for (const char* yes : {"sendVstEvents", "sendVstMidiEvent", "sendVstTimeInfo", "receiveVstEvents",
                                "receiveVstMidiEvent", "sizeWindow"})
            if (what != nullptr && std::strcmp(what, yes) == 0)
                return 1;
        return 0;
    }
    // Accepted with 1 but not acted on.
    case Vst2::audioMasterWantMidi:
    case Vst2::audioMasterAutomate:
    case Vst2::audioMasterBeginEdit:
    case Vst2::audioMasterEndEdit:
    case Vst2::audioMasterIOChanged:
    case Vst2::audioMasterUpdateDisplay:
        return 1;
    case Vst2::audioMasterSizeWindow:
        // The request is recorded before onSizeWindow runs, and is accepted whether or not a
        // handler is set.
        editorSizeRequest = {index, (int) value};
        if (onSizeWindow)
            onSizeWindow(index, (int) value);
        return 1;
    default:
        return 0;
    }
}

std::intptr_t VstHost::dispatch(int opcode, int index, std::intptr_t value, void* ptr, float opt)
{
    // With no effect, whether after a failed load or after close(), every dispatch returns 0
    // without calling anything.
    return fx != nullptr ? fx->dispatcher(fx, opcode, index, value, ptr, opt) : 0;
}

std::string VstHost::getString(int opcode, int index)
{
    // The buffer starts zeroed, so a plug-in that writes nothing yields an empty string.
    char text[512] = {};
    dispatch(opcode, index, 0, text, 0.0f);
    return text;
}

bool VstHost::canDo(const char* what)
{
    // Only a positive answer counts as yes; 0 and VST's -1 ("can't do") both give false.
    return dispatch(Vst2::effCanDo, 0, 0, const_cast<char*>(what), 0.0f) > 0;
}

void VstHost::open(double sampleRate, int blockSize)
{
    transport.sampleRate = sampleRate;
    maxBlock = blockSize;
    // Open, then sample rate, then block size: the order a host follows before resuming. The
    // buffers are sized to blockSize, so process() must not be asked for more samples than that.
    dispatch(Vst2::effOpen);
    dispatch(Vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    dispatch(Vst2::effSetBlockSize, 0, blockSize);
    isOpen = true;

    outputs.assign((size_t) fx->numOutputs, std::vector<float>((size_t) blockSize, 0.0f));
    inputs.assign((size_t) fx->numInputs, std::vector<float>((size_t) blockSize, 0.0f));
}

void VstHost::resume()
{
    dispatch(Vst2::effMainsChanged, 0, 1);
}

void VstHost::suspend()
{
    dispatch(Vst2::effMainsChanged, 0, 0);
}

void VstHost::close()
{
    // Only an opened instance is closed here, and it is suspended first. Nulling fx afterwards
    // turns every further dispatch into a no-op.
    if (fx != nullptr && isOpen)
    {
        suspend();
        dispatch(Vst2::effClose);
        fx = nullptr;
        isOpen = false;
    }
}

float VstHost::getParameter(int index) const
{
    return fx->getParameter(fx, index);
}

void VstHost::setParameter(int index, float normalised)
{
    fx->setParameter(fx, index, normalised);
}

void VstHost::sendEvents(const std::vector<HostMidiEvent>& events)
{
    pendingMidi.clear();
    for (const auto& e : events)
    {
        Vst2::VstMidiEvent m{};
        m.type = Vst2::kVstMidiType;
        m.byteSize = sizeof(Vst2::VstMidiEvent);
        m.deltaFrames = e.deltaFrames;
        std::memcpy(m.midiData, e.bytes, 3);
        pendingMidi.push_back(m);
    }

    const size_t count = pendingMidi.size();
    // pendingMidi and eventsStorage are members, so the list and the events it points to outlive
    // the dispatch until the next sendEvents(). sizeof(VstEvents) already includes the header's
    // two-pointer array, so the buffer holds count pointers with room to spare, zero-filled.
    eventsStorage.assign(sizeof(Vst2::VstEvents) + count * sizeof(Vst2::VstEvent*), 0);
    auto* list = reinterpret_cast<Vst2::VstEvents*>(eventsStorage.data());
    list->numEvents = (int) count;
    for (size_t i = 0; i < count; ++i)
        list->events[i] = reinterpret_cast<Vst2::VstEvent*>(&pendingMidi[i]);
    dispatch(Vst2::effProcessEvents, 0, 0, list);
}

void VstHost::process(int numSamples)
{
    std::vector<float*> in, out;
    for (auto& ch : inputs)
        in.push_back(ch.data());
    for (auto& ch : outputs)
    {
        // Outputs are zeroed before each block so that a plug-in writing nothing yields silence,
        // not the previous block. Inputs stay as open() filled them, with zeros.
        std::fill(ch.begin(), ch.end(), 0.0f);
        out.push_back(ch.data());
    }
    fx->processReplacing(fx, in.data(), out.data(), numSamples);
}

void VstHost::advance(int numSamples)
{
    if (!transport.playing)
        return;
    transport.samplePos += numSamples;
    // Beats advance by samples x tempo / (60 x rate): 48000 samples at 120 BPM and 48 kHz advance
    // 2 beats.
    transport.ppqPos += numSamples * transport.tempo / (60.0 * transport.sampleRate);
    // The loop wraps by one loop length per call: with a loop from 0 to 4, a position of 4.5
    // becomes 0.5. An empty or reversed loop never wraps.
    if (transport.looping && transport.loopEnd > transport.loopStart && transport.ppqPos >= transport.loopEnd)
        transport.ppqPos -= transport.loopEnd - transport.loopStart;
}

void VstHost::idle(int times)
{
    for (int i = 0; i < times; ++i)
    {
        dispatch(Vst2::effIdle);
        dispatch(Vst2::effEditIdle);
    }
}

void VstHost::idleFor(int ms)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < end)
    {
        idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last idle after the deadline, so even ms <= 0 idles once.
    idle();
}

bool VstHost::idleUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;)
    {
        // The condition is always checked after an idle and before the deadline is tested, so even
        // a timeout of 0 gets one check.
        idle();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<char> VstHost::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch(Vst2::effGetChunk, 0, 0, &data);
    // The plug-in keeps ownership of its chunk memory, so the bytes are copied out at once; no
    // data or a size of 0 or less gives an empty vector.
    if (data == nullptr || size <= 0)
        return {};
    const auto* bytes = static_cast<const char*>(data);
    return std::vector<char>(bytes, bytes + size);
}

void VstHost::setChunk(const std::vector<char>& data)
{
    // The size goes in the value argument and the bytes in ptr; an empty vector sends size 0.
    dispatch(Vst2::effSetChunk, 0, (std::intptr_t) data.size(), const_cast<char*>(data.data()));
}

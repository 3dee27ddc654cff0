// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The small VST2 host the block-time probes share: loads a plug-in through
// its entry point, prepares it for a playing transport at 120 bpm, edits the
// unit list of our plug-in's chunk, and closes it again. Links no JUCE.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <vector>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

namespace probehost
{
// Block times in bins of binsPerUs per microsecond up to numBins (longer
// ones in the last), allocated up front so that the audio thread records a
// block without allocating.
struct Histogram
{
    explicit Histogram(size_t bins, double perUs) : numBins(bins), binsPerUs(perUs), counts(bins, 0) {}

    void add(double us)
    {
        counts[std::min(numBins - 1, static_cast<size_t>(us * binsPerUs))] += 1;
        ++count;
        sumUs += us;
        worstUs = std::max(worstUs, us);
    }
    void add(const Histogram& other)
    {
        for (size_t i = 0; i < std::min(numBins, other.numBins); ++i)
            counts[i] += other.counts[i];
        count += other.count;
        sumUs += other.sumUs;
        worstUs = std::max(worstUs, other.worstUs);
    }
    double meanUs() const { return count > 0 ? sumUs / static_cast<double>(count) : 0.0; }
    // The middle of the bin the quantile q falls in.
    double quantileUs(double q) const
    {
        const auto wanted = static_cast<uint64_t>(static_cast<double>(count) * q);
        uint64_t seen = 0;
        for (size_t i = 0; i < numBins; ++i)
            if ((seen += counts[i]) > wanted)
                return (static_cast<double>(i) + 0.5) / binsPerUs;
        return worstUs;
    }

    size_t numBins;
    double binsPerUs;
    std::vector<uint64_t> counts;
    uint64_t count = 0;
    double sumUs = 0.0;
    double worstUs = 0.0;
};

// The transport the plug-in reads; the audio thread moves it on.
inline Vst2::VstTimeInfo timeInfo{};

inline Vst2::VstIntPtr hostCallback(Vst2::AEffect*, Vst2::VstInt32 opcode, Vst2::VstInt32, Vst2::VstIntPtr, void*,
                                    float)
{
    switch (opcode)
    {
    case Vst2::audioMasterVersion:
        return 2400;
    case Vst2::audioMasterGetTime:
        return reinterpret_cast<Vst2::VstIntPtr>(&timeInfo);
    default:
        return 0;
    }
}

struct Plugin
{
    void* library = nullptr;
    Vst2::AEffect* fx = nullptr;
};

// Opens, sets the sample rate and block size, resumes, and starts the
// transport at 0; fx is null (with a message) when the plug-in cannot load.
inline Plugin openPlugin(const char* path, double sampleRate, int blockSize)
{
    using Entry = Vst2::AEffect* (*) (Vst2::audioMasterCallback);
    Plugin p;
    p.library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (p.library == nullptr)
    {
        std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
        return p;
    }
    auto entry = reinterpret_cast<Entry>(dlsym(p.library, "VSTPluginMain"));
    p.fx = entry != nullptr ? entry(hostCallback) : nullptr;
    if (p.fx == nullptr)
    {
        std::fprintf(stderr, "no instance from %s\n", path);
        dlclose(p.library);
        p.library = nullptr;
        return p;
    }
    p.fx->dispatcher(p.fx, Vst2::effOpen, 0, 0, nullptr, 0.0f);
    p.fx->dispatcher(p.fx, Vst2::effSetSampleRate, 0, 0, nullptr, (float) sampleRate);
    p.fx->dispatcher(p.fx, Vst2::effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    p.fx->dispatcher(p.fx, Vst2::effMainsChanged, 0, 1, nullptr, 0.0f);

    timeInfo = {};
    timeInfo.sampleRate = sampleRate;
    timeInfo.tempo = 120.0;
    timeInfo.timeSigNumerator = 4;
    timeInfo.timeSigDenominator = 4;
    timeInfo.flags = Vst2::kVstTransportPlaying | Vst2::kVstPpqPosValid | Vst2::kVstTempoValid;
    return p;
}

inline void closePlugin(Plugin& p)
{
    p.fx->dispatcher(p.fx, Vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    p.fx->dispatcher(p.fx, Vst2::effClose, 0, 0, nullptr, 0.0f);
    dlclose(p.library);
    p = {};
}

// The plug-in's chunk (JUCE's XML chunk: magic, text length, text) with the
// new instance's empty unit list replaced by `units` (e.g. "CT:100 200 "),
// then passed through edit(text); empty when the plug-in keeps no chunk, the
// chunk unchanged when it has no such list.
template <class Edit> std::vector<char> chunkWithUnits(Vst2::AEffect* fx, const std::string& units, Edit&& edit)
{
    if ((fx->flags & Vst2::effFlagsProgramChunks) == 0)
        return {};
    void* data = nullptr;
    const auto size = fx->dispatcher(fx, Vst2::effGetChunk, 0, 0, &data, 0.0f);
    if (size <= 8 || data == nullptr)
        return {};
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(size));
    const std::string empty = "ctstate=\"CT:\"";
    const auto at = bytes.find(empty);
    if (at == std::string::npos)
        return {bytes.begin(), bytes.end()};
    bytes.replace(at, empty.size(), "ctstate=\"" + units + "\"");
    edit(bytes);
    const auto length = static_cast<uint32_t>(bytes.size() - 9);
    std::memcpy(&bytes[4], &length, 4);
    return {bytes.begin(), bytes.end()};
}

inline void loadChunk(Vst2::AEffect* fx, const std::vector<char>& chunk)
{
    if (!chunk.empty())
        fx->dispatcher(fx, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) chunk.size(), const_cast<char*>(chunk.data()), 0.0f);
}
} // namespace probehost

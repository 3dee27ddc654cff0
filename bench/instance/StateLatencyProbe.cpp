// SPDX-License-Identifier: GPL-3.0-or-later
// How long the audio thread's blocks take while a host thread saves or loads
// the state, as a host drives the plug-in: one thread calls processReplacing
// with a playing transport at the pace of a sound card, while the host's thread asks
// for the chunk (save) or hands it back (load) as fast as it can. The same
// runs on an empty JUCE instrument show what the machine itself adds. Links
// no JUCE.
//
//   zu_bench_state_latency <ours.so> <empty.so> [--seconds S]

#include "ProbeHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using probehost::timeInfo;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct Stats
{
    double worstMs = 0.0, p999Ms = 0.0, medianMs = 0.0;
    size_t blocks = 0, hostCalls = 0;
};

enum class HostWork
{
    none,
    save,
    load
};

Stats measure(Vst2::AEffect* fx, HostWork work, const std::vector<char>& chunk, double seconds)
{
    // Bins of 1 us up to 100 ms.
    probehost::Histogram times{100000, 1.0};
    std::atomic<bool> running{true};
    std::thread audio(
        [&]
        {
            std::vector<float> left(blockSize), right(blockSize);
            float* outputs[2] = {left.data(), right.data()};
            const auto period =
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(blockSize / sampleRate));
            auto due = Clock::now();
            while (running.load(std::memory_order_relaxed))
            {
                // Blocks come at the pace a sound card asks for them.
                due += period;
                std::this_thread::sleep_until(due);
                const auto start = Clock::now();
                fx->processReplacing(fx, nullptr, outputs, blockSize);
                times.add(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                timeInfo.samplePos += blockSize;
                timeInfo.ppqPos += blockSize * 2.0 / sampleRate;
            }
        });

    size_t calls = 0;
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end)
    {
        if (work == HostWork::save)
        {
            void* out = nullptr;
            fx->dispatcher(fx, Vst2::effGetChunk, 0, 0, &out, 0.0f);
        }
        else if (work == HostWork::load && !chunk.empty())
            fx->dispatcher(fx, Vst2::effSetChunk, 0, (Vst2::VstIntPtr) chunk.size(), const_cast<char*>(chunk.data()),
                           0.0f);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ++calls;
    }
    running = false;
    audio.join();

    Stats s;
    s.blocks = times.count;
    s.hostCalls = work == HostWork::none ? 0 : calls;
    s.worstMs = times.worstUs / 1000.0;
    s.p999Ms = times.quantileUs(0.999) / 1000.0;
    s.medianMs = times.quantileUs(0.5) / 1000.0;
    return s;
}

bool runPlugin(const char* path, double seconds)
{
    auto plugin = probehost::openPlugin(path, sampleRate, blockSize);
    auto* fx = plugin.fx;
    if (fx == nullptr)
        return false;

    // Our plug-in plays every unit kind (the empty one has no state to change).
    const auto chunk =
        probehost::chunkWithUnits(fx, "CT:100 200 300 400 500 900 1000 1300 1400 1500 ", [](std::string&) {});
    probehost::loadChunk(fx, chunk);

    std::printf("%s\n", path);
    for (auto [work, name] : {std::pair{HostWork::none, "playing alone"}, std::pair{HostWork::save, "host saving"},
                              std::pair{HostWork::load, "host loading"}})
    {
        const auto s = measure(fx, work, chunk, seconds);
        std::printf("  %-14s blocks %8zu  host calls %6zu  median %.4f ms  99.9%% %.4f ms  worst %.3f ms\n", name,
                    s.blocks, s.hostCalls, s.medianMs, s.p999Ms, s.worstMs);
    }
    std::fflush(stdout);

    probehost::closePlugin(plugin);
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: %s <ours.so> <empty.so> [--seconds S]\n", argv[0]);
        return 2;
    }
    double seconds = 10.0;
    for (int i = 3; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--seconds") == 0)
            seconds = std::max(0.5, std::atof(argv[i + 1]));
    std::printf("block of %d samples at %.0f Hz lasts %.3f ms\n", blockSize, sampleRate,
                blockSize * 1000.0 / sampleRate);
    const bool ok = runPlugin(argv[1], seconds) && runPlugin(argv[2], seconds);
    return ok ? 0 : 1;
}

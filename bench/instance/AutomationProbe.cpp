// SPDX-License-Identifier: GPL-3.0-or-later
// What host automation costs the audio thread, as a host drives the plug-in:
// one thread renders 512-sample blocks of a playing transport as fast as it
// can, with four pitch units playing, while a second thread either rests or
// calls setParameter at a fixed rate on random parameters with random values
// (hosts automate from their own threads, and automation lanes, macros and
// chained snapshots move many parameters at once). The two phases alternate
// in short rounds, each from the same state, so that the load of a shared
// machine falls on both alike; the totals give the mean block cost and the
// 99.9th percentile of each, and their ratios. An empty JUCE instrument under
// the same calls shows what the machine and the wrapper add. Links no JUCE.
//
//   zu_bench_automation <ours.so> <empty-with-parameters.so> [--seconds S] [--rate N] [--rounds R] [--seed X] [--params
//   FIRST-LAST] [--plain-state]

#include "ProbeHost.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <random>
#include <string>
#include <time.h>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using probehost::timeInfo;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Blocks rendered and thrown away after each load of the state, while the
// load's follow-up work (resync, editor refresh) settles.
constexpr double settleSeconds = 0.2;

// A block's cost twice: the time it took (what a host waits for) and the
// processor time the audio thread spent on it (the same, less the time the
// thread was not running, which on a shared machine is noise).
struct Times
{
    // Bins of 0.1 us up to 20 ms.
    probehost::Histogram wall{200000, 10.0}, cpu{200000, 10.0};
};

struct Phase
{
    Times times;
    uint64_t writes = 0;
};

double threadCpuUs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1.0e6 + static_cast<double>(t.tv_nsec) * 1.0e-3;
}

void advanceTransport()
{
    timeInfo.samplePos += blockSize;
    timeInfo.ppqPos += blockSize * (timeInfo.tempo / 60.0) / sampleRate;
}

// Renders blocks until `running` falls; records them when `record` is given.
void render(Vst2::AEffect* fx, const std::atomic<bool>& running, Times* record)
{
    // Named so that a profiler tells the audio thread from the host thread.
    pthread_setname_np(pthread_self(), "zu-audio");
    std::vector<float> left(blockSize), right(blockSize);
    float* outputs[2] = {left.data(), right.data()};
    while (running.load(std::memory_order_relaxed))
    {
        const auto start = Clock::now();
        const double startCpu = threadCpuUs();
        fx->processReplacing(fx, nullptr, outputs, blockSize);
        const double cpu = threadCpuUs() - startCpu;
        const auto wall = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (record != nullptr)
        {
            record->wall.add(wall);
            record->cpu.add(cpu);
        }
        advanceTransport();
    }
}

void renderFor(Vst2::AEffect* fx, double seconds)
{
    std::atomic<bool> running{true};
    std::thread audio([&] { render(fx, running, nullptr); });
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    running = false;
    audio.join();
}

// One phase: the audio thread renders for `seconds` while this thread sets
// parameters at `rate` per second (none when rate is 0).
void measure(Vst2::AEffect* fx, double seconds, double rate, std::pair<int, int> params, std::mt19937& random,
             Phase& phase)
{
    std::atomic<bool> running{true};
    Times times;
    std::thread audio([&] { render(fx, running, &times); });

    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    if (rate > 0.0 && fx->numParams > 0)
    {
        // A range past the plug-in's parameters writes its last one.
        const int first = std::clamp(params.first, 0, fx->numParams - 1);
        std::uniform_int_distribution<int> index(first, std::clamp(params.second, first, fx->numParams - 1));
        std::uniform_real_distribution<float> value(0.0f, 1.0f);
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
        for (auto due = Clock::now(); due < end; due += period)
        {
            std::this_thread::sleep_until(due);
            fx->setParameter(fx, index(random), value(random));
            ++phase.writes;
        }
    }
    else
        std::this_thread::sleep_until(end);

    running = false;
    audio.join();
    phase.times.wall.add(times.wall);
    phase.times.cpu.add(times.cpu);
}

// The plug-in's own chunk with four pitch units listed; empty for a plug-in
// without one.
std::vector<char> chunkWithPitchUnits(Vst2::AEffect* fx, bool allSlotsOn)
{
    return probehost::chunkWithUnits(
        fx, "CT:100 200 300 400 ",
        [allSlotsOn](std::string& text)
        {
            // A snapshot never stored runs all eight modulation slots, a new
            // unit's first snapshot only two: with all eight on in the first
            // as well, every snapshot of a unit does the same work, and a
            // switch by automation changes what plays but not how much the
            // audio thread has to do.
            for (int unit = 1; unit <= 4 && allSlotsOn; ++unit)
                for (int slot = 3; slot <= 8; ++slot)
                {
                    const auto off = "p6m1" + std::to_string(unit) + std::to_string(slot) + "_pwr=\"0\"";
                    if (const auto where = text.find(off); where != std::string::npos)
                        text.replace(where, off.size(), off.substr(0, off.size() - 2) + "1\"");
                }
        });
}

struct Options
{
    double seconds = 10.0;
    double rate = 3600.0;
    int rounds = 10;
    unsigned seed = 48;
    std::pair<int, int> params{0, 100000}; // the indices written, first to last
    bool plainState = false;               // a new instance's snapshots (see chunkWithPitchUnits)
};

bool runPlugin(const char* path, const Options& options)
{
    auto plugin = probehost::openPlugin(path, sampleRate, blockSize);
    auto* fx = plugin.fx;
    if (fx == nullptr)
        return false;

    const auto chunk = chunkWithPitchUnits(fx, !options.plainState);
    std::printf("%s: %d parameters%s\n", path, fx->numParams,
                chunk.empty()        ? ""
                : options.plainState ? ", four pitch units playing, a new instance's snapshots"
                                     : ", four pitch units playing, eight modulation slots on in every snapshot");

    std::mt19937 random(options.seed);
    Phase alone, automated;
    const double slice = options.seconds / options.rounds;
    for (int round = 0; round < options.rounds; ++round)
        for (Phase* phase : {&alone, &automated})
        {
            // Every phase starts from the same state: the writes of the last
            // one are undone, and the load's own work has settled.
            probehost::loadChunk(fx, chunk);
            renderFor(fx, settleSeconds);
            measure(fx, slice, phase == &automated ? options.rate : 0.0, options.params, random, *phase);
        }

    std::printf("  %llu blocks without automation, %llu with (%llu writes, %.0f/s)\n",
                (unsigned long long) alone.times.wall.count, (unsigned long long) automated.times.wall.count,
                (unsigned long long) automated.writes, static_cast<double>(automated.writes) / options.seconds);
    for (auto [name, a, b] : {std::tuple{"time", &alone.times.wall, &automated.times.wall},
                              std::tuple{"thread cpu", &alone.times.cpu, &automated.times.cpu}})
    {
        if (a->count == 0 || b->count == 0)
            continue;
        std::printf("  %-10s mean %8.2f us -> %8.2f us (%.2fx)   99.9%% %8.2f us -> %8.2f us (%.2fx)\n", name,
                    a->meanUs(), b->meanUs(), b->meanUs() / a->meanUs(), a->quantileUs(0.999), b->quantileUs(0.999),
                    b->quantileUs(0.999) / a->quantileUs(0.999));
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
        std::fprintf(stderr,
                     "usage: %s <ours.so> <empty.so> [--seconds S] [--rate N] [--rounds R] [--seed X] [--params "
                     "FIRST-LAST] [--plain-state]\n",
                     argv[0]);
        return 2;
    }
    Options options;
    for (int i = 3; i < argc; ++i)
        if (std::strcmp(argv[i], "--plain-state") == 0)
            options.plainState = true;
    for (int i = 3; i + 1 < argc; ++i)
    {
        const double v = std::atof(argv[i + 1]);
        if (std::strcmp(argv[i], "--seconds") == 0)
            options.seconds = std::max(0.5, v);
        else if (std::strcmp(argv[i], "--rate") == 0)
            options.rate = std::clamp(v, 0.0, 100000.0);
        else if (std::strcmp(argv[i], "--rounds") == 0)
            options.rounds = std::clamp(static_cast<int>(v), 1, 1000);
        else if (std::strcmp(argv[i], "--params") == 0)
        {
            // "N" or "FIRST-LAST"
            const char* dash = std::strchr(argv[i + 1] + 1, '-');
            options.params.first = std::max(0, std::atoi(argv[i + 1]));
            options.params.second = dash != nullptr ? std::atoi(dash + 1) : options.params.first;
        }
        else if (std::strcmp(argv[i], "--seed") == 0)
            options.seed = static_cast<unsigned>(v);
    }
    pthread_setname_np(pthread_self(), "zu-host");
    std::printf("blocks of %d samples at %.0f Hz, %.0f s per phase in %d rounds, %.0f writes/s\n", blockSize,
                sampleRate, options.seconds, options.rounds, options.rate);
    const bool ok = runPlugin(argv[1], options) && runPlugin(argv[2], options);
    return ok ? 0 : 1;
}

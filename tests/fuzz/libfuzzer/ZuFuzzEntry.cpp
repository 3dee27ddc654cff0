// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer's entry points for every fuzz driver; ZU_FUZZ_KIND names the
// kind (scripts/fuzz.sh sets it). Half of the mutations are libFuzzer's own,
// half ZuFuzzMutator's, which build what libFuzzer's almost never do (deep
// runs behind a construct, attributes given twice, nodes removed or moved,
// numbers that read as no finite number, values stretched to megabytes,
// archives whose headers disagree with their data). The process runs with a
// HOME and a TMPDIR of its own, made here and removed at exit, so that no
// run reads or writes a user's settings or presets.
#include "ZuFuzzDriver.h"
#include "ZuFuzzMutator.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace
{
zufuzz::Driver* driver = nullptr;
juce::ScopedJuceInitialiser_GUI* juceSession = nullptr;
std::string processFolder;

void printKinds(std::FILE* out)
{
    for (const auto& info : zufuzz::allKinds())
        std::fprintf(out, "%-9s %s\n", info.name, info.what);
}

// libFuzzer ends the process through exit(), after the exit handlers have
// destroyed statics that the driver's editor still uses (its fonts): the
// driver and JUCE stay as they are for the operating system to reclaim, and
// only the process's folders go.
void removeFolders()
{
    if (!processFolder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(processFolder, ignored);
    }
}

void makeFolders()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/zu-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::perror("zu-fuzz: no folder for HOME");
        std::exit(2);
    }
    processFolder = pattern;
    std::filesystem::create_directory(processFolder + "/home");
    std::filesystem::create_directory(processFolder + "/tmp");
    setenv("HOME", (processFolder + "/home").c_str(), 1);
    setenv("TMPDIR", (processFolder + "/tmp").c_str(), 1);
}

// ZU_FUZZ_WRITE_SEEDS=DIR: writes the kind's seeds into DIR and ends.
void writeSeeds(const char* folder)
{
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& seed : driver->seeds())
    {
        const auto path = std::string(folder) + "/seed-" + std::to_string(++n);
        if (auto* f = std::fopen(path.c_str(), "wb"))
        {
            std::fwrite(seed.data(), 1, seed.size(), f);
            std::fclose(f);
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* name = std::getenv("ZU_FUZZ_KIND");
    const auto* kind = zufuzz::kindNamed(name != nullptr ? name : "");
    if (kind == nullptr)
    {
        const bool listing = name != nullptr && std::string(name) == "list";
        if (!listing)
            std::fprintf(stderr, "zu-fuzz: set ZU_FUZZ_KIND to one of:\n");
        printKinds(listing ? stdout : stderr);
        std::exit(listing ? 0 : 2);
    }

    makeFolders();
    std::atexit(removeFolders);
    juceSession = new juce::ScopedJuceInitialiser_GUI();
    // ZU_FUZZ_CHECK_EVERY=1 gives every input the full check, which a run
    // gives every hundredth: an input that fails only after others does so
    // on its own there.
    const char* every = std::getenv("ZU_FUZZ_CHECK_EVERY");
    driver = new zufuzz::Driver(kind->kind, every != nullptr ? std::max(1, std::atoi(every)) : 100);
    if (const char* folder = std::getenv("ZU_FUZZ_WRITE_SEEDS"))
    {
        writeSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    static zufuzz::Mutator mutator(0);
    // libFuzzer's own mutations keep to the mutator's plain bound: only a
    // value stretched on purpose takes an input past it (scripts/fuzz.sh
    // lets inputs be as long as that).
    if (seed % 2 == 0)
        return LLVMFuzzerMutate(data, size, std::min(maxSize, std::max(size, zufuzz::Mutator::maxSize)));
    mutator.reseed(seed / 2);
    zufuzz::Bytes bytes(data, data + size);
    mutator.mutateOnce(bytes, driver->seeds());
    const size_t kept = std::min(bytes.size(), maxSize);
    if (kept > 0)
        std::memcpy(data, bytes.data(), kept);
    return kept;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto failure = driver->run(data, size);
    if (!failure.empty())
    {
        std::fprintf(stderr, "zu-fuzz: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Every document kind the plug-in reads, through the fuzz drivers: the
// documents the plug-in writes, the inputs that once found a fault
// (tests/fuzz/regressions/KIND/), and a fixed set of mutated documents.
// A failing input is written beside the test's working folder as
// fuzz-failure-KIND-N, ready for scripts/fuzz.sh to replay.
#include "ZuFuzzDriver.h"
#include "ZuFuzzMutator.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace zufuzz
{
// Names the kind in CTest's listing.
void PrintTo(const KindInfo& kind, std::ostream* out)
{
    *out << kind.name;
}
} // namespace zufuzz

namespace
{
using zufuzz::Bytes;

// Mutated inputs per kind; ZU_FUZZ_REPLAY_RUNS asks for more by hand. A
// whole state or preset that loads costs milliseconds (the editor follows a
// preset load), so those two kinds replay fewer to keep the suite quick.
int replayRuns(zufuzz::Kind kind)
{
    if (const char* runs = std::getenv("ZU_FUZZ_REPLAY_RUNS"))
        return std::max(0, std::atoi(runs));
    return kind == zufuzz::Kind::state || kind == zufuzz::Kind::preset ? 250 : 1000;
}

// Values stretched to megabytes: a dozen a kind, of 1 to 2 MB, take every
// reader past the bound of names by far; more and longer ones cost the suite
// minutes where a reader is slow with them (libFuzzer runs by hand take 1 to
// 16 MB).
constexpr zufuzz::Stretches replayStretches{1, 12};

// The kept inputs of a kind. One that takes megabytes (a value stretched to
// its limit) is kept gzipped, as NAME.gz, and replayed as it inflates.
std::vector<Bytes> regressionInputs(const char* kind)
{
    std::vector<Bytes> inputs;
    const auto folder = juce::File(ZU_FUZZ_REGRESSIONS_DIR).getChildFile(kind);
    auto files = folder.findChildFiles(juce::File::findFiles, false);
    files.sort();
    for (const auto& file : files)
    {
        juce::MemoryBlock block;
        if (file.hasFileExtension(".gz"))
        {
            juce::GZIPDecompressorInputStream in(new juce::FileInputStream(file), true,
                                                 juce::GZIPDecompressorInputStream::gzipFormat);
            juce::MemoryOutputStream out(block, false);
            out.writeFromInputStream(in, -1);
        }
        else
            file.loadFileAsData(block);
        const auto* p = static_cast<const uint8_t*>(block.getData());
        inputs.emplace_back(p, p + block.getSize());
    }
    return inputs;
}

// Records a failing input where a developer finds it; the message for the test.
std::string keep(const char* kind, int n, const Bytes& input, const std::string& failure)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile(juce::String("fuzz-failure-") + kind + "-" +
                                                                            juce::String(n));
    file.replaceWithData(input.data(), input.size());
    return failure + " (input " + std::to_string(n) + ", kept as " + file.getFullPathName().toStdString() + ")";
}

struct FuzzReplay : ::testing::TestWithParam<zufuzz::KindInfo>
{
};
} // namespace

TEST_P(FuzzReplay, WrittenDocumentsRegressionsAndMutationsLeaveThePluginWhole)
{
    const auto& kind = GetParam();
    zufuzz::Driver driver(kind.kind, 25);
    const auto& seeds = driver.seeds();
    ASSERT_FALSE(seeds.empty()) << "the plug-in wrote no " << kind.name << " document";

    std::vector<Bytes> inputs = seeds;
    for (auto& input : regressionInputs(kind.name))
        inputs.push_back(std::move(input));
    zufuzz::Mutator mutator(20240601u + (uint32_t) kind.kind, replayStretches);
    for (int i = 0, runs = replayRuns(kind.kind); i < runs; ++i)
        inputs.push_back(mutator.mutate(seeds));

    int failures = 0;
    for (size_t n = 0; n < inputs.size() && failures < 3; ++n)
    {
        const auto failure = driver.run(inputs[n].data(), inputs[n].size());
        if (!failure.empty())
        {
            ++failures;
            ADD_FAILURE() << keep(kind.name, (int) n, inputs[n], failure);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, FuzzReplay, ::testing::ValuesIn(zufuzz::allKinds()),
                         [](const ::testing::TestParamInfo<zufuzz::KindInfo>& kind)
                         { return std::string(kind.param.name); });

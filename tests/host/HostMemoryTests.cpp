// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor costs the host's process. A state chunk or a whole preset
// may bring names of many megabytes (a preset's, a unit's): the editor that
// shows what such a load brought costs no more memory than after a new
// instance's state. Measured as a host would see it: the growth of the
// process's peak resident memory while the editor draws and settles. The
// figures (and the CPU time) are printed; nothing is timed.

#include "ChunkText.h"
#include "HostSession.h"
#include "HostedEditor.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace
{
using namespace hostedit;

// A field of /proc/self/status ("VmRSS", "VmHWM"), in kB; -1 when unread.
long statusKb(const std::string& field)
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// From here on the peak resident memory (VmHWM) counts from the current size.
bool resetPeakMemory()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return out.good();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct EditorCost
{
    bool opened = false;
    double peakMb = 0.0;
    double cpuSeconds = 0.0;
};

// The growth of the process's peak resident memory from its construction on,
// and the CPU time taken meanwhile.
class PeakMeter
{
public:
    PeakMeter() : before(statusKb("VmRSS")), started(before >= 0 && resetPeakMemory()), cpu(cpuSeconds()) {}

    EditorCost read(bool opened) const
    {
        return {started && opened, (double) (statusKb("VmHWM") - before) / 1024.0, cpuSeconds() - cpu};
    }

private:
    const long before;
    const bool started;
    const double cpu;
};

// A long name may take the editor long to draw: the deadline is generous, and
// a passing run never waits it out.
constexpr int drawingDeadlineMs = 300000;

// Opens the editor in the host's window and waits until it is painted and
// holds still.
bool openAndSettle(HostedEditor& hosted)
{
    auto& host = *hosted.host;
    if (host.dispatch(Vst2::effEditOpen, 0, 0, hosted.window.handle()) != 1)
        return false;
    hosted.editorOpen = true;
    return host.idleUntil([&] { return hosted.window.numChildren() == 1; }, drawingDeadlineMs) &&
           settledPicture(host, hosted.window, 580, 1000, drawingDeadlineMs) != 0;
}

// The sizes of the long names, in MB: a preset's name, a unit's half of it.
// ZU_LONG_NAME_MB sets the first, to measure other sizes by hand.
double presetNameMb()
{
    const char* text = std::getenv("ZU_LONG_NAME_MB");
    const double mb = text != nullptr ? std::atof(text) : 0.0;
    return mb > 0.0 ? mb : 16.0;
}

std::string longName(double mb)
{
    return std::string((size_t) (mb * 1024.0 * 1024.0), 'n');
}

// A ZIP archive of one entry stored as it is, as a whole preset.
std::uint32_t crc32(const std::string& data)
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        auto c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    std::uint32_t crc = 0xffffffffu;
    for (const unsigned char byte : data)
        crc = table[(crc ^ byte) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

bool writeStoredZip(const std::filesystem::path& path, const std::string& entryName, const std::string& data)
{
    std::string out;
    const auto put = [&out](std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            out.push_back((char) ((value >> (8 * i)) & 0xff));
    };
    const auto crc = crc32(data);
    const auto size = (std::uint32_t) data.size();
    const auto nameBytes = (std::uint32_t) entryName.size();
    // The entry's header, its name and its data.
    put(0x04034b50, 4);
    put(20, 2); // version needed
    put(0, 2);  // flags
    put(0, 2);  // stored
    put(0, 4);  // time and date
    put(crc, 4);
    put(size, 4);
    put(size, 4);
    put(nameBytes, 2);
    put(0, 2);
    out += entryName;
    out += data;
    // The central directory of one entry, then the end record.
    const auto directoryStart = (std::uint32_t) out.size();
    put(0x02014b50, 4);
    put(20, 2); // made by
    put(20, 2); // version needed
    put(0, 2);
    put(0, 2);
    put(0, 4);
    put(crc, 4);
    put(size, 4);
    put(size, 4);
    put(nameBytes, 2);
    put(0, 2); // extra
    put(0, 2); // comment
    put(0, 2); // disk
    put(0, 2); // internal attributes
    put(0, 4); // external attributes
    put(0, 4); // the entry's header is at the start
    out += entryName;
    const auto directoryBytes = (std::uint32_t) out.size() - directoryStart;
    put(0x06054b50, 4);
    put(0, 2);
    put(0, 2);
    put(1, 2);
    put(1, 2);
    put(directoryBytes, 4);
    put(directoryStart, 4);
    put(0, 2);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), (std::streamsize) out.size());
    return file.good();
}

std::filesystem::path presetFolder()
{
    return std::filesystem::path(settingsFile()).parent_path() / "MIRA8 Preset";
}

// The middle of the menu strip's "next preset" arrow, at scale 1.
constexpr std::pair<int, int> nextPresetArrow{714, 13};

struct Case
{
    const char* what;
    // Loaded as a whole preset through the editor's next-preset arrow, else
    // as the host's state chunk.
    bool wholePreset;
    std::vector<std::string> path;
    const char* attribute;
    // 0: the name a new instance has.
    double megabytes;
};

// A new instance showing a pitch sequencer, loaded with the case's document,
// and what its editor costs. After a state, the editor's opening is measured;
// a whole preset is loaded by the open editor, which is measured from the
// load, through its drawing of what the preset brought, to its next opening.
EditorCost measure(const Case& c)
{
    HostedEditor hosted;
    EditorCost failed;
    if (hosted.host->effect() == nullptr || !hosted.window.ok())
        return failed;
    auto state = ChunkText::fromChunk(hosted.host->getChunk());
    if (!state.setAttribute({"maintree"}, "ctstate", "CT:100 ") ||
        (c.megabytes > 0.0 && !state.setAttribute(c.path, c.attribute, longName(c.megabytes))))
        return failed;

    if (!c.wholePreset)
    {
        if (!hostsession::restoreState(*hosted.host, state))
            return failed;
        const PeakMeter meter;
        return meter.read(openAndSettle(hosted));
    }

    const std::string stem = "Long";
    std::filesystem::create_directories(presetFolder());
    const auto archive = presetFolder() / (stem + ".zip");
    if (!writeStoredZip(archive, stem + ".zumira8", state.xml) || !hosted.openEditor())
        return failed;
    const PeakMeter meter;
    // The editor loads the folder's one preset and names it after its file.
    hosted.click(nextPresetArrow.first, nextPresetArrow.second);
    const bool loaded =
        hosted.host->idleUntil(
            [&] {
                return ChunkText::fromChunk(hosted.host->getChunk()).attribute({"param"}, "presetname").value_or("") ==
                       stem;
            },
            drawingDeadlineMs) &&
        settledPicture(*hosted.host, hosted.window, 580, 1000, drawingDeadlineMs) != 0;
    hosted.closeEditor();
    std::filesystem::remove(archive);
    return meter.read(loaded && openAndSettle(hosted));
}

TEST(HostMemory, LongNamesInAStateOrAWholePresetCostTheOpeningEditorNoMoreThanANewInstance)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    const double presetMb = presetNameMb(), unitMb = presetMb / 2.0;
    const std::vector<std::string> param{"param"}, mainTree{"maintree"};
    const Case cases[] = {
        {"state, names of a new instance", false, param, "presetname", 0.0},
        {"state, long preset name", false, param, "presetname", presetMb},
        {"state, long unit name", false, mainTree, "unitlabel1", unitMb},
        {"whole preset, names of a new instance", true, param, "presetname", 0.0},
        {"whole preset, long preset name", true, param, "presetname", presetMb},
        {"whole preset, long unit name", true, mainTree, "unitlabel1", unitMb},
    };
    constexpr double allowanceMb = 300.0;
    std::ostringstream report;
    report << std::fixed << std::setprecision(1);
    // The first editor in the process loads what every later one shares
    // (fonts, images, the look-and-feel's caches): it is no case's baseline.
    {
        HostedEditor first;
        ASSERT_TRUE(first.host->effect() != nullptr && first.window.ok());
        const PeakMeter meter;
        const auto cost = meter.read(openAndSettle(first));
        ASSERT_TRUE(cost.opened);
        report << "  the process's first editor, a new instance's state: peak +" << cost.peakMb << " MB, "
               << cost.cpuSeconds << " s CPU\n";
    }
    EditorCost baseline;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto cost = measure(c);
        if (!cost.opened)
        {
            ADD_FAILURE() << "the editor did not open and settle";
            continue;
        }
        report << "  " << c.what << " (" << c.megabytes << " MB): peak +" << cost.peakMb << " MB, " << cost.cpuSeconds
               << " s CPU";
        if (c.megabytes == 0.0)
        {
            report << "\n";
            baseline = cost;
            continue;
        }
        report << ", " << cost.peakMb - baseline.peakMb << " MB and " << cost.cpuSeconds - baseline.cpuSeconds
               << " s more\n";
        EXPECT_LT(cost.peakMb - baseline.peakMb, allowanceMb)
            << c.megabytes << " MB name: peak +" << cost.peakMb << " MB, a new instance's +" << baseline.peakMb;
    }
    std::cout << "The editor's opening, peak resident memory and CPU time:\n" << report.str();
}
} // namespace

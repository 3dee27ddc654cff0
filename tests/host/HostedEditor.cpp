// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostedEditor.h"

#include "ChunkText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace hostedit
{
// An unset DISPLAY and an empty one both count as having no X display to open the host's window
// on.
bool haveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != 0;
}

EditorSize editorRect(VstHost& host)
{
    Vst2::ERect* rect = nullptr;
    // The plug-in answers effEditGetRect by writing a pointer to its own rect into rect; when it
    // leaves rect null, the size comes back as {0, 0}. A rect from (0, 0) to (1000, 600) gives
    // 1000 x 600.
    host.dispatch(Vst2::effEditGetRect, 0, 0, &rect);
    if (rect == nullptr)
        return {};
    return {rect->right - rect->left, rect->bottom - rect->top};
}

// The scale travels in the float argument of a vendor-specific call keyed by two four-character
// codes. The wait succeeds when the plug-in's next size request is within 2 px of base times
// scale, which absorbs rounding. For example, base 1000 x 600 at scale 1.5 waits for about 1500 x
// 900.
bool scaleEditor(VstHost& host, float scale, EditorSize base)
{
    // Cleared first so that a size request from before this call cannot satisfy the wait.
    host.editorSizeRequest = {0, 0};
    host.dispatch(Vst2::effVendorSpecific, fourCharCode("PreS"), fourCharCode("AeCs"), nullptr, scale);
    const float w = (float) base.width * scale, h = (float) base.height * scale;
    return host.idleUntil(
        [&]
        {
            return std::abs((float) host.editorSizeRequest.first - w) <= 2.0f &&
                   std::abs((float) host.editorSizeRequest.second - h) <= 2.0f;
        });
}

std::uint64_t settledPicture(VstHost& host, const HostWindow& window, int visibleHeight, int visibleWidth,
                             int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    std::uint64_t last = 0;
    // same counts consecutive equal idles, and since holds when the picture last changed or was
    // black. Both reset together, so the picture must be stable by count and by time at once.
    int same = 0;
    auto since = Clock::now();
    const bool settled = host.idleUntil(
        [&]
        {
            // fingerprint takes width before height, while this function takes height before
            // width.
            const auto now = window.fingerprint(visibleWidth, visibleHeight);
            if (now == 0 || now != last)
            {
                same = 0;
                since = Clock::now();
            }
            else
                ++same;
            last = now;
            // idleUntil sleeps about 2 ms between idles, so 50 equal idles alone can pass in a
            // fraction of a second. The 1.5 s clause keeps the wait going past the editor's later
            // timers.
            return same >= 50 && Clock::now() - since >= std::chrono::milliseconds(1500);
        },
        timeoutMs);
    // A black picture never counts as settled, so 0 can safely mean failure here.
    return settled ? last : 0;
}

bool handledWindowEvents(VstHost& host, const HostWindow& window)
{
    // The menu strip's switches: ink at any scale.
    constexpr int x = 0, y = 0, w = 200, h = 20;
    window.blackOutAndExposeChild(x, y, w, h);
    return host.idleUntil([&] { return window.hasInk(x, y, w, h); });
}

std::string settingsFile()
{
    const char* home = std::getenv("HOME");
    // Without HOME, the path falls back to /tmp, so the file still lands somewhere writable.
    return std::string(home != nullptr ? home : "/tmp") + "/.config/Zurvana/ZU-MIRA8/ZU-MIRA8.ini";
}

void storeWindowScale(double scale)
{
    const std::filesystem::path path(settingsFile());
    std::filesystem::create_directories(path.parent_path());
    // Truncating replaces the whole file, so any other setting it held is gone and only the window
    // scale remains.
    std::ofstream out(path, std::ios::trunc);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"window_scalefactor\" val=\""
        << scale << "\"/>\n</PROPERTIES>\n";
}

double storedWindowScale()
{
    std::ifstream in(settingsFile());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string key = "name=\"window_scalefactor\" val=\"";
    const auto at = text.find(key);
    // The number is read straight after the key's opening quote, and atof stops at the closing
    // quote: val="1.25" gives 1.25. A missing file reads as empty text and gives -1.
    return at == std::string::npos ? -1.0 : std::atof(text.c_str() + at + key.size());
}

// The destructor body runs before the members go, and host is declared after window, so the editor
// closes first, then the plug-in, then the window.
HostedEditor::~HostedEditor()
{
    if (editorOpen)
        host->dispatch(Vst2::effEditClose);
}

bool HostedEditor::open(const char* units)
{
    if (host->effect() == nullptr || !window.ok())
        return false;
    // Reads the plug-in's current state as text, sets ctstate on maintree to units and restores
    // that state before the editor opens; the chain stops at the first step that fails.
    auto state = ChunkText::fromChunk(host->getChunk());
    return state.setAttribute({"maintree"}, "ctstate", units) && hostsession::restoreState(*host, state) &&
           openEditor();
}

bool HostedEditor::openEditor()
{
    // Any answer other than 1 counts as a refusal.
    if (host->dispatch(Vst2::effEditOpen, 0, 0, window.handle()) != 1)
        return false;
    // Set before the waits, so that the destructor still closes an editor whose first picture
    // never settled.
    editorOpen = true;
    if (!host->idleUntil([&] { return window.numChildren() == 1; }) || settledPicture(*host, window, 580) == 0)
        return false;
    // The design width is 1000, so an editor 1500 px wide gives s = 1.5, and at() scales every
    // design coordinate by it.
    s = (float) editorRect(*host).width / 1000.0f;
    window.parkPointer();
    return true;
}

void HostedEditor::closeEditor()
{
    host->dispatch(Vst2::effEditClose);
    editorOpen = false;
    // The embedded window must be gone before the extra idles that follow, which give the plug-in
    // time to finish its teardown.
    EXPECT_TRUE(host->idleUntil([&] { return window.numChildren() == 0; }));
    host->idle(20);
}

std::string explainWindow(const HostWindow& window, const std::string& name)
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The current test's name prefixes the file name so that pictures from different tests do not
    // overwrite each other; outside a test, only name is used.
    const std::string stem = test != nullptr ? std::string(test->name()) + "-" + name : name;
    const auto path = window.saveImage(stem);
    return path.empty() ? "(the window's picture could not be saved)" : "the window showed " + path;
}

std::string HostedEditor::explain(const std::string& name) const
{
    return explainWindow(window, name);
}

std::pair<int, int> pageButtonCentre(int i)
{
    // Page buttons are spaced 10 design pixels apart, starting at y 511: page 3 is centred at (25,
    // 541).
    return {25, 511 + 10 * i};
}

void showPage(HostedEditor& hosted, int i)
{
    // The page area in design coordinates, 940 x 60 from (51, 501), is scaled by at() inside
    // picture(). Its fingerprint before the click is what the wait compares against.
    const auto page = hosted.picture(51, 501, 940, 60);
    hosted.click(pageButtonCentre(i).first, pageButtonCentre(i).second);
    EXPECT_TRUE(hosted.host->idleUntil([&] { return hosted.picture(51, 501, 940, 60) != page; }))
        << "page " << i << ": " << hosted.explain("page" + std::to_string(i));
    // A page lays its controls out after it first shows: they take clicks
    // once the picture holds still.
    EXPECT_NE(settledPicture(*hosted.host, hosted.window, hosted.at(580), hosted.at(1000)), 0u);
}
} // namespace hostedit

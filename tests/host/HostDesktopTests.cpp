// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a user meets it on a desktop: in the host's window under a
// window manager (and once more on a bare display), typed into with the
// keyboard and clicked with the pointer through the X server, and closed by
// the host whatever is open.

#include "ChunkText.h"
#include "HostSession.h"
#include "HostedEditor.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <X11/keysym.h>

namespace
{
using namespace hostedit;

// "Bass", a BackSpace and Return, typed on the keyboard.
void typeBassBackSpaceReturn(const HostWindow& window)
{
    window.typeKey(XK_b, true);
    for (unsigned long key : {XK_a, XK_s, XK_s, XK_BackSpace, XK_Return})
        window.typeKey(key);
}

// Opens the rename field of the first unit: its quick-bar button's menu,
// then "Rename", its last item, chosen with the keys.
void openRenameField(HostedEditor& hosted)
{
    const int menus = hosted.window.numShownTopLevelWindows();
    hosted.window.clickChild(hosted.at(83), hosted.at(39), HostWindow::rightButton);
    ASSERT_TRUE(hosted.host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() > menus; }));
    hosted.window.parkPointer();
    // The menu takes the keys the user types while it is open.
    for (unsigned long key : {XK_Up, XK_Return})
        hosted.window.typeKey(key);
}

// The stem of the one file under the plug-in's settings folder that ends in
// extension and lies in a folder named folder; empty unless there is one.
std::string onlyFileIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> stems;
    const std::filesystem::path settings = std::string(std::getenv("HOME")) + "/.config/Zurvana";
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(settings, error), end; !error && it != end;
         it.increment(error))
        if (it->path().extension() == extension && it->path().parent_path().filename() == folder)
            stems.push_back(it->path().stem().string());
    return stems.size() == 1 ? stems[0] : std::string();
}

// A field a user types a name into, as the user opens it, with the most
// characters of one byte it keeps, and the name it kept once it closed.
struct NameField
{
    const char* name;
    // A unit's name 50, a knob's 255 (the longest a name may be), and the
    // name of a preset file what a save can still write with the longest
    // extension and the temporary file beside it: 230 bytes.
    size_t bound;
    std::function<void()> open;
    std::function<std::string()> kept;
};

// The fields of an editor that shows the first CC rack and the
// octave-transpose sequencer ("CT:1300 1400 ").
std::vector<NameField> nameFields(HostedEditor& hosted)
{
    const auto stored = [&hosted](std::vector<std::string> path, const char* key)
    { return ChunkText::fromChunk(hosted.host->getChunk()).attribute(path, key).value_or(""); };
    return {
        {"rename", 50, [&hosted] { openRenameField(hosted); },
         [stored] { return stored({"maintree"}, "unitlabel13"); }},
        {"rack knob name", 255, [&hosted] { hosted.click(232, 221); },
         [stored] {
             return stored({"param", "seqmain", "ccrack1"}, "p5m51_kname1");
         }},
        {"whole preset save as", 230, [&hosted] { hosted.click(810, 13); },
         [] { return onlyFileIn("MIRA8 Preset", ".zip"); }},
        {"unit preset save as", 230,
         [&hosted]
         {
             // The unit's menu: "Preset" (no presets yet, so the keys pass
             // it by), "Save", "Save as...".
             const int menus = hosted.window.numShownTopLevelWindows();
             hosted.click(22, 135);
             ASSERT_TRUE(hosted.host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() > menus; }));
             hosted.window.parkPointer();
             for (unsigned long key : {XK_Down, XK_Down, XK_Return})
                 hosted.window.typeKey(key);
         },
         [] { return onlyFileIn("OctTp SEQ", ".octsq"); }},
    };
}

// Opens every name field in turn, as the user does, and types into it while
// it has the keys, which the host had; each keeps the name expected of it and
// gives the keys back as it closes.
void typeIntoEveryNameField(HostedEditor& hosted, const std::function<void(const NameField&)>& typeKeys,
                            const std::function<std::string(const NameField&)>& expected)
{
    for (const auto& field : nameFields(hosted))
    {
        SCOPED_TRACE(field.name);
        ASSERT_TRUE(hosted.host->idleUntil([&] { return !hosted.window.keyboardIsWithThePlugIn(); }));
        field.open();
        ASSERT_TRUE(hosted.host->idleUntil([&] { return hosted.window.childHasKeyboard(); }))
            << hosted.explain(std::string(field.name) + "-keys") << "; the keyboard is with "
            << hosted.window.describeFocus();
        typeKeys(field);
        const auto name = expected(field);
        EXPECT_TRUE(hosted.host->idleUntil([&] { return field.kept() == name; }))
            << field.kept().size() << " characters kept; " << hosted.explain(field.name);
        EXPECT_TRUE(hosted.host->idleUntil([&] { return !hosted.window.keyboardIsWithThePlugIn(); }))
            << "the keys go back to the host";
    }
}

// Every field a user types a name into takes the keys while it is open, and
// the keyboard goes back to the host's window when it closes.
TEST(HostDesktop, EveryNameFieldTakesTypingAndGivesTheKeysBack)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:1300 1400 "));
    typeIntoEveryNameField(
        hosted, [&](const NameField&) { typeBassBackSpaceReturn(hosted.window); },
        [](const NameField&) { return std::string("Bas"); });
}

// Typed past its bound on the keyboard, every name field keeps the name at the
// bound; the knob's, at the longest a name may be, goes into the host's chunk
// and comes back whole from another instance that loads it.
TEST(HostDesktop, EveryNameFieldStopsAtItsBoundAndTheNameSurvivesTheHostsSaveAndLoad)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:1300 1400 "));
    typeIntoEveryNameField(
        hosted,
        [&](const NameField& field)
        {
            for (size_t i = 0; i < field.bound + 20; ++i)
                hosted.window.typeKey(XK_n);
            hosted.window.typeKey(XK_Return);
        },
        [](const NameField& field) { return std::string(field.bound, 'n'); });

    const auto saved = ChunkText::fromChunk(hosted.host->getChunk());
    const std::vector<std::string> knob{"param", "seqmain", "ccrack1"};
    ASSERT_EQ(saved.attribute(knob, "p5m51_kname1"), std::string(255, 'n'));
    auto other = hostsession::openPlugin();
    ASSERT_NE(other->effect(), nullptr);
    ASSERT_TRUE(hostsession::restoreState(*other, saved));
    EXPECT_EQ(ChunkText::fromChunk(other->getChunk()).attribute(knob, "p5m51_kname1"), std::string(255, 'n'));
}
} // namespace

namespace
{
// A click outside an open call-out closes it and does nothing else: the
// octave-transpose step under the click stays as it was.
TEST(HostDesktop, AClickOutsideAnOpenCallOutOnlyClosesIt)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:1300 1400 "));
    auto& host = hosted.host;
    const auto stepOn = [&] {
        return ChunkText::fromChunk(host->getChunk()).number({"param", "seqmain", "octtpsq"}, "p4m41_spwr1");
    };
    const auto before = stepOn();

    // The rename call-out of the unit's quick-bar button covers the unit's
    // "Reset Count" caption (the controls left of it may be lit meanwhile).
    const auto field = [&] { return hosted.picture(105, 96, 50, 10); };
    const auto withoutField = field();
    const int menus = hosted.window.numShownTopLevelWindows();
    hosted.window.clickChild(hosted.at(83), hosted.at(39), HostWindow::rightButton);
    ASSERT_TRUE(host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() > menus; }));
    hosted.window.parkPointer();
    for (unsigned long key : {XK_Up, XK_Return})
        hosted.window.sendKeyToChild(key);
    ASSERT_TRUE(host->idleUntil([&] { return field() != withoutField; }));

    // The first step's on/off button, beside the call-out.
    hosted.click(191, 136);
    ASSERT_TRUE(host->idleUntil([&] { return field() == withoutField; })) << hosted.explain("closed");
    // Whatever the click could still do has been done once the host saved.
    host->idle(20);
    EXPECT_EQ(stepOn(), before);
    // The next click on it is the user's.
    hosted.click(191, 136);
    EXPECT_TRUE(host->idleUntil([&] { return stepOn() != before; }));
}

// The host closes the editor (effEditClose) and destroys its window right
// after, whatever call-out of the bottom pages is open: the editor goes at
// once, before the window, and no X request reaches the destroyed window.
TEST(HostDesktop, TheHostClosesTheEditorAtOnceWhateverCallOutIsOpen)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    auto host = hostsession::openPlugin();
    ASSERT_NE(host->effect(), nullptr);
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();

    struct CallOut
    {
        const char* name;
        int page;
        std::pair<int, int> button;
        // Where it shows over the editor; none for a window of its own.
        std::array<int, 4> area;
    };
    const CallOut callOuts[] = {{"MIDI map", 3, {345, 542}, {100, 300, 600, 100}},
                                {"recorder targets", 0, {898, 510}, {800, 350, 150, 100}},
                                {"colour selector", 4, {172, 541}, {0, 0, 0, 0}}};
    for (int i = 0; i < 12; ++i)
    {
        const auto& callOut = callOuts[i % 3];
        SCOPED_TRACE(std::string(callOut.name) + " " + std::to_string(i));
        HostWindow window(0, 0);
        ASSERT_TRUE(window.ok());
        ASSERT_EQ(host->dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1);
        ASSERT_TRUE(host->idleUntil([&] { return window.numChildren() == 1 && window.hasInk(0, 0, 1000, 580); }));
        const float s = (float) editorRect(*host).width / 1000.0f;
        const auto picture = [&](std::array<int, 4> a)
        {
            return window.fingerprint((int) ((float) a[0] * s), (int) ((float) a[1] * s), (int) ((float) a[2] * s),
                                      (int) ((float) a[3] * s));
        };
        const auto click = [&](std::pair<int, int> at)
        { window.clickChild((int) ((float) at.first * s), (int) ((float) at.second * s)); };

        // The editor opens on the page it last showed, never this one.
        const std::array<int, 4> pageArea{51, 501, 940, 60};
        const auto page = picture(pageArea);
        click(pageButtonCentre(callOut.page));
        ASSERT_TRUE(host->idleUntil([&] { return picture(pageArea) != page; }));
        // The page may change while the editor still builds the rest: the
        // call-out's button is clicked once the whole picture holds still.
        ASSERT_NE(settledPicture(*host, window, 580), 0u);
        const int windows = window.numShownTopLevelWindows();
        const auto closed = picture(callOut.area);
        click(callOut.button);
        ASSERT_TRUE(host->idleUntil(
            [&] {
                return callOut.area[2] == 0 ? window.numShownTopLevelWindows() > windows
                                            : picture(callOut.area) != closed;
            }))
            << explainWindow(window, callOut.name);

        host->dispatch(Vst2::effEditClose);
        EXPECT_EQ(window.numChildren(), 0) << "the editor is still in the host's window";
        window.destroy();
        // X errors would come within a few tenths of a second, as the
        // editor's window is drawn or moved again.
        host->idleFor(300);
        EXPECT_EQ(HostWindow::numXErrors(), errorsBefore) << HostWindow::lastXError();
        EXPECT_TRUE(host->idleUntil([&] { return window.numShownTopLevelWindows() <= windows; }))
            << "what the editor opened went with it";
    }
}

// The same with the whole-plug-in "Save As" chooser open, twice in a row.
TEST(HostDesktop, TheHostClosesTheEditorAtOnceWithASaveChooserOpen)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();
    auto host = hostsession::openPlugin();
    ASSERT_NE(host->effect(), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        HostWindow window(0, 0);
        ASSERT_TRUE(window.ok());
        ASSERT_EQ(host->dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1);
        ASSERT_TRUE(host->idleUntil([&] { return window.numChildren() == 1; }));
        ASSERT_NE(settledPicture(*host, window, 580), 0u);
        const float s = (float) editorRect(*host).width / 1000.0f;
        const auto at = [&](int v) { return (int) ((float) v * s); };
        const auto middle = [&] { return window.fingerprint(at(300), at(150), at(400), at(250)); };
        const auto before = middle();
        window.clickChild(at(810), at(13));
        ASSERT_TRUE(host->idleUntil([&] { return middle() != before; })) << explainWindow(window, "chooser");

        host->dispatch(Vst2::effEditClose);
        EXPECT_EQ(window.numChildren(), 0) << "the editor is still in the host's window";
        window.destroy();
        host->idleFor(300);
        EXPECT_EQ(HostWindow::numXErrors(), errorsBefore) << HostWindow::lastXError();
    }
}
} // namespace

namespace
{
// The keys a user types to see where keys go: a, b and Space.
constexpr std::array<unsigned long, 3> probeKeys{XK_a, XK_b, XK_space};

// Of the key events the host's window received, those of the probe keys.
std::vector<HostWindow::Key> probeKeysIn(const std::vector<HostWindow::Key>& keys)
{
    std::vector<HostWindow::Key> probes;
    for (const auto& key : keys)
        if (std::find(probeKeys.begin(), probeKeys.end(), key.keysym) != probeKeys.end())
            probes.push_back(key);
    return probes;
}

// Types the probe keys wherever the pointer is and waits until the host's
// window has received the press and release of each, in order; false (with
// what it did receive and where the keyboard is) when it has not.
::testing::AssertionResult hostReceivesTypedKeys(HostedEditor& hosted)
{
    hosted.window.takeReceivedKeys();
    std::vector<HostWindow::Key> expected, received;
    for (auto keysym : probeKeys)
    {
        hosted.window.typeKey(keysym);
        expected.push_back({keysym, true});
        expected.push_back({keysym, false});
    }
    const bool allArrived = hosted.host->idleUntil(
        [&]
        {
            for (const auto& key : hosted.window.takeReceivedKeys())
                received.push_back(key);
            return received.size() >= expected.size();
        });
    if (allArrived && received == expected)
        return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure()
                   << "the host's window received " << received.size() << " key events of " << expected.size() << ":";
    for (const auto& key : received)
        failure << " " << key.keysym << (key.press ? " down" : " up");
    return failure << "; the keyboard is with " << hosted.window.describeFocus();
}

// A spot of the unit column below the units, where nothing takes a click.
constexpr std::pair<int, int> emptySpot{700, 440};

// With the pointer over the editor and no field open, what the user types
// goes to the host: over an empty spot the user clicked and over a control.
TEST(HostDesktop, KeysTypedOverTheEditorReachTheHostWhileNoFieldIsOpen)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:1300 1400 "));

    struct Spot
    {
        const char* name;
        std::pair<int, int> at;
    };
    // The control is the octave-transpose unit's first step on/off button.
    for (const Spot& spot : {Spot{"an empty spot", emptySpot}, Spot{"a control", {191, 136}}})
    {
        SCOPED_TRACE(spot.name);
        hosted.click(spot.at.first, spot.at.second);
        ASSERT_TRUE(hosted.host->idleUntil([&] { return !hosted.window.keyboardIsWithThePlugIn(); }))
            << "the keyboard is with " << hosted.window.describeFocus();
        EXPECT_TRUE(hostReceivesTypedKeys(hosted)) << hosted.explain(spot.name);
    }
}

// A unit's rename field takes what the user types with the pointer over the
// editor, the host none of it; once the field closes, by Return, Escape or a
// click elsewhere, the host gets the keys again, the pointer still there.
TEST(HostDesktop, AnOpenRenameFieldTakesTheKeysAndTheHostGetsThemBackWhenItCloses)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:1300 1400 "));
    auto& host = hosted.host;
    auto& window = hosted.window;
    const auto unitName = [&]
    { return ChunkText::fromChunk(host->getChunk()).attribute({"maintree"}, "unitlabel13").value_or(""); };

    struct Closing
    {
        const char* name;
        std::function<void()> close;
    };
    const Closing closings[] = {{"Return", [&] { window.typeKey(XK_Return); }},
                                {"Escape", [&] { window.typeKey(XK_Escape); }},
                                {"a click elsewhere", [&] { hosted.click(emptySpot.first, emptySpot.second); }}};
    for (int i = 0; i < 3; ++i)
    {
        const auto& closing = closings[i];
        SCOPED_TRACE(closing.name);
        // A name of its own each time: the field opens on the last one.
        const std::string typedName = "ab " + std::to_string(i + 1);
        ASSERT_TRUE(host->idleUntil([&] { return !window.keyboardIsWithThePlugIn(); }));
        openRenameField(hosted);
        ASSERT_TRUE(host->idleUntil([&] { return window.childHasKeyboard(); }))
            << hosted.explain(std::string(closing.name) + "-open") << "; the keyboard is with "
            << window.describeFocus();

        window.movePointer(hosted.at(emptySpot.first), hosted.at(emptySpot.second));
        window.takeReceivedKeys();
        for (auto keysym : probeKeys)
            window.typeKey(keysym);
        window.typeKey(XK_1 + (unsigned long) i);
        closing.close();
        EXPECT_TRUE(host->idleUntil([&] { return unitName() == typedName; }))
            << "the field took " << unitName() << "; " << hosted.explain(closing.name);
        EXPECT_TRUE(probeKeysIn(window.takeReceivedKeys()).empty()) << "the host got keys typed into the field";

        ASSERT_TRUE(host->idleUntil([&] { return !window.keyboardIsWithThePlugIn(); }))
            << "the keyboard is with " << window.describeFocus();
        EXPECT_TRUE(hostReceivesTypedKeys(hosted)) << hosted.explain(std::string(closing.name) + "-closed");
        EXPECT_EQ(unitName(), typedName);
    }
}
} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a host shows it: embedded in an X11 window of the host's own,
// opened, idled, resized and closed, alone and beside a second instance's.

#include "ChunkText.h"
#include "HostSession.h"
#include "HostedEditor.h"
#include "VstHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <X11/keysym.h>

namespace
{
using namespace hostedit;

TEST(HostEditor, OpensIdlesResizesAndClosesManyTimesInTheHostsWindow)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostWindow window(0, 0);
    VstHost host(ZU_PLUGIN_PATH);
    ASSERT_NE(host.effect(), nullptr) << host.error();
    EXPECT_NE(host.effect()->flags & Vst2::effFlagsHasEditor, 0);
    host.open(48000.0, 512);
    host.resume();
    ASSERT_TRUE(window.ok());

    // The editor's size on the host's screen: 1000 x 580 times the display's scale.
    EditorSize base;
    for (int i = 0; i < 20; ++i)
    {
        ASSERT_EQ(host.dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1) << i;
        if (i == 0)
        {
            HostWindow::countXErrors();
            base = editorRect(host);
            EXPECT_NEAR((double) base.width / base.height, 1000.0 / 580.0, 0.01);
            EXPECT_GE(base.width, 1000);
        }
        ASSERT_TRUE(host.idleUntil([&] { return window.numChildren() == 1; })) << i;
        // The host's scaling rounds the editor's size by a pixel now and then.
        const auto size = editorRect(host);
        EXPECT_NEAR(size.width, base.width, base.width / 100) << i;
        EXPECT_NEAR((double) size.width / size.height, 1000.0 / 580.0, 0.01) << i;
        host.idle(5);

        const float scale = 1.0f + 0.25f * (float) (1 + i % 4);
        const auto asked = [&]
        {
            return std::to_string(host.editorSizeRequest.first) + " x " +
                   std::to_string(host.editorSizeRequest.second) + " asked, editor " +
                   std::to_string(editorRect(host).width) + " x " + std::to_string(editorRect(host).height) +
                   ", opened at " + std::to_string(size.width) + " x " + std::to_string(size.height);
        };
        EXPECT_TRUE(scaleEditor(host, scale, size)) << i << " at " << scale << ": " << asked();
        host.idle(5);
        EXPECT_TRUE(scaleEditor(host, 1.0f, size)) << i << " back at 1: " << asked();

        host.dispatch(Vst2::effEditClose);
        EXPECT_TRUE(host.idleUntil([&] { return window.numChildren() == 0; })) << i;
    }
    EXPECT_EQ(HostWindow::numXErrors(), 0);
    // The host's scaling and its rounding are not the user's choice: the
    // stored scale stays the user's.
    EXPECT_EQ(storedWindowScale(), 1.0);
    host.close();
}

// The host's scale alone sizes the editor and its window, in whatever order
// the window's own configure events, the wrapper's resizing and redraws come:
// the host holds each scale until the plug-in has handled every event of its
// window. JUCE converts sizes between the window and the scaled editor through
// a float inverse of the scale, which rounds up by a pixel at 1.75 (the width
// only) and at 1.3 (both sides).
TEST(HostEditor, TheHostsScaleAloneSizesTheEditorAndItsWindow)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostedEditor hosted;
    ASSERT_TRUE(hosted.open("CT:"));
    auto& host = *hosted.host;
    const auto& window = hosted.window;
    ASSERT_EQ(editorRect(host).width, 1000);
    ASSERT_EQ(editorRect(host).height, 580);

    const auto scaleAndWait = [&](float scale)
    {
        const auto before = window.childSize();
        host.dispatch(Vst2::effVendorSpecific, fourCharCode("PreS"), fourCharCode("AeCs"), nullptr, scale);
        const int w = (int) std::lround(1000.0f * scale), h = (int) std::lround(580.0f * scale);
        // The wrapper's resize of the window reached the server, so the
        // window's configure event is on its way to the plug-in.
        EXPECT_TRUE(host.idleUntil([&] { return window.childSize() != before; })) << scale;
        EXPECT_NE(settledPicture(host, window, std::min(h, 580), std::min(w, 1000)), 0u) << scale;
        ASSERT_TRUE(handledWindowEvents(host, window)) << scale;

        const auto size = editorRect(host);
        const auto shown = window.childSize();
        const std::string sizes = std::to_string(host.editorSizeRequest.first) + " x " +
                                  std::to_string(host.editorSizeRequest.second) + " asked, editor " +
                                  std::to_string(size.width) + " x " + std::to_string(size.height) + ", window " +
                                  std::to_string(shown.first) + " x " + std::to_string(shown.second);
        EXPECT_NEAR(size.width, w, 1) << scale << ": " << sizes;
        EXPECT_NEAR(size.height, h, 1) << scale << ": " << sizes;
        EXPECT_EQ(host.editorSizeRequest, std::make_pair(size.width, size.height)) << scale << ": " << sizes;
        EXPECT_EQ(shown, std::make_pair(size.width, size.height)) << scale << ": " << sizes;
    };
    struct Case
    {
        float scale;
        // The window undrawn for a while: JUCE drops its drawing buffer after
        // 3 s, and its next redraw from scratch sets the window to the size
        // of the wrapper's component.
        bool redrawnFromScratch;
    };
    for (const auto& c : {Case{1.75f, false}, Case{1.5f, true}, Case{1.3f, false}})
    {
        if (c.redrawnFromScratch)
            host.idleFor(3500);
        scaleAndWait(c.scale);
        scaleAndWait(1.0f);
    }
    hosted.closeEditor();
    // The host's scale is not the user's choice.
    EXPECT_EQ(storedWindowScale(), 1.0);
}

TEST(HostEditor, ClosingOneOfTwoEditorsLeavesTheOtherDrawnAsBefore)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostWindow firstWindow(0, 0), secondWindow(0, 600);
    VstHost first(ZU_PLUGIN_PATH), second(ZU_PLUGIN_PATH);
    ASSERT_NE(first.effect(), nullptr);
    ASSERT_NE(second.effect(), nullptr);
    first.open(48000.0, 512);
    second.open(48000.0, 512);
    // Side by side on the screen, each fully visible where it is read.
    constexpr int visible = 400;
    ASSERT_TRUE(firstWindow.ok() && secondWindow.ok());

    ASSERT_EQ(first.dispatch(Vst2::effEditOpen, 0, 0, firstWindow.handle()), 1);
    ASSERT_EQ(second.dispatch(Vst2::effEditOpen, 0, 0, secondWindow.handle()), 1);
    struct CloseEditors
    {
        VstHost &a, &b;
        ~CloseEditors()
        {
            a.dispatch(Vst2::effEditClose);
            b.dispatch(Vst2::effEditClose);
            a.close();
            b.close();
        }
    } closeEditors{first, second};
    ASSERT_TRUE(second.idleUntil([&] { return firstWindow.numChildren() == 1 && secondWindow.numChildren() == 1; }));
    const auto before = settledPicture(second, secondWindow, visible);
    ASSERT_NE(before, 0u);

    first.dispatch(Vst2::effEditClose);
    ASSERT_TRUE(first.idleUntil([&] { return firstWindow.numChildren() == 0; }));

    // Everything of the remaining editor is drawn again, as it was.
    secondWindow.exposeChildren();
    EXPECT_EQ(settledPicture(second, secondWindow, visible), before);
}

TEST(HostEditor, TheSaveQuestionStaysOpenUntilAnswered)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostWindow window(0, 0);
    VstHost host(ZU_PLUGIN_PATH);
    ASSERT_NE(host.effect(), nullptr);
    host.open(48000.0, 512);
    ASSERT_TRUE(window.ok());
    ASSERT_EQ(host.dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1);
    // A failed assertion must not leave the editor open in a window that goes.
    struct CloseEditor
    {
        VstHost& host;
        bool closed = false;
        ~CloseEditor()
        {
            if (!closed)
                host.dispatch(Vst2::effEditClose);
        }
    } closeEditor{host};
    ASSERT_TRUE(host.idleUntil([&] { return window.numChildren() == 1; }));
    const auto size = editorRect(host);
    const float s = (float) size.width / 1000.0f;
    ASSERT_NE(settledPicture(host, window, 580), 0u);

    // The question shows over the unit column below the Save button.
    const int x = (int) (640 * s), y = (int) (40 * s), w = (int) (220 * s), h = (int) (60 * s);
    const auto withoutQuestion = window.fingerprint(x, y, w, h);
    window.clickChild((int) ((162 + 590) * s), (int) (13 * s));
    ASSERT_TRUE(host.idleUntil([&] { return window.fingerprint(x, y, w, h) != withoutQuestion; }));
    // Hosts often seem in the background to JUCE: the question must stay anyway.
    host.idleFor(800);
    EXPECT_NE(window.fingerprint(x, y, w, h), withoutQuestion);

    // Closing the editor with the question open is safe.
    host.dispatch(Vst2::effEditClose);
    closeEditor.closed = true;
    EXPECT_TRUE(host.idleUntil([&] { return window.numChildren() == 0; }));
    host.idle(20);
    host.close();
}

// A window manager's hosts (and any Linux host) resize the editor's window
// when the editor asks: the editor keeps a small stored scale and the menu's
// sizes, on the screen and in the settings file, however late it redraws.
TEST(HostEditor, KeepsASmallStoredScaleAndTheMenuSizeInAHostThatResizesItsWindow)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    storeWindowScale(0.4);
    HostWindow window(0, 0);
    VstHost host(ZU_PLUGIN_PATH);
    ASSERT_NE(host.effect(), nullptr);
    host.onSizeWindow = [&](int w, int h) { window.resize(w, h); };
    host.open(48000.0, 512);
    ASSERT_TRUE(window.ok());
    struct Cleanup
    {
        VstHost& host;
        ~Cleanup()
        {
            host.dispatch(Vst2::effEditClose);
            host.close();
            // The editors of the tests after this one open at the usual size.
            storeWindowScale(1.0);
        }
    } cleanup{host};

    ASSERT_EQ(host.dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1);
    window.resize(editorRect(host).width, editorRect(host).height);
    ASSERT_TRUE(host.idleUntil([&] { return window.numChildren() == 1; }));
    // Past the resizing rules (10 ms), the preset name and the skin (300 ms).
    ASSERT_NE(settledPicture(host, window, 232, 400), 0u);
    EXPECT_EQ(editorRect(host).width, 400);
    EXPECT_EQ(editorRect(host).height, 232);
    EXPECT_EQ(window.childSize(), std::make_pair(400, 232));
    EXPECT_NEAR(storedWindowScale(), 0.4, 1e-6);

    // Menu > Resize > 50 %, by mouse and keys as a user picks it.
    window.focusChild();
    window.parkPointer();
    const int menus = window.numShownTopLevelWindows();
    const float s = 0.4f;
    window.clickChild((int) ((float) menuButtonCentre.first * s), (int) ((float) menuButtonCentre.second * s));
    ASSERT_TRUE(host.idleUntil([&] { return window.numShownTopLevelWindows() > menus; })) << "the plug-in menu opens";
    // Out of the way of the menus, which follow the pointer over them.
    window.parkPointer();
    for (int i = 0; i < 4; ++i) // to "Resize", past two separators
    {
        window.sendKeyToChild(XK_Down);
        host.idle(5);
    }
    window.sendKeyToChild(XK_Right);
    ASSERT_TRUE(host.idleUntil([&] { return window.numShownTopLevelWindows() > menus + 1; })) << "its sub-menu opens";
    // A user reads the menu for a while; the editor's window, undrawn all
    // that time, drops its drawing buffer (JUCE does so after 3 s) and so
    // redraws from scratch after the resize.
    host.idleFor(3500);
    window.sendKeyToChild(XK_Return);
    ASSERT_TRUE(host.idleUntil([&] { return window.numShownTopLevelWindows() == menus; }))
        << "the menus close; " << explainWindow(window, "menus");

    ASSERT_TRUE(host.idleUntil([&] { return window.childSize() == std::make_pair(500, 290); }))
        << window.childSize().first << " x " << window.childSize().second << ", editor " << editorRect(host).width
        << " x " << editorRect(host).height << ", asked " << host.editorSizeRequest.first << " x "
        << host.editorSizeRequest.second;
    // It stays so, also once the editor has drawn itself anew.
    window.exposeChildren();
    EXPECT_NE(settledPicture(host, window, 290, 500), 0u);
    EXPECT_EQ(window.childSize(), std::make_pair(500, 290));
    EXPECT_EQ(editorRect(host).width, 500);
    EXPECT_EQ(editorRect(host).height, 290);
    EXPECT_NEAR(storedWindowScale(), 0.5, 1e-6);
}

// The rename field of a unit takes what the user types at once: the name
// lands in the state the host saves.
TEST(HostEditor, ARenameFromTheQuickBarMenuTakesTheTypedName)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostWindow window(0, 0);
    auto host = hostsession::openPlugin();
    ASSERT_NE(host->effect(), nullptr);
    ASSERT_TRUE(window.ok());
    auto state = ChunkText::fromChunk(host->getChunk());
    ASSERT_TRUE(state.setAttribute({"maintree"}, "ctstate", "CT:100 "));
    ASSERT_TRUE(hostsession::restoreState(*host, state));

    ASSERT_EQ(host->dispatch(Vst2::effEditOpen, 0, 0, window.handle()), 1);
    struct CloseEditor
    {
        VstHost& host;
        ~CloseEditor() { host.dispatch(Vst2::effEditClose); }
    } closeEditor{*host};
    ASSERT_TRUE(host->idleUntil([&] { return window.numChildren() == 1; }));
    ASSERT_NE(settledPicture(*host, window, 580), 0u);
    const float s = (float) editorRect(*host).width / 1000.0f;

    const int x = 0, y = (int) (50 * s), w = (int) (400 * s), h = (int) (80 * s);
    const auto withoutField = window.fingerprint(x, y, w, h);
    window.focusChild();
    const int menus = window.numShownTopLevelWindows();
    // The menu opens where the pointer clicked; the pointer then leaves it, so
    // that only the keys choose. "Rename" is its last item: Up reaches it
    // from no highlight and from "Delete" alike.
    window.clickChild((int) (83 * s), (int) (39 * s), HostWindow::rightButton);
    ASSERT_TRUE(host->idleUntil([&] { return window.numShownTopLevelWindows() > menus; })) << "the button's menu opens";
    window.parkPointer();
    for (unsigned long key : {XK_Up, XK_Return})
    {
        window.sendKeyToChild(key);
        host->idle(5);
    }
    ASSERT_TRUE(host->idleUntil([&] { return window.numShownTopLevelWindows() == menus; }))
        << "the menu closes; " << explainWindow(window, "menu");
    // The name field shows in a call-out below the button.
    ASSERT_TRUE(host->idleUntil([&] { return window.fingerprint(x, y, w, h) != withoutField; }));
    // Typed keys go where the X server's focus is: the field's window, once
    // it has asked for it.
    ASSERT_TRUE(host->idleUntil([&] { return window.childHasKeyboard(); }));
    for (unsigned long key : {XK_b, XK_a, XK_s, XK_s, XK_Return})
        window.typeKey(key);
    const auto storedName = [&]
    { return ChunkText::fromChunk(host->getChunk()).attribute({"maintree"}, "unitlabel1").value_or(""); };
    EXPECT_TRUE(host->idleUntil([&] { return storedName() == "bass"; })) << storedName();
}

TEST(HostEditor, AStateWithTheChordWindowOpenShowsItEachTimeTheEditorOpens)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostWindow window(0, 0);
    VstHost host(ZU_PLUGIN_PATH);
    ASSERT_NE(host.effect(), nullptr) << host.error();
    host.open(48000.0, 512);
    host.resume();
    ASSERT_TRUE(window.ok());
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();

    // The lower right corner, where the chord window opens at first.
    const auto cornerPicture = [&](bool chordEdit)
    {
        auto state = ChunkText::fromChunk(host.getChunk());
        state.setAttribute({"maintree"}, "chord_edit", chordEdit ? "1" : "0");
        host.setChunk(state.toChunk());
        host.dispatch(Vst2::effEditOpen, 0, 0, window.handle());
        EXPECT_TRUE(host.idleUntil([&] { return window.numChildren() == 1; }));
        const auto size = editorRect(host);
        const float s = (float) size.width / 1000.0f;
        EXPECT_NE(settledPicture(host, window, 580), 0u);
        const auto picture = window.fingerprint((int) (560 * s), (int) (340 * s), (int) (420 * s), (int) (200 * s));
        host.dispatch(Vst2::effEditClose);
        EXPECT_TRUE(host.idleUntil([&] { return window.numChildren() == 0; }));
        return picture;
    };
    const auto closed = cornerPicture(false);
    for (int i = 0; i < 6; ++i)
    {
        const auto open = cornerPicture(true);
        EXPECT_NE(open, closed) << i;
        EXPECT_EQ(ChunkText::fromChunk(host.getChunk()).attribute({"maintree"}, "chord_edit"), "1") << i;
    }
    EXPECT_EQ(HostWindow::numXErrors(), errorsBefore);
    host.close();
}
// The parameter, CC, octave-transpose and rack panels in the host's window:
// clicks on their controls land in the state the host saves.
TEST(HostEditor, ClicksOnTheOtherUnitKindsReachTheSavedState)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostedEditor hosted;
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();
    ASSERT_TRUE(hosted.open("CT:500 900 1300 1400 "));
    auto& host = hosted.host;
    const auto saved = [&](std::vector<std::string> path, const char* key)
    { return ChunkText::fromChunk(host->getChunk()).number(path, key).value_or(-1.0); };

    // The CC unit's block page button, under its steps.
    hosted.click(551, 256);
    EXPECT_TRUE(host->idleUntil(
        [&] {
            return saved({"param", "seqmain", "ccsq1"}, "p3m31_page") == 1.0;
        }))
        << hosted.explain("page");
    // The first rack knob's own power switch.
    hosted.click(199, 431);
    EXPECT_TRUE(host->idleUntil(
        [&] {
            return saved({"param", "seqmain", "ccrack1"}, "p5m51_kpwr1") == 0.0;
        }))
        << hosted.explain("knob-power");
    // The parameter unit's power switch in its header strip.
    hosted.click(22, 73);
    EXPECT_TRUE(host->idleUntil([&] { return saved({"ZUMIRA8"}, "p2m21_pwr") == 0.0; })) << hosted.explain("power");
    EXPECT_EQ(HostWindow::numXErrors(), errorsBefore);
}

// The call-outs of the bottom pages in a host: the MIDI map and the
// recorder's targets over the editor, the colour selector on the desktop.
// They stay open until the user answers, and closing the editor with them
// open is safe; the colour selector closes with the editor.
TEST(HostEditor, TheBottomPagesCallOutsStayOpenAndAreSafeWhenTheEditorCloses)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    HostedEditor hosted;
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();
    ASSERT_TRUE(hosted.open("CT:"));
    auto& host = hosted.host;

    // Clicks target and expects the area to change and to stay changed.
    const auto opensAndStays = [&](std::pair<int, int> target, std::array<int, 4> area)
    {
        const auto closed = hosted.picture(area[0], area[1], area[2], area[3]);
        hosted.click(target.first, target.second);
        EXPECT_TRUE(host->idleUntil([&] { return hosted.picture(area[0], area[1], area[2], area[3]) != closed; }));
        // Hosts often seem in the background to JUCE: the call-out stays anyway.
        host->idleFor(800);
        EXPECT_NE(hosted.picture(area[0], area[1], area[2], area[3]), closed);
        return closed;
    };

    // Settings: "Edit" opens the MIDI map over the unit column; a click
    // beside it closes it.
    showPage(hosted, 3);
    const auto withoutMap = opensAndStays({345, 542}, {100, 300, 600, 100});
    hosted.click(900, 150);
    EXPECT_TRUE(host->idleUntil([&] { return hosted.picture(100, 300, 600, 100) == withoutMap; }));

    // Main: the recorder's EDIT opens the track targets; the editor closes
    // while they are open.
    showPage(hosted, 0);
    opensAndStays({898, 510}, {800, 350, 150, 100});
    hosted.closeEditor();

    // Color: the selector opens as a window of its own and goes with the editor.
    ASSERT_TRUE(hosted.openEditor());
    showPage(hosted, 4);
    const int windowsBefore = hosted.window.numShownTopLevelWindows();
    hosted.click(172, 541);
    EXPECT_TRUE(host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() == windowsBefore + 1; }))
        << hosted.window.numShownTopLevelWindows() << " windows, " << windowsBefore << " before; "
        << hosted.explain("colour-selector");
    host->idleFor(800);
    EXPECT_EQ(hosted.window.numShownTopLevelWindows(), windowsBefore + 1);
    hosted.closeEditor();
    EXPECT_TRUE(host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() == windowsBefore; }));
    EXPECT_EQ(HostWindow::numXErrors(), errorsBefore);
}

// A take recorded while the host plays, dragged out of the editor with the
// mouse as a user does: the drag hands out a MIDI file of its own in the
// user's private folder, and the editor answers clicks again after the drop.
TEST(HostEditor, ARecordedTakeDragsOutAsAMidiFile)
{
    if (!haveDisplay())
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    // A temporary folder of this test's own.
    char pattern[] = "/tmp/zu-host-tmp-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string temp = pattern;
    const char* savedTmp = std::getenv("TMPDIR");
    struct RestoreTmp
    {
        std::string value, folder;
        bool had;
        ~RestoreTmp()
        {
            if (had)
                setenv("TMPDIR", value.c_str(), 1);
            else
                unsetenv("TMPDIR");
            std::filesystem::remove_all(folder);
        }
    } restoreTmp{savedTmp != nullptr ? savedTmp : "", temp, savedTmp != nullptr};
    setenv("TMPDIR", temp.c_str(), 1);

    HostedEditor hosted;
    HostWindow::countXErrors();
    const int errorsBefore = HostWindow::numXErrors();
    ASSERT_TRUE(hosted.open("CT:100 "));
    auto& host = hosted.host;

    // Arm, then play a bar (the length of a new instance) and a little more.
    // Armed, the record button's circle is filled: its middle is watched, not
    // the whole button, whose hover outline changes as soon as the pointer is
    // over it, before the click may have been handled.
    const auto circle = [&] { return hosted.picture(907, 527, 6, 6); };
    const auto unarmed = circle();
    hosted.click(910, 530);
    ASSERT_TRUE(host->idleUntil([&] { return circle() != unarmed; })) << hosted.explain("arm");
    const auto noItems = hosted.picture(888, 542, 95, 18);
    hostsession::Session session(*host);
    host->transport.playing = true;
    session.run(200, [&](int block) { host->idle(block % 8 == 0 ? 1 : 0); });
    host->transport.playing = false;
    session.run(8);
    ASSERT_FALSE(session.noteOns().empty());
    ASSERT_TRUE(host->idleUntil([&] { return hosted.picture(888, 542, 95, 18) != noItems; })) << hosted.explain("take");

    // Lane 0's item, dragged onto the unit column and dropped there: the drag
    // writes its file as it starts (the editor may see the pointer's moves
    // only after the test made them all) and is over once its image, a
    // window of its own, is gone.
    const int windowsBefore = hosted.window.numShownTopLevelWindows();
    hosted.window.dragInChild(hosted.at(898), hosted.at(551), hosted.at(500), hosted.at(300), [&] { host->idle(5); });
    const std::string folder = temp + "/ZU-MIRA8-" + std::to_string(geteuid());
    const auto listed = [&]
    {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            found.push_back(it->path());
        return found;
    };
    ASSERT_TRUE(host->idleUntil([&] { return !listed().empty(); })) << hosted.explain("drag");
    ASSERT_TRUE(host->idleUntil([&] { return hosted.window.numShownTopLevelWindows() == windowsBefore; }));
    const auto files = listed();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename().string().rfind("MidiRecAll-", 0), 0u) << files[0];
    std::ifstream in(files[0], std::ios::binary);
    std::vector<unsigned char> head(14);
    in.read(reinterpret_cast<char*>(head.data()), 14);
    ASSERT_EQ(std::string(head.begin(), head.begin() + 4), "MThd");
    EXPECT_EQ((head[8] << 8) | head[9], 1);     // format 1
    EXPECT_EQ((head[10] << 8) | head[11], 1);   // one track
    EXPECT_EQ((head[12] << 8) | head[13], 960); // ticks per quarter note

    // The pointer is the user's again: a click selects another page.
    showPage(hosted, 2);
    EXPECT_EQ(HostWindow::numXErrors(), errorsBefore);
}
} // namespace

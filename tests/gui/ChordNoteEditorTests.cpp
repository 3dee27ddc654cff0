// SPDX-License-Identifier: GPL-3.0-or-later
// The chord note editor opened from a chord unit: its note operations, the
// octave numbering by host, ".chord" presets, MIDI keyboard entry and its end.
#include "GuiTestHelpers.h"
#include "MessagePump.h"
#include "ScreenWriter.h"
#include "TempFolder.h"
#include "UnitFrameFixture.h"
#include "WidgetTestHelpers.h"

#include "NoteUnit.h"
#include "SEQ1ChordModeEditPanel.h"
#include "ZuHostType.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace
{
// Tests the chord note editor that a custom chord unit opens in a call-out. It covers the
// generate, transpose, inversion, sort and erase operations, the editor's size and place in the
// window, octave names by host, MIDI key entry and ".chord" presets. The fixture puts a
// NoteUnitCumstomPanel bound to unit index 2, whose properties are "p9_chord3_cn1" to "cn5", in a
// real editor. openNoteEditor clicks the unit's edit button and finds the call-out's content, and
// the destructor dismisses any call-out left open. In a note picker, item 0 is no note and MIDI
// note n is item n + 1. The tree stores the picker index plus one. N marks a place with no note.
constexpr int N = -1; // no note
using Notes = std::array<int, 5>;

// Maps a note to its picker item: N to 0, and note 60 to 61.
int indexOf(int note)
{
    return note < 0 ? 0 : note + 1;
}

// A custom chord unit (unit 3) in a real editor, and its note editor.
struct NoteEditorFixture : ::testing::Test
{
    NoteEditorFixture()
    {
        editor->addAndMakeVisible(custom);
        custom.setBounds(100, 300, 60, 120);
        // Unit index 2 writes the properties named chord3 that stored reads.
        custom.setAttachments(processor.paramTree, 2);
    }
    ~NoteEditorFixture() override { closeNoteEditor(); }

    SEQ1ChordModeEditPanel* openNoteEditor()
    {
        custom.editButtonClicked();
        return zutest::openCallOutContent<SEQ1ChordModeEditPanel>(*editor);
    }
    void closeNoteEditor()
    {
        if (auto* box = custom.getEditCallOut())
            box->dismiss();
        // Polled until the unit no longer reports a call-out, so the next test or scale starts
        // with none open.
        EXPECT_TRUE(zutest::pumpUntil([&] { return custom.getEditCallOut() == nullptr; }));
    }
    // k runs from 0 to 4 over cn1 to cn5. The value is the picker index plus one, so 0 means
    // nothing is selected and 1 means no note.
    int stored(int k) const { return (int) processor.paramTree["p9_chord3_cn" + juce::String(k + 1)]; }
    void setNotes(SEQ1ChordModeEditPanel& e, const Notes& notes)
    {
        for (int k = 0; k < 5; ++k)
            e.getNotePicker(k).setSelectedItemIndex(indexOf(notes[(size_t) k]), juce::sendNotification);
    }

    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
    NoteUnitCumstomPanel custom;
};

// One table row: the notes set before, the action on the open editor, and the five notes expected
// after it.
struct OperationCase
{
    const char* what;
    Notes before;
    std::function<void(SEQ1ChordModeEditPanel&)> act;
    Notes after;
};

// Picks root, octave and chord type by item index and presses Generate; root 0, octave 5, type 0
// gives C major {60, 64, 67}.
std::function<void(SEQ1ChordModeEditPanel&)> generate(int root, int octave, int type)
{
    return [=](SEQ1ChordModeEditPanel& e)
    {
        e.getRootPicker().setSelectedItemIndex(root);
        e.getOctavePicker().setSelectedItemIndex(octave);
        e.getChordPicker().setSelectedItemIndex(type);
        EXPECT_TRUE(zutest::click(e.generateButton));
    };
}

// Wraps the getter of one editor button, so the table can name a button before any editor exists.
std::function<void(SEQ1ChordModeEditPanel&)> press(juce::TextButton& (*button)(SEQ1ChordModeEditPanel&) )
{
    return [button](SEQ1ChordModeEditPanel& e) { EXPECT_TRUE(zutest::click(button(e))); };
}

// Transpose buttons by index, as the table uses them: 0 is -12, 2 is +1 and 3 is +12.
juce::TextButton& minus12(SEQ1ChordModeEditPanel& e)
{
    return e.getTransposeButton(0);
}
juce::TextButton& plus1(SEQ1ChordModeEditPanel& e)
{
    return e.getTransposeButton(2);
}
juce::TextButton& plus12(SEQ1ChordModeEditPanel& e)
{
    return e.getTransposeButton(3);
}
juce::TextButton& rootInv(SEQ1ChordModeEditPanel& e)
{
    return e.rootInvButton;
}
juce::TextButton& sort(SEQ1ChordModeEditPanel& e)
{
    return e.sortButton;
}
juce::TextButton& eraser(SEQ1ChordModeEditPanel& e)
{
    return e.eraserButton;
}
} // namespace

TEST_F(NoteEditorFixture, NoteOperationsReachTheUnitsPickersAndItsStoredNotes)
{
    // Transposing wraps modulo 128: 5 - 12 gives 121, 120 + 12 gives 4 and 127 + 1 gives 0.
    // Generate puts the root at 12 × octave index + root index (B at octave 9 is 119) and drops
    // notes above 127. Root inversion raises the lowest note by 12 and sorts the notes, but only
    // when the lowest is 114 or below (114 + 12 = 126). Of a doubled root it moves only one copy.
    const std::vector<OperationCase> cases{
        {"C major, octave 5", {N, N, N, N, N}, generate(0, 5, 0), {60, 64, 67, N, N}},
        {"B major 9th, octave 9, two notes past 127", {N, N, N, N, N}, generate(11, 9, 3), {119, 123, 126, N, N}},
        {"generate clears first", {1, 2, 3, 4, 5}, generate(0, 5, 4), {60, 63, 67, N, N}},
        {"-12 wraps below 0", {5, N, N, N, N}, press(minus12), {121, N, N, N, N}},
        {"+12 wraps above 127", {120, N, N, N, N}, press(plus12), {4, N, N, N, N}},
        {"+1 on 127", {127, N, N, N, N}, press(plus1), {0, N, N, N, N}},
        {"transpose keeps no-note places", {N, 60, N, N, N}, press(plus1), {N, 61, N, N, N}},
        {"root inversion", {64, N, 60, 67, N}, press(rootInv), {64, 67, 72, N, N}},
        {"root inversion of one note", {60, N, N, N, N}, press(rootInv), {60, N, N, N, N}},
        {"root inversion of no notes", {N, N, N, N, N}, press(rootInv), {N, N, N, N, N}},
        {"root inversion above 114", {115, 119, N, N, N}, press(rootInv), {115, 119, N, N, N}},
        {"root inversion at 114", {114, 119, N, N, N}, press(rootInv), {119, 126, N, N, N}},
        {"root inversion of a doubled note", {60, 60, N, N, N}, press(rootInv), {60, 72, N, N, N}},
        {"sort", {67, N, 60, 60, 64}, press(sort), {60, 60, 64, 67, N}},
        {"eraser", {60, 64, 67, 70, 74}, press(eraser), {N, N, N, N, N}},
    };

    auto* noteEditor = openNoteEditor();
    ASSERT_NE(noteEditor, nullptr);
    EXPECT_EQ(noteEditor->unitIndex, 2);
    // The window's width less the call-out's frame and arrow on both sides.
    ASSERT_NE(custom.getEditCallOut(), nullptr);
    // The width is the window less two call-out borders, and the height is 40 % of the window,
    // truncated to an int.
    EXPECT_EQ(noteEditor->getWidth(), editor->getWidth() - 2 * custom.getEditCallOut()->getBorderSize());
    EXPECT_EQ(noteEditor->getHeight(), (int) (0.4f * (float) editor->getHeight()));
    for (const auto& c : cases)
    {
        // Each case starts from its own notes, so no case depends on the one before.
        setNotes(*noteEditor, c.before);
        c.act(*noteEditor);
        for (int k = 0; k < 5; ++k)
        {
            const int expected = indexOf(c.after[(size_t) k]);
            EXPECT_EQ(noteEditor->getNotePicker(k).getSelectedItemIndex(), expected) << c.what << ", note " << k + 1;
            EXPECT_EQ(stored(k), expected + 1) << c.what << ", note " << k + 1;
            // The editor's pickers and the stored value are checked at once, but the unit's own
            // pickers follow later, so they are polled.
            EXPECT_TRUE(zutest::pumpUntil([&] { return custom.getNoteBox(k).getSelectedItemIndex() == expected; }))
                << c.what << ", the unit's picker " << k + 1;
        }
    }

    // After generating C major at the default octave the keys C, E and G of
    // the sixth octave light, and only they.
    generate(0, SEQ1ChordModeEditPanel::defaultOctaveIndex, 0)(*noteEditor);
    // Seven white keys per octave: the sixth octave's C, E and G are white keys 5 × 7 = 35, 37 and
    // 39.
    const std::set<int> lit{35, 37, 39};
    ASSERT_TRUE(zutest::pumpUntil(
        [&]
        {
            for (int i = 0; i < SEQ1ChordModeEditPanel::numWhiteKeys; ++i)
                if (noteEditor->getWhiteKey(i).getToggleState() != (lit.count(i) > 0))
                    return false;
            return true;
        }));
    for (int i = 0; i < SEQ1ChordModeEditPanel::numBlackKeys; ++i)
        EXPECT_FALSE(noteEditor->getBlackKey(i).getToggleState()) << i;
    EXPECT_EQ(noteEditor->getWhiteKey(35).getProperties()["dispnote"].toString(), "C");
}

// The call-out of the note editor, its frame and arrow included, lies inside
// the window at every window size, the close button too; the editor keeps
// its share of the window's height.
TEST_F(NoteEditorFixture, TheCallOutLiesInsideTheWindowAtEveryScale)
{
    zutest::DefaultScaleAfterwards defaultScale;
    for (float scale : {0.55f, 1.0f, 1.5f, 2.0f})
    {
        SCOPED_TRACE(scale);
        editor->setSize((int) (1000 * scale), (int) (580 * scale));
        // The unit's position scales with the window, but its size stays 60 × 120.
        custom.setBounds((int) (100 * scale), (int) (300 * scale), 60, 120);
        auto* noteEditor = openNoteEditor();
        ASSERT_NE(noteEditor, nullptr);
        auto* box = custom.getEditCallOut();
        ASSERT_NE(box, nullptr);
        if (scale == 1.0f || scale == 1.5f)
        {
            EXPECT_TRUE(zutest::writeScreen(editor->createComponentSnapshot(editor->getLocalBounds(), true, 1.0f),
                                            juce::String("tools-chord-note-editor-in-editor-") +
                                                (scale == 1.0f ? "1.0" : "1.5") + ".png"));
        }

        const auto window = editor->getLocalBounds();
        EXPECT_TRUE(window.contains(box->getBounds())) << box->getBounds().toString();
        const auto& close = noteEditor->closeButton;
        EXPECT_TRUE(window.contains(editor->getLocalArea(&close, close.getLocalBounds())));
        EXPECT_EQ(noteEditor->getHeight(), (int) (0.4f * (float) editor->getHeight()));
        // Closed before the next scale, so each scale opens a fresh call-out.
        closeNoteEditor();
        ASSERT_EQ(custom.getEditCallOut(), nullptr);
    }
    // Left at scale 1, so that the stored scale stays 1 for the tests after.
    editor->setSize(1000, 580);
}

TEST(NoteEditorHosts, OctaveNumbersFollowTheHost)
{
    struct HostCase
    {
        const char* host;
        const char* note60;
        const char* firstOctave;
        const char* lastOctave;
    };
    for (const auto& h : {HostCase{"FruityLoops", "C5", "0", "+9"}, HostCase{"Reaper", "C4", "-1", "+8"},
                          HostCase{"Some Other Host", "C3", "-2", "+7"}})
    {
        // Set before both panels are built, so their note and octave texts are made under that
        // host's numbering.
        zu::host::setDescriptionForTesting(h.host);
        NoteUnitCumstomPanel owner;
        std::array<juce::Value, 5> notes;
        SEQ1ChordModeEditPanel noteEditor(owner, notes[0], notes[1], notes[2], notes[3], notes[4],
                                          juce::Colours::orange);
        // Item 61 is MIDI note 60, which FruityLoops names C5, Reaper C4, and any other host C3.
        EXPECT_EQ(noteEditor.getNotePicker(0).getItemText(61), h.note60) << h.host;
        EXPECT_EQ(owner.getNoteBox(0).getItemText(61), h.note60) << h.host;
        auto& octave = noteEditor.getOctavePicker();
        ASSERT_EQ(octave.getNumItems(), 10);
        EXPECT_EQ(octave.getItemText(0), h.firstOctave) << h.host;
        EXPECT_EQ(octave.getItemText(9), h.lastOctave) << h.host;
        // Ten octaves in the picker, with index 5 selected by default under every host.
        EXPECT_EQ(octave.getSelectedItemIndex(), 5);
    }
    // Cleared with an empty description so that later tests get the usual numbering.
    zu::host::setDescriptionForTesting({});

    // With the usual numbering: -C2, C3, G8, and the octave headings run -2 .. +8.
    NoteUnitCumstomPanel owner;
    auto& box = owner.getNoteBox(0);
    EXPECT_EQ(box.getItemText(0), "-");
    EXPECT_EQ(box.getItemText(1), "-C2");
    EXPECT_EQ(box.getItemText(128), "G8");
    // "-" followed by the 128 notes, so the top note 127 is item 128.
    EXPECT_EQ(box.getNumItems(), 129);
    juce::StringArray headings;
    // Walks the picker's root menu; its items with a submenu are the octave headings.
    for (juce::PopupMenu::MenuItemIterator it(*box.getRootMenu()); it.next();)
        if (it.getItem().subMenu != nullptr)
            headings.add(it.getItem().text);
    EXPECT_EQ(headings.joinIntoString(" "), "-2 -1 0 +1 +2 +3 +4 +5 +6 +7 +8");
}

TEST_F(NoteEditorFixture, KeyEntryTakesTheNextChordFromTheMidiInputAndEveryCloseEndsIt)
{
    // Prepared before processBlock is called on it.
    processor.prepareToPlay(48000.0, 256);
    auto* noteEditor = openNoteEditor();
    ASSERT_NE(noteEditor, nullptr);
    EXPECT_EQ(
        noteEditor->keyButton.getTooltip(),
        "You can set the chord notes via midi keyboard,  1, Turn on this button, 2, Press your midi keyboard keys");
    ASSERT_TRUE(zutest::click(noteEditor->keyButton));
    // While Key is on, chordNoteTarget holds the unit index, 2, and -1 when entry has ended.
    EXPECT_EQ(processor.chordNoteTarget.load(), 2);

    juce::MidiBuffer midi;
    // Four note-ons out of order, with 60 played twice, at sample offsets 0 to 30 of one block.
    for (const auto& [note, position] : std::vector<std::pair<int, int>>{{67, 0}, {60, 10}, {64, 20}, {60, 30}})
        midi.addEvent(juce::MidiMessage::noteOn(1, note, (juce::uint8) 100), position);
    juce::AudioBuffer<float> audio(2, 256);
    processor.processBlock(audio, midi);

    // The notes sorted, each once; the processor stores id 0 in the places
    // left over, which the pickers show as no selection.
    const std::array<int, 5> expected{61, 65, 68, -1, -1};
    ASSERT_TRUE(zutest::pumpUntil(
        [&]
        {
            for (int k = 0; k < 5; ++k)
                if (noteEditor->getNotePicker(k).getSelectedItemIndex() != expected[(size_t) k] ||
                    custom.getNoteBox(k).getSelectedItemIndex() != expected[(size_t) k])
                    return false;
            return true;
        }));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(stored(k), expected[(size_t) k] + 1);

    // Close ends entry.
    ASSERT_TRUE(zutest::click(noteEditor->closeButton));
    ASSERT_TRUE(zutest::pumpUntil([&] { return custom.getEditCallOut() == nullptr; }));
    EXPECT_EQ(processor.chordNoteTarget.load(), -1);

    // So does a click outside the box.
    noteEditor = openNoteEditor();
    ASSERT_NE(noteEditor, nullptr);
    ASSERT_TRUE(zutest::click(noteEditor->keyButton));
    EXPECT_EQ(processor.chordNoteTarget.load(), 2);
    // Called directly, as JUCE calls it for input outside a modal component.
    custom.getEditCallOut()->inputAttemptWhenModal();
    ASSERT_TRUE(zutest::pumpUntil([&] { return custom.getEditCallOut() == nullptr; }));
    EXPECT_EQ(processor.chordNoteTarget.load(), -1);

    // And switching Key off.
    noteEditor = openNoteEditor();
    // Two clicks: Key on, then off again.
    ASSERT_TRUE(zutest::click(noteEditor->keyButton));
    ASSERT_TRUE(zutest::click(noteEditor->keyButton));
    EXPECT_EQ(processor.chordNoteTarget.load(), -1);
}

TEST_F(NoteEditorFixture, DeletingTheEditorWithANoteEditorOpenEndsEntryAndCrashesNothing)
{
    auto* noteEditor = openNoteEditor();
    ASSERT_NE(noteEditor, nullptr);
    ASSERT_TRUE(zutest::click(noteEditor->keyButton));
    ASSERT_EQ(processor.chordNoteTarget.load(), 2);
    // Destroying the editor ends entry at once, and 300 ms of pumping afterwards brings nothing
    // back.
    editor.reset();
    EXPECT_EQ(processor.chordNoteTarget.load(), -1);
    zutest::pumpFor(300);
    EXPECT_EQ(processor.chordNoteTarget.load(), -1);
}

TEST(NoteEditorOwner, AnOwnerDeletedFirstIsNeverReachedAgain)
{
    ZumiraboxAudioProcessor processor;
    auto editor = zutest::makeEditor(processor);
    auto custom = std::make_unique<NoteUnitCumstomPanel>();
    editor->addAndMakeVisible(*custom);
    custom->setBounds(10, 10, 60, 120);
    custom->setAttachments(processor.paramTree, 0);
    custom->editButtonClicked();
    // The SafePointer goes null when the box is deleted, so that can be watched without touching
    // the deleted owner.
    juce::Component::SafePointer<juce::CallOutBox> box(custom->getEditCallOut());
    ASSERT_NE(box.getComponent(), nullptr);
    custom.reset();
    // The box goes with its note editor; nothing reaches the deleted owner.
    EXPECT_TRUE(zutest::pumpUntil([&] { return box.getComponent() == nullptr; }));
}

// ---------------------------------------------------------------------------

namespace
{
struct NotePresets : NoteEditorFixture
{
    NotePresets()
    {
        // A folder of its own for each test, set on the processor before the note editor opens.
        folder = zutest::uniqueTempFolder("zu-custom-chords");
        processor.customChordPresetFolder = folder.getFullPathName();
        noteEditor = openNoteEditor();
    }
    // Removes the folder with every preset written into it.
    ~NotePresets() override { folder.deleteRecursively(); }

    void saveAs(const juce::String& name)
    {
        // As the Menu button does before it shows the menu.
        noteEditor->presetFolder = processor.customChordPresetFolder;
        // Goes through menuHandler as the menu item would. DesktopRecorder records the save dialog
        // instead of showing it, and completing its last launch picks the file. The name has no
        // extension, yet the file is saved as ".chord".
        noteEditor->menuHandler(EffectUnitPanelBae::saveAsId, noteEditor->getMenuButton(), nullptr);
        ASSERT_FALSE(desktop.launches.empty());
        desktop.launches.back().done(folder.getChildFile(name));
    }
    // Lists the folder as the Preset button does, and loads the file named so.
    void load(const juce::String& fileName)
    {
        noteEditor->presetFolder = folder.getFullPathName();
        // Built for its effect of filling presetFiles; the menu itself is not used.
        juce::PopupMenu list = noteEditor->getMyMenu(true, false);
        const int index = noteEditor->presetFiles.indexOf(folder.getChildFile(fileName).getFullPathName());
        ASSERT_GE(index, 0) << fileName;
        // Item ids start at firstFileId, so a file's place in presetFiles gives its id.
        noteEditor->menuHandler(EffectUnitPanelBae::firstFileId + index, noteEditor->getPresetButton(), nullptr);
    }

    zutest::DesktopRecorder desktop;
    juce::File folder;
    SEQ1ChordModeEditPanel* noteEditor = nullptr;
};
} // namespace

TEST_F(NotePresets, ChordPresetsRoundTripAndANameWithABlankLoadsAgain)
{
    ASSERT_NE(noteEditor, nullptr);
    // The arrows find nothing before the folder was looked at.
    noteEditor->getNextButton().triggerClick();
    zutest::pumpFor(50);
    EXPECT_TRUE(noteEditor->currentPresetPath.isEmpty());

    setNotes(*noteEditor, {60, 64, N, 67, 127});
    saveAs("My Chord");
    const auto file = folder.getChildFile("My Chord.chord");
    ASSERT_TRUE(file.existsAsFile());
    const auto xml = juce::parseXML(file);
    ASSERT_NE(xml, nullptr);
    // The root tag is the preset name with its blank turned into "_".
    EXPECT_EQ(xml->getTagName(), "My_Chord");
    EXPECT_EQ(xml->getStringAttribute("presetname"), "My Chord");
    const juce::StringArray order{"presetname", "chordnote1", "chordnote2", "chordnote3", "chordnote4", "chordnote5"};
    ASSERT_EQ(xml->getNumAttributes(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(xml->getAttributeName(i), order[i]);
    // The file stores picker indices, not notes: note 64 is saved as 65, and the empty place as 0.
    EXPECT_EQ(xml->getIntAttribute("chordnote2"), 65);
    EXPECT_EQ(xml->getIntAttribute("chordnote3"), 0);
    EXPECT_EQ(noteEditor->getPresetButton().getButtonText(), "My Chord");

    // Resets the notes to none (stored 1), so the load below has something to restore.
    noteEditor->initialize();
    EXPECT_EQ(stored(0), 1);
    load("My Chord.chord");
    const Notes expected{60, 64, N, 67, 127};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(stored(k), indexOf(expected[(size_t) k]) + 1) << k;
    EXPECT_EQ(noteEditor->getPresetButton().getButtonText(), "My Chord");
    EXPECT_EQ(noteEditor->currentPresetPath, file.getFullPathName());

    // The leading digit, the blank, the slash and the escaped character each become "_", and an
    // empty name gives "Preset".
    EXPECT_EQ(SEQ1ChordModeEditPanel::tagForPresetName(juce::String(juce::CharPointer_UTF8("9 lives/\xc3\xa9"))),
              "__lives__");
    EXPECT_EQ(SEQ1ChordModeEditPanel::tagForPresetName(""), "Preset");
}

TEST_F(NotePresets, MissingNotesLoadAsNoNoteAndADamagedFileChangesNothing)
{
    ASSERT_NE(noteEditor, nullptr);
    folder.getChildFile("Short.chord")
        .replaceWithText("<Short presetname=\"Short\" chordnote1=\"61\" chordnote2=\"x\" "
                         "chordnote3=\"300\"/>");
    folder.getChildFile("Broken.chord").replaceWithText("<Broken chordnote1=\"7\"><Inner></Broken>");
    // Known notes first, so a load that changes nothing is visible: the first note stays at
    // indexOf(1) + 1 = 3.
    setNotes(*noteEditor, {1, 2, 3, 4, 5});

    // The inner element is never closed. The load changes nothing and sets no preset path.
    load("Broken.chord");
    EXPECT_EQ(stored(0), indexOf(1) + 1);
    EXPECT_TRUE(noteEditor->currentPresetPath.isEmpty());

    // Nested far deeper than any preset: refused before a parser recurses.
    folder.getChildFile("Deep.chord")
        .replaceWithText("<Deep chordnote1=\"7\">" + juce::String::repeatedString("<a>", 30000) +
                         juce::String::repeatedString("</a>", 30000) + "</Deep>");
    load("Deep.chord");
    EXPECT_EQ(stored(0), indexOf(1) + 1);
    EXPECT_TRUE(noteEditor->currentPresetPath.isEmpty());

    // Values are picker indices as saved: 61 selects note 60, which is stored as 62. The fourth
    // and fifth notes are missing and load as no note.
    load("Short.chord");
    EXPECT_EQ(stored(0), 62);
    EXPECT_EQ(stored(1), 1) << "a note that is no number reads as no note";
    EXPECT_EQ(stored(2), 0) << "an index outside the list selects nothing";
    EXPECT_EQ(stored(3), 1);
    EXPECT_EQ(stored(4), 1);
    EXPECT_EQ(noteEditor->getNotePicker(2).getSelectedItemIndex(), -1);
}

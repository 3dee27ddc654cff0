// SPDX-License-Identifier: GPL-3.0-or-later
// Every field where the user types a name that is kept: typed and pasted past
// its bound through the field's own key handling, it keeps the name at the
// bound, and a name at the bound is what a save writes and a load gives back.
#include "ChordPanel.h"
#include "ColumnUnits.h"
#include "GuiTestHelpers.h"
#include "MacroPanel.h"
#include "MessagePump.h"
#include "RenameWndw.h"
#include "SEQ1ChordModeEditPanel.h"
#include "ScalePanel.h"
#include "WidgetTestHelpers.h"
#include "ZuMirabox_BottomPanel.h"
#include "ZuMirabox_CenterUnitPanels.h"
#include "ZuNameFields.h"
#include "ZuSaveAsWndw.h"
#include "ZuTextBounds.h"
#include "ZuUnits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
const juce::Colour dark(0xff303030), light(0xffdddddd);

// Text typed key by key, as the keyboard's presses reach the field.
void type(juce::TextEditor& field, const juce::String& text)
{
    for (const auto c : text)
        field.keyPressed(juce::KeyPress((int) c, {}, c));
}

// Text pasted with the paste keys, from the system clipboard.
void paste(juce::TextEditor& field, const juce::String& text)
{
    juce::SystemClipboard::copyTextToClipboard(text);
    field.keyPressed(juce::KeyPress('v', juce::ModifierKeys::commandModifier, 0));
}

void pressReturn(juce::TextEditor& field)
{
    field.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
}

juce::String repeated(juce::juce_wchar c, int count)
{
    return juce::String::repeatedString(juce::String::charToString(c), count);
}

template <typename T> T* findIn(juce::Component& c)
{
    for (auto* child : c.getChildren())
    {
        if (auto* t = dynamic_cast<T*>(child))
            return t;
        if (auto* found = findIn<T>(*child))
            return found;
    }
    return nullptr;
}

// The save chooser shown now: inside the editor, or on the desktop for a
// panel in a window of its own (the chord set editor).
juce::FileChooserDialogBox* shownChooser(juce::Component& editor)
{
    if (auto* inside = zutest::chooserIn(editor); inside != nullptr && inside->isVisible())
        return inside;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* dialog = dynamic_cast<juce::FileChooserDialogBox*>(desktop.getComponent(i));
            dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

struct NameFields : ::testing::Test
{
    ~NameFields() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        EXPECT_TRUE(zutest::dismissCallOuts(*editor));
        chords().closeChordFloatWndw();
        editor.reset();
    }

    juce::ValueTree mainTree() { return processor.mainTree; }
    juce::ValueTree unitTree(int kind, int index)
    {
        return processor.paramTree.getChildWithName("seqmain").getChildWithName(zu::units::nodeName(kind, index));
    }
    juce::File config() const
    {
        return juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile(".config/Zurvana/ZU-MIRA8");
    }
    ChordPanel& chords() { return editor->getMainPanel()->bottomPanel.mainPagePanel.chordPanel; }

    ZumiraboxAudioProcessor processor;
    std::unique_ptr<ZumiraboxAudioProcessorEditor> editor = zutest::makeEditor(processor);
};

// A field the user types a name into, opened and closed as the user does.
struct NameField
{
    const char* what;
    int bound;
    // Opens the field; its editor, its text all selected as the field shows it.
    std::function<juce::TextEditor*()> open;
    // Ends the typing, as Return or the window's button does.
    std::function<void(juce::TextEditor&)> close;
    // The name kept once the field has closed.
    std::function<juce::String()> kept;
};

TEST_F(NameFields, EveryNameFieldStopsTypingAndPastingAtItsBound)
{
    using namespace zu::units;
    auto& pitchUnit = zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, pitch, 0);
    auto& rack = zutest::addToColumn<ZuMirabox_CenterCcRackPanel>(*editor, ccRack, 0);
    auto& macro = *editor->getMainPanel()->bottomPanel.modPagePanel.macroPanel.units[0];
    const juce::Identifier unitName(unitLabelKey(pitchUnit.unitId));

    std::unique_ptr<RenameWndw> rename;
    juce::ValueTree presetInfo("PresetInfo");
    std::unique_ptr<ZuSaveAsWndw> saveAs;
    const auto openSaveAs = [&]
    {
        saveAs = std::make_unique<ZuSaveAsWndw>(*editor, presetInfo, juce::String(), "Me", dark, light, dark, light,
                                                light, dark);
        saveAs->setSize(300, 200);
    };
    const auto selectAll = [](juce::TextEditor& field)
    {
        // As the field does when it takes the focus.
        field.selectAll();
        return &field;
    };
    const auto labelEditor = [](juce::Label& label)
    {
        label.showEditor();
        return label.getCurrentTextEditor();
    };

    const NameField fields[] = {
        {"unit rename", RenameWndw::maxNameLength,
         [&]
         {
             rename = std::make_unique<RenameWndw>(*editor, pitchUnit.unitId, pitchUnit.nameLabel.getText(), dark,
                                                   light, dark, light, light, dark);
             return selectAll(rename->getTextField());
         },
         [&](juce::TextEditor&) { rename.reset(); }, [&] { return mainTree()[unitName].toString(); }},
        {"unit name in its header", RenameWndw::maxNameLength, [&] { return labelEditor(pitchUnit.nameLabel); },
         pressReturn, [&] { return mainTree()[unitName].toString(); }},
        {"CC rack knob name", zu::maxNameLength, [&] { return labelEditor(rack.getKnob(0).nameLabel); }, pressReturn,
         [&]
         { return unitTree(ccRack, 0)[juce::Identifier(numberedKey(unitPrefix(ccRack, 0), "kname", 1))].toString(); }},
        {"macro name", zu::maxNameLength, [&] { return labelEditor(macro.nameLabel); }, pressReturn,
         [&] { return mainTree()["macrolabel1"].toString(); }},
        {"Save As window's preset name", RenameWndw::maxNameLength,
         [&]
         {
             openSaveAs();
             return selectAll(saveAs->getNameField());
         },
         [&](juce::TextEditor&) { EXPECT_TRUE(zutest::click(saveAs->getSaveButton())); },
         [&] { return presetInfo["preset_name"].toString(); }},
        {"Save As window's author", RenameWndw::maxNameLength,
         [&]
         {
             openSaveAs();
             saveAs->getNameField().setText("Lead");
             return selectAll(saveAs->getAuthorField());
         },
         [&](juce::TextEditor&) { EXPECT_TRUE(zutest::click(saveAs->getSaveButton())); },
         [&] { return presetInfo["preset_author"].toString(); }},
    };

    for (const auto& f : fields)
    {
        SCOPED_TRACE(f.what);
        auto* field = f.open();
        ASSERT_NE(field, nullptr);
        type(*field, repeated('n', f.bound + 40));
        EXPECT_EQ(field->getText(), repeated('n', f.bound));
        // A paste adds nothing to a full field, and into a selection no more
        // than fits.
        const auto huge = repeated('p', 1 << 20);
        paste(*field, huge);
        EXPECT_EQ(field->getText(), repeated('n', f.bound));
        field->setHighlightedRegion({3, 10});
        paste(*field, huge);
        const auto expected = repeated('n', 3) + repeated('p', 7) + repeated('n', f.bound - 10);
        EXPECT_EQ(field->getText(), expected);
        f.close(*field);
        EXPECT_TRUE(zutest::pumpUntil([&] { return f.kept() == expected; })) << f.kept().length() << " characters kept";
    }
}

// A name typed to the bound goes into the state whole, and another instance
// that loads the state shows it unchanged.
TEST_F(NameFields, ANameTypedToItsBoundIsSavedAndLoadedUnchanged)
{
    using namespace zu::units;
    auto& rack = zutest::addToColumn<ZuMirabox_CenterCcRackPanel>(*editor, ccRack, 0);
    auto& label = rack.getKnob(0).nameLabel;
    label.showEditor();
    auto* field = label.getCurrentTextEditor();
    ASSERT_NE(field, nullptr);
    // Characters that take two bytes each: the bound counts characters.
    type(*field, repeated(0xe9, zu::maxNameLength + 1));
    pressReturn(*field);
    const auto name = repeated(0xe9, zu::maxNameLength);
    const juce::Identifier key(numberedKey(unitPrefix(ccRack, 0), "kname", 1));
    ASSERT_TRUE(zutest::pumpUntil([&] { return unitTree(ccRack, 0)[key].toString() == name; }));

    juce::MemoryBlock state;
    processor.getStateInformation(state);
    ZumiraboxAudioProcessor other;
    other.setStateInformation(state.getData(), (int) state.getSize());
    const auto loaded = [&]
    { return other.paramTree.getChildWithName("seqmain").getChildWithName(nodeName(ccRack, 0))[key].toString(); };
    EXPECT_TRUE(zutest::pumpUntil([&] { return loaded() == name; })) << loaded().length() << " characters loaded";
    auto otherEditor = zutest::makeEditor(other);
    auto& otherRack = zutest::addToColumn<ZuMirabox_CenterCcRackPanel>(*otherEditor, ccRack, 0);
    EXPECT_EQ(otherRack.getKnob(0).nameLabel.getText(), name);
}

// A preset kind as its panel saves it through its chooser's name box and
// loads it back.
struct SaveKind
{
    const char* what;
    const char* folder;
    const char* extension;
    std::function<void()> saveAs;
    // Loads the file through the panel; the name the panel then shows.
    std::function<juce::String(const juce::File&)> loadBack;
};

// Every chooser that saves a preset takes a name only as long as every save
// can write it as a file: at most zu::maxNameLength characters, and few
// enough bytes for the longest extension and the temporary file beside it.
TEST_F(NameFields, EverySaveChooserTakesANameItsSaveWritesAndLoadsBack)
{
    using namespace zu::units;
    auto& unit = zutest::addToColumn<ZuCenterUnitPanelBase>(*editor, pitch, 0);
    auto& strip = editor->getMainPanel()->menuPanel;
    auto& chordSet = chords().getChordEditPanel().getMenuPanel();
    // A whole preset's load closes the chord set's window as the preset had it.
    const auto showChordSet = [&]
    {
        chords().openChordFloatWndw();
        EXPECT_TRUE(chords().isWindowShown());
    };
    auto& scale = editor->getMainPanel()->bottomPanel.mainPagePanel.scalePanel.type1Panel;
    const auto openAndClose = [](juce::Button& button)
    {
        ASSERT_TRUE(zutest::click(button));
        juce::PopupMenu::dismissAllActiveMenus();
    };
    const auto loadThroughList = [](EffectUnitPanelBae& panel, juce::TextButton& presetButton, const juce::File& file)
    {
        ASSERT_TRUE(zutest::click(presetButton));
        juce::PopupMenu::dismissAllActiveMenus();
        const int index = panel.presetFiles.indexOf(file.getFullPathName());
        ASSERT_GE(index, 0);
        panel.menuHandler(EffectUnitPanelBae::firstFileId + index, presetButton, nullptr);
    };
    SEQ1ChordModeEditPanel* notes = nullptr;
    const auto customChord = [&]() -> SEQ1ChordModeEditPanel&
    {
        if ((notes = zutest::openCallOutContent<SEQ1ChordModeEditPanel>(*editor)) == nullptr)
        {
            showChordSet();
            chords().getChordEditPanel().getUnitsPanel().getUnit(2).customPanel.editButtonClicked();
            notes = zutest::openCallOutContent<SEQ1ChordModeEditPanel>(*editor);
        }
        EXPECT_NE(notes, nullptr);
        return *notes;
    };

    const SaveKind kinds[] = {
        {"whole preset", "MIRA8 Preset", ".zip", [&] { ASSERT_TRUE(zutest::click(strip.saveAsButton)); },
         [&](const juce::File& file)
         {
             processor.paramTree.setProperty("presetname", "Other", nullptr);
             EXPECT_TRUE(editor->loadPresetWithFile(file));
             return processor.paramTree["presetname"].toString();
         }},
        {"pitch sequencer preset", "SEQ Unit/Pitch SEQ", ".pchsq",
         [&] { unit.menuHandler(ZuCenterUnitPanelBase::saveAsId, editor.get()); },
         [&](const juce::File& file)
         {
             unit.showUnitMenu(unit);
             juce::PopupMenu::dismissAllActiveMenus();
             const int index = unit.presetFiles.indexOf(file.getFullPathName());
             EXPECT_GE(index, 0);
             unit.currentPresetPath.clear();
             unit.menuHandler(ZuCenterUnitPanelBase::firstFileId + index, editor.get());
             return juce::File(unit.currentPresetPath).getFileNameWithoutExtension();
         }},
        {"chord set", "Chord", ".chordset",
         [&]
         {
             showChordSet();
             ASSERT_TRUE(zutest::click(chordSet.saveAsButton));
         },
         [&](const juce::File& file)
         {
             showChordSet();
             loadThroughList(chordSet, chordSet.presetButton, file);
             return chordSet.presetButton.getButtonText();
         }},
        {"custom chord", "Custom Chord", ".chord",
         [&]
         {
             auto& panel = customChord();
             openAndClose(panel.getMenuButton());
             panel.menuHandler(EffectUnitPanelBae::saveAsId, panel.getMenuButton(), nullptr);
         },
         [&](const juce::File& file)
         {
             auto& panel = customChord();
             loadThroughList(panel, panel.getPresetButton(), file);
             return panel.getPresetButton().getButtonText();
         }},
        {"scale", "Scale", ".scaletype1",
         [&]
         {
             openAndClose(scale.menuButton);
             scale.menuHandler(EffectUnitPanelBae::saveAsId, scale.menuButton, nullptr);
         },
         [&](const juce::File& file)
         {
             loadThroughList(scale, scale.presetButton, file);
             return scale.presetButton.getButtonText();
         }},
    };

    using zu::namefields::maxTypedFileNameBytes;
    // Characters of one, two, three and four bytes.
    const juce::juce_wchar characters[] = {'n', 0xe9, 0x8a9e, 0x1f3b5};
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE(kind.what);
        ASSERT_LE((int) strlen(kind.extension), zu::namefields::longestPresetExtensionBytes);
        for (const auto c : characters)
        {
            const int bytes = (int) juce::CharPointer_UTF8::getBytesRequiredFor(c);
            SCOPED_TRACE(std::to_string(bytes) + " bytes a character");
            kind.saveAs();
            juce::FileChooserDialogBox* dialog = nullptr;
            ASSERT_TRUE(zutest::pumpUntil([&] { return (dialog = shownChooser(*editor)) != nullptr; }));
            auto* field = findIn<juce::TextEditor>(*dialog);
            ASSERT_NE(field, nullptr);
            field->selectAll();
            type(*field, repeated(c, 300));
            const auto name = repeated(c, juce::jmin(zu::maxNameLength, maxTypedFileNameBytes / bytes));
            EXPECT_EQ(field->getText(), name);
            paste(*field, repeated(c, 1000));
            EXPECT_EQ(field->getText(), name);
            pressReturn(*field);

            const auto file = config().getChildFile(kind.folder).getChildFile(name + kind.extension);
            ASSERT_TRUE(zutest::pumpUntil([&] { return file.existsAsFile(); }))
                << editor->getShownMessageTitle() << "; " << file.getFullPathName().getNumBytesAsUTF8();
            EXPECT_TRUE(zutest::pumpUntil([&] { return shownChooser(*editor) == nullptr; }));
            EXPECT_EQ(kind.loadBack(file), name);
            EXPECT_TRUE(editor->getShownMessageTitle().isEmpty()) << editor->getShownMessageTitle();
        }
    }
}
} // namespace

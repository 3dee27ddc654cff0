// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuNameFields.h"

namespace
{
// Lets through the start of what is typed or pasted that still fits beside
// the text the typing keeps (all but the selection, which it replaces).
class NameLengthFilter : public juce::TextEditor::InputFilter
{
public:
    NameLengthFilter(int characters, int bytes) : maxCharacters(characters), maxBytes(bytes) {}

    juce::String filterNewText(juce::TextEditor& field, const juce::String& newInput) override
    {
        const auto text = field.getText();
        const auto selection = field.getHighlightedRegion();
        const auto kept = text.substring(0, selection.getStart()) + text.substring(selection.getEnd());
        int characters = kept.length();
        auto bytes = kept.getNumBytesAsUTF8();

        auto start = newInput.getCharPointer(), end = start;
        while (!end.isEmpty() && characters < maxCharacters)
        {
            const auto size = juce::CharPointer_UTF8::getBytesRequiredFor(*end);
            if (bytes + size > (size_t) maxBytes)
                break;
            bytes += size;
            ++characters;
            ++end;
        }
        return juce::String(start, end);
    }

private:
    const int maxCharacters, maxBytes;
};
} // namespace

ZuNameLabel::ZuNameLabel(int length) : maxLength(length) {}

juce::TextEditor* ZuNameLabel::createEditorComponent()
{
    auto* field = juce::Label::createEditorComponent();
    zu::namefields::limitTyping(*field, maxLength);
    return field;
}

void ZuNameLabel::editorShown(juce::TextEditor* field)
{
    // The editor holds no more than a name may have, so that what it writes
    // back is a name a save and a load keep; all of it selected, as before.
    if (field != nullptr && !zu::isWithinNameBound(field->getText()))
    {
        field->setText(zu::boundedName(field->getText()), false);
        field->selectAll();
    }
    juce::Label::editorShown(field);
}

namespace zu::namefields
{
void limitTyping(juce::TextEditor& field, int maxCharacters, int maxBytes)
{
    field.setInputFilter(new NameLengthFilter(maxCharacters, maxBytes), true);
}

void limitToPresetFileName(juce::TextEditor& field)
{
    limitTyping(field, zu::maxNameLength, maxTypedFileNameBytes);
}
} // namespace zu::namefields

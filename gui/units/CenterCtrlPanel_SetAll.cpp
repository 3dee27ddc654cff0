// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterCtrlPanel_SetAll.h"

#include "ZuConvert.h"
#include "ZuEditorAccess.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>
#include <vector>

namespace
{
// Chooses how a value box prints its number.
enum class ValueText
{
    note,
    relativeNote,
    octave,
    whole,
    onOff,
    decimal,
    controller,
    transpose
};

// One value box of a unit type: its range, its double-click value (also the
// processor's tree default) and how its value reads.
struct SliderRow
{
    // Range of the box. A non-continuous row gets step 1; a continuous row gets step 0.
    double min, max;
    bool continuous;
    double defaultValue;
    ValueText text;
};

// items are the target menu entries. sliders has one row per entry except the last, "All", so each
// table has exactly one more item than sliders.
struct UnitTable
{
    std::vector<const char*> items;
    std::vector<SliderRow> sliders;
};

// The integer unit kind indexes the four tables. Any other value gets the empty table, which gives
// no menu entries and no value boxes.
const UnitTable& tableOf(int unitType)
{
    static const std::array<UnitTable, 4> tables{{
        {{"Note", "Oct", "Velo", "Gate", "Prob", "Slur", "OnOff", "All"},
         {{0, 12, false, 0, ValueText::note},
          {0, 4, false, 2, ValueText::octave},
          {0, 127, false, 100, ValueText::whole},
          {0, 100, false, 50, ValueText::whole},
          {0, 100, false, 100, ValueText::whole},
          {0, 1, false, 0, ValueText::onOff},
          {0, 1, false, 1, ValueText::onOff},
          {-12, 12, false, 0, ValueText::relativeNote}}},
        {{"Knob", "Prob", "OnOff", "All"},
         {{0, 1, true, 0, ValueText::decimal},
          {0, 100, false, 100, ValueText::whole},
          {0, 1, false, 1, ValueText::onOff}}},
        {{"Knob", "Prob", "OnOff", "All"},
         {{0, 1, true, 0, ValueText::controller},
          {0, 100, false, 100, ValueText::whole},
          {0, 1, false, 1, ValueText::onOff}}},
        {{"TP", "Oct", "Prob", "OnOff", "All"},
         {{-12, 12, false, 0, ValueText::transpose},
          {0, 4, false, 2, ValueText::octave},
          {0, 100, false, 100, ValueText::whole},
          {0, 1, false, 1, ValueText::onOff}}},
    }};
    static const UnitTable none;
    return unitType >= 0 && unitType < (int) tables.size() ? tables[(size_t) unitType] : none;
}

juce::String wholeText(double v)
{
    // Floors before the conversion, so 2.7 prints "2" and -0.5 prints "-1". Non-finite input reads
    // as 0.
    return juce::String(zu::toIntSaturating(std::floor(zu::finiteOr(v, 0.0))));
}

juce::String signedWhole(double v, double zero, const char* unit)
{
    // Prints the distance from zero, with "+" only above it. With zero 2, the value 3 prints "+1
    // oct", 2 prints "0 oct" and 0 prints "-2 oct".
    return (v > zero ? "+" : "") + wholeText(v - zero) + unit;
}

const juce::String tooltipOfSliders =
    "Changes the target step values at once in the range of defined by Start/Size parameters";
} // namespace

int CenterCtrlPanel_SetAll::numSliders(zu::units::UnitKind type) noexcept
{
    return (int) tableOf(type).sliders.size();
}

int CenterCtrlPanel_SetAll::numTargets(zu::units::UnitKind type) noexcept
{
    return (int) tableOf(type).items.size();
}

CenterCtrlPanel_SetAll::CenterCtrlPanel_SetAll(zu::units::UnitKind type, int unitInstance, juce::ValueTree tree)
    : unitType(type), instance(unitInstance), stem(zu::units::editorKeyStem(type, unitInstance)),
      targetKey(stem.isEmpty() ? juce::Identifier("c_setall_tar") : juce::Identifier(stem + "_setall_tar")),
      guiTree(tree)
{
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };
    baseColor = entry(ThemeEntry::unitBgColor);
    addAndMakeVisible(arrows);
    arrows.setCenterFlag(unitType, instance);

    const char* captionTexts[] = {"Target", "Value"};
    for (size_t i = 0; i < captions.size(); ++i)
    {
        auto& caption = captions[i];
        addAndMakeVisible(caption);
        caption.setLookAndFeel(&captionLook.get());
        caption.setText(captionTexts[i], juce::dontSendNotification);
        caption.setJustificationType(juce::Justification::centred);
        caption.setEditable(false, false, false);
        caption.setColour(juce::Label::backgroundColourId, baseColor);
        caption.setColour(juce::Label::textColourId, juce::Colour(0xffa0a0a0));
        ZuStyle::set(caption, ZuStyle::fontsize, 0.96);
        ZuStyle::set(caption, ZuStyle::fontface, "Regular");
    }

    const auto& table = tableOf(unitType);
    addAndMakeVisible(targetMenu);
    targetMenu.setLookAndFeel(&menuLook.get());
    ZuStyle::set(targetMenu, ZuStyle::fontsize, 0.55);
    ZuStyle::set(targetMenu, ZuStyle::corner, 2.0);
    ZuStyle::set(targetMenu, ZuStyle::bgcolor, baseColor);
    targetMenu.setColour(juce::ComboBox::backgroundColourId, baseColor);
    targetMenu.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff606060));
    targetMenu.setColour(juce::ComboBox::textColourId, juce::Colour(0xffc0c0c0));
    targetMenu.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffa0a0a0));
    targetMenu.setTooltip("Sets the setall target parameter");
    for (size_t i = 0; i < table.items.size(); ++i)
        targetMenu.addItem(table.items[i], (int) i + 1);
    if (!table.items.empty())
    {
        // A missing target property reads 0, the first entry. A stored index outside the table is
        // clamped into it.
        const int stored = zu::readIntProperty(guiTree, targetKey, 0);
        targetMenu.setSelectedItemIndex(juce::jlimit(0, (int) table.items.size() - 1, stored),
                                        juce::dontSendNotification);
    }
    targetMenu.onChange = [this] { tarMenuChanged(); };

    // All boxes are styled and hidden here. Only those with a table row get a range and formatter
    // below, and tarMenuChanged decides which single box shows.
    for (auto& slider : sliders)
    {
        addAndMakeVisible(slider);
        slider.setName({});
        slider.setLookAndFeel(&boxLook.get());
        slider.setTooltip(tooltipOfSliders);
        slider.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        slider.setVelocityModeParameters(1.0, 1, colorTheme->dragValue(ThemeDrag::velocityOffset), true,
                                         juce::ModifierKeys::ctrlAltCommandModifiers);
        ZuStyle::set(slider, ZuStyle::barflag, 0);
        ZuStyle::set(slider, ZuStyle::fontsize, 0.7);
        slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
        slider.setColour(juce::Slider::backgroundColourId, baseColor);
        slider.setColour(juce::Slider::textBoxBackgroundColourId, baseColor);
        slider.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
        slider.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.4f));
        slider.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
        slider.setVisible(false);
    }

    for (size_t k = 0; k < table.sliders.size(); ++k)
    {
        const auto& row = table.sliders[k];
        auto& slider = sliders[k];
        slider.setRange(row.min, row.max, row.continuous ? 0.0 : 1.0);
        // Alt + double-click returns the row's default value.
        slider.setDoubleClickReturnValue(true, row.defaultValue, juce::ModifierKeys::altModifier);
        switch (row.text)
        {
        case ValueText::note:
            slider.textFromValueFunction = [this](double v)
            {
                // The value is clamped into the note-name table, so out-of-range or non-finite
                // values still index a valid name.
                return dispShare->noteNames[(size_t) juce::jlimit(0, DispShareData::numNoteNames - 1,
                                                                  zu::toIntSaturating(zu::finiteOr(v, 0.0)))];
            };
            break;
        case ValueText::relativeNote:
            slider.textFromValueFunction = [](double v)
            { return (v > 0.0 ? "+" : "") + juce::String(zu::toIntSaturating(v)) + " st"; };
            break;
        case ValueText::octave:
            slider.textFromValueFunction = [](double v) { return signedWhole(v, 2.0, " oct"); };
            break;
        case ValueText::whole:
            slider.textFromValueFunction = [](double v) { return wholeText(v); };
            break;
        case ValueText::onOff:
            // Any value above 0 prints "On".
            slider.textFromValueFunction = [](double v) { return juce::String(v > 0.0 ? "On" : "Off"); };
            break;
        case ValueText::decimal:
            slider.textFromValueFunction = [this](double v)
            { return dispShare->getParamSeqString(0, false, (float) v); };
            break;
        case ValueText::controller:
            // 0..1 is scaled to 0..127 and floored, so 0.5 prints "63".
            slider.textFromValueFunction = [](double v) { return wholeText(127.0 * v); };
            break;
        case ValueText::transpose:
            // Unlike the relative note text, this has no "+" and no space: -3 prints "-3st".
            slider.textFromValueFunction = [](double v) { return wholeText(v) + "st"; };
            break;
        }
        // A missing value reads 0.0 and is clamped into the row's range before display.
        // dontSendNotification keeps this restore from starting the write timer.
        const double stored = zu::readFloatProperty(guiTree, valueKey((int) k), 0.0f);
        slider.setValue(juce::jlimit(row.min, row.max, stored), juce::dontSendNotification);
        slider.updateText();
        // Each change restarts timer 0, so a drag sends one set-all after 10 ms of quiet.
        slider.onValueChange = [this] { startTimer(0, 10); };
    }

    // The visible box depends on the enclosing unit and editor, which may not exist while the
    // constructor runs, so the choice is redone after 500 ms. The SafePointer becomes null if the
    // panel is deleted first, which skips the late call.
    juce::Timer::callAfterDelay(500,
                                [safe = juce::Component::SafePointer<CenterCtrlPanel_SetAll>(this)]
                                {
                                    if (safe != nullptr)
                                        safe->tarMenuChanged();
                                });
}

CenterCtrlPanel_SetAll::~CenterCtrlPanel_SetAll()
{
    stopTimer(0);
    for (auto& caption : captions)
        caption.setLookAndFeel(nullptr);
    targetMenu.setLookAndFeel(nullptr);
    for (auto& slider : sliders)
        slider.setLookAndFeel(nullptr);
}

juce::Identifier CenterCtrlPanel_SetAll::valueKey(int sliderIndex) const
{
    // Keys are 1-based: box 0 is stored under stem + "_setall_val1".
    return juce::Identifier(stem + "_setall_val" + juce::String(sliderIndex + 1));
}

bool CenterCtrlPanel_SetAll::isInRelativeMode() const
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    // Relative mode needs a pitch panel inside a pitch unit inside an editor. Anything else reads
    // as absolute.
    if (unitType != zu::units::pitch || enclosingUnitKind(*this) != zu::units::pitch || editor == nullptr)
        return false;
    // The unit's relative-mode toggle is bound to this property of its data
    // tree, so the tree answers for the toggle.
    const auto unitNode = ZuEditorAccess(editor->processor)
                              .getParamTree()
                              .getChildWithName("seqmain")
                              .getChildWithName(zu::units::nodeName(unitType, instance));
    // A missing node or property reads 0.0, which means absolute mode.
    return zu::toFlag(zu::readFloatProperty(unitNode, zu::units::unitKey(unitType, instance, "relmode"), 0.0f));
}

void CenterCtrlPanel_SetAll::showOnly(int sliderIndex)
{
    // This only shows the box and never hides others, so callers hide all boxes first. An
    // out-of-range index shows nothing.
    if (sliderIndex >= 0 && sliderIndex < (int) sliders.size())
        sliders[(size_t) sliderIndex].setVisible(true);
}

void CenterCtrlPanel_SetAll::tarMenuChanged()
{
    const int index = targetMenu.getSelectedItemIndex();
    // The index is stored even when it is -1 for no selection, and is read back and clamped the
    // next time the panel is built.
    guiTree.setProperty(targetKey, index, nullptr);
    for (auto& slider : sliders)
        slider.setVisible(false);

    // The last target, "All", has no value box: it only steers the arrows.
    const int allIndex = numTargets(unitType) - 1;
    if (index >= allIndex)
        return;
    if (unitType == zu::units::pitch)
    {
        // For pitch, Note (index 0) or no selection shows the note box or the relative-note box
        // depending on the unit's mode. It shows nothing at all outside a pitch unit.
        if (index >= 1)
            showOnly(index);
        else if (enclosingUnitKind(*this) == zu::units::pitch)
            showOnly(isInRelativeMode() ? relativeNoteSlider : 0);
        return;
    }
    // For other types, no selection (-1) falls back to box 0.
    const int shown = juce::jmax(index, 0);
    showOnly(shown);
    // For a parameter unit, the knob box is reset to a continuous 0..1 range with decimal text
    // each time it is shown.
    if (unitType == zu::units::param && shown == 0 && enclosingUnitKind(*this) == zu::units::param)
    {
        auto& knob = sliders[0];
        knob.setRange(0.0, 1.0, 0.0);
        knob.setDoubleClickReturnValue(true, 0.0, juce::ModifierKeys::altModifier);
        knob.textFromValueFunction = [this](double v) { return dispShare->getParamSeqString(0, false, (float) v); };
        knob.updateText();
    }
}

void CenterCtrlPanel_SetAll::timerCallback(int timerId)
{
    if (timerId != 0)
        return;
    stopTimer(0);
    const int index = targetMenu.getSelectedItemIndex();
    // A value box changes only while it shows, so a change always belongs to
    // a value target; "All" and no selection take no value.
    if (index >= numTargets(unitType) - 1)
        return;
    // The index picks the box directly, clamped to 0..6. A type with fewer boxes stops here.
    int slider = juce::jlimit(0, 6, index);
    if (slider >= numSliders(unitType))
        return;
    float value = (float) sliders[(size_t) slider].getValue();

    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // In relative mode the Note target sends the relative-note box's value and index instead of
    // box 0's.
    if (index <= 0 && isInRelativeMode())
    {
        slider = relativeNoteSlider;
        value = (float) sliders[(size_t) slider].getValue();
    }
    ZuEditorAccess(editor->processor).setAllCenterSqParams(unitType, instance, slider, value);
    // The value is stored under the key of the box actually sent, so the absolute and relative
    // note values keep separate stored values.
    guiTree.setProperty(valueKey(slider), (double) value, nullptr);
}

void CenterCtrlPanel_SetAll::setSkinMode(int skin, juce::Colour unitColour)
{
    skinIndex = skin;
    arrows.setSkinMode(skin);
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };
    baseColor = entry(ThemeEntry::unitBgColor);
    for (auto& caption : captions)
        caption.setColour(juce::Label::backgroundColourId, baseColor);
    ZuStyle::set(targetMenu, ZuStyle::bgcolor, baseColor);
    targetMenu.setColour(juce::ComboBox::backgroundColourId, baseColor.darker(0.2f));
    targetMenu.setColour(juce::ComboBox::outlineColourId, juce::Colour(0xff606060));
    targetMenu.setColour(juce::ComboBox::textColourId, juce::Colour(0xffc3c3c3));
    targetMenu.setColour(juce::ComboBox::arrowColourId, juce::Colour(0xffa0a0a0));
    for (auto& slider : sliders)
    {
        slider.setColour(juce::Slider::backgroundColourId, baseColor);
        slider.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
        slider.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::boxTextColor));
        // The track uses the colour passed in, at 0.2 alpha, rather than the theme's pitch colour
        // at 0.4 used when the panel was built.
        slider.setColour(juce::Slider::trackColourId, unitColour.withAlpha(0.2f));
        slider.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    }
    repaint();
}

void CenterCtrlPanel_SetAll::parentHierarchyChanged()
{
    // A change of parents can change the enclosing unit kind and editor, so the visible box is
    // chosen again.
    tarMenuChanged();
}

void CenterCtrlPanel_SetAll::resized()
{
    auto area = getLocalBounds().reduced(juce::jmax(2, (int) (0.04 * getWidth())), 1);
    // The arrows sit at the right, at most 1.3 times as wide as the area is tall. A gap of 20% of
    // their width (at least 2 px) follows them.
    arrows.setBounds(area.removeFromRight(juce::jmin(area.getWidth(), (int) (1.3 * area.getHeight()))));
    area.removeFromRight(juce::jmin(juce::jmax(2, (int) (0.2 * arrows.getWidth())), area.getWidth()));

    auto rest = area.reduced(1);
    // The target column takes 0.45 of the width and the value column 0.86 of what is left. Every
    // box shares one rectangle, since only one shows at a time.
    auto left = rest.removeFromLeft((int) (0.45 * rest.getWidth()));
    auto leftTop = left.removeFromTop((int) (0.49 * left.getHeight()));
    captions[0].setBounds(leftTop.withTrimmedBottom(1));
    targetMenu.setBounds(left);

    auto right = rest.removeFromRight((int) (0.86 * rest.getWidth()));
    auto rightTop = right.removeFromTop((int) (0.49 * right.getHeight()));
    captions[1].setBounds(rightTop.withTrimmedBottom(1));
    for (auto& slider : sliders)
        slider.setBounds(right);
}

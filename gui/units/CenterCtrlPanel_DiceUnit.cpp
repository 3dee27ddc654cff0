// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterCtrlPanel_DiceUnit.h"

#include "ZuConvert.h"
#include "ZuEditorAccess.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>

// Non-finite input falls back to 0.0 through finiteOr. The floor means 0.999 prints "99%" and only
// exactly 1.0 prints "100%".
juce::String CenterCtrlPanel_DiceUnit::percentText(double value)
{
    return juce::String(zu::toIntSaturating(std::floor(100.0 * zu::finiteOr(value, 0.0)))) + "%";
}

CenterCtrlPanel_DiceUnit::CenterCtrlPanel_DiceUnit()
{
    // Colours here come from the theme at skinIndex 0. setSkinMode repaints them once the real
    // skin and the user's unit colour are known.
    baseColor = colorTheme->entry(ThemeEntry::unitBgColor, skinIndex);
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };

    addAndMakeVisible(diceButton);
    diceButton.setButtonText("dice");
    diceButton.setLookAndFeel(&diceLook.get());
    diceButton.setTooltip("Left click: Randomizes target step values, Right click: Initializes target step values");
    ZuStyle::set(diceButton, ZuStyle::fontsize, 1.0);
    ZuStyle::set(diceButton, ZuStyle::focuscolor, juce::Colour(0xffc0c0c0));
    diceButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffc0c0c0));
    diceButton.setColour(juce::TextButton::buttonColourId, baseColor);
    diceButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::diceButtonTextOffColor));
    diceButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffc0c0c0));
    diceButton.onClick = [this] { diceClicked(); };

    addAndMakeVisible(rangeKnob);
    rangeKnob.setLookAndFeel(&rangeLook.get());
    rangeKnob.setName("RndRange");
    rangeKnob.setTooltip("Sets the randomize range");
    rangeKnob.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    // The knob sweeps from 1.3π to 2.7π, which is 1.4π (252°) centred on 2π.
    rangeKnob.setRotaryParameters(juce::MathConstants<float>::pi * 1.3f, juce::MathConstants<float>::pi * 2.7f, true);
    rangeKnob.setRange(0.0, 1.0, 0.0);
    rangeKnob.setVelocityModeParameters(1.0, 1, colorTheme->dragValue(ThemeDrag::velocityOffset), true,
                                        juce::ModifierKeys::ctrlAltCommandModifiers);
    rangeKnob.setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0x50ffffff));
    rangeKnob.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    ZuStyle::set(rangeKnob, ZuStyle::barflag, 1);
    ZuStyle::set(rangeKnob, ZuStyle::fontsize, 0.72);
    ZuStyle::set(rangeKnob, ZuStyle::popupfontsize, 3.0);
    rangeKnob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    rangeKnob.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    rangeKnob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff000000));
    // During a drag no change is reported; the value is reported once on release. Together with
    // the timer below, this means a drag causes a single tree write.
    rangeKnob.setChangeNotificationOnlyOnRelease(true);
    rangeKnob.textFromValueFunction = percentText;
    // The write to the GUI tree waits 50 ms on timer 0. Restarting the timer on each change
    // collapses a burst of changes into one write.
    rangeKnob.onValueChange = [this] { startTimer(0, 50); };

    addAndMakeVisible(lockButton);
    lockButton.setButtonText("lock");
    lockButton.setLookAndFeel(&lockLook.get());
    // onClick runs after the toggle has flipped, so lockButtonClicked reads the new lock state.
    lockButton.setClickingTogglesState(true);
    lockButton.setTooltip("Locks the target parameter, locked parameter will ignore randomize all action");
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, juce::Colour(0x003f3f3f));
    ZuStyle::set(lockButton, ZuStyle::focuscolor, juce::Colour(0x003f3f3f));
    ZuStyle::set(lockButton, ZuStyle::reducefactor, 0.11);
    lockButton.setColour(juce::TextButton::buttonOnColourId, entry(ThemeEntry::pitchUnitColor));
    lockButton.setColour(juce::TextButton::buttonColourId, baseColor);
    lockButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff606060));
    lockButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff202020));
    lockButton.onClick = [this] { lockButtonClicked(); };
}

CenterCtrlPanel_DiceUnit::~CenterCtrlPanel_DiceUnit()
{
    // Timer 0 is stopped so no pending callback writes to the tree during teardown. The
    // look-and-feel pointers are also cleared before the components are destroyed.
    stopTimer(0);
    diceButton.setLookAndFeel(nullptr);
    rangeKnob.setLookAndFeel(nullptr);
    lockButton.setLookAndFeel(nullptr);
}

bool CenterCtrlPanel_DiceUnit::isTwoValued(zu::units::UnitKind type, const juce::String& label)
{
    // The type matters because parameter and CC units also use the label "S". There it is the step
    // value and does have a range.
    if (type == zu::units::pitch)
        return label == "S" || label == "OO";
    return label == "OO";
}

juce::Colour CenterCtrlPanel_DiceUnit::unitColourOf(const juce::Component& inside, zu::units::UnitKind type)
{
    return settingsColourOfKind(inside, type).value_or(juce::Colour(0xffd0d0d0));
}

juce::Identifier CenterCtrlPanel_DiceUnit::lockKey() const
{
    // The key is the unit stem plus "_prmlck" plus the 1-based property, e.g. "_prmlck3" for
    // property 3.
    return juce::Identifier(stem + "_prmlck" + juce::String(property));
}

void CenterCtrlPanel_DiceUnit::showRangeKnob()
{
    // The range knob is hidden while the property is locked or has only two values.
    rangeKnob.setVisible(!lockButton.getToggleState() && !isTwoValued(unitType, labelText));
}

void CenterCtrlPanel_DiceUnit::paintKindColour(juce::Colour kindColour)
{
    ZuStyle::set(diceButton, ZuStyle::focuscolor, kindColour);
    rangeKnob.setColour(juce::Slider::trackColourId, kindColour.brighter(0.3f).withAlpha(0.9f));
    rangeKnob.setColour(juce::Slider::textBoxBackgroundColourId, kindColour.darker(1.2f));
    ZuStyle::set(lockButton, ZuStyle::focuscolor, kindColour.withAlpha(0.7f));
    lockButton.setColour(juce::TextButton::buttonOnColourId, kindColour);
}

void CenterCtrlPanel_DiceUnit::setLabelTextAndParamIdAndTree(juce::String label, juce::String range,
                                                             zu::units::UnitKind type, int unitInstance, int k,
                                                             juce::ValueTree tree)
{
    unitType = type;
    instance = unitInstance;
    property = k;
    labelText = label;
    guiTree = tree;
    // The stem must be set before lockKey() is used below. An empty range string keeps the
    // previous rangeKey, which is "none" on a fresh unit.
    stem = zu::units::editorKeyStem(type, unitInstance);
    ZuStyle::set(diceButton, ZuStyle::labeltext, label);
    if (range.isNotEmpty())
        rangeKey = juce::Identifier(range);
    showRangeKnob();

    // A range the tree lacks is the processor's own default, the whole range:
    // reading it as 0 would write 0 back and stop the dice.
    rangeKnob.setValue(zu::readFloatProperty(guiTree, rangeKey, 1.0f), juce::sendNotificationAsync);

    // Any value other than 0 locks, as the processor reads it when it rolls.
    const bool locked = zu::readIntProperty(guiTree, lockKey(), 0) != 0;
    // dontSendNotification prevents the restore from running onClick, so the stored lock value is
    // not written straight back. showRangeKnob runs again after this because the first call saw
    // the lock state from before the restore.
    lockButton.setToggleState(locked, juce::dontSendNotification);
    diceButton.setEnabled(!locked);
    showRangeKnob();
    // The kind colour is taken from the theme here. setSkinMode later replaces it with the user's
    // colour from the editor settings.
    paintKindColour(colorTheme->entry(unitColourEntry(unitType), skinIndex));
}

void CenterCtrlPanel_DiceUnit::diceClicked()
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    // property is 0 until the unit is bound, so an unbound dice does nothing. Outside an editor it
    // also does nothing. The button's rightClick flag is passed to the processor as it stands.
    if (editor == nullptr || property < 1)
        return;
    ZuEditorAccess(editor->processor).rndRstCenterSqParams(unitType, instance, property, diceButton.rightClick);
}

void CenterCtrlPanel_DiceUnit::lockButtonClicked()
{
    const bool locked = lockButton.getToggleState();
    diceButton.setEnabled(!locked);
    showRangeKnob();
    // Only a bound unit writes, which keeps a "_prmlck0" key out of the tree.
    if (property >= 1)
        guiTree.setProperty(lockKey(), locked ? 1 : 0, nullptr);
}

void CenterCtrlPanel_DiceUnit::timerCallback(int timerId)
{
    if (timerId != 0)
        return;
    // Timer 0 is stopped first so it fires once per burst of knob changes. Other timer IDs are
    // ignored.
    stopTimer(0);
    if (property >= 1)
        guiTree.setProperty(rangeKey, rangeKnob.getValue(), nullptr);
}

void CenterCtrlPanel_DiceUnit::setSkinMode(int skin)
{
    skinIndex = skin;
    const auto entry = [this](ThemeEntry e) { return colorTheme->entry(e, skinIndex); };
    baseColor = entry(ThemeEntry::unitBgColor);
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();

    // The formatter is reassigned and updateText forces the shown text to refresh. The value popup
    // is attached to the enclosing editor, if there is one.
    rangeKnob.textFromValueFunction = percentText;
    rangeKnob.updateText();
    rangeKnob.setPopupDisplayEnabled(true, false, editor, 2000);
    // The user's settings colour replaces the theme colour set at binding, with light grey as the
    // fallback outside an editor.
    paintKindColour(unitColourOf(*this, unitType));

    diceButton.setColour(juce::TextButton::buttonColourId, baseColor);
    diceButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::diceButtonTextOffColor));
    ZuStyle::set(lockButton, ZuStyle::bgcolor, baseColor);
    lockButton.setColour(juce::TextButton::buttonColourId, baseColor);
    lockButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::diceButtonTextOff2Color));
    repaint();
}

void CenterCtrlPanel_DiceUnit::resized()
{
    // Example for height 100: the area is 98 tall, the lock takes the top 39, the dice takes 45 of
    // the remaining 59, a 3 px gap follows, and the knob gets the last 11.
    auto area = getLocalBounds().reduced(1);
    auto top = area.removeFromTop((int) (0.4 * area.getHeight()));
    lockButton.setBounds(top.withTrimmedBottom(1).reduced(1));
    diceButton.setBounds(area.removeFromTop((int) (0.77 * area.getHeight())));
    area.removeFromTop(1);
    area.removeFromTop(juce::jmin(2, area.getHeight()));
    rangeKnob.setBounds(area);
}

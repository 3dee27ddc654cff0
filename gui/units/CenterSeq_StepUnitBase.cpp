// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterSeq_StepUnitBase.h"

#include "ZuUnitLayout.h"
#include "ZuUnitKindColours.h"
#include "ZuStyleProps.h"

using zu::unitlayout::box;
using zu::unitlayout::T;

namespace
{
// Fixed colours that do not follow the theme: the value text and its background, the knob fill,
// and the thumbs used when a step is out of range or in a modulation pair.
const juce::Colour labelText{0xffcccccc};
const juce::Colour labelBackground{0xff1a1a1a};
const juce::Colour knobFill{0xffeaeae1};
const juce::Colour dimThumb{0xff303030};
const juce::Colour pairThumb{0xff3a3a3a};
const juce::Colour invisibleOutline{0x003f3f3f};
} // namespace

// Every colour set here comes from skin 0, because skin still holds its default; setSkinMode and
// colourRangeState later replace most of them.
CenterSeq_StepUnitBase::CenterSeq_StepUnitBase(const Style& style) : kind(style.kind)
{
    baseColour = entry(ThemeEntry::unitAreaBgColor);
    const auto accent = entry(style.accentEntry);

    addAndMakeVisible(valueKnob);
    auto& knob = valueKnob.mainKnob;
    knob.setName(style.knobName);
    knob.setTooltip(style.knobTooltip);
    valueKnob.setBgColor(entry(ThemeEntry::unitAreaBgColor));
    valueKnob.setTextColor(juce::Colour(0xffa0a0a0));
    knob.setColour(juce::Slider::thumbColourId, entry(ThemeEntry::paramUnitColor).brighter(0.5f));
    for (int k = 0; k < valueKnob.numSlots; ++k)
        valueKnob.slots[(size_t) k].setOutlineColor(entry(ThemeEntry::unitModKnobColor));
    // The ratio and layout mode only take effect on the knob's next layout, which is why resized()
    // follows them directly.
    valueKnob.modKnobRatio = 0.25f;
    valueKnob.layoutMode = 1;
    valueKnob.resized();
    knob.setLookAndFeel(&knobLook.get());
    // Asks the theme explicitly for skin 0; setSkinMode later swaps this for the unit colour at
    // half alpha.
    knob.setColour(juce::Slider::rotarySliderOutlineColourId,
                   theme->entry(ThemeEntry::paramUnitColor, 0).withAlpha(0.5f));
    ZuStyle::set(knob, ZuStyle::fontface, "SemiBold");
    ZuStyle::set(knob, ZuStyle::fontsize, 1.8);

    addAndMakeVisible(valueLabel);
    valueLabel.setLookAndFeel(&labelLook.get());
    valueLabel.setJustificationType(juce::Justification::centred);
    valueLabel.setEditable(false, false, false);
    // The label passes clicks through to the drag area behind it, which shares its bounds, so
    // dragging on the value text edits the step value.
    valueLabel.setInterceptsMouseClicks(false, true);
    valueLabel.setText("0", juce::dontSendNotification);
    ZuStyle::set(valueLabel, ZuStyle::bgcolor, labelBackground);
    valueLabel.setColour(juce::Label::backgroundColourId, labelBackground);
    valueLabel.setColour(juce::Label::textColourId, labelText);
    ZuStyle::set(valueLabel, ZuStyle::fontsize, style.labelFontSize);
    ZuStyle::set(valueLabel, ZuStyle::fontface, style.labelFontFace);

    addAndMakeVisible(onOffButton);
    onOffButton.setButtonText({});
    onOffButton.setLookAndFeel(&toggleLook.get());
    onOffButton.setClickingTogglesState(true);
    onOffButton.setTooltip("Toggles the step on/off");
    ZuStyle::set(onOffButton, ZuStyle::fontsize, 0.9);
    ZuStyle::set(onOffButton, ZuStyle::bgcolor, entry(ThemeEntry::unitAreaBgColor));
    ZuStyle::set(onOffButton, ZuStyle::outlinecolor, entry(ThemeEntry::buttonOutlineColor));
    onOffButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitAreaBgColor));
    onOffButton.setColour(juce::TextButton::buttonOnColourId, accent);
    onOffButton.setColour(juce::TextButton::textColourOffId, entry(ThemeEntry::stepButtonTextOffColor));
    onOffButton.setColour(juce::TextButton::textColourOnId, entry(ThemeEntry::buttonTextOnColor));

    addAndMakeVisible(lockButton);
    lockButton.setButtonText("lock");
    lockButton.setLookAndFeel(&lockLook.get());
    lockButton.setClickingTogglesState(true);
    lockButton.setTooltip("Locks the step values, when locked this step will ignore randomize action");
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, invisibleOutline);
    ZuStyle::set(lockButton, ZuStyle::focuscolor, accent.withAlpha(0.7f));
    ZuStyle::set(lockButton, ZuStyle::reducefactor, 0.05);
    lockButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitAreaBgColor));
    lockButton.setColour(juce::TextButton::buttonOnColourId, accent);
    lockButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff606060));
    lockButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff202020));

    addAndMakeVisible(probBox);
    probBox.setLookAndFeel(&numbBoxLook.get());
    probBox.setName(style.probName);
    probBox.setTooltip("Sets the step trigger probability");
    probBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setVelocityMode(probBox);
    probBox.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    probBox.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    ZuStyle::set(probBox, ZuStyle::barflag, 1);
    ZuStyle::set(probBox, ZuStyle::maxval, 100);
    ZuStyle::set(probBox, ZuStyle::fontsize, style.probFontSize);
    probBox.setColour(juce::Slider::backgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    probBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    probBox.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    probBox.setColour(juce::Slider::trackColourId, accent.withAlpha(0.2f));
    probBox.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));

    addAndMakeVisible(valueDragArea);
    valueDragArea.setName({});
    valueDragArea.setTooltip({});
    valueDragArea.setLookAndFeel(&transpLook.get());
    valueDragArea.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    setVelocityMode(valueDragArea);
    valueDragArea.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    valueDragArea.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    ZuStyle::set(valueDragArea, ZuStyle::fontsize, 0.9);
    valueDragArea.setColour(juce::Slider::backgroundColourId, juce::Colours::transparentBlack);
    valueDragArea.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitAreaBgColor));
    valueDragArea.setColour(juce::Slider::textBoxTextColourId, entry(ThemeEntry::unitBoxTextColor));
    valueDragArea.setColour(juce::Slider::trackColourId, entry(ThemeEntry::pitchUnitColor).withAlpha(0.2f));
    valueDragArea.setColour(juce::Slider::textBoxOutlineColourId, entry(ThemeEntry::unitBoxOutlineColor));
    // Sends the drag area behind every sibling so the label draws over it; the label ignores mouse
    // clicks, so the area still receives drags.
    valueDragArea.toBack();

    for (auto* pair : {&onOffPair, &probPair})
    {
        addAndMakeVisible(*pair);
        pair->setBgColor(entry(ThemeEntry::unitAreaBgColor));
        pair->setThumbColor(pairThumb);
    }
}

CenterSeq_StepUnitBase::~CenterSeq_StepUnitBase()
{
    // Cancels any queued text update first, so handleAsyncUpdate cannot run on an object that is
    // being torn down.
    cancelPendingUpdate();
    valueKnob.mainKnob.getValueObject().removeListener(this);
    // The look-and-feel members are declared after these widgets, so they are destroyed first;
    // clearing the pointers here keeps the widgets from holding looks that no longer exist. The
    // two mod-knob pairs never received one.
    for (juce::Component* c : std::initializer_list<juce::Component*>{&valueKnob.mainKnob, &valueLabel, &onOffButton,
                                                                      &lockButton, &probBox, &valueDragArea})
        c->setLookAndFeel(nullptr);
}

void CenterSeq_StepUnitBase::setVelocityMode(juce::Slider& slider) const
{
    // Only ctrl or alt swaps drag mode here, while the control page's number boxes also accept
    // command.
    slider.setVelocityModeParameters(
        1.0, 1, theme->velocityOffset, true,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
}

void CenterSeq_StepUnitBase::setStepIndex(int index)
{
    // Only stores the index; nothing is rebound, so the tree keys stay those of the last
    // setAttachment.
    stepIndex = index;
}

void CenterSeq_StepUnitBase::setAttachment(juce::ValueTree unitTree, juce::String prefix, int index)
{
    stepIndex = index;
    // Step numbers in the keys are 1-based: with prefix "x", index 0 gives "xprob1".
    const auto number = juce::String(index + 1);
    const auto key = [&prefix, &number](const char* name) { return prefix + name + number; };

    // The kind's hook runs before the shared controls are bound; bindLast runs after the
    // probability box, so kinds can bind on either side.
    bindFirst(unitTree, prefix, index);

    const auto range = valueRange();
    // The knob and the drag area bind the same key with the same range and default 0, so dragging
    // the text moves the knob too.
    valueKnob.setAttachment(unitTree, key(valueKey()), 0.0f, range);
    // Replaces the style's knob name with the step number.
    valueKnob.mainKnob.setName(number);
    setVelocityMode(valueKnob.mainKnob);
    // Each change to the knob's value schedules a rebuild of the value text through valueChanged.
    valueKnob.mainKnob.getValueObject().addListener(this);
    ZuParamAttacher::attachToSlider(unitTree, juce::Identifier(key(valueKey())), 0.0f, range, valueDragArea);

    ZuParamAttacher::attachToButton(unitTree, juce::Identifier(key("slk")), false, lockButton);
    // Lock defaults to off and on/off defaults to on; the on/off toggle and its mod pair share the
    // "spwr" key.
    ZuParamAttacher::attachToButton(unitTree, juce::Identifier(key("spwr")), true, onOffButton);
    onOffPair.setAttachment(unitTree, key("spwr"));
    // Probability runs 0..100 in whole steps and defaults to 100, with its mod pair on the same
    // key.
    ZuParamAttacher::attachToSlider(unitTree, juce::Identifier(key("prob")), 100.0f, {0.0, 100.0, 1.0}, probBox);
    probPair.setAttachment(unitTree, key("prob"));

    bindLast(unitTree, prefix, index);
}

void CenterSeq_StepUnitBase::valueChanged(juce::Value&)
{
    // Repeated calls before the message loop runs collapse into one handleAsyncUpdate, so a drag
    // builds the string at most once per pass.
    triggerAsyncUpdate();
}

void CenterSeq_StepUnitBase::handleAsyncUpdate()
{
    valueLabel.setText(valueText(), juce::dontSendNotification);
}

void CenterSeq_StepUnitBase::setSkinMode(int newSkin)
{
    // After the first skin change, baseColour comes from unitBgColor rather than the
    // construction's unitAreaBgColor. unitColour keeps its previous value, white at first, when
    // the settings give no colour for this kind.
    skin = newSkin;
    baseColour = entry(ThemeEntry::unitBgColor);
    if (const auto fromSettings = settingsColourOfKind(*this, kind))
        unitColour = *fromSettings;

    valueKnob.setBgColor(baseColour);
    for (int k = 0; k < valueKnob.numSlots; ++k)
        valueKnob.slots[(size_t) k].setOutlineColor(entry(ThemeEntry::unitModKnobColor));
    auto& knob = valueKnob.mainKnob;
    knob.setColour(juce::Slider::rotarySliderOutlineColourId, unitColour.withAlpha(0.5f));
    knob.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::stepBoxBgColor));

    if (usesBoxColour())
    {
        probBox.setColour(juce::Slider::textBoxBackgroundColourId, entry(ThemeEntry::unitBoxBgColor));
        onOffButton.setColour(juce::TextButton::buttonColourId, entry(ThemeEntry::unitBoxBgColor));
    }
    ZuStyle::set(lockButton, ZuStyle::bgcolor, baseColour);
    ZuStyle::set(lockButton, ZuStyle::outlinecolor, invisibleOutline);
    ZuStyle::set(lockButton, ZuStyle::focuscolor, unitColour.withAlpha(0.7f));
    lockButton.setColour(juce::TextButton::buttonColourId, baseColour);
    for (auto* pair : {&onOffPair, &probPair})
    {
        pair->setBgColor(baseColour);
        pair->setThumbColor(entry(ThemeEntry::unitModKnobColor));
    }
    // The kind's own colours come first and the range state last, so dimming is applied on top of
    // the skin colours instead of being overwritten by them.
    colourOwnControls();
    colourRangeState();
}

void CenterSeq_StepUnitBase::setStepRngState(bool inRange)
{
    inRangeFlag = inRange;
    colourRangeState();
}

void CenterSeq_StepUnitBase::colourRangeState()
{
    const bool in = inRangeFlag;
    // In range, each colour passes through unchanged; out of range, it is darkened by the given
    // amount, for example 0.8 for the lock and toggle.
    const auto dim = [in](juce::Colour c, float amount) { return in ? c : c.darker(amount); };
    auto& knob = valueKnob.mainKnob;
    knob.setColour(juce::Slider::thumbColourId, in ? entry(ThemeEntry::stepKnobThumbColor) : dimThumb);
    knob.setColour(juce::Slider::rotarySliderFillColourId, dim(knobFill, 0.9f));
    // The probability track only changes alpha, 0.25 in range and 0.05 outside it, rather than
    // being darkened.
    probBox.setColour(juce::Slider::trackColourId, unitColour.withAlpha(in ? 0.25f : 0.05f));
    probBox.setColour(juce::Slider::textBoxTextColourId, dim(entry(ThemeEntry::unitBoxTextColor), 0.7f));
    probBox.setColour(juce::Slider::textBoxOutlineColourId, dim(entry(ThemeEntry::unitBoxOutlineColor), 0.7f));
    lockButton.setColour(juce::TextButton::buttonOnColourId, dim(unitColour, 0.8f));
    ZuStyle::set(onOffButton, ZuStyle::outlinecolor, dim(entry(ThemeEntry::buttonOutlineColor), 0.8f));
    onOffButton.setColour(juce::TextButton::buttonOnColourId, dim(unitColour, 0.8f));
    valueLabel.setColour(juce::Label::textColourId, dim(labelText, 0.8f));
    // The kind's own dimming runs before the single repaint, so all colour changes show together.
    colourOwnRangeState();
    repaint();
}

void CenterSeq_StepUnitBase::placeLabelRow(int x, int rowY, int width, int rowHeight, float insetFraction,
                                           float lockFactor)
{
    // The row is inset by insetFraction of the width on each side, and its width is kept at 0 or
    // more. The lock sits at the right end, its width capped at the row width; the label and drag
    // area take what remains, starting 1 px in, minus a gap of up to 2 px and 2 px more.
    const int inset = T((float) width * insetFraction);
    const int rowX = x + inset;
    const int rowW = juce::jmax(0, width - 2 * inset);
    const int lockW = juce::jmin(rowW, T((float) rowHeight * lockFactor));
    lockButton.setBounds(box(rowX + rowW - lockW, rowY, lockW, rowHeight));
    const int left = rowW - lockW;
    const int gap = juce::jmin(2, left);
    const auto labelBox = box(rowX + 1, rowY, left - gap - 2, rowHeight);
    valueLabel.setBounds(labelBox);
    valueDragArea.setBounds(labelBox);
}

void CenterSeq_StepUnitBase::placeBottomRow(int x, int rowY, int W, int rowHeight)
{
    // The inner width Wb runs from x + 1. The on/off group is D wide (T of 48.5% of Wb), with its
    // mod pair at the group's right end taking T of 41% of D, and the toggle to the left of it
    // with a 1 px gap.
    const int Wb = juce::jmax(0, W - 2);
    const int left = x + 1;
    const int D = T((float) Wb * 0.485f);
    const int onPairW = T((float) D * 0.41f);
    onOffPair.setBounds(box(left + D - onPairW, rowY, onPairW, rowHeight));
    onOffButton.setBounds(box(left, rowY, D - onPairW - 1, rowHeight));
    // The probability group is at most D wide and right-aligned at left + Wb, so both groups match
    // in width and any spare width stays between them.
    const int rightW = juce::jmin(Wb - D, D);
    const int rightX = left + Wb - rightW;
    const int probPairW = T((float) rightW * 0.41f);
    probPair.setBounds(box(rightX + rightW - probPairW, rowY, probPairW, rowHeight));
    probBox.setBounds(box(rightX, rowY, rightW - probPairW - 1, rowHeight));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuModulatableKnob.h"

#include "ZuGuiBase.h"
#include "ZuStyleProps.h"

namespace
{
// The unit modulator head of an identifier: its characters 2 to 4.
juce::String unitHeadOf(const juce::String& id)
{
    // JUCE's substring clamps the end to the string's length, so an identifier of four characters
    // yields only its characters 2 and 3, and one of two or fewer yields an empty head.
    return id.substring(2, 5);
}

// The cast truncates toward zero: 3.9 gives 3 and -0.5 gives 0, so every size computed in the
// layouts below rounds down.
int truncToInt(float v)
{
    return (int) v;
}
} // namespace

// The slot count is clamped to 0..3: 5 gives 3 and -1 gives 0. Slots at or above that count are
// never added as children.
ZuModulatableKnob::ZuModulatableKnob(int n) : numSlots(juce::jlimit(0, 3, n))
{
    makePanelKnob(mainKnob, knobLook.get(), "----", "FX Knob  :  ", false, nullptr);
    mainKnob.setColour(juce::Slider::thumbColourId, juce::Colour(0xffb4b4b4));
    mainKnob.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x0000a1e9));
    mainKnob.setColour(juce::Slider::trackColourId, juce::Colour(0x00e4007f));
    // Sensitivity 1.0, threshold 1 and the offset from velocityOffset; the user may switch
    // velocity mode by holding Ctrl and Alt together.
    mainKnob.setVelocityModeParameters(
        1.0, 1, velocityOffset, true,
        (juce::ModifierKeys::Flags)(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));

    for (int k = 0; k < numSlots; ++k)
    {
        addAndMakeVisible(slots[(size_t) k]);
        slots[(size_t) k].slotIndex = k;
    }
}

// The knob and the mode button must stop referring to their look objects before those are
// destroyed with the rest of the members.
ZuModulatableKnob::~ZuModulatableKnob()
{
    mainKnob.setLookAndFeel(nullptr);
    modeButton.setLookAndFeel(nullptr);
}

// The bool and the component pointer are accepted but not used. Only the look, name and tooltip
// reach shapePanelKnob.
void ZuModulatableKnob::makePanelKnob(juce::Slider& knob, juce::LookAndFeel_V4& look, juce::String name,
                                      juce::String tooltip, bool, juce::Component*)
{
    ZuGuiBase::shapePanelKnob(*this, knob, look, name, tooltip);
}

void ZuModulatableKnob::setAttachment(juce::ValueTree tree, juce::String id, float defaultValue,
                                      juce::NormalisableRange<double> range)
{
    // Slot k, counted from 1, gets id + "_mdk" and id + "_msk" plus the shared head. For an id
    // "abcde", slot 1 is bound to "abcde_md1" and "abcde_ms1" with head "cde".
    ZuParamAttacher::attachToSlider(tree, juce::Identifier(id), defaultValue, range, mainKnob);
    const auto head = unitHeadOf(id);
    for (int k = 1; k <= numSlots; ++k)
        slots[(size_t) (k - 1)].setAttachment(tree, id + "_md" + juce::String(k), id + "_ms" + juce::String(k), head);
}

void ZuModulatableKnob::setModValProp(int slot, double depth)
{
    // The raw depth goes through scurve->calcModDep before it is stored as the slot's style
    // property; the repaint redraws the arc at once.
    ZuStyle::set(mainKnob, ZuStyle::modDepth(slot), scurve->calcModDep((float) depth));
    mainKnob.repaint();
}

void ZuModulatableKnob::setModTrackColor(int slot, juce::Colour colour, int polarity)
{
    // There is no repaint here, so the new colour and polarity show at the next paint.
    ZuStyle::set(mainKnob, ZuStyle::modTrackColour(slot), colour);
    ZuStyle::set(mainKnob, ZuStyle::modPolarity(slot), polarity);
}

// which 0 is the main knob. Values 1..6 cover three slots, two entries each: (which - 1) / 2 picks
// the slot, odd sets its amount and even its source. So 4 sets the source of slot 1 and 5 sets the
// amount of slot 2.
void ZuModulatableKnob::setKnobVal(int which, float value)
{
    if (which == 0)
    {
        mainKnob.setValue(value, juce::sendNotificationSync);
        return;
    }
    // Any other value is ignored.
    if (which < 1 || which > 6)
        return;
    auto& slot = slots[(size_t) ((which - 1) / 2)];
    if (which % 2 == 1)
        slot.setValue(value);
    else
        slot.setSrcVal(value);
}

void ZuModulatableKnob::setTextColor(juce::Colour colour)
{
    mainKnob.setColour(juce::Slider::textBoxTextColourId, colour);
    // The value label is recoloured only in label mode 1.
    if (labelMode == 1)
        valueLabel.setColour(juce::Label::textColourId, colour);
}

void ZuModulatableKnob::setBgColor(juce::Colour colour)
{
    bgColor = colour;
    mainKnob.setColour(juce::Slider::backgroundColourId, colour);
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k].setBgColor(colour);
    if (labelMode == 1)
        valueLabel.setColour(juce::Label::backgroundColourId, colour);
    mainKnob.repaint();
}

void ZuModulatableKnob::enablementChanged()
{
    // When the knob is disabled it stays visible, but neither it nor its children take mouse
    // clicks.
    const bool on = isEnabled();
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k].setEnabled(on);
    if (labelMode == 1)
        valueLabel.setVisible(on);
    mainKnob.setInterceptsMouseClicks(on, on);
}

void ZuModulatableKnob::resized()
{
    // Everything is inset by one pixel on each side, and the sizes are clamped at zero for tiny
    // bounds.
    const auto b = getLocalBounds();
    const int X = b.getX() + 1, Y = b.getY() + 1;
    const int W = juce::jmax(0, b.getWidth() - 2), H = juce::jmax(0, b.getHeight() - 2);
    const float third = 0.333333f;

    // Mode 0 puts a row of squares under the main knob. Any other mode puts a column of squares to
    // its right.
    if (layoutMode == 0)
    {
        const bool withButton = hasModeButton;
        // With the mode button the row is 20% of the height, otherwise modKnobRatio of it; it is
        // never taller than H.
        const int m = juce::jmin(H, truncToInt((float) H * (withButton ? 0.2f : modKnobRatio)));
        mainKnob.setBounds(X, Y, W, juce::jmax(0, H - m - (withButton ? 2 : 1)));
        if (withButton && modeButton.isVisible())
        {
            // Three squares of side m with gaps of a third of the spare width, centred. For W = H
            // = 100: m = 20, g = 13, x1 = 8, so the slot is at 8, the button at 42 (18 wide) and
            // slot 1 at 74, leaving 7 pixels on each side.
            const int g = truncToInt((float) (W - 3 * m) * third);
            const int x1 = X + (int) ((double) (W - 3 * m - 2 * g) * 0.5);
            slots[0].setBounds(x1, Y + H - m, m, m);
            modeButton.setBounds(x1 + m + g + 1, Y + H - m + 1, juce::jmax(0, m - 2), juce::jmax(0, m - 2));
            if (numSlots == 2)
                slots[1].setBounds(x1 + 2 * m + 2 * g, Y + H - m, m, m);
            return;
        }
        // If the button was requested but is not visible, m keeps the 20% height while only the
        // slots are laid out, in two squares.
        const int g = truncToInt((float) (W - 2 * m) * third);
        const int x1 = X + (int) ((double) (W - 2 * m - g) * 0.5);
        slots[0].setBounds(x1, Y + H - m, m, m);
        if (numSlots == 2)
            slots[1].setBounds(x1 + m + g, Y + H - m, m, m);
        return;
    }

    // Column layout: the squares of side m sit against the right edge, centred vertically with a
    // third of the spare height between them.
    const int m = juce::jmin(W, truncToInt((float) W * modKnobRatio));
    mainKnob.setBounds(X, Y, juce::jmax(0, W - m - 1), H);
    const int g = truncToInt((float) (H - 2 * m) * third);
    const int y1 = Y + (int) ((double) (H - 2 * m - g) * 0.5);
    slots[0].setBounds(X + W - m, y1, m, m);
    if (numSlots == 2)
        slots[1].setBounds(X + W - m, y1 + m + g, m, m);
}

void ZuModulatableKnob::setTrkBgColor(juce::Colour colour)
{
    mainKnob.setColour(juce::Slider::rotarySliderOutlineColourId, colour);
}

void ZuModulatableKnob::setPopupDispState(bool on)
{
    // The popup needs a parent to sit in. While the knob has no parent, getTopLevelComponent
    // returns the knob itself and the main knob's popup is left unchanged. Otherwise the popup
    // shows on drag and on hover and hides 2000 ms after hovering.
    if (auto* top = getTopLevelComponent(); top != nullptr && top != this)
        mainKnob.setPopupDisplayEnabled(on, on, top, 2000);
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k].setPopupDispState(on);
}

void ZuModulatableKnob::setModPolAndIndctSrcValue(juce::Value polarity, juce::Value hovered)
{
    // The same pair of Value objects is handed to every slot.
    for (int k = 0; k < numSlots; ++k)
        slots[(size_t) k].setModPolAndIndctSrcValue(polarity, hovered);
}

// The main knob notifies its listeners synchronously. Every slot's amount and source are zeroed.
void ZuModulatableKnob::initKnobUnit(float value)
{
    mainKnob.setValue(value, juce::sendNotificationSync);
    for (int k = 0; k < numSlots; ++k)
    {
        slots[(size_t) k].setValue(0.0f);
        slots[(size_t) k].setSrcVal(0.0);
    }
}

// The layout is [source 0, depth 0, source 1, depth 1]. Slots 0 and 1 are read whatever numSlots
// is.
void ZuModulatableKnob::getModKnobState(std::array<double, 4>& state)
{
    for (size_t k = 0; k < 2; ++k)
    {
        state[2 * k] = slots[k].getModSrcVal();
        state[2 * k + 1] = slots[k].getModDepVal();
    }
}

// values[0] is the main knob, then each slot's source and amount in turn: [1], [2] for slot 0 and
// [3], [4] for slot 1.
void ZuModulatableKnob::setValues(std::array<double, 5>& values)
{
    mainKnob.setValue(values[0], juce::sendNotificationSync);
    for (size_t k = 0; k < 2; ++k)
    {
        slots[k].setSrcVal(values[1 + 2 * k]);
        slots[k].setValue((float) values[2 + 2 * k]);
    }
}

void ZuModulatableKnob::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    setAttachments(state, id, id);
    // value1..value3 of the main knob come to refer to the slots' amount values, and the main knob
    // listens to them, so it hears of any slot amount change.
    std::array<juce::Value*, 3> listened{&mainKnob.value1, &mainKnob.value2, &mainKnob.value3};
    for (int k = 0; k < numSlots; ++k)
    {
        listened[(size_t) k]->referTo(slots[(size_t) k].amountKnob.getValueObject());
        listened[(size_t) k]->addListener(&mainKnob);
    }
    // The relative-mode switch is bound only if setRelMode has already made it visible and the
    // state has "sq1_slk" + the knob's name.
    if (modeButton.isVisible() && state.getParameter("sq1_slk" + mainKnob.getName()) != nullptr)
        modeParamAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment>(
            state, "sq1_slk" + mainKnob.getName(), modeButton);
}

void ZuModulatableKnob::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id, juce::String modId)
{
    // The old binding is dropped first, so an id the state lacks leaves the knob unbound instead
    // of keeping a stale binding.
    mainParamAttachment.reset();
    if (state.getParameter(id) != nullptr)
        mainParamAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, id, mainKnob);
    for (int k = 1; k <= numSlots; ++k)
        slots[(size_t) (k - 1)].setAttachments(state, modId + "_modsrc" + juce::String(k),
                                               modId + "_moddep" + juce::String(k));
}

// This must run before setAttachments for the switch to get its parameter binding.
void ZuModulatableKnob::setRelMode(bool on)
{
    addAndMakeVisible(modeButton);
    modeButton.setButtonText("rel");
    modeButton.setLookAndFeel(&svgButtonLook.get());
    modeButton.setClickingTogglesState(true);
    modeButton.setTooltip("Relative mode");
    ZuStyle::set(modeButton, ZuStyle::bglayercolor, colorTheme->entry(ThemeEntry::unitAreaBgColor, skinIndex));
    ZuStyle::set(modeButton, ZuStyle::outlinecolor, colorTheme->entry(ThemeEntry::buttonOutlineColor, skinIndex));
    modeButton.setColour(juce::TextButton::buttonOnColourId, colorTheme->entry(ThemeEntry::accentColor, skinIndex));
    modeButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff757575));
    modeButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff454545));
    modeButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff202020));
    ZuStyle::set(modeButton, ZuStyle::reducefactor, 0.05);
    modeButton.setToggleState(on, juce::dontSendNotification);
}

// Two slots at most: n of 3 gives 2.
ZuPairOfModKnobs::ZuPairOfModKnobs(bool row, int n) : inRow(row), count(juce::jlimit(0, 2, n))
{
    for (int k = 0; k < count; ++k)
        addAndMakeVisible(slots[(size_t) k]);
}

void ZuPairOfModKnobs::resized()
{
    rects.clear();
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const int cy = y + h / 2;
    // The square side is h when w ≥ 2h and w when w ≤ h. In between it is 49% of w, centred
    // vertically: w = 150, h = 100 gives s = 73 and top = y + 14.
    int s = h, left = x, top = y;
    if (w <= h)
        s = w;
    else if (w < 2 * h)
    {
        s = (int) ((float) w * 0.49f);
        left = 0;
        top = cy - s / 2;
    }

    if (inRow && count == 2)
    {
        // A 39% gap of the spare width. For w = 150 and s = 73: spare 4, g = 1, x1 = x + 1.
        const int g = juce::jmax(0, (int) ((float) (w - 2 * s) * 0.39f));
        const int x1 = x + (int) ((double) (w - 2 * s - g) * 0.5);
        rects.add({x1, top, s, s});
        rects.add({x1 + s + g, top, s, s});
    }
    else if (inRow)
    {
        // A single slot in a row is the largest square that fits, centred.
        const int z = juce::jmin(juce::jmax(0, w), juce::jmax(0, h));
        rects.add({x + w / 2 - z / 2, cy - z / 2, z, z});
    }
    else
    {
        // The column splits the upper and lower halves, each inset by 4% of the half-height. For a
        // 100x100 box at the origin: R = 50, e = 2, giving rects (2, 2, 96, 46) and (2, 52, 96,
        // 46).
        const int t = juce::jmin(top, cy);
        const int R = cy - t;
        const int e = (int) ((float) R * 0.04f);
        rects.add({left + e, t + e, juce::jmax(0, s - 2 * e), juce::jmax(0, R - 2 * e)});
        if (count == 2)
            rects.add({left + e, cy + e, juce::jmax(0, s - 2 * e), juce::jmax(0, R - 2 * e)});
    }
    // Slots are placed only up to the number of rectangles made, which can be fewer than count.
    for (int j = 0; j < juce::jmin(count, rects.size()); ++j)
        slots[(size_t) j].setBounds(rects[j]);
}

void ZuPairOfModKnobs::setAttachment(juce::ValueTree tree, juce::String id)
{
    const auto head = unitHeadOf(id);
    // Same naming as the modulatable knob, but for at most two slots.
    if (count > 0)
        slots[0].setAttachment(tree, id + "_md1", id + "_ms1", head);
    if (count > 1)
        slots[1].setAttachment(tree, id + "_md2", id + "_ms2", head);
}

void ZuPairOfModKnobs::setBgColor(juce::Colour colour)
{
    bgColor = colour;
    // All slots are recoloured, including any beyond count.
    for (auto& slot : slots)
        slot.setBgColor(colour);
    repaint();
}

void ZuPairOfModKnobs::setThumbColor(juce::Colour colour)
{
    for (auto& slot : slots)
        slot.setOutlineColor(colour);
    repaint();
}

void ZuPairOfModKnobs::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String id)
{
    for (int k = 1; k <= count; ++k)
        slots[(size_t) (k - 1)].setAttachments(state, id + "_modsrc" + juce::String(k),
                                               id + "_moddep" + juce::String(k));
}

// The layout matches ZuModulatableKnob's: [source 0, depth 0, source 1, depth 1].
void ZuPairOfModKnobs::getModKnobState(std::array<double, 4>& state)
{
    for (size_t k = 0; k < 2; ++k)
    {
        state[2 * k] = slots[k].getModSrcVal();
        state[2 * k + 1] = slots[k].getModDepVal();
    }
}

// Expects the same layout. Each slot's source is set before its depth.
void ZuPairOfModKnobs::setStates(std::array<double, 4>& state)
{
    for (size_t k = 0; k < 2; ++k)
    {
        slots[k].setSrcVal(state[2 * k]);
        slots[k].setValue((float) state[2 * k + 1]);
    }
}

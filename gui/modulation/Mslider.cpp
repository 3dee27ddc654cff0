// SPDX-License-Identifier: GPL-3.0-or-later
#include "Mslider.h"
#include "ZuStyleProps.h"

// A row of vertical bar sliders that never take mouse events themselves: the row receives them and
// hands each one to the slider under the pointer. resized stores each slider's rectangle in
// baseBoundsList, and getSliderAtLocation searches those rectangles, so hit tests only work after
// layout. activeSlider remembers which slider holds the current press. Dragging across the row
// releases it and presses the next one, so one drag can set several bars. Values bind either to
// the slot's tree ("prb1", "prb2", ...) or to host parameters.
Mslider::Mslider()
{
    for (int k = 0; k < numSliders; ++k)
    {
        auto& s = sliders[(size_t) k];
        s.setName(juce::String(k + 1));
        addAndMakeVisible(s);
        s.setLookAndFeel(&sliderLook.get());
        s.setSliderStyle(juce::Slider::LinearBarVertical);
        s.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        // The row forwards every mouse event itself.
        s.setInterceptsMouseClicks(false, false);
        // Holding ctrl or alt swaps between normal and velocity dragging; velocity mode uses
        // sensitivity 1, threshold 1 and offset 0.05.
        s.setVelocityModeParameters(
            1.0, 1, 0.05, true,
            juce::ModifierKeys::Flags(juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier));
        ZuStyle::set(s, ZuStyle::bgcolor, colorTheme->entry(ThemeEntry::unitAreaBgColor, 0));
        s.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0x00000000));
    }
    // Colours the sliders from the current baseColour before any setBaseColor call.
    applyColours();
}

Mslider::~Mslider()
{
    // Attachments are released in the body, before the sliders they hold are destroyed.
    hostAttachments.clear();
    for (auto& s : sliders)
        s.setLookAndFeel(nullptr);
}

void Mslider::applyColours()
{
    for (auto& s : sliders)
    {
        s.setColour(juce::Slider::backgroundColourId, baseColour.withAlpha(0.15f));
        s.setColour(juce::Slider::rotarySliderOutlineColourId, baseColour.withAlpha(0.08f));
        s.setColour(juce::Slider::trackColourId, baseColour);
        s.setColour(juce::Slider::thumbColourId, baseColour.brighter(0.5f));
        s.setColour(juce::Slider::textBoxTextColourId, baseColour.withAlpha(0.9f));
    }
}

void Mslider::setBaseColor(juce::Colour c)
{
    baseColour = c;
    applyColours();
}

void Mslider::setAttachment(juce::ValueTree slotNode, juce::String prefix)
{
    for (int k = 1; k <= numSliders; ++k)
        attacher->attachToSlider(slotNode, prefix + "prb" + juce::String(k), k == 1 ? 1.0f : 0.0f, {0.0, 1.0, 0.0, 1.0},
                                 sliders[(size_t) (k - 1)]);
}

void Mslider::setAttachment(juce::AudioProcessorValueTreeState& state, juce::String prefix)
{
    // Replaces the previous attachments; an id missing from state is skipped, so that slider stays
    // unbound.
    hostAttachments.clear();
    for (int k = 1; k <= sliderCount; ++k)
        if (state.getParameter(prefix + juce::String(k)) != nullptr)
            hostAttachments.push_back(std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(
                state, prefix + juce::String(k), sliders[(size_t) (k - 1)]));
}

void Mslider::initialize()
{
    for (auto& s : sliders)
        s.setValue(0.5, juce::sendNotification);
}

void Mslider::setBaseBoundsList(const juce::RectangleList<int>& list)
{
    baseBoundsList = list;
}

juce::Slider* Mslider::getSliderAtLocation(const juce::Point<int>& p)
{
    // Searches the stored rectangles, not the live slider bounds; a point in none of them, or any
    // point before layout, gives nullptr.
    for (int k = 0; k < sliderCount; ++k)
    {
        const auto r = k < baseBoundsList.getNumRectangles() ? baseBoundsList.getRectangle(k) : juce::Rectangle<int>();
        if (r.contains(p))
            return &sliders[(size_t) k];
    }
    return nullptr;
}

void Mslider::resized()
{
    const auto b = getLocalBounds();
    const int W = std::max(b.getWidth() - 2, 0), H = std::max(b.getHeight() - 2, 0);
    const int d = (int) ((float) W * 0.125f);
    // Width 162 gives W 160 and d 20, so each bar is 18 wide with a 2 px gap; o centres
    // sliderCount bars, and 8 bars fill 160 exactly with o 0.
    const int o = (int) ((double) (W - sliderCount * d) * 0.5);
    baseBoundsList.clear();
    for (int k = 0; k < sliderCount; ++k)
        baseBoundsList.add(
            juce::Rectangle<int>(b.getX() + 2 + o + k * d, b.getY() + 2, std::max(d - 2, 0), std::max(H - 2, 0)));
    for (int i = 0; i < baseBoundsList.getNumRectangles() && i < sliderCount; ++i)
        sliders[(size_t) i].setBounds(baseBoundsList.getRectangle(i));
    // Drag hit tests use this fixed row through the middle, so vertical motion never leaves the
    // row.
    dragRowY = b.getY() + 1 + H / 2;
    if (!baseBoundsList.isEmpty())
    {
        const auto first = baseBoundsList.getRectangle(0);
        const auto last = baseBoundsList.getRectangle(baseBoundsList.getNumRectangles() - 1);
        dragMinX = first.getX() + 1;
        dragMaxX = last.getRight() - 1;
    }
    else
    {
        // Min above max marks an empty row, which mouseDrag checks for.
        dragMinX = 1;
        dragMaxX = -1;
    }
}

void Mslider::mouseMove(const juce::MouseEvent&) {}

void Mslider::mouseEnter(const juce::MouseEvent&) {}

void Mslider::mouseDown(const juce::MouseEvent& e)
{
    // A press with no release since the last one ends the old press first, so no slider is left
    // mid-drag.
    if (activeSlider != nullptr)
        activeSlider->mouseUp(e);
    activeSlider = getSliderAtLocation(e.getPosition());
    if (activeSlider != nullptr)
        activeSlider->mouseDown(e);
}

void Mslider::mouseDrag(const juce::MouseEvent& e)
{
    // Right-button drags are ignored.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isRightButtonDown())
        return;
    // Only x picks the slider; an empty row (min above max) hits nothing.
    const int x = dragMinX <= dragMaxX ? juce::jlimit(dragMinX, dragMaxX, e.getPosition().x) : dragMinX;
    auto* hit = getSliderAtLocation({x, dragRowY});
    if (hit == nullptr)
        return;
    // Moving within the same bar continues its drag; entering another bar releases the old press
    // and starts a new one.
    if (hit == activeSlider)
    {
        hit->mouseDrag(e);
        return;
    }
    if (activeSlider != nullptr)
        activeSlider->mouseUp(e);
    hit->mouseDown(e);
    activeSlider = hit;
}

void Mslider::mouseUp(const juce::MouseEvent& e)
{
    if (activeSlider != nullptr)
        activeSlider->mouseUp(e);
    activeSlider = nullptr;
}

void Mslider::mouseExit(const juce::MouseEvent& e)
{
    if (activeSlider != nullptr)
        activeSlider->mouseUp(e);
    activeSlider = nullptr;
    // Each slider gets a release and an exit, clearing any press or hover state it still holds.
    for (auto& s : sliders)
    {
        s.mouseUp(e);
        s.mouseExit(e);
    }
}

void Mslider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
        return;
    // Right-button double-clicks are ignored.
    activeSlider = getSliderAtLocation(e.getPosition());
    if (activeSlider != nullptr)
        activeSlider->mouseDoubleClick(e);
}

void Mslider::handleDoubleClick(const juce::MouseEvent& e)
{
    // Unlike mouseDoubleClick, this path ignores the button used and releases the slider
    // afterwards.
    activeSlider = getSliderAtLocation(e.getPosition());
    if (activeSlider != nullptr)
    {
        activeSlider->mouseDoubleClick(e);
        activeSlider->mouseUp(e);
    }
}

void Mslider::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    handleMouseWheel(e, wheel);
}

void Mslider::handleMouseWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (auto* s = getSliderAtLocation(e.getPosition()))
    {
        // The wheel also makes that slider the active one.
        activeSlider = s;
        s->mouseWheelMove(e, wheel);
    }
}

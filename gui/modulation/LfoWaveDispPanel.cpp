// SPDX-License-Identifier: GPL-3.0-or-later
#include "LfoWaveDispPanel.h"

#include "ModDispCommon.h"

#include <cmath>

namespace
{
// Makes tanh(1.5 x) reach 1 at x = 1.
constexpr float saturationGain = 1.1047914f;
// The wave's x step: the last of the 128 points lies just short of the right
// edge.
constexpr float waveStep = 0.007874f;
} // namespace

// The watchdog started here runs for the display's whole life and is what first starts the meter
// polling.
LfoWaveDispPanel::LfoWaveDispPanel(LfoDrawParamSource& ownerPanel, LfoData& data, std::pair<int, int> slot,
                                   juce::Colour)
    : owner(ownerPanel), unitAndSlot(slot), lfoData(data)
{
    // Added first, so the frame sits behind the wave and the meter, which are drawn in front of
    // it.
    addAndMakeVisible(bgLayer);
    waveDrawable.setFill(bgFillColour);
    waveDrawable.setStrokeThickness(1.0f);
    addAndMakeVisible(waveDrawable);
    meterDrawable.setFill(juce::Colour(0xffa5a5a5));
    addAndMakeVisible(meterDrawable);
    // At v = 1 this gives tanh(1.5) × 1.1047914 ≈ 1.0, and at v = 0.5 about 0.70; the table clamps
    // inputs outside -1..1.
    saturation.initialise([](float x) { return std::tanh(1.5f * x) * saturationGain; }, -1.0f, 1.0f, 128);
    startTimer(watchdogTimer, 1000);
}

LfoWaveDispPanel::~LfoWaveDispPanel()
{
    // The layer would delete the drawables it holds, which are members.
    bgLayer.removeAllChildren();
    cancelPendingUpdate();
    for (int id = 0; id < 4; ++id)
        stopTimer(id);
}

// resized() then rebuilds the background outline, which is the base darkened, and the wave stroke,
// which is the base brightened.
void LfoWaveDispPanel::setBaseColor(const juce::Colour& c)
{
    baseColour = c;
    meterDrawable.setFill(c);
    resized();
}

// For a 200 × 60 panel: a 4 px meter strip at x = 196, a 2 px gap, the frame at (1, 1, 192, 58)
// and a wave area of about (3.9, 7.2, 186.2, 45.6).
void LfoWaveDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    const float sw = std::min(std::max(0.02f * w, 4.0f), w);
    meterStrip = juce::Rectangle<float>(x + w - sw, y, sw, h).toNearestInt();
    const float mw = (w - sw) - std::min(w - sw, 2.0f);
    frameRect = {x + 1.0f, y + 1.0f, std::max(mw - 2.0f, 0.0f), std::max(h - 2.0f, 0.0f)};
    framePath.clear();
    framePath.addRoundedRectangle(frameRect, 2.0f);
    waveArea = zumoddisp::insetDrawArea(x, y, mw, h);
    centreLine = zumoddisp::centreLinePath(frameRect);
    // Needs the frame path built just above: an empty frame shows no centre line.
    updateBgPath();
    updatePath();
}

// Before the first layout the area has no width, so the previous path is kept and only its colour
// is refreshed.
void LfoWaveDispPanel::updatePath()
{
    if (waveArea.getWidth() > 0.0f)
    {
        const auto p = owner.getPramStatesForDrawPath();
        // Offset 0..1 maps to -1..1. With level 0.5 and offset 0.5, a bipolar wave spans 0.25 to
        // 0.75 of the height and a unipolar one spans 0 to 0.5.
        const float off = (p.offset - 0.5f) * 2.0f;
        const float base = p.bipolar ? (1.0f - p.level) * 0.5f : 0.0f;
        juce::Path path;
        for (int j = 0; j < 128; ++j)
        {
            // j = 127 gives 0.999998, just short of the right edge.
            const float t = std::min((float) j * waveStep, 1.0f);
            const float ph = std::fmod(p.phase + t, 1.0f);
            float v = sharedTable->lookup(p.waveform, ph);
            // The order matters: invert then square gives (1 − v)², not 1 − v².
            if (p.invert)
                v = 1.0f - v;
            if (p.square)
                v = v * v;
            if (p.saturate)
                v = saturation(v);
            const float yv = juce::jlimit(0.0f, 1.0f, (v + off) * p.level + base);
            const juce::Point<float> pt(t * waveArea.getWidth() + waveArea.getX(),
                                        (1.0f - yv) * waveArea.getHeight() + waveArea.getY());
            if (j == 0)
                path.startNewSubPath(pt);
            else
                path.lineTo(pt);
        }
        wavePath = path;
    }
    waveDrawable.setStrokeFill(baseColour.brighter(0.1f));
    waveDrawable.setPath(wavePath);
}

// Bipolar only when a frame exists and the displayed snapshot's slot has bbi set.
void LfoWaveDispPanel::updateBgPath()
{
    const bool bipolar = !framePath.isEmpty() && zumoddisp::displayedSlot(lfoData, unitAndSlot).bbi.load();
    centreShown = bipolar;
    zumoddisp::rebuildBackground(bgLayer, bgFill, bgOutline, framePath, centreLine, bipolar, bgFillColour,
                                 baseColour.darker(1.3f));
}

// Unipolar: v = 0.75 on a 40 px strip puts the bar's top 10 px down, and a negative v puts it at
// the bottom.
juce::Path LfoWaveDispPanel::buildMeterPath(float v, bool bipolar) const
{
    juce::Path p;
    if (bipolar)
        p.addRectangle(zumoddisp::bipolarBar(meterStrip, v));
    else
        p.addRectangle(juce::Rectangle<int>(
            meterStrip.getX(), meterStrip.getY() + (int) (std::min(1.0f - v, 1.0f) * (float) meterStrip.getHeight()),
            meterStrip.getWidth(), meterStrip.getHeight()));
    return p;
}

void LfoWaveDispPanel::handleDispTimer()
{
    active = zumoddisp::isActive(*this);
    zumoddisp::fadeWhenDisabled(waveDrawable, *this);
    meterDrawable.setVisible(active);
    if (active)
    {
        if (!isTimerRunning(meterTimer))
            startTimer(meterTimer, 55);
    }
    else if (isTimerRunning(meterTimer))
        stopTimer(meterTimer);
    if (isShowing())
        updatePath();
}

void LfoWaveDispPanel::timerCallback(int id)
{
    if (id == watchdogTimer)
    {
        active = zumoddisp::isActive(*this);
        zumoddisp::fadeWhenDisabled(waveDrawable, *this);
        if (active && !isTimerRunning(meterTimer))
            startTimer(meterTimer, 55);
        else if (!active && isTimerRunning(meterTimer))
            stopTimer(meterTimer);
        return;
    }
    if (id != meterTimer)
        return;
    // Follows whichever snapshot the unit currently displays, read from the model's atomics.
    const auto& slot = zumoddisp::displayedSlot(lfoData, unitAndSlot);
    const float v = slot.dispValue.load();
    const bool b = slot.bbi.load();
    // Ordered: a NaN never counts as a change.
    if (!(v < lastMeterValue || v > lastMeterValue))
        return;
    // A bbi change is picked up only together with a value change.
    if (b != lastBipolar)
    {
        lastBipolar = b;
        updateBgPath();
    }
    lastMeterValue = v;
    // Built here on the message thread: a few rectangles need no worker.
    meterDrawable.setPath(buildMeterPath(v, b));
}

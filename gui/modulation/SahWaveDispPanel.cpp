// SPDX-License-Identifier: GPL-3.0-or-later
#include "SahWaveDispPanel.h"

#include "ModDispCommon.h"

// Draws one unit/slot's sample-and-hold output as a sweeping trace. Layout rebuilds the frame,
// trace area and centre line, then restarts the sweep. Each 55 ms trace tick in updatePath reads
// the slot's phase, held value and bipolar flag from the shared LfoData and extends the trace one
// step at the held value's height, clearing it on wrap. handleDispTimer, run on show and enable
// changes, and a 1000 ms watchdog both start or stop the trace timer by whether the panel is
// showing and enabled.
SahWaveDispPanel::SahWaveDispPanel(LfoDrawParamSource& ownerPanel, LfoData& data, std::pair<int, int> slot,
                                   juce::Colour)
    : owner(ownerPanel), unitAndSlot(slot), lfoData(data)
{
    addAndMakeVisible(bgLayer);
    // The background layer stays behind the trace.
    bgLayer.toBack();
    traceDrawable.setFill(baseColour.brighter(0.1f));
    addAndMakeVisible(traceDrawable);
    // The watchdog runs from construction, so polling can begin without any visibility change.
    startTimer(watchdogTimer, 1000);
}

SahWaveDispPanel::~SahWaveDispPanel()
{
    // The layer would delete the drawables it holds, which are members.
    bgLayer.removeAllChildren();
    cancelPendingUpdate();
    stopTimer(traceTimer);
    stopTimer(watchdogTimer);
}

void SahWaveDispPanel::setBaseColor(const juce::Colour& c)
{
    baseColour = c;
    traceDrawable.setFill(c.brighter(0.1f));
    // Re-runs layout so the outline, derived from baseColour, is rebuilt.
    resized();
}

void SahWaveDispPanel::resized()
{
    const auto b = getLocalBounds().toFloat();
    frameRect = {b.getX() + 1.0f, b.getY() + 1.0f, std::max(b.getWidth() - 2.0f, 0.0f),
                 std::max(b.getHeight() - 2.0f, 0.0f)};
    framePath.clear();
    framePath.addRoundedRectangle(frameRect, 2.0f);
    traceArea = zumoddisp::insetDrawArea(b.getX(), b.getY(), b.getWidth(), b.getHeight());
    centreLine = zumoddisp::centreLinePath(frameRect);
    origin = traceArea.getTopLeft();
    updatePath();
    // Makes the next tick jump past the right edge, so the sweep starts again from the left.
    restart = true;
    updateBgPath();
}

void SahWaveDispPanel::updateBgPath()
{
    // There is no bipolar centre line before layout, while the frame is empty.
    const bool bipolar = !framePath.isEmpty() && zumoddisp::displayedSlot(lfoData, unitAndSlot).bbi.load();
    centreShown = bipolar;
    zumoddisp::rebuildBackground(bgLayer, bgFill, bgOutline, framePath, centreLine, bipolar, bgFillColour,
                                 baseColour.darker(1.3f));
}

void SahWaveDispPanel::updatePath()
{
    const auto& slot = zumoddisp::displayedSlot(lfoData, unitAndSlot);
    const float ph = slot.dispValue.load();
    const float hv = slot.dispHeldValue.load();
    const bool b = slot.bbi.load();
    if (b != lastBipolar)
    {
        lastBipolar = b;
        updateBgPath();
    }
    if (ph != lastPhase)
    {
        // The raw phase is compared with the clamped copy, so a phase of 0 is stored as 1e-8 and
        // counts as a change again on every tick.
        lastPhase = juce::jlimit(1e-8f, 1.0f, ph);
        shownOnce = true;
        // The held value is only sampled when the phase moves.
        heldValue = hv;
    }

    // Advanced here on the message thread: one point per tick needs no worker.
    if (restart)
    {
        restart = false;
        // 2.0 plus one step exceeds 0.99, so this tick wraps and begins a new subpath.
        sweepPos = 2.0f;
    }
    sweepPos += sweepStep;
    // Held 1 is the top and 0 the bottom: held 0.25 in a 40-high area at y 6 gives y = 0.75 * 40 +
    // 6 = 36.
    const float y = (1.0f - heldValue) * traceArea.getHeight() + origin.y;
    // From 0 in steps of 1/128, positions 1/128..126/128 draw and 127/128 (0.992) wraps, so a
    // sweep takes 127 ticks.
    if (sweepPos > 0.99f)
    {
        sweepPos = 0.0f;
        tracePath.clear();
        tracePath.startNewSubPath(origin.x, y);
    }
    else
        tracePath.lineTo(sweepPos * traceArea.getWidth() + origin.x, y);

    if (shownOnce)
    {
        juce::Path stroked;
        // The path is stroked 1 px wide into an outline so the drawable can fill it.
        juce::PathStrokeType(1.0f).createStrokedPath(stroked, tracePath, {}, 1.0f);
        traceDrawable.setPath(stroked);
    }
}

void SahWaveDispPanel::handleDispTimer()
{
    active = zumoddisp::isActive(*this);
    zumoddisp::fadeWhenDisabled(traceDrawable, *this);
    if (active)
    {
        if (!isTimerRunning(traceTimer))
        {
            startTimer(traceTimer, 55);
            // 1.1 makes the first tick wrap, starting a fresh trace.
            sweepPos = 1.1f;
        }
        if (!isTimerRunning(watchdogTimer))
            startTimer(watchdogTimer, 1000);
    }
    else if (isTimerRunning(traceTimer))
        stopTimer(traceTimer);
}

void SahWaveDispPanel::timerCallback(int id)
{
    if (id == traceTimer)
    {
        updatePath();
        return;
    }
    // Any other timer id is ignored.
    if (id != watchdogTimer)
        return;
    active = zumoddisp::isActive(*this);
    zumoddisp::fadeWhenDisabled(traceDrawable, *this);
    if (active && !isTimerRunning(traceTimer))
        startTimer(traceTimer, 55);
    else if (!active && isTimerRunning(traceTimer))
        stopTimer(traceTimer);
}

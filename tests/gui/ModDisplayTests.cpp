// SPDX-License-Identifier: GPL-3.0-or-later
#include "LfoSharedTable.h"
#include "LfoWaveDispPanel.h"
#include "MessagePump.h"
#include "ModDisplayFixture.h"
#include "SahWaveDispPanel.h"

#include <gtest/gtest.h>

namespace
{
using zutest::pathPoints;
using zutest::pumpUntil;

// Each of the numTables tables is sampled at 128 evenly spaced points and must match waveValue
// within 2e-3. After that, table 2 serves as a probe for behaviour between and beyond the points,
// since it reads back its own input.
TEST(LfoSharedTable, MatchesTheWaveformsAtTheTablePoints)
{
    juce::SharedResourcePointer<LfoSharedTable> table;
    for (int k = 0; k < LfoSharedTable::numTables; ++k)
        for (int i = 0; i < 128; ++i)
        {
            // x runs from 0 to 1 inclusive in steps of 1/127, so i = 127 lands on exactly 1.0 and
            // both ends of the table are covered.
            const float x = (float) i / 127.0f;
            EXPECT_NEAR(table->lookup(k, x), zuWavetableHandler::waveValue(k, x), 2e-3f) << k << " " << i;
        }
    // Between points it interpolates; outside 0..1 it clamps; NaN reads 0.
    EXPECT_NEAR(table->lookup(2, 0.3f), 0.3f, 1e-4f);
    // An input above 1 reads the last value. With table 2 that is 1.0.
    EXPECT_NEAR(table->lookup(2, 1.5f), 1.0f, 1e-4f);
    EXPECT_NEAR(table->lookup(2, -1.0f), 0.0f, 1e-4f);
    // NaN is expected to read the same as the lower clamp rather than to propagate into the
    // drawing.
    EXPECT_NEAR(table->lookup(2, std::nanf("")), 0.0f, 1e-4f);
}

// The display is bound to the pair {4, 2}, which addresses unitSnaps[4][snapshot][2]. data, source
// and host are declared before disp, so they are built first and destroyed after it.
struct WaveDisplay : ::testing::Test
{
    LfoData data;
    zutest::FixedDrawParams source;
    zutest::ShowingHost host;
    // disp takes source and data by reference, so those members must stay declared above it.
    LfoWaveDispPanel disp{source, data, {4, 2}, juce::Colour(0xff909090)};

    WaveDisplay()
    {
        host.addAndMakeVisible(disp);
        disp.setBounds(0, 0, 300, 100);
    }
    // snapshot picks the middle index of the same slot the panel reads. Without snapValues set,
    // the panel reads snapshot 0.
    LfoData::ModUnitData& slot(int snapshot = 0) { return data.unitSnaps[4][(size_t) snapshot][2]; }
};

struct WaveCase
{
    const char* what;
    LfoDrawParams params;
    // firstY and lastY are measured upward: 0 is the bottom of the wave area and 1 is its top.
    float firstY, lastY; // drawn values 0..1 of the first and last point
    // When flat is true, every one of the 128 points must sit at firstY, not just the two ends.
    bool flat;
};

TEST_F(WaveDisplay, WaveFollowsTheShapeSettings)
{
    // Each case pairs one set of draw parameters with the drawn value expected at both ends. 127 *
    // 0.007874 is about 0.999998, the value a ramp reaches at its last point, one step short of 1.
    const WaveCase cases[] = {
        {"ramp", {false, false, false, false, 1.0f, 0.0f, 0.5f, 2}, 0.0f, 127 * 0.007874f, false},
        {"level 0 unipolar", {false, false, false, false, 0.0f, 0.0f, 0.5f, 1}, 0.0f, 0.0f, true},
        {"level 0 bipolar", {true, false, false, false, 0.0f, 0.0f, 0.5f, 1}, 0.5f, 0.5f, true},
        {"offset 1", {false, false, false, false, 1.0f, 0.0f, 1.0f, 0}, 1.0f, 1.0f, true},
        {"triangle at phase 0.25", {false, false, false, false, 1.0f, 0.25f, 0.5f, 1}, 0.5f, 0.5f, false},
        {"invert and square", {false, false, true, true, 1.0f, 0.0f, 0.5f, 2}, 1.0f, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        source.params = c.params;
        disp.updatePath();
        const auto area = disp.getWaveArea();
        const auto pts = pathPoints(disp.getWavePath());
        ASSERT_EQ(pts.size(), 128u) << c.what;
        // Converts a screen y back to a 0..1 value. For example, with area y 10 and height 80, a
        // point at y 30 gives 1 - 20/80 = 0.75.
        const auto valueAt = [&](juce::Point<float> p) { return 1.0f - (p.y - area.getY()) / area.getHeight(); };
        EXPECT_NEAR(pts.front().x, area.getX(), 1e-3f) << c.what;
        EXPECT_NEAR(pts.back().x, area.getX() + 127 * 0.007874f * area.getWidth(), 1e-2f) << c.what;
        // The last point must stay strictly left of the right edge, because the wave spans 127
        // steps of about 1/127 of the width and never quite reaches it.
        EXPECT_LT(pts.back().x, area.getRight()) << c.what;
        EXPECT_NEAR(valueAt(pts.front()), c.firstY, 2e-3f) << c.what;
        EXPECT_NEAR(valueAt(pts.back()), c.lastY, 2e-3f) << c.what;
        if (c.flat)
        {
            for (const auto& p : pts)
                EXPECT_NEAR(valueAt(p), c.firstY, 2e-3f) << c.what;
        }
    }
}

TEST_F(WaveDisplay, MeterFollowsTheValueAndTheBipolarFlag)
{
    // The meter polls on a timer, so the path is only non-empty after the message loop has run.
    slot().dispValue = 0.25f;
    ASSERT_TRUE(pumpUntil([&] { return !disp.getMeterPath().isEmpty(); }));
    const auto strip = disp.getMeterStrip();
    // A unipolar bar's top sits at the strip's y plus trunc((1 - value) * height). With value 0.25
    // and a height of 90, that is y + 67.
    EXPECT_EQ(disp.getMeterPath().getBounds().getY(), (float) (strip.getY() + (int) (0.75f * strip.getHeight())));
    EXPECT_FALSE(disp.hasCentreLine());

    slot().bbi = true;
    slot().dispValue = 0.75f;
    ASSERT_TRUE(pumpUntil([&] { return disp.hasCentreLine(); }));
    const auto bar = disp.getMeterPath().getBounds();
    // In bipolar mode a value of 0.75 draws from trunc(0.25 * height) down to height / 2 (integer
    // division). With a height of 90, the bar runs from 22 to 45.
    EXPECT_EQ(bar.getY(), (float) (int) (0.25f * strip.getHeight()));
    EXPECT_EQ(bar.getBottom(), (float) (strip.getHeight() / 2));
}

TEST_F(WaveDisplay, MeterPathIsRebuiltOnlyWhenTheValueChanges)
{
    slot().dispValue = 0.5f;
    ASSERT_TRUE(pumpUntil([&] { return !disp.getMeterPath().isEmpty(); }));
    // The bipolar flag is picked up only with a value change.
    slot().bbi = true;
    // bbi alone has changed, so after 300 ms of polling the meter must still be unipolar.
    zutest::pumpFor(300);
    EXPECT_FALSE(disp.hasCentreLine());
    // NaN is not taken as a new value either: no rebuild follows, so the bipolar flag stays
    // unread.
    slot().dispValue = std::nanf("");
    zutest::pumpFor(200);
    EXPECT_FALSE(disp.hasCentreLine());
    // A real change to 0.6 rebuilds the path, and only then is bbi read.
    slot().dispValue = 0.6f;
    EXPECT_TRUE(pumpUntil([&] { return disp.hasCentreLine(); }));
}

TEST_F(WaveDisplay, SnapshotOutsideTheModelIsClamped)
{
    // 12 is past the snapshots the model holds. The test expects the panel to read snapshot 7's
    // slot instead.
    data.snapValues[4] = 12;
    slot(7).dispValue = 1.0f;
    ASSERT_TRUE(pumpUntil([&] { return !disp.getMeterPath().isEmpty(); }));
    // A full value puts the bar's top at the top of the strip.
    EXPECT_EQ(disp.getMeterPath().getBounds().getY(), 0.0f);
}

TEST_F(WaveDisplay, HiddenOrDisabledDisplayStopsPolling)
{
    ASSERT_TRUE(pumpUntil([&] { return disp.isTimerRunning(LfoWaveDispPanel::meterTimer); }));
    // Disabling stops the timer at once, with no pumping in between.
    disp.setEnabled(false);
    EXPECT_FALSE(disp.isTimerRunning(LfoWaveDispPanel::meterTimer));
    // A switched-off slot still shows its wave, dimmed, but no level.
    EXPECT_TRUE(disp.isWaveShown());
    EXPECT_LT(disp.getWaveAlpha(), 1.0f);
    EXPECT_FALSE(disp.isMeterShown());
    disp.setEnabled(true);
    EXPECT_TRUE(disp.isTimerRunning(LfoWaveDispPanel::meterTimer));
    EXPECT_EQ(disp.getWaveAlpha(), 1.0f);
    EXPECT_TRUE(disp.isMeterShown());
    // The host is hidden, not the display. The 5000 ms limit leaves time for the periodic check to
    // notice.
    host.setVisible(false); // the display itself is told nothing: the watchdog sees it
    EXPECT_TRUE(pumpUntil([&] { return !disp.isTimerRunning(LfoWaveDispPanel::meterTimer); }, 5000));
}

struct SahDisplay : ::testing::Test
{
    LfoData data;
    zutest::FixedDrawParams source;
    zutest::ShowingHost host;
    // {13, 0} addresses unitSnaps[13][0][0], the same slot that slot() returns.
    SahWaveDispPanel disp{source, data, {13, 0}, juce::Colour(0xff909090)};

    SahDisplay()
    {
        host.addAndMakeVisible(disp);
        disp.setBounds(0, 0, 300, 100);
        // With the timer stopped, each updatePath call is exactly one tick, so sweep counts are
        // deterministic.
        disp.stopTimer(SahWaveDispPanel::traceTimer); // the test ticks by hand
    }
    LfoData::ModUnitData& slot() { return data.unitSnaps[13][0][0]; }
};

TEST_F(SahDisplay, NoTraceUntilThePhaseMoves)
{
    // While dispValue keeps its initial value, repeated ticks draw nothing.
    for (int i = 0; i < 5; ++i)
        disp.updatePath();
    EXPECT_TRUE(disp.getShownTrace().isEmpty());
    slot().dispValue = 0.2f;
    slot().dispHeldValue = 0.75f;
    disp.updatePath();
    EXPECT_FALSE(disp.getShownTrace().isEmpty());
    const auto area = disp.getTraceArea();
    const auto pts = pathPoints(disp.getTracePath());
    ASSERT_FALSE(pts.empty());
    // A held value of 0.75 is drawn a quarter of the height below the top: y = top + (1 - 0.75) *
    // height.
    EXPECT_NEAR(pts.back().y, area.getY() + 0.25f * area.getHeight(), 1e-3f);
}

TEST_F(SahDisplay, TraceRestartsAfter127Ticks)
{
    slot().dispValue = 0.2f;
    disp.resized(); // a layout restarts the sweep at the next tick
    disp.updatePath();
    EXPECT_EQ(disp.getSweepPosition(), 0.0f);
    EXPECT_EQ(pathPoints(disp.getTracePath()).size(), 1u);
    // Ticks 1 to 126 each add one point and advance the sweep by 1/128. After 127 points, the
    // sweep stands at 126/128.
    for (int tick = 1; tick < 127; ++tick)
        disp.updatePath();
    EXPECT_NEAR(disp.getSweepPosition(), 126.0f / 128.0f, 1e-5f);
    EXPECT_EQ(pathPoints(disp.getTracePath()).size(), 127u);
    // The 128th tick wraps back to 0 and starts a new trace of a single point.
    disp.updatePath();
    EXPECT_EQ(disp.getSweepPosition(), 0.0f);
    EXPECT_EQ(pathPoints(disp.getTracePath()).size(), 1u);
}

TEST_F(SahDisplay, ReactivationRestartsAndHidingStopsPolling)
{
    // Calling the timer callback directly leaves the sweep above 1, beyond any position a normal
    // tick reaches.
    disp.handleDispTimer();
    EXPECT_TRUE(disp.isTimerRunning(SahWaveDispPanel::traceTimer));
    EXPECT_GT(disp.getSweepPosition(), 1.0f);
    disp.setEnabled(false);
    EXPECT_FALSE(disp.isTimerRunning(SahWaveDispPanel::traceTimer));
    // A switched-off slot keeps its last trace in view, dimmed.
    EXPECT_TRUE(disp.isTraceShown());
    EXPECT_LT(disp.getTraceAlpha(), 1.0f);
    disp.setEnabled(true);
    EXPECT_EQ(disp.getTraceAlpha(), 1.0f);
    host.setVisible(false);
    // As in the wave display, hiding the host is only noticed through polling, within the 5000 ms
    // limit.
    EXPECT_TRUE(pumpUntil([&] { return !disp.isTimerRunning(SahWaveDispPanel::traceTimer); }, 5000));
}

TEST_F(SahDisplay, BipolarSlotGetsACentreLine)
{
    EXPECT_FALSE(disp.hasCentreLine());
    slot().bbi = true;
    // One tick after bbi is set is enough for the centre line to appear; no value change is
    // needed.
    disp.updatePath();
    EXPECT_TRUE(disp.hasCentreLine());
}
} // namespace

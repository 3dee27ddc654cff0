// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Swing: delays (or advances) every second step of a unit by warping the
// unit's clock phase before its step triggers are derived from it. The main
// engine owns one SwingHandler and every swinging unit applies it to its own
// phase block, one unit after the other on the audio thread.

#include "zu_dsp.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstdint>
#include <limits>

class SwingHandler
{
public:
    static constexpr int depthMapPoints = 128;

    // Message thread (with the main engine): builds the depth map.
    SwingHandler();

    // The depth (0..1) of a swing amount (-1..1, clamped; not a number reads as 0):
    // -1 gives 0, 0 gives 0.5, 1 gives 1.
    double getDepth(double amount) const noexcept;
    // The breakpoint of a depth: 1 (straight) at exactly 0.5, else the
    // depth's place within depthRange.
    double getBreakpoint(double depth) const noexcept;

    // Warps the first n samples of a unit's phase block for a swing amount
    // that already carries the unit's modulation. Units that swing by
    // different amounts one after the other cost little more than units that
    // agree: a new depth makes the swinger work out only the table points
    // this block reads.
    // source and serial may name the phases (a ramp kept elsewhere, whose
    // serial changes whenever the ramp does): phases named as the last
    // warp's input are that input, and are not compared again.
    void processBlock(const juce::dsp::AudioBlock<double>& phaseBlock, double amount, int n,
                      const void* source = nullptr, std::uint64_t serial = 0) noexcept;

    // The longest block whose warp is kept for the next unit.
    static constexpr int maxReusedSamples = 1024;

    // The time warp of the unit phases.
    zu::zudsp::ZuSwinger<double> swinger;
    // (sign(a) a^2 + 1) / 2 over [-1, 1], read with linear interpolation.
    juce::dsp::LookupTableTransform<double> depthMap;
    // The breakpoints reached at depth 0 and 1.
    const juce::Range<double> depthRange{0.51, 1.49};

private:
    // Units on the same clock hand in the same phases one after the other:
    // the last warp is kept with its input and the breakpoint its table was
    // made from, and the next unit with the same input and breakpoint takes
    // it as it is.
    std::array<double, maxReusedSamples> lastInput{};
    std::array<double, maxReusedSamples> lastOutput{};
    int lastCount = -1;
    double lastBreakpoint = std::numeric_limits<double>::quiet_NaN();
    const void* lastSource = nullptr;
    std::uint64_t lastSerial = 0;
    // The amount of the last block (its bits) and its depth.
    std::uint64_t lastAmountBits = 0;
    double lastDepth = 0.5;

    JUCE_DECLARE_NON_COPYABLE(SwingHandler)
};

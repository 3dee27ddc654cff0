// SPDX-License-Identifier: GPL-3.0-or-later
#include "SwingHandler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

SwingHandler::SwingHandler()
{
    depthMap.initialise(
        [](double a)
        {
            // The sign restores the direction that squaring drops. For example, a = -0.5 maps to
            // (-0.25 + 1) / 2 = 0.375 and a = 0.5 maps to 0.625.
            const double sign = a >= 0.0 ? 1.0 : -1.0;
            return (sign * a * a + 1.0) / 2.0;
        },
        -1.0, 1.0, (size_t) depthMapPoints);
    // lastAmountBits starts as the bits of an amount of 0.
    lastDepth = getDepth(0.0);
}

double SwingHandler::getDepth(double amount) const noexcept
{
    // Infinite or NaN amounts read as 0, which gives depth 0.5 (straight).
    if (!std::isfinite(amount))
        amount = 0.0;
    return depthMap.processSample(juce::jlimit(-1.0, 1.0, amount));
}

double SwingHandler::getBreakpoint(double depth) const noexcept
{
    // This makes straight swing yield exactly 1. Otherwise, depth 0.25 gives 0.51 + 0.98 * 0.25 =
    // 0.755.
    if (depth == 0.5)
        return 1.0;
    return depthRange.getStart() + depthRange.getLength() * depth;
}

void SwingHandler::processBlock(const juce::dsp::AudioBlock<double>& phaseBlock, double amount, int n,
                                const void* source, std::uint64_t serial) noexcept
{
    // The depth map's table is touched only here: an amount the same as the
    // last (bit for bit) takes the depth worked out then.
    std::uint64_t bits = 0;
    // Comparing bits lets a repeated NaN amount match itself and skip the lookup.
    std::memcpy(&bits, &amount, sizeof(bits));
    if (bits != lastAmountBits)
    {
        lastDepth = getDepth(amount);
        lastAmountBits = bits;
    }
    swinger.setSwingDepth(lastDepth, depthRange);
    swinger.updateSwingTable();

    const int count = phaseBlock.getNumChannels() > 0 ? juce::jmin(n, (int) phaseBlock.getNumSamples()) : 0;
    // Empty or oversized blocks are warped directly and clear the cache, so the next block cannot
    // reuse stale output.
    if (count < 1 || count > maxReusedSamples)
    {
        lastCount = -1;
        lastSource = nullptr;
        swinger.processBlock(phaseBlock, n);
        return;
    }

    double* phases = phaseBlock.getChannelPointer(0);
    const auto bytes = sizeof(double) * (size_t) count;
    // The table is made from the breakpoint alone.
    const double breakpoint = swinger.getBreakpoint();
    // The source and serial are stored before the early return, so the next unit compares against
    // this block.
    const bool sameSource = source != nullptr && source == lastSource && serial == lastSerial;
    lastSource = source;
    lastSerial = serial;
    // Because lastBreakpoint starts as NaN, the very first call never matches.
    if (count == lastCount && breakpoint == lastBreakpoint &&
        (sameSource || std::memcmp(phases, lastInput.data(), bytes) == 0))
    {
        std::copy_n(lastOutput.data(), count, phases);
        return;
    }

    // The input is saved before the in-place warp overwrites the phases.
    std::copy_n(phases, count, lastInput.data());
    swinger.processBlock(phaseBlock, n);
    std::copy_n(phases, count, lastOutput.data());
    lastCount = count;
    lastBreakpoint = breakpoint;
}

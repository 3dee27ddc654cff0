// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterCcSeq_StepUnit.h"

#include "ZuUnitLayout.h"
#include "ZuConvert.h"
#include "ZuUnits.h"

using zu::unitlayout::box;
using zu::unitlayout::T;

CenterCcSeq_StepUnit::CenterCcSeq_StepUnit()
    : CenterSeq_StepUnitBase(
          {zu::units::cc, ThemeEntry::ccUnitColor, "Val", "Sets the step value", 1.05, "SemiBold", "P", 0.94})
{
}

void CenterCcSeq_StepUnit::setStepIndex(int index)
{
    CenterSeq_StepUnitBase::setStepIndex(index);
    // The base class is updated first, then the knob is named with the 1-based step number, so
    // step index 0 shows as "1".
    valueKnob.mainKnob.setName(juce::String(index + 1));
}

void CenterCcSeq_StepUnit::setOutMinMax(std::pair<double, double> range)
{
    // The new range only affects the displayed text. It is redrawn later through the async update,
    // so several calls in a row on the message thread end up as a single refresh.
    outMinMax = range;
    triggerAsyncUpdate();
}

juce::String CenterCcSeq_StepUnit::ccText(double value, std::pair<double, double> range)
{
    // The knob's 0..1 value is mapped linearly into the output range. For example, value 0.5 in
    // range (0, 127) gives 63.5, and adding 0.5 before the integer conversion prints "64". The
    // clamp keeps the text within 0..127 even when the range itself goes outside it.
    const auto v = (float) (range.first + (range.second - range.first) * value);
    return juce::String(zu::clampInt(zu::toIntSaturating(v + 0.5f), 0, 127));
}

juce::String CenterCcSeq_StepUnit::valueText() const
{
    return ccText(valueKnob.mainKnob.getValue(), outMinMax);
}

void CenterCcSeq_StepUnit::setAttachment(juce::AudioProcessorValueTreeState& state, int unitIndex, int index)
{
    // Parameter IDs are built 1-based from both indices. For example, unitIndex 0, step index 3
    // and key "sv" give "p3_ccsq1_sv4".
    const auto id = [unitIndex, index](const char* key)
    { return "p3_ccsq" + juce::String(unitIndex + 1) + "_" + key + juce::String(index + 1); };
    attachIfPresent(knobHostAttachment, state, id("sv"), valueKnob.mainKnob);
    attachIfPresent(powerHostAttachment, state, id("spwr"), onOffButton);
    attachIfPresent(lockHostAttachment, state, id("slk"), lockButton);
}

void CenterCcSeq_StepUnit::resized()
{
    const int W = getWidth();
    // Negative heights are treated as 0. The margin is at least 1 px, even for a very narrow unit.
    const int h = juce::jmax(0, getHeight());
    const int m = juce::jmax(1, T((float) W * 0.025f));
    const int ix = m, iw = juce::jmax(0, W - 2 * m);

    // The knob takes the top 0.465 of the height, starting 1 px down, and never more than the
    // height.
    const int knobH = juce::jmin(h, T((float) h * 0.465f));
    valueKnob.setBounds(box(ix, 1, iw, knobH - 1));
    // Layout continues below the knob with h - knobH left. It skips 2 px, then a label row of 0.22
    // of what remains, then a gap clamped to 1..8 px.
    zu::unitlayout::TopCut cut{knobH, h - knobH};
    cut.skip(2);
    const int rowH = juce::jmin(cut.rest, T((float) cut.rest * 0.22f));
    placeLabelRow(ix, cut.y, iw, rowH, 0.05f, 1.25f);
    cut.skip(rowH);
    cut.skip(juce::jlimit(1, 8, T((float) cut.rest * 0.12f)));

    // Probability over on/off, each 0.44 of what is left, up to 4 px apart.
    const int inset = juce::jmax(1, T((float) iw * 0.03f));
    const int ax = ix + inset, aw = juce::jmax(0, iw - 2 * inset);
    // Up to 2 px at the bottom stay free. If fewer than 2 px remain, A is 0 and both rows
    // collapse.
    const int A = cut.rest - juce::jmin(2, cut.rest);
    const int rowsH = T((float) A * 0.44f);
    // The gap takes whatever the two 0.44 rows leave, capped at 4 px. The on/off row shrinks if
    // rounding leaves it less than rowsH.
    const int gapBetween = juce::jmin(4, juce::jmax(0, A - 2 * rowsH));
    const int onH = juce::jmax(0, juce::jmin(rowsH, A - rowsH - gapBetween));
    const int indent = T((float) iw * 0.07f);
    const int g = juce::jlimit(1, 10, T((float) aw * 0.05f));

    // Each pair widget is about as wide as its row is tall, at most the row width. The box to its
    // left takes the rest, minus indents on both sides and the gap g.
    const int probPairW = juce::jmin(aw, T((float) rowsH * 1.05f));
    probPair.setBounds(box(ax + aw - probPairW, cut.y, probPairW - 1, rowsH));
    probBox.setBounds(box(ax + indent, cut.y, aw - probPairW - 2 * indent - g, rowsH));

    // The on/off row is anchored to the bottom of A, so any slack sits between the two rows.
    const int onY = cut.y + A - onH;
    const int onW = aw - 1;
    const int onPairW = juce::jmin(onW, T((float) onH * 1.1f));
    onOffPair.setBounds(box(ax + onW - onPairW, onY, onPairW - 1, onH));
    onOffButton.setBounds(box(ax + indent, onY, onW - onPairW - 2 * indent - g, onH));
}

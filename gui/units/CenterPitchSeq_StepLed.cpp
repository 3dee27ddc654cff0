// SPDX-License-Identifier: GPL-3.0-or-later
#include "CenterPitchSeq_StepLed.h"

#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
// This is the only timer the component runs, and timerCallback ignores any other ID.
constexpr int pollTimer = 0;
constexpr ThemeEntry cellsEntry = ThemeEntry::stepLedOffColor;
} // namespace

CenterPitchSeq_StepLed::CenterPitchSeq_StepLed(zu::units::UnitKind type, int index, MirabelGlobalData& global)
    : unitType(type), instance(index), stepIndex(zu::units::displayIndexOf(type, index)), globalData(global)
{
    addAndMakeVisible(cellsLayer);
    addAndMakeVisible(lightLayer);
    // Polling starts at construction and stops only in the destructor.
    startTimer(pollTimer, pollPeriodMs);
}

CenterPitchSeq_StepLed::~CenterPitchSeq_StepLed()
{
    stopTimer(pollTimer);
}

const juce::Path& CenterPitchSeq_StepLed::getCellPath(int cell) const
{
    return cellPaths[(size_t) juce::jlimit(0, numCells - 1, cell)];
}

void CenterPitchSeq_StepLed::setCurPageIndex(int page)
{
    // Any page other than 0, negative ones included, selects the second window, 16..31.
    windowStart = page != 0 ? numCells : 0;
    windowEnd = windowStart + numCells;
}

void CenterPitchSeq_StepLed::setSkinMode(int newSkin)
{
    skin = newSkin;
    // The light is reset to white first, so a kind outside pitch..ccRack keeps a white light.
    lightColour = juce::Colour(0xffffffff);
    // Only the sequencer kinds have step lights; a rack has none.
    if (unitType >= zu::units::pitch && unitType < zu::units::ccRack)
        lightColour = settingsColourOfKind(*this, unitType)
                          .value_or(colorTheme->entry(unitColourEntry(unitType), skin))
                          .brighter(0.1f);
    cellsLayer.setFill(colorTheme->entry(cellsEntry, skin));
    lightLayer.setFill(lightColour);
    repaint();
}

void CenterPitchSeq_StepLed::setSegmentStyle(bool on)
{
    segmentStyle = on;
    resized();
}

void CenterPitchSeq_StepLed::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Cells are a sixteenth of the width, inset by 15% of a cell; v is 15% of the height, capped
    // at 10, at least 0.5. With w 320 and h 40: cw 20, inset 3, x0 3, v 6 and, in segment style,
    // gap 4, so each drawn cell is 8 wide (14 - 4 - 2) and 28 high.
    const int cw = (int) ((float) w * 0.0625f);
    const int inset = (int) ((float) cw * 0.15f);
    const int x0 = inset + (int) ((float) (w - numCells * cw) * 0.5f);
    const float v = juce::jmax(0.5f, (float) juce::jmin(10, (int) ((float) h * 0.15f)));
    const int gap = segmentStyle ? (int) ((float) cw * 0.23f) : 0;

    cellRectangles.clear();
    cellsPath.clear();
    for (int k = 0; k < numCells; ++k)
    {
        const juce::Rectangle<float> area((float) (x0 + k * cw), 0.0f, (float) juce::jmax(0, cw - 2 * inset),
                                          (float) h);
        cellRectangles.addWithoutMerging(area);
        auto& cell = cellPaths[(size_t) k];
        cell.clear();
        const float width = juce::jmax(0.0f, juce::jmax(0.0f, area.getWidth() - (float) gap) - 2.0f);
        cell.addRoundedRectangle(area.getX() + 1.0f, v, width, juce::jmax(0.0f, (float) h - 2.0f * v), 1.0f);
        cellsPath.addPath(cell);
    }
    cellsLayer.setPath(cellsPath);
    // A lit cell follows the new layout.
    if (lastLitStep >= 0 && isEnabled() && !lightLayer.getPath().isEmpty())
        lightLayer.setPath(cellPaths[(size_t) (lastLitStep % numCells)]);
}

void CenterPitchSeq_StepLed::clearLight()
{
    lightLayer.setPath(juce::Path());
}

void CenterPitchSeq_StepLed::timerCallback(int timerID)
{
    if (timerID != pollTimer)
        return;
    if (!isShowing() || !isEnabled())
    {
        // A hidden row draws nothing; a disabled one shows no light.
        if (!isEnabled())
            clearLight();
        return;
    }
    // No unit reads as step -1, which lies below every window and so clears the light.
    const int step = stepIndex < 0 ? -1 : globalData.curSteps[(size_t) stepIndex].load();
    if (step < windowStart || step >= windowEnd)
    {
        if (lastLitStep >= 0)
        {
            lastLitStep = -1;
            clearLight();
        }
        return;
    }
    // Redrawing only on a changed step keeps each 45 ms poll from repainting an unchanged light.
    if (step == lastLitStep)
        return;
    lastLitStep = step;
    // A step maps to its cell modulo 16: step 19 in the second window lights cell 3.
    lightLayer.setPath(cellPaths[(size_t) (step % numCells)]);
}

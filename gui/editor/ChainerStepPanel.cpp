// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChainerStepPanel.h"

#include "ZuGlobalPanelParts.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
// Indices 0..7 show letters and 8 shows "-", matching the step boxes' 0..8 range.
const juce::StringArray stepTexts{"A", "B", "C", "D", "E", "F", "G", "H", "-"};
} // namespace

ChainerPlayPosBar::ChainerPlayPosBar(MirabelGlobalData& global) : globalData(global)
{
    backgroundColour = colorTheme->entry(ThemeEntry::panelBgColor, 1);
    addAndMakeVisible(backgroundCells);
    backgroundCells.setFill(backgroundColour.darker(0.5f));
    addAndMakeVisible(marker);
    marker.setFill(juce::Colour(0xffd0d0d0));
    // The bar never takes mouse clicks, so clicks reach whatever lies beneath it.
    setInterceptsMouseClicks(false, false);
}

ChainerPlayPosBar::~ChainerPlayPosBar()
{
    // Stops the poll timer that ChainerStepPanelMain::resized starts.
    stopTimer(pollTimer);
}

void ChainerPlayPosBar::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);
}

void ChainerPlayPosBar::resized()
{
    x0 = 1.0f;
    y0 = 1.0f;
    cellHeight = (float) juce::jmax(getHeight() - 2, 0);
    const int W = juce::jmax(getWidth() - 2, 0);
    // This cell width is only provisional; createBgPath replaces it with the width of the first
    // step cell.
    cellWidth = (float) juce::jmin(W, (int) ((float) W * 0.0625f));
}

// Draws one background rectangle at the x of each step cell copied from the first step row, all at
// the bar's own y0 and height. With no cells, the earlier path stays.
void ChainerPlayPosBar::createBgPath()
{
    if (cells.isEmpty())
        return;
    cellWidth = cells.getFirst().getWidth();
    juce::Path path;
    for (const auto& cell : cells)
        path.addRectangle(cell.getX(), y0, cellWidth, cellHeight);
    backgroundCells.setPath(path);
}

void ChainerPlayPosBar::timerCallback(int)
{
    // Skips polling while the bar is disabled or not on screen; lastShownStep is then left alone,
    // so the marker catches up once the bar shows again.
    if (!isEnabled() || !isShowing())
        return;
    // Reads the current step from shared global data and rebuilds the marker only when that step
    // has changed.
    const int step = globalData.chrCurStep.load();
    if (step == lastShownStep)
        return;
    lastShownStep = step;
    juce::Path path;
    // A negative step leaves the path empty and hides the marker; a step past the last cell puts
    // it at x 1.
    if (step >= 0)
    {
        const float x = step < cells.size() ? cells[step].getX() + 1.0f : 1.0f;
        // One pixel in from the cell's edges, but never thinner than two
        // pixels: at the editor's usual sizes the bar is 4 pixels high and its
        // cells 2, which that inset would leave empty.
        const float h = juce::jmax(cellHeight - 2.0f, juce::jmin(cellHeight, 2.0f));
        // For example, cellHeight 4 gives h 2 and a 1 pixel offset, cellHeight 2 gives h 2 and no
        // offset, and cellHeight 10 gives h 8 and a 1 pixel offset.
        path.addRectangle(x, y0 + std::floor(0.5f * (cellHeight - h)), juce::jmax(cellWidth - 2.0f, 0.0f), h);
    }
    marker.setPath(path);
}

//==============================================================================
ChainerStepPanel::ChainerStepPanel(MirabelGlobalData&)
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    const float pi = juce::MathConstants<float>::pi;
    for (auto& box : boxes)
    {
        box.setName("ChainerStep");
        addAndMakeVisible(box);
        zu::global::keepFocusAway(box);
        box.setLookAndFeel(&boxLook.get());
        box.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        box.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
        // The rotary arc spans 1.4π and is centred on straight up; dragging stops at both ends.
        box.setRotaryParameters(1.3f * pi, 2.7f * pi, true);
        box.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
        box.setColour(juce::Slider::backgroundColourId, panelColor);
        box.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffc0c0c0));
        box.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xff909090));
        box.setRange(0.0, 8.0, 1.0);
        box.setTooltip("Set the snapshot of this step");
        // Non-finite values show "A", and values are clamped to 0..8 before indexing stepTexts.
        box.textFromValueFunction = [](double v)
        { return stepTexts[juce::jlimit(0, 8, std::isfinite(v) ? (int) v : 0)]; };
    }
}

ChainerStepPanel::~ChainerStepPanel()
{
    for (auto& box : boxes)
        box.setLookAndFeel(nullptr);
}

// Ids follow the pattern "p0_chrt<track+1>stp<step+1>": trackIndex 2 and step 0 give
// "p0_chrt3stp1".
void ChainerStepPanel::setAttachments(juce::ValueTree tree, int trackIndex)
{
    for (int k = 0; k < numSteps; ++k)
        attacher->attachToSlider(tree, "p0_chrt" + juce::String(trackIndex + 1) + "stp" + juce::String(k + 1), 0.0f,
                                 {0.0, 8.0, 1.0}, boxes[(size_t) k]);
}

void ChainerStepPanel::colorMapping()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    for (auto& box : boxes)
        box.setColour(juce::Slider::backgroundColourId, panelColor);
    repaint();
}

void ChainerStepPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChainerStepPanel::resized()
{
    const int W = juce::jmax(getWidth() - 2, 0), H = juce::jmax(getHeight() - 2, 0);
    // Each step cell is 6.2% of W, truncated: W 500 gives 31. The row of cells is centred.
    const int c = (int) ((float) W * 0.062f);
    const int x0 = 1 + (int) ((float) (W - numSteps * c) * 0.5f);
    // The cells are rebuilt on every layout; ChainerStepPanelMain::resized copies the first row's
    // cells into the play bar after setting the rows' bounds.
    cells.clear();
    for (int k = 0; k < numSteps; ++k)
    {
        const juce::Rectangle<int> cell(x0 + k * c, 1, c, H);
        boxes[(size_t) k].setBounds(cell);
        cells.add(cell.toFloat());
    }
}

//==============================================================================
ChainerStepPanelMain::ChainerStepPanelMain(MirabelGlobalData& globalData)
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    playPosBar = std::make_unique<ChainerPlayPosBar>(globalData);
    addAndMakeVisible(*playPosBar);
    for (auto& row : rows)
    {
        row = std::make_unique<ChainerStepPanel>(globalData);
        addAndMakeVisible(*row);
    }
    for (int j = 0; j < numTracks; ++j)
    {
        auto& label = labels[(size_t) j];
        addAndMakeVisible(label);
        label.setLookAndFeel(&labelLook.get());
        label.setText(juce::String(j + 1), juce::dontSendNotification);
        label.setJustificationType(juce::Justification::centred);
        ZuStyle::set(label, ZuStyle::bgcolor, panelColor);
        label.setColour(juce::Label::backgroundColourId, panelColor);
        label.setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));
        label.setColour(juce::Label::backgroundWhenEditingColourId, panelColor);
        ZuStyle::set(label, ZuStyle::fontsize, 0.9);
        ZuStyle::set(label, ZuStyle::fontface, "Medium");
    }
}

ChainerStepPanelMain::~ChainerStepPanelMain()
{
    for (auto& label : labels)
        label.setLookAndFeel(nullptr);
}

void ChainerStepPanelMain::setAttachments(juce::ValueTree paramTree)
{
    for (int j = 0; j < numTracks; ++j)
        rows[(size_t) j]->setAttachments(paramTree, j);
}

// This pairs row i with row i+4, so it expects numTracks/2 to be 4. sel 0 shows rows 0..3, sel 1
// shows rows 4..7, and any other value hides them all.
void ChainerStepPanelMain::setTrkSelIndex(int sel)
{
    for (int i = 0; i < numTracks / 2; ++i)
    {
        rows[(size_t) i]->setVisible(sel == 0);
        labels[(size_t) i].setVisible(sel == 0);
        rows[(size_t) (i + 4)]->setVisible(sel == 1);
        labels[(size_t) (i + 4)].setVisible(sel == 1);
    }
}

void ChainerStepPanelMain::colorMapping()
{
    panelColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    for (auto& row : rows)
        row->setSkinMode(skinMode);
    for (auto& label : labels)
    {
        // The style background is a darker panel colour than the one the constructor set.
        ZuStyle::set(label, ZuStyle::bgcolor, panelColor.darker(0.3f));
        label.setColour(juce::Label::backgroundColourId, panelColor);
        label.setColour(juce::Label::textColourId, juce::Colour(0xffcccccc));
        label.setColour(juce::Label::backgroundWhenEditingColourId, panelColor);
    }
    repaint();
}

void ChainerStepPanelMain::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChainerStepPanelMain::resized()
{
    const int W = juce::jmax(getWidth() - 2, 0), H = juce::jmax(getHeight() - 2, 0);
    // The number column takes 2% of the width, followed by a 1 pixel gap when there is room; the
    // rows take the rest.
    const int Lw = juce::jmin(W, (int) ((float) W * 0.02f));
    const int gap = W - Lw > 0 ? 1 : 0;
    const int Rw = W - Lw - gap;
    const int rowX = 1 + Lw + gap;

    // The play bar is 8% of H, clamped to 1..8. Four row slots of 24% each sit below it, 1 pixel
    // apart and centred. For example, H 200 gives Bh 8, gap2 9, Rh 43 and y0 22.
    const int Bh = juce::jmin(juce::jlimit(1, 8, (int) ((float) H * 0.08f)), H);
    const int R = H - Bh;
    const int gap2 = juce::jmin(juce::jlimit(1, 12, (int) ((float) R * 0.05f)), R);
    const int Rh = (int) ((float) (R - gap2) * 0.24f);
    const int y0 = 1 + Bh + gap2 + (int) ((float) (R - gap2 - 4 * Rh - 3) * 0.5f);
    for (int i = 0; i < numTracks / 2; ++i)
    {
        const int y = y0 + i * (Rh + 1);
        // Rows i and i+4 share one slot, since setTrkSelIndex only ever shows one of each pair.
        for (int j : {i, i + 4})
        {
            rows[(size_t) j]->setBounds(rowX, y, Rw, Rh);
            labels[(size_t) j].setBounds(1, y, Lw, juce::jmax(Rh, 0));
        }
    }

    playPosBar->setBounds(rowX, 1, Rw, Bh);
    playPosBar->cells.clear();
    // Every row has the same step geometry, so the first row's cells place the bar's cells.
    for (const auto& cell : rows[0]->cells)
        playPosBar->cells.add(cell);
    playPosBar->createBgPath();
    // The timer starts only after the first layout; each later resize starts it again at pollMs.
    playPosBar->startTimer(ChainerPlayPosBar::pollTimer, ChainerPlayPosBar::pollMs);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChordPoolPanel.h"

#include "ZuCLAF_BaseBase.h"
#include "ZuConvert.h"
#include "ZuStyleProps.h"

namespace
{
// Fill for the chord name in the drag image. It is a fixed value and does not come from the theme.
const juce::Colour dragNameColour{0xffe0e0e0};

// Every fractional size in this file goes through this, by way of double, before it becomes
// pixels.
int trunc(float v)
{
    return zu::toIntSaturating((double) v);
}
} // namespace

// The tile's background is fixed here from the theme. ChordItem has no colorMapping, so a later
// skin change leaves the tiles as they were built.
ChordItem::ChordItem() : backgroundColour(theme->chordBgColor.darker(1.5f))
{
    setTooltip("Drag and drop this chord type to the target note");
    outline.setFill(theme->chordDarkColor);
    name.setFill(theme->chordLightColor);
    // The drawables let clicks through, so hover, tooltip and drag events land on the tile itself.
    drawables.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(drawables);
    setMouseClickGrabsKeyboardFocus(false);
    setWantsKeyboardFocus(false);
}

ChordItem::~ChordItem()
{
    drawables.removeAllChildren();
}

void ChordItem::setChordIndex(int index)
{
    chordIndex = index;
    // Only the name lookup is clamped. An index below zero shows the first type's name and one
    // past the end shows the last's, while chordIndex keeps the value given.
    const auto text = tables->getChordNameStr(juce::jlimit(0, DispShareData::numChordTypes - 1, index));
    juce::GlyphArrangement glyphs;
    // The 80 by 80 box only shapes the glyphs. updateDrawpath rescales the path to the tile, so
    // this size never reaches the screen.
    glyphs.addFittedText(ZuCLAF_BaseBase::faceFont("Medium", 24.0f, juce::Font::bold), text, 0.0f, 0.0f, 80.0f, 80.0f,
                         juce::Justification::centred, 1, 0.5f);
    // createPath adds to the path it is given, so the old name is cleared first.
    nameOutline.clear();
    glyphs.createPath(nameOutline);
    updateDrawpath();
}

void ChordItem::updateDrawpath()
{
    // The composite shows the two paths; it never owns them.
    for (int i = drawables.getNumChildComponents(); --i >= 0;)
        drawables.removeChildComponent(i);

    juce::Path frame;
    frame.addRoundedRectangle(inner, 2.0f);
    juce::Path stroked;
    // The frame becomes a 1-pixel stroke outline, which the outline drawable then fills.
    juce::PathStrokeType(1.0f).createStrokedPath(stroked, frame);
    outline.setPath(stroked);

    juce::Path text(nameOutline);
    if (!text.isEmpty())
    {
        const float x = inner.getX(), y = inner.getY(), w = inner.getWidth(), h = inner.getHeight();
        // The name fills the middle band, keeping its proportions: 1 pixel in from each side and
        // from 28% to 72% of the height. With inner 78 by 40, the band starts 11.2 down and is
        // 17.6 high.
        text.applyTransform(text.getTransformToScaleToFit(x + 1.0f, y + 0.28f * h, juce::jmax(w - 2.0f, 0.0f),
                                                          juce::jmax(h - 0.56f * h, 0.0f), true));
    }
    name.setPath(text);
    // Every child was removed at the top, so each call leaves exactly these two drawables in the
    // composite.
    drawables.addAndMakeVisible(outline);
    drawables.addAndMakeVisible(name);
    drawables.setBounds(getLocalBounds());
}

void ChordItem::resized()
{
    // Insets 1 pixel on every side. A tile under 2 pixels wide or high gets an empty area.
    inner = {1.0f, 1.0f, (float) juce::jmax(getWidth() - 2, 0), (float) juce::jmax(getHeight() - 2, 0)};
    updateDrawpath();
}

void ChordItem::paint(juce::Graphics& g)
{
    g.fillAll(backgroundColour);
    // Passing true also counts the pointer over the child drawables. mouseEnter and mouseExit
    // repaint, so the overlay follows the pointer.
    if (isMouseOver(true))
    {
        g.setColour(hoverColour.withAlpha(0.35f));
        g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    }
}

void ChordItem::mouseEnter(const juce::MouseEvent&)
{
    repaint();
}

void ChordItem::mouseExit(const juce::MouseEvent&)
{
    repaint();
}

void ChordItem::mouseDown(const juce::MouseEvent&) {}

// The image is drawn 1.5 times the tile's height, at the primary display's scale. It is then
// scaled down to logical pixels, with 30% of each dimension taken off each side. For an 80 by 40
// tile the image is 60 high, and the result is 80 - 48 = 32 by 60 - 36 = 24.
juce::Image ChordItem::createDragImage() const
{
    const int w = juce::jmax(0, getWidth()), h = juce::jmax(0, getHeight());
    const int h15 = trunc(1.5f * (float) h);
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    // With no primary display the scale is 1.
    const float scale = display != nullptr ? (float) display->scale : 1.0f;
    const float iw = (float) w * scale, ih = (float) h15 * scale;

    // At least one pixel each way, so a zero-sized tile still gets an image.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, juce::roundToInt(iw)), juce::jmax(1, juce::roundToInt(ih)),
                      true);
    {
        juce::Graphics g(image);
        juce::Path text(nameOutline);
        if (!text.isEmpty())
        {
            text.applyTransform(text.getTransformToScaleToFit(0.0f, 0.0f, iw, ih, true));
            g.setColour(dragNameColour);
            g.fillPath(text);
        }
    }
    return image.rescaled(juce::jmax(0, w - 2 * trunc(0.3f * (float) w)),
                          juce::jmax(0, h15 - 2 * trunc(0.3f * (float) h15)), juce::Graphics::mediumResamplingQuality);
}

void ChordItem::mouseDrag(const juce::MouseEvent&)
{
    // The search starts at the tile's parent. Without a container, or while a drag is running,
    // nothing starts.
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(getParentComponent());
    if (container == nullptr || container->isDragAndDropActive())
        return;
    const auto image = createDragImage();
    // Set before the drag starts, so NoteUnit::itemDropped can read it from the source component.
    // The id is index + 1, so tile 0 stores 1.
    ZuStyle::set(*this, ZuStyle::chordindex, chordIndex + 1);
    // The scale is 1.0 because the image is already at logical size. Passing true lets the drag
    // reach other JUCE windows.
    container->startDragging(dragDescription, this, juce::ScaledImage(image, 1.0), true);
}

ChordPoolPanel::ChordPoolPanel()
{
    panelColor = colorTheme->chordBgColor;
    for (int i = 0; i < numItems; ++i)
    {
        addAndMakeVisible(items[(size_t) i]);
        // Tile i shows type i, so the i-th tile drags id i + 1.
        items[(size_t) i].setChordIndex(i);
    }
}

void ChordPoolPanel::paint(juce::Graphics& g)
{
    g.fillAll(panelColor);
}

void ChordPoolPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // With a 702 by 100 panel: c = 5, d = 90, row height 29, column width 100, x0 = 2 and y0 = 7.
    // Tile 8 (row 1, column 1) lands at 102, 36 with size 98 by 27.
    const int c = juce::jlimit(1, 6, trunc(0.05f * (float) H));
    const int d = juce::jmax(H - 2 * c, 0);
    const int R = trunc(0.33f * (float) d);
    const int iw = juce::jmax(W - 2, 0);
    const int C = iw / numColumns;
    // Columns and rows are centred in whatever the whole cells leave over.
    const int x0 = 2 + trunc(0.5f * (float) (iw - numColumns * C));
    const int y0 = 1 + c + trunc(0.5f * (float) (d - numRows * R));
    for (int i = 0; i < numItems; ++i)
    {
        const int row = i / numColumns, column = i % numColumns;
        items[(size_t) i].setBounds(x0 + column * C, y0 + row * R, juce::jmax(C - 2, 0), juce::jmax(R - 2, 0));
    }
}

void ChordPoolPanel::colorMapping()
{
    // Only the panel's own colour follows the theme. The tiles keep their build-time background.
    panelColor = colorTheme->chordBgColor;
    repaint();
}

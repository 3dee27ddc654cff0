// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCLAF_Base.h"

#include "ZuIcons.h"
#include "ZuNameFields.h"
#include "ZuStyleProps.h"

namespace
{
// The colour a list component specifies, else the look-and-feel's.
juce::Colour listColour(juce::DirectoryContentsDisplayComponent& list, juce::LookAndFeel& laf, int id)
{
    // The display component is normally also a Component; then the colour comes from the list
    // itself, where a colour set on that list wins, and otherwise from this look-and-feel.
    if (auto* c = dynamic_cast<juce::Component*>(&list))
        return c->findColour(id);
    return laf.findColour(id);
}

// Clamps only the width and height to zero, so a layout that runs out of room gives an empty
// rectangle instead of a negative one; for example, nonNegative(5, 5, -3, 10) gives (5, 5, 0, 10).
juce::Rectangle<int> nonNegative(int x, int y, int w, int h)
{
    return {x, y, juce::jmax(0, w), juce::jmax(0, h)};
}
} // namespace

// Scrollbars -----------------------------------------------------------------

bool ZuCLAF_Base::areScrollbarButtonsVisible()
{
    // With no arrow buttons at either end, the whole bar is track for the thumb.
    return false;
}

// The result is in the bar's coordinates and is drawn as a rounded rectangle by drawScrollbar.
juce::Rectangle<int> ZuCLAF_Base::scrollbarThumb(int x, int y, int width, int height, bool isVertical, int thumbStart,
                                                 int thumbSize, bool hovered)
{
    // Along the bar the thumb spans thumbStart to thumbStart + thumbSize; across the bar it spans
    // the whole bar.
    const int X = isVertical ? x : thumbStart;
    const int Y = isVertical ? thumbStart : y;
    const int W = isVertical ? width : thumbSize;
    const int H = isVertical ? thumbSize : height;

    // Hovered or pressed, the thumb fills nearly the full bar: 1 px in on the long sides and 2 px
    // in at the ends.
    if (hovered)
        return isVertical ? nonNegative(X + 1, Y + 2, W - 2, H - 4) : nonNegative(X + 2, Y + 1, W - 4, H - 2);

    // At rest the thumb is thinner across the bar.
    if (isVertical)
    {
        // A quarter of the cross size is cut from each side: a 12 px wide vertical bar gives q = 3
        // and a 6 px thumb. The cast truncates, so bars under 4 px wide get q = 0 and no thinning.
        const int q = (int) ((float) W * 0.25f);
        return nonNegative(X + q, Y + 2, W - 2 * q, H - 4);
    }
    // The same rule for horizontal bars, taken from the bar's height.
    const int q = (int) ((float) H * 0.25f);
    return nonNegative(X + 1, Y + q, W - 2, H - 2 * q);
}

void ZuCLAF_Base::drawScrollbar(juce::Graphics& g, juce::ScrollBar& bar, int x, int y, int width, int height,
                                bool isVertical, int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown)
{
    g.fillAll(bar.findColour(juce::ScrollBar::backgroundColourId));

    auto colour = bar.findColour(juce::ScrollBar::thumbColourId);
    // Only hovering brightens the colour; pressing keeps the base colour, but the thumb still
    // widens because the hovered flag below is isMouseOver || isMouseDown.
    if (isMouseOver)
        colour = colour.brighter(0.25f);

    const auto thumb =
        scrollbarThumb(x, y, width, height, isVertical, thumbStart, thumbSize, isMouseOver || isMouseDown);
    g.setColour(colour);
    g.fillRoundedRectangle(thumb.toFloat(), 3.0f);
}

// Alert windows --------------------------------------------------------------

juce::AlertWindow* ZuCLAF_Base::createAlertWindow(const juce::String& title, const juce::String& message,
                                                  const juce::String& button1, const juce::String& button2,
                                                  const juce::String& button3, juce::MessageBoxIconType iconType,
                                                  int numButtons, juce::Component* associatedComponent)
{
    // The window is built on the heap and returned as a raw pointer, so whoever calls this owns
    // it.
    auto* window = new juce::AlertWindow(title, message, iconType, associatedComponent);
    // Transparent button fills, so the alert's buttons show only their text over the box's
    // gradient.
    window->setColour(juce::TextButton::buttonColourId, juce::Colour(0x00000000));
    window->setColour(juce::TextButton::buttonOnColourId, juce::Colour(0x00000000));

    using juce::KeyPress;
    // Each shortcut letter is the lowercased first character of its button's text. If the first
    // two buttons share a letter, the second loses its letter, so one key never answers both. For
    // example, "Save" and "Skip" both give 's', and only Save answers to 's'.
    const KeyPress letter1((int) juce::CharacterFunctions::toLowerCase(button1[0]), 0, 0);
    KeyPress letter2((int) juce::CharacterFunctions::toLowerCase(button2[0]), 0, 0);
    if (letter1 == letter2)
        letter2 = KeyPress();

    // Return values: one button returns 0 and answers both Escape and Return. Two buttons return 1
    // (Return) and 0 (Escape). Three buttons return 1, 2 and 0, and only the third takes a fixed
    // key, Escape. Any other count adds no buttons.
    if (numButtons == 1)
    {
        window->addButton(button1, 0, KeyPress(KeyPress::escapeKey), KeyPress(KeyPress::returnKey));
    }
    else if (numButtons == 2)
    {
        window->addButton(button1, 1, KeyPress(KeyPress::returnKey), letter1);
        window->addButton(button2, 0, KeyPress(KeyPress::escapeKey), letter2);
    }
    else if (numButtons == 3)
    {
        window->addButton(button1, 1, letter1);
        window->addButton(button2, 2, letter2);
        window->addButton(button3, 0, KeyPress(KeyPress::escapeKey));
    }
    return window;
}

// Only a taskbar entry and a drop shadow are requested; no other peer flags, such as a title bar,
// are set.
int ZuCLAF_Base::getAlertBoxWindowFlags()
{
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// The three alert fonts below are sized from this height.
int ZuCLAF_Base::getAlertWindowButtonHeight()
{
    return alertButtonHeight;
}

// All three alert fonts use the bold "Medium" face. The 2.0f height is replaced by a point height
// of 0.58 (title), 0.57 (message) or 0.4 (buttons) of the button height; for a 40 px button height
// that gives 23.2, 22.8 and 16 points.
juce::Font ZuCLAF_Base::getAlertWindowTitleFont()
{
    return faceFont("Medium", 2.0f, juce::Font::bold).withPointHeight(0.58f * (float) alertButtonHeight);
}

juce::Font ZuCLAF_Base::getAlertWindowMessageFont()
{
    return faceFont("Medium", 2.0f, juce::Font::bold).withPointHeight(0.57f * (float) alertButtonHeight);
}

juce::Font ZuCLAF_Base::getAlertWindowFont()
{
    return faceFont("Medium", 2.0f, juce::Font::bold).withPointHeight(0.4f * (float) alertButtonHeight);
}

void ZuCLAF_Base::drawAlertBox(juce::Graphics& g, juce::AlertWindow& window, const juce::Rectangle<int>& textArea,
                               juce::TextLayout& textLayout)
{
    // The window is first filled opaque black, then covered by the gradient.
    g.fillAll(juce::Colour(0xff000000));
    const auto bounds = window.getLocalBounds().toFloat();
    const juce::Colour base(0xff1d4443);
    // The gradient runs from the left edge to 1.2 times the width, so the right edge reaches only
    // about 83% of the way to the brighter end.
    g.setGradientFill(juce::ColourGradient(base, bounds.getX(), bounds.getCentreY(), base.brighter(0.1f),
                                           1.2f * bounds.getWidth(), bounds.getCentreY(), false));
    g.fillRect(bounds);

    // The icon is the window height plus 20, capped at 130. With extra components or more than two
    // buttons it is also capped at the text height plus 50: a 60 px text area then gives 110.
    int iconSize = juce::jmin(window.getHeight() + 20, 130);
    if (window.containsAnyExtraComponents() || window.getNumButtons() > 2)
        iconSize = juce::jmin(iconSize, textArea.getHeight() + 50);
    // The square starts a tenth of its size above and left of the window, so part of it is cut
    // off; a 130 px icon starts at (-13, -13).
    const juce::Rectangle<int> iconRect(-iconSize / 10, -iconSize / 10, iconSize, iconSize);

    int iconSpace = 0;
    const auto type = window.getAlertType();
    if (type != juce::MessageBoxIconType::NoIcon)
    {
        juce::Path icon;
        // The default is '?' in a circle; a warning gets '!' in a rounded triangle, and an info
        // icon gets 'i' in a circle.
        char character = '?';
        juce::uint32 colour = 0x40b69900;
        if (type == juce::MessageBoxIconType::WarningIcon)
        {
            character = '!';
            colour = 0x55ff5555;
            icon.addTriangle((float) iconRect.getCentreX(), (float) iconRect.getY(), (float) iconRect.getRight(),
                             (float) iconRect.getBottom(), (float) iconRect.getX(), (float) iconRect.getBottom());
            icon = icon.createPathWithRoundedCorners(5.0f);
        }
        else
        {
            if (type == juce::MessageBoxIconType::InfoIcon)
            {
                character = 'i';
                colour = 0x605555ff;
            }
            icon.addEllipse(iconRect.toFloat());
        }

        // The character is fitted at 0.9 of the square's height and added to the same path. With
        // even-odd filling, the glyph's strokes cancel where they overlap the shape, so the letter
        // shows as a cutout.
        juce::GlyphArrangement glyphs;
        glyphs.addFittedText(juce::Font((float) iconRect.getHeight() * 0.9f, juce::Font::bold),
                             juce::String::charToString((juce::juce_wchar)(juce::uint8) character),
                             (float) iconRect.getX(), (float) iconRect.getY(), (float) iconRect.getWidth(),
                             (float) iconRect.getHeight(), juce::Justification::centred, false);
        glyphs.createPath(icon);
        icon.setUsingNonZeroWinding(false);
        g.setColour(juce::Colour(colour));
        g.fillPath(icon);
        // Whenever an icon is drawn, the text moves right by a fixed 80 px, whatever the icon's
        // size.
        iconSpace = 80;
    }

    g.setColour(window.findColour(juce::AlertWindow::textColourId).withAlpha(0.8f));
    auto area = textArea.withTrimmedLeft(iconSpace);
    textLayout.draw(g, area.toFloat());
}

// File browser ---------------------------------------------------------------

void ZuCLAF_Base::layoutFileBrowserComponent(juce::FileBrowserComponent& browser,
                                             juce::DirectoryContentsDisplayComponent* list,
                                             juce::FilePreviewComponent* preview, juce::ComboBox* pathBox,
                                             juce::TextEditor* filenameBox, juce::Button* goUpButton)
{
    // The content gets 20 px side margins and 5 px at the top and bottom. Every removeFromTop
    // below is capped at the remaining height, so a tiny browser ends with empty rows rather than
    // negative ones.
    auto area = browser.getLocalBounds().reduced(20, 5);
    const int w = area.getWidth();

    // The top row is 24 px high. The path box takes w - 50, and the go-up button is 44 px wide, 6
    // px after it. With w = 500: path box 450, button from 456 to 500.
    auto top = area.removeFromTop(juce::jmin(area.getHeight(), 24));
    if (pathBox != nullptr)
        pathBox->setBounds(nonNegative(top.getX(), top.getY(), w - 50, top.getHeight()));
    if (goUpButton != nullptr)
        goUpButton->setBounds(top.getX() + juce::jmax(0, w - 50) + 6, top.getY(), 44, top.getHeight());

    area.removeFromTop(juce::jmin(area.getHeight(), 10));
    auto nameRow = area.removeFromTop(juce::jmin(area.getHeight(), 24));
    if (filenameBox != nullptr)
    {
        // The name box is indented 28 px (all of w when narrower) and takes the rest of the row.
        const int indent = juce::jmin(w, 28);
        filenameBox->setBounds(nonNegative(nameRow.getX() + indent, nameRow.getY(), w - indent, nameRow.getHeight()));
        filenameBox->setTextToShowWhenEmpty("Enter the preset name here",
                                            filenameBox->findColour(juce::TextEditor::textColourId).withAlpha(0.5f));
        // Every chooser that saves names a preset file, whichever panel
        // opened it: the name typed here becomes the preset's name.
        if (browser.isSaveMode())
            zu::namefields::limitToPresetFileName(*filenameBox);
    }

    // The preview takes the right third of what remains; for w = 600, that is 200 px.
    if (preview != nullptr)
        preview->setBounds(area.removeFromRight(juce::jmin(w, w / 3)));

    if (auto* listComponent = dynamic_cast<juce::Component*>(list))
    {
        // The list sits 10 px below the name row and leaves 20 px empty at the bottom.
        area.removeFromTop(juce::jmin(area.getHeight(), 10));
        listComponent->setBounds(nonNegative(area.getX(), area.getY(), area.getWidth(), area.getHeight() - 20));
    }
}

void ZuCLAF_Base::drawFileBrowserRow(juce::Graphics& g, int width, int height, const juce::File&,
                                     const juce::String& filename, juce::Image*, const juce::String& sizeText,
                                     const juce::String& timeText, bool isDirectory, bool isSelected, int,
                                     juce::DirectoryContentsDisplayComponent& list)
{
    using DC = juce::DirectoryContentsDisplayComponent;
    // Selected rows get the list's highlight fill under the icon and text.
    if (isSelected)
        g.fillAll(listColour(list, *this, DC::highlightColourId));

    // The image JUCE passes is not drawn: folders and files get our icons.
    auto icon = isDirectory ? ZuIcons::load(ZuIconData::svgFolder, ZuIconData::svgFolderSize)
                            : ZuIcons::load(ZuIconData::svgFile, ZuIconData::svgFileSize);
    if (!isDirectory)
        icon.closeSubPath();
    // The icon box is 24 px wide at x = 4, with 4 px above and below. A row of 8 px or less gives
    // an empty box, and no icon is drawn.
    const juce::Rectangle<float> iconArea(4.0f, 4.0f, 24.0f, (float) juce::jmax(0, height - 8));
    // The icon and the size and time columns use this look-and-feel's text colour, a little
    // darker, not the list's own colour.
    const auto detailColour = findColour(DC::textColourId).darker(0.2f);
    if (!iconArea.isEmpty())
    {
        g.setColour(detailColour);
        g.fillPath(icon, icon.getTransformToScaleToFit(iconArea, true));
    }

    g.setColour(isSelected ? listColour(list, *this, DC::highlightedTextColourId)
                           : listColour(list, *this, DC::textColourId));
    g.setFont(faceFont("Medium", 0.7f * (float) height, juce::Font::bold));

    // Only file rows wider than fileRowDetailWidth get size and time columns; folders never do.
    // The name runs from 32 to 70% of the width, the size ends 8 px before 80%, and the time ends
    // 8 px before the right edge. At width 400: name 32–280, size 280–312, time 320–392.
    if (width > fileRowDetailWidth && !isDirectory)
    {
        const int a = juce::roundToInt(0.7f * (float) width);
        const int b = juce::roundToInt(0.8f * (float) width);
        g.drawFittedText(filename, 32, 0, a - 32, height, juce::Justification::centredLeft, 1);

        g.setFont(faceFont("Medium", 0.5f * (float) height, juce::Font::bold));
        g.setColour(detailColour);
        g.drawFittedText(sizeText, a, 0, b - a - 8, height, juce::Justification::centredRight, 1);
        g.drawFittedText(timeText, b, 0, width - 8 - b, height, juce::Justification::centredRight, 1);
    }
    else
    {
        // Narrow rows and folders give the name everything right of the icon.
        g.drawFittedText(filename, 32, 0, width - 32, height, juce::Justification::centredLeft, 1);
    }
}

// Popup menus ----------------------------------------------------------------

void ZuCLAF_Base::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    // The whole menu background is one colour; the size arguments are not needed.
    g.fillAll(findColour(juce::PopupMenu::backgroundColourId));
}

void ZuCLAF_Base::preparePopupMenuWindow(juce::Component&) {}

// For any height of zero or more, this is simply 0.65 of the height; 24 gives 15.6.
float ZuCLAF_Base::popupItemFontHeight(int areaHeight)
{
    return juce::jmin((float) areaHeight, 0.65f * (float) areaHeight);
}

// The icon box is the item reduced by 1 px, 0.75 of that height wide, then inset by 15% of the
// height clamped to 3–12 px. For a 26 px item: r is 24 high, inset 3, width 18, giving a 12 × 18
// box.
juce::Rectangle<int> ZuCLAF_Base::popupItemIconArea(juce::Rectangle<int> area)
{
    const auto r = area.reduced(1);
    const int inset = juce::jlimit(3, 12, (int) (0.15f * (float) r.getHeight()));
    const int width = juce::jmin(r.getWidth(), (int) (0.75f * (float) r.getHeight()));
    return r.withWidth(width).reduced(inset);
}

void ZuCLAF_Base::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                    bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                    const juce::String& text, const juce::String& shortcutText,
                                    const juce::Drawable* icon, const juce::Colour* textColour)
{
    // A separator is two 1 px lines at the vertical middle, dark over light, 5 px in from each
    // side.
    if (isSeparator)
    {
        auto r = area.reduced(5, 0);
        r.removeFromTop(area.getHeight() / 2 - 1);
        g.setColour(juce::Colour(0x33000000));
        g.fillRect(r.removeFromTop(1));
        g.setColour(juce::Colour(0x66ffffff));
        g.fillRect(r.removeFromTop(1));
        return;
    }

    auto r = area.reduced(1);
    auto colour = textColour != nullptr ? *textColour : findColour(juce::PopupMenu::textColourId);
    // Highlighting replaces any custom text colour with the menu's highlighted text colour;
    // inactive items are drawn at 30% alpha.
    if (isHighlighted)
    {
        g.setColour(findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect(r);
        colour = findColour(juce::PopupMenu::highlightedTextColourId);
    }
    g.setColour(colour.withMultipliedAlpha(isActive ? 1.0f : 0.3f));

    auto font = faceFont("Medium", popupItemFontHeight(area.getHeight()), juce::Font::bold);
    g.setFont(font);

    // The icon and the tick share one box; a ticked item with an icon shows only the icon.
    const auto iconArea = popupItemIconArea(area).toFloat();
    if (icon != nullptr)
    {
        icon->drawWithin(g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                         1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape(1.0f);
        g.fillPath(tick, tick.getTransformToScaleToFit(iconArea, true));
    }

    if (hasSubMenu)
    {
        // The arrow's size comes from the menu font's ascent, not from the item font, and it
        // points right from the item's right edge.
        const auto a = 0.6f * getPopupMenuFont().getAscent();
        const auto x = (float) r.getRight() - a;
        const auto cy = (float) r.getCentreY();
        juce::Path arrow;
        arrow.addTriangle(x, cy - a * 0.5f, x, cy + a * 0.5f, x + 0.6f * a, cy);
        g.fillPath(arrow);
    }

    // The text starts after a left column as wide as the icon box (0.75 of the height) and stops 3
    // px short of the right. drawFittedText may squeeze it to 65% width before truncating.
    r.removeFromLeft(juce::jmin(r.getWidth(), (int) (0.75f * (float) r.getHeight())));
    r.removeFromRight(juce::jmin(3, r.getWidth()));
    g.drawFittedText(text, r, juce::Justification::centredLeft, 1, 0.65f);

    if (shortcutText.isNotEmpty())
    {
        // The shortcut is drawn at 75% of the item font's height and 95% of its width,
        // right-aligned over the same area as the text.
        auto small = font.withHeight(font.getHeight() * 0.75f);
        small.setHorizontalScale(0.95f);
        g.setFont(small);
        g.drawText(shortcutText, r, juce::Justification::centredRight, true);
    }
}

// Combo boxes, slider bubbles, call-outs -------------------------------------

void ZuCLAF_Base::drawComboBoxTextWhenNothingSelected(juce::Graphics& g, juce::ComboBox& box, juce::Label& label)
{
    // The placeholder drops to 30% alpha when the box is disabled. Its line count is how many font
    // heights fit, at least one: a 40 px area with a 16 px font allows 2 lines.
    g.setColour(findColour(juce::ComboBox::textColourId).withAlpha(box.isEnabled() ? 1.0f : 0.3f));
    const auto font = label.getLookAndFeel().getLabelFont(label);
    g.setFont(font);
    const auto area = getLabelBorderSize(label).subtractedFrom(label.getBounds());
    g.drawFittedText(box.getTextWhenNothingSelected(), area, label.getJustificationType(),
                     juce::jmax(1, (int) ((float) area.getHeight() / font.getHeight())),
                     label.getMinimumHorizontalScale());
}

juce::Font ZuCLAF_Base::getSliderPopupFont(juce::Slider& slider)
{
    // The font height is a per-slider style factor (0.3 by default) times the slider height,
    // rounded to whole pixels; a 50 px slider gives 15.
    const float factor = ZuStyle::real(slider, ZuStyle::popupfontsize, 0.3f);
    return faceFont("SemiBold", (float) juce::roundToInt((float) slider.getHeight() * factor), juce::Font::bold);
}

int ZuCLAF_Base::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above;
}

void ZuCLAF_Base::drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                           juce::Image& cachedImage)
{
    // The shadow is the expensive part; the box keeps it between paints.
    if (cachedImage.isNull())
    {
        // The shadow image is the box's size, drawn once with an 8 px black shadow offset 2 px
        // down.
        cachedImage = juce::Image(juce::Image::ARGB, box.getWidth(), box.getHeight(), true);
        juce::Graphics shadow(cachedImage);
        juce::DropShadow(juce::Colour(0xff000000), 8, {0, 2}).drawForPath(shadow, path);
    }

    // The cached shadow goes first; then the fill and a 2.5 px outline are drawn over it at each
    // paint.
    g.drawImageAt(cachedImage, 0, 0);
    g.setColour(box.findColour(juce::BubbleComponent::backgroundColourId));
    g.fillPath(path);
    g.setColour(box.findColour(juce::BubbleComponent::outlineColourId));
    g.strokePath(path, juce::PathStrokeType(2.5f));
}

// Floating windows -----------------------------------------------------------

void ZuCLAF_Base::drawDocumentWindowTitleBar(juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                             int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                             bool drawTitleTextOnLeft)
{
    // A bar with no area draws nothing.
    if (w * h == 0)
        return;

    g.setColour(getCurrentColourScheme().getUIColour(ColourScheme::widgetBackground));
    g.fillAll();

    // The title's width is measured but never drawn, so the icon sits where a centred icon and
    // title would start. The icon is scaled to the font height keeping its aspect, plus 4 px. A 64
    // × 32 icon in a 30 px bar gets iconH 19 and iconW 42.
    const juce::Font font((float) h * 0.65f, juce::Font::plain);
    int textW = font.getStringWidth(window.getName());
    int iconW = 0;
    int iconH = 0;
    if (icon != nullptr && icon->getHeight() > 0)
    {
        iconH = (int) font.getHeight();
        iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
    }

    textW = juce::jmin(titleSpaceW, textW + iconW);
    // The start is centred, or at the left when asked, then pulled back so the icon and title end
    // inside the title space.
    int x = drawTitleTextOnLeft ? titleSpaceX : juce::jmax(titleSpaceX, (w - textW) / 2);
    if (x + textW > titleSpaceX + titleSpaceW)
        x = titleSpaceX + titleSpaceW - textW;

    // The window's name itself stays undrawn: the title bar shows the icon only.
    if (icon != nullptr && iconH > 0)
    {
        g.setOpacity(window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin(*icon, x, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
    }
}

// Shapes are drawn in a unit square, and the button scales them to fit. Close is an X, minimise a
// bar, and maximise a plus; maximise alone has a different toggled shape. Any other type returns
// nullptr.
juce::Button* ZuCLAF_Base::createDocumentWindowButton(int buttonType)
{
    juce::Path shape;
    const float thickness = 0.15f;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment({0.0f, 0.0f, 1.0f, 1.0f}, thickness);
        shape.addLineSegment({1.0f, 0.0f, 0.0f, 1.0f}, thickness);
        return new LookAndFeel_V4_DocumentWindowButton("close", juce::Colour(0xffd83473), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment({0.0f, 0.5f, 1.0f, 0.5f}, thickness);
        return new LookAndFeel_V4_DocumentWindowButton("minimise", juce::Colour(0xffaa8811), shape, shape);
    }
    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment({0.5f, 0.0f, 0.5f, 1.0f}, thickness);
        shape.addLineSegment({0.0f, 0.5f, 1.0f, 0.5f}, thickness);

        juce::Path fullscreen;
        fullscreen.startNewSubPath(45.0f, 100.0f);
        fullscreen.lineTo(0.0f, 100.0f);
        fullscreen.lineTo(0.0f, 0.0f);
        fullscreen.lineTo(100.0f, 0.0f);
        fullscreen.lineTo(100.0f, 45.0f);
        fullscreen.addRectangle(45.0f, 45.0f, 100.0f, 100.0f);
        // The outline is replaced by its stroked version, 30 units wide in a 100-unit square, so
        // the toggled shape fills as thick bands.
        juce::PathStrokeType(30.0f).createStrokedPath(fullscreen, fullscreen);
        return new LookAndFeel_V4_DocumentWindowButton("maximise", juce::Colour(0xff0a830a), shape, fullscreen);
    }
    return nullptr;
}

void ZuCLAF_Base::positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                                int titleBarH, juce::Button* minimiseButton,
                                                juce::Button* maximiseButton, juce::Button* closeButton,
                                                bool positionTitleBarButtonsOnLeft)
{
    // The button height is the bar height minus titleBarY when that is positive; the width is 1.2
    // times it. H = 30, Y = 2 gives 28 × 33.
    const int bh = juce::jmin(titleBarH, titleBarH - titleBarY);
    const int bw = (int) ((float) bh * 1.2f);

    // Close is always at the right end, whatever the on-left flag says.
    int x = titleBarX + titleBarW - bw;
    if (closeButton != nullptr)
        closeButton->setBounds(x, titleBarY, bw, bh);

    if (positionTitleBarButtonsOnLeft)
    {
        // No window of the editor asks for these with the flag set: put them
        // at the left end, maximise outermost.
        int left = titleBarX;
        for (auto* b : {maximiseButton, minimiseButton})
            if (b != nullptr)
            {
                b->setBounds(left, titleBarY, bw, bh);
                left += bw;
            }
        return;
    }

    // On the right, maximise sits just left of close and minimise left of that; a missing button
    // leaves no gap.
    for (auto* b : {maximiseButton, minimiseButton})
        if (b != nullptr)
        {
            x -= bw;
            b->setBounds(x, titleBarY, bw, bh);
        }
}

LookAndFeel_V4_DocumentWindowButton::LookAndFeel_V4_DocumentWindowButton(const juce::String& name, juce::Colour c,
                                                                         const juce::Path& normal,
                                                                         const juce::Path& toggled)
    : juce::Button(name), colour(c), normalShape(normal), toggledShape(toggled)
{
}

void LookAndFeel_V4_DocumentWindowButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The fill follows the enclosing window's V4 colour scheme, or plain grey when there is no
    // such window or look-and-feel.
    auto background = juce::Colours::grey;
    if (auto* window = findParentComponentOfClass<juce::ResizableWindow>())
        if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*>(&window->getLookAndFeel()))
            background = v4->getCurrentColourScheme().getUIColour(juce::LookAndFeel_V4::ColourScheme::widgetBackground);
    g.fillAll(background);

    const auto c = (!isEnabled() || down) ? colour.withAlpha(0.6f) : colour;
    const auto h = (float) getHeight();
    // A square as high as the button, centred horizontally; (width − height) / 2 is integer
    // division.
    const auto square = juce::Rectangle<float>((float) ((getWidth() - getHeight()) / 2), 0.0f, h, h);

    g.setColour(c);
    // The disc is 0.62 of the height across and fades to 60% when disabled or pressed. The glyph
    // appears only on hover, in a box 0.3 of the height: 12.4 px and 6 px for a 20 px button.
    g.fillEllipse(square.reduced(0.19f * h));

    if (highlighted)
    {
        const auto& shape = getToggleState() ? toggledShape : normalShape;
        g.setColour(c.darker(1.5f));
        g.fillPath(shape, shape.getTransformToScaleToFit(square.reduced(0.35f * h), true));
    }
}

// Unused helpers -------------------------------------------------------------

void ZuCLAF_Base::drawShinyButtonShape(juce::Graphics& g, float x, float y, float w, float h, float maxCornerSize,
                                       const juce::Colour& baseColour, float strokeWidth, bool flatOnLeft,
                                       bool flatOnRight, bool flatOnTop, bool flatOnBottom)
{
    // Nothing is drawn when a side is not at least 10% longer than the stroke width.
    if (w <= strokeWidth * 1.1f || h <= strokeWidth * 1.1f)
        return;

    // The corner size is capped at half of either side. A corner is rounded only when neither of
    // its two sides is flat.
    const float cs = juce::jmin(maxCornerSize, w * 0.5f, h * 0.5f);
    juce::Path outline;
    outline.addRoundedRectangle(x, y, w, h, cs, cs, !(flatOnLeft || flatOnTop), !(flatOnRight || flatOnTop),
                                !(flatOnLeft || flatOnBottom), !(flatOnRight || flatOnBottom));

    // The stops at 0.5 and 0.51 make a sharp step in brightness halfway down, giving a glossy band
    // across the shape.
    juce::ColourGradient cg(baseColour, 0.0f, y, baseColour.overlaidWith(juce::Colour(0x070000ff)), 0.0f, y + h, false);
    cg.addColour(0.5, baseColour.overlaidWith(juce::Colour(0x33ffffff)));
    cg.addColour(0.51, baseColour.overlaidWith(juce::Colour(0x110000ff)));
    g.setGradientFill(cg);
    g.fillPath(outline);

    g.setColour(juce::Colour(0x80000000));
    g.strokePath(outline, juce::PathStrokeType(strokeWidth));
}

void ZuCLAF_Base::drawButtonShape(juce::Graphics& g, const juce::Path& outline, juce::Colour baseColour, float height)
{
    const float mainBrightness = baseColour.getBrightness();
    const float mainAlpha = baseColour.getFloatAlpha();

    g.setGradientFill(
        juce::ColourGradient(baseColour.brighter(0.2f), 0.0f, 0.0f, baseColour.darker(0.25f), 0.0f, height, false));
    g.fillPath(outline);

    // The white highlight's alpha grows with the square of the brightness: brightness 0.5 and full
    // alpha give 0.1. The stroke is shifted 1 px down and squashed so it stays inside the outline.
    g.setColour(juce::Colours::white.withAlpha(0.4f * mainAlpha * mainBrightness * mainBrightness));
    g.strokePath(outline, juce::PathStrokeType(1.0f),
                 juce::AffineTransform::translation(0.0f, 1.0f).scaled(1.0f, (height - 1.6f) / height));

    g.setColour(juce::Colours::black.withAlpha(0.4f * mainAlpha));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
}

void ZuCLAF_Base::drawForcusLinePath(juce::Path& path, juce::Rectangle<float> rect, float factor)
{
    // Any earlier contents of the path are cleared. Four L-shaped corner marks are built, each arm
    // factor × height long in both directions: a 100 × 20 rectangle with factor 0.25 gets 5 px
    // arms.
    path.clear();
    const float len = factor * rect.getHeight();
    const float l = rect.getX(), t = rect.getY(), r = rect.getRight(), b = rect.getBottom();

    path.startNewSubPath(l, t + len);
    path.lineTo(l, t);
    path.lineTo(l + len, t);

    path.startNewSubPath(r - len, t);
    path.lineTo(r, t);
    path.lineTo(r, t + len);

    path.startNewSubPath(r, b - len);
    path.lineTo(r, b);
    path.lineTo(r - len, b);

    path.startNewSubPath(l + len, b);
    path.lineTo(l, b);
    path.lineTo(l, b - len);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMirabox_CenterPanelMain.h"

#include "ZuConvert.h"
#include "ZuFocusPolicy.h"
#include "ZuStyleProps.h"

namespace
{
// Rounds each value on its own, so the right edge can land one pixel away from a rounded x + w.
juce::Rectangle<int> roundedRect(float x, float y, float w, float h)
{
    return {juce::roundToInt(x), juce::roundToInt(y), juce::roundToInt(w), juce::roundToInt(h)};
}

// The view's top as a fraction of the visible height.
float viewFraction(const juce::Viewport& viewport)
{
    // The divisor is kept at 10 or more, so an empty viewport still gives a finite value: a view
    // at y 300 with 600 px visible gives 0.5.
    return (float) viewport.getViewPositionY() / juce::jmax((float) viewport.getViewHeight(), 10.0f);
}
} // namespace

//==============================================================================

void MyViewport::visibleAreaChanged(const juce::Rectangle<int>&)
{
    // Writes are held back from construction until recallCenterPanelPos, so scrolling caused by
    // building the content does not overwrite the saved position.
    if (!suppressWrites)
        updateVt();
}

// Left empty, so the viewport does not scroll on the wheel by itself.
void MyViewport::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void MyViewport::updateVt()
{
    if (guiTree.isValid())
        guiTree.setProperty("c_scl_p", (double) viewFraction(*this), nullptr);
}

void CustomScrollbar::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Hands the wheel to the enclosing panel's viewport scrollbar, so wheel movement over this bar
    // scrolls the view.
    if (auto* container = findParentComponentOfClass<ZuMirabox_CenterPanelMain>())
        container->getViewport().getVerticalScrollBar().mouseWheelMove(e, wheel);
}

//==============================================================================

ZuMirabox_CenterPanelMain::ZuMirabox_CenterPanelMain(juce::AudioProcessorValueTreeState& state, juce::ValueTree gui,
                                                     juce::ValueTree paramTree, MirabelGlobalData& globalData,
                                                     ScaleData& scaleData, ChordData& chordData,
                                                     CtrPtchSqData& pitchData, LfoData& lfoData)
    : quickBar(gui), content(state, gui, paramTree, globalData, scaleData, chordData, pitchData, lfoData), guiTree(gui)
{
    viewport.guiTree = gui;
    panelColor = colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode);

    addAndMakeVisible(topBarBackground);
    topBarBackground.toBack();
    topBarBackground.setFill(colorTheme->entry(ThemeEntry::panelBgColor, skinMode));
    addAndMakeVisible(quickBar);
    addAndMakeVisible(viewport);

    // Set before the content is attached, so position changes from attaching and the first layouts
    // are not stored; recallCenterPanelPos clears it.
    viewport.suppressWrites = true;
    // false: the viewport does not delete content, which is a member of this panel.
    viewport.setViewedComponent(&content, false);
    // Only a vertical bar is shown.
    viewport.setScrollBarsShown(true, false);
    viewport.setScrollOnDragMode(juce::Viewport::ScrollOnDragMode::never);
    // Both bars get the same style and report to scrollBarMoved, which tells them apart by these
    // names.
    setUpBar(rightBar(), "right");
    addAndMakeVisible(leftBar);
    setUpBar(leftBar, "left");

    setUpButton(editOrderButton, "0", "Turn on this and you can edit the unit order");
    setUpButton(scrollbarButton, "1", "Show/Hide the scrollbar");
    // The scrollbars start shown.
    scrollbarButton.setToggleState(true, juce::dontSendNotification);

    // Leaving edit mode gives the keyboard focus back to the viewport.
    editOrderButton.onClick = [this]
    {
        quickBar.setEditMode(editOrderButton.getToggleState());
        if (!editOrderButton.getToggleState())
            focusViewport();
    };
    // resized reads this toggle to show or hide the scrollbars.
    scrollbarButton.onClick = [this] { resized(); };

    juce::Component::SafePointer<ZuMirabox_CenterPanelMain> self(this);
    // Both follow-ups go through a SafePointer, so they are skipped if this panel is deleted
    // first.
    juce::Timer::callAfterDelay(500,
                                [self]
                                {
                                    if (auto* container = self.getComponent())
                                        container->unitLabelChanged();
                                });
    juce::Timer::callAfterDelay(100,
                                [self]
                                {
                                    if (auto* container = self.getComponent())
                                        container->focusViewport();
                                });
}

// Listeners are removed and look-and-feel pointers cleared before the members are destroyed, so no
// bar or button keeps a pointer to a look-and-feel or listener that is gone.
ZuMirabox_CenterPanelMain::~ZuMirabox_CenterPanelMain()
{
    stopTimer(syncTimer);
    rightBar().removeListener(this);
    leftBar.removeListener(this);
    rightBar().setLookAndFeel(nullptr);
    leftBar.setLookAndFeel(nullptr);
    editOrderButton.setLookAndFeel(nullptr);
    scrollbarButton.setLookAndFeel(nullptr);
}

void ZuMirabox_CenterPanelMain::setUpBar(juce::ScrollBar& bar, const juce::String& name)
{
    // Kept visible even when the content fits.
    bar.setAutoHide(false);
    bar.setLookAndFeel(&baseLookAndFeel.get());
    bar.setColour(juce::ScrollBar::thumbColourId, juce::Colour(0xffa8a8a8));
    bar.setColour(juce::ScrollBar::backgroundColourId,
                  colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode).brighter(0.1f));
    bar.addListener(this);
    bar.setName(name);
}

void ZuMirabox_CenterPanelMain::setUpButton(juce::TextButton& button, const juce::String& name,
                                            const juce::String& tooltip)
{
    const auto colour = colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode);
    addAndMakeVisible(button);
    button.setName(name);
    button.setLookAndFeel(&buttonLookAndFeel.get());
    button.setClickingTogglesState(true);
    button.setTooltip(tooltip);
    ZuStyle::set(button, ZuStyle::fontsize, (double) 0.91f);
    ZuStyle::set(button, ZuStyle::bgcolor, colour);
    ZuStyle::set(button, ZuStyle::outlinecolor, juce::Colour(0xff101010));
    button.setColour(juce::TextButton::buttonColourId, colour);
    button.setColour(juce::TextButton::buttonOnColourId, colour);
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff656565));
    button.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffffffff));
}

void ZuMirabox_CenterPanelMain::focusViewport()
{
    ZuFocusPolicy::focusIfWindowHasKeys(viewport);
}

void ZuMirabox_CenterPanelMain::presetIsChanged()
{
    // A preset change rebuilds all panels from the restored ctstate property.
    content.loadPanelStateFromVt();
    focusViewport();
}

void ZuMirabox_CenterPanelMain::setKeyboardFocusToTabPanel()
{
    focusViewport();
}

void ZuMirabox_CenterPanelMain::unitLabelChanged()
{
    quickBar.unitLabelChanged();
}

void ZuMirabox_CenterPanelMain::updateQuickBar()
{
    std::vector<int> order;
    content.getUnitOrderList(order);
    quickBar.update(order);
}

// Scrolls so the unit's panel sits one slotPitch below the view top, keeping the add slot above it
// in view. A panel at y 500 with slotPitch 34 puts the view at 466; the result is clamped between
// 0 and the bar's range maximum.
void ZuMirabox_CenterPanelMain::quickAccessButtonClicked(int unitId)
{
    const int viewY = viewport.getViewPositionY();
    int y = content.getForcustYpos(unitId, viewY, viewY + (int) (0.5f * (float) viewport.getViewHeight()), 0) -
            content.slotPitch;
    y = juce::jmax(y, 0);
    y = juce::jmin(y, zu::toIntSaturating(rightBar().getMaximumRangeLimit()));
    if (y >= 0)
        viewport.setViewPosition(viewport.getViewPositionX(), y);
    // Saved explicitly, since the viewport's own writes may still be suppressed.
    updateScrollPosVt();
}

// Restores the view from the saved fraction times the bar height: 0.5 on a 600 px bar gives 300,
// capped at the range maximum. Clearing suppressWrites afterwards lets scroll changes be saved
// again.
void ZuMirabox_CenterPanelMain::recallCenterPanelPos()
{
    if (guiTree.isValid())
    {
        const float f = guiTree.getProperty("c_scl_p", 0.0).toString().getFloatValue();
        const int y = juce::jmin(zu::toIntSaturating((double) ((float) rightBar().getHeight() * f)),
                                 zu::toIntSaturating(rightBar().getMaximumRangeLimit()));
        if (y >= 0)
            viewport.setViewPosition(viewport.getViewPositionX(), y);
    }
    viewport.suppressWrites = false;
}

void ZuMirabox_CenterPanelMain::updateScrollPosVt()
{
    if (guiTree.isValid())
        guiTree.setProperty("c_scl_p", (double) viewFraction(viewport), nullptr);
}

void ZuMirabox_CenterPanelMain::resized()
{
    ++numLayouts;
    // The view's fraction is read before anything moves and reapplied at the end, so a resize
    // keeps the same relative scroll position.
    const float p = viewFraction(viewport);
    const auto b = getLocalBounds().toFloat();
    const float x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();

    const float t = juce::jmin(2.0f, h);
    const float hf = h - t;
    const float y0 = y + t;
    // The top bar sits below a 2 px strip and is 4.5% of the remaining height, at least 18 px but
    // never taller than what is left: at a height of 802 it is 36 px.
    const float barH = juce::jmin(juce::jmax(0.045f * hf, 18.0f), hf);
    juce::Path background;
    background.addRectangle(x, y0, w, barH);
    topBarBackground.setPath(background);

    // The quick bar's margin is 16% of the bar height, at most 6 px, or 1 px on a bar under 6.25
    // px; at 36 px it is 5.76.
    const float m = barH >= 6.25f ? juce::jmin(6.0f, 0.16f * barH) : 1.0f;
    quickBar.setBounds(
        roundedRect(x + 0.05f * w, y0 + m, juce::jmax(0.0f, w - 0.1f * w), juce::jmax(0.0f, barH - 2.0f * m)));
    // Both buttons are 4 px smaller than s across and than barH down; the edit button sits left of
    // the quick bar and the scrollbar button right of it.
    const float s = juce::jmax(0.0f, 1.1f * barH);
    const float qx = (float) quickBar.getX(), qw = (float) quickBar.getWidth();
    const float bw = juce::jmax(0.0f, s - 4.0f), bh = juce::jmax(0.0f, barH - 4.0f);
    editOrderButton.setBounds(roundedRect(qx + 2.0f - 1.5f * s, y0 + 2.0f, bw, bh));
    scrollbarButton.setBounds(roundedRect(qx + qw + 2.0f + 0.5f * s, y0 + 2.0f, bw, bh));

    float top = y0 + barH;
    float restH = hf - barH;
    // A 2 px strip separates the top bar from the view, when that much height is left.
    const float strip = juce::jmin(2.0f, restH);
    top += strip;
    restH -= strip;

    float sbW = 0.0f;
    int contentH = 0;
    if (scrollbarButton.getToggleState())
    {
        // Each scrollbar is 2% of the view height and at least 4 px; the content is laid out 2 *
        // sbW narrower to leave room for the left bar and the viewport's own bar.
        sbW = juce::jmax(4.0f, 0.02f * restH);
        contentH = content.calcChildBounds(roundedRect(x, top, juce::jmax(0.0f, w - 2.0f * sbW), restH));
        const float barW = juce::jmin(sbW, w);
        const float g = juce::jmin(1.0f, w - barW);
        leftBar.setBounds(roundedRect(x, top, barW, restH));
        leftBar.setVisible(true);
        viewport.setScrollBarsShown(true, false);
        viewport.setBounds(roundedRect(x + barW + g, top, w - barW - g, restH));
        viewport.setScrollBarThickness((int) sbW);
        // One step of the vertical bar scrolls 20% of the view height.
        viewport.setSingleStepSizes(0, (int) (0.2f * restH));
    }
    else
    {
        contentH = content.calcChildBounds(roundedRect(x, top, w, restH));
        leftBar.setVisible(false);
        viewport.setScrollBarsShown(false, false);
        viewport.setBounds(roundedRect(x, top, w, restH));
        viewport.setScrollBarThickness(0);
    }

    const int viewW = viewport.getWidth();
    // The content fills the viewport minus its scrollbar and is one pixel shorter than
    // calcChildBounds returned, never negative.
    content.setSize(viewW - juce::jmin((int) sbW, viewW), juce::roundToInt(juce::jmax(0.0f, (float) contentH - 1.0f)));
    viewport.setViewPosition(viewport.getViewPositionX(), (int) ((float) viewport.getViewHeight() * p));
    // The left bar is synced later through syncTimer, so it copies the right bar's range after
    // this layout.
    startTimer(syncTimer, syncDelayMs);
}

void ZuMirabox_CenterPanelMain::timerCallback(int timerId)
{
    if (timerId != syncTimer)
        return;
    stopTimer(syncTimer);
    // A hidden left bar is not synced.
    if (!leftBar.isVisible())
        return;
    // Quietly: a notification would arrive later with the left bar's range of
    // now, and a build or restore in between (both timers overdue on a busy
    // message thread) would be scrolled back. The user's own moves of the
    // left bar still notify.
    auto& right = rightBar();
    leftBar.setRangeLimits(right.getRangeLimit(), juce::dontSendNotification);
    leftBar.setCurrentRange(right.getCurrentRange(), juce::dontSendNotification);
}

void ZuMirabox_CenterPanelMain::scrollBarMoved(juce::ScrollBar* bar, double newRangeStart)
{
    if (bar == nullptr)
        return;
    // The left bar drives the right one with notification so the viewport scrolls; the right one
    // updates the left one quietly, so the two do not call each other back.
    if (bar->getName() == "left")
        rightBar().setCurrentRangeStart(newRangeStart, juce::sendNotification);
    else if (bar->getName() == "right")
        leftBar.setCurrentRangeStart(newRangeStart, juce::dontSendNotification);
}

void ZuMirabox_CenterPanelMain::colorMapping()
{
    // c1, the top bar colour, also fills both buttons, and their off text is a darker shade of it.
    const auto c1 = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    panelColor = colorTheme->entry(ThemeEntry::unitAreaBgColor, skinMode);
    topBarBackground.setFill(c1);
    quickBar.setSkinMode(skinMode);
    for (auto* button : {&editOrderButton, &scrollbarButton})
    {
        ZuStyle::set(*button, ZuStyle::bgcolor, c1);
        button->setColour(juce::TextButton::buttonOnColourId, c1);
        button->setColour(juce::TextButton::buttonColourId, c1);
        button->setColour(juce::TextButton::textColourOffId, c1.darker(0.9f));
    }
    content.setSkinMode(skinMode);
    repaint();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMessageWindows.h"

#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

ZuMessageWindow::ZuMessageWindow(juce::String titleText, juce::String secondLine, float factor, juce::Colour colour1,
                                 juce::Colour colour2, juce::Colour colour3, juce::Colour colour4, juce::Colour colour5,
                                 juce::Colour colour6)
    : fontFactor(factor), title(std::move(titleText)), subText(std::move(secondLine)), c1(colour1), c2(colour2),
      c3(colour3), c4(colour4), c5(colour5), c6(colour6)
{
}

// Recomputes every area from the current bounds on each call, so it must run before paint reads
// frameArea, titleArea or subTextArea; resized does that.
void ZuMessageWindow::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    // The margin comes from the height and is used on all four sides, so a wide, low window keeps
    // more of its width. With 200 x 100 bounds, m is 35 and the frame is (35, 35, 130, 30); jmax
    // keeps the size at zero when 2 * m passes the width.
    const int m = (int) (0.35f * (float) bounds.getHeight());
    frameArea = {bounds.getX() + m, bounds.getY() + m, juce::jmax(0, bounds.getWidth() - 2 * m),
                 juce::jmax(0, bounds.getHeight() - 2 * m)};
    // Carries on the 200 x 100 example: n = 4, so titleArea is (39, 39, 122, 22), and cutting 10%
    // (2 pixels) off its bottom leaves a height of 20.
    const int n = (int) (0.15f * (float) frameArea.getHeight());
    titleArea = frameArea.reduced(n);
    titleArea.removeFromBottom(juce::jmin((int) (0.1f * (float) titleArea.getHeight()), titleArea.getHeight()));
    // Cleared each time so that without a second line paint never draws into an area left over
    // from an earlier layout.
    subTextArea = {};
    if (subText.isNotEmpty())
    {
        // A second line replaces the factor given to the constructor with 0.33 and splits the
        // title area into two halves. A title height of 20 gives 10 for the title and 10 for
        // subTextArea below it.
        fontFactor = 0.33f;
        const int k = juce::jmin((int) (0.5f * (float) titleArea.getHeight()), titleArea.getHeight());
        subTextArea = titleArea.removeFromBottom(k);
    }
}

void ZuMessageWindow::resized()
{
    calcGuiBaseStuff();
}

void ZuMessageWindow::paint(juce::Graphics& g)
{
    // Both lines share one font, sized from the title area after any split times fontFactor;
    // drawFittedText may use up to 10 lines and squeeze the text horizontally down to 10% before
    // it cuts it.
    g.fillAll(juce::Colour(0xff000000));
    g.setColour(c1);
    g.drawRect(frameArea, 1);
    g.setColour(c2);
    g.setFont(ZuCLAF_BaseBase::faceFont("Medium", (float) titleArea.getHeight() * fontFactor, juce::Font::bold));
    g.drawFittedText(title, titleArea, juce::Justification::centred, 10, 0.1f);
    if (subText.isNotEmpty())
        g.drawFittedText(subText, subTextArea, juce::Justification::centred, 10, 0.1f);
}

void ZuMessageWindow::mouseDown(const juce::MouseEvent&)
{
    // A click anywhere in the window closes it through the enclosing editor; outside an editor the
    // click does nothing.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        editor->closeMessageWndw();
}

// owner is read back through getComponent, which answer uses to find out whether the panel still
// exists. The font size for "Save as new" is set after setUpButton, which has already set 0.6, so
// this call must stay below it.
ZuOverWritePresetWndw::ZuOverWritePresetWndw(ZuGuiBase& panel, juce::String question, juce::Colour colour1,
                                             juce::Colour colour2, juce::Colour colour3, juce::Colour colour4,
                                             juce::Colour colour5, juce::Colour colour6)
    : message(std::move(question)), c1(colour1), c2(colour2), c3(colour3), c4(colour4), c5(colour5), c6(colour6),
      owner(&panel)
{
    setUpButton(overwriteButton, "Overwrite", overwriteCommand);
    setUpButton(saveAsNewButton, "Save as new", saveAsNewCommand);
    ZuStyle::set(saveAsNewButton, ZuStyle::fontsize, 0.55);
}

// Clears the look-and-feel before the members go, so neither button keeps a pointer to it.
ZuOverWritePresetWndw::~ZuOverWritePresetWndw()
{
    overwriteButton.setLookAndFeel(nullptr);
    saveAsNewButton.setLookAndFeel(nullptr);
}

// Gives the button the command ID without a command manager, so getCommandID returns it in
// exitWndw. The click handler passes the same ID straight to answer.
void ZuOverWritePresetWndw::setUpButton(juce::TextButton& button, const juce::String& text, int command)
{
    addAndMakeVisible(button);
    button.setButtonText(text);
    button.setLookAndFeel(&buttonLookAndFeel.get());
    ZuStyle::set(button, ZuStyle::bgcolor, c1);
    ZuStyle::set(button, ZuStyle::outlinecolor, c4.darker(0.5f));
    ZuStyle::set(button, ZuStyle::fontsize, 0.6);
    button.setColour(juce::TextButton::buttonOnColourId, c4);
    button.setColour(juce::TextButton::buttonColourId, c3);
    button.setColour(juce::TextButton::textColourOffId, c5);
    button.setColour(juce::TextButton::textColourOnId, c6);
    button.setCommandToTrigger(nullptr, command, false);
    button.onClick = [this, command] { answer(command); };
}

void ZuOverWritePresetWndw::answer(int command)
{
    // Dismissing the box deletes this window later, not now; the owner may be
    // gone already.
    auto target = owner;
    dismissBox();
    if (auto* panel = target.getComponent())
        panel->calloutBoxButtonIsClicked(command);
}

void ZuOverWritePresetWndw::dismissBox()
{
    // The box is only found while this window sits inside a CallOutBox; otherwise nothing closes.
    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
        box->dismiss();
}

// A null button only closes the box and sends no answer to the owner. A button answers with the
// command ID that setUpButton stored.
void ZuOverWritePresetWndw::exitWndw(juce::Button* button)
{
    if (button == nullptr)
        dismissBox();
    else
        answer(button->getCommandID());
}

void ZuOverWritePresetWndw::calcGuiBaseStuff()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    windowBounds = bounds;
    // The text row runs from 21% to 36.5% of the height, with a side inset that is 15% of the
    // height. With 300 x 100 bounds this gives textArea (15, 21, 270, 15).
    const int inset = (int) (0.15f * (float) h);
    const int textTop = (int) (0.21f * (float) h);
    const int textHeight = (int) (0.155f * (float) h);
    textArea = {x + inset, textTop, juce::jmax(0, w - 2 * inset), juce::jmax(0, textHeight)};

    // The buttons fill the band below the text row, with 26% of it above and below them and a
    // further 10% off their top. For 300 x 100: t = 37, band = 62, v = 16, b2 = 30, u = 3, i = 30,
    // w2 = 240 and width 104. That puts the left button at (30, 56, 104, 27) and the right one at
    // x = 166.
    const int t = textTop + textHeight + 1;
    const int b = y + h - 1;
    const int bandHeight = juce::jmax(b - t, 0);
    const int v = (int) (0.26f * (float) bandHeight);
    const int b2 = juce::jmax(bandHeight - 2 * v, 0);
    const int u = juce::jmin((int) (0.1f * (float) b2), b2);
    const int i = (int) (0.1f * (float) w);
    const int w2 = juce::jmax(w - 2 * i, 0);
    const int buttonWidth = juce::jmax((int) (0.435f * (float) w2), 0);
    const juce::Rectangle<int> left{x + i, juce::jmin(t, b) + v + u, buttonWidth, b2 - u};

    // The list is cleared and filled without merging, so there are always exactly two rectangles,
    // at indices 0 (left) and 1 (right), even if they touch.
    buttonAreas.clear();
    buttonAreas.addWithoutMerging(left);
    buttonAreas.addWithoutMerging(left.withX(x + i + w2 - buttonWidth));
}

void ZuOverWritePresetWndw::resized()
{
    calcGuiBaseStuff();
    // Index 0 is the left area and index 1 the right one, so "Save as new" sits on the left.
    saveAsNewButton.setBounds(buttonAreas.getRectangle(0));
    overwriteButton.setBounds(buttonAreas.getRectangle(1));
}

void ZuOverWritePresetWndw::paint(juce::Graphics& g)
{
    g.fillAll(c1);
    g.setColour(c2);
    g.setFont(ZuCLAF_BaseBase::faceFont("Medium", 0.91f * (float) textArea.getHeight(), juce::Font::bold));
    // The font is 91% of the text row's height, and the message is held to a single line.
    g.drawFittedText(message, textArea, juce::Justification::centred, 1, 0.1f);
}

// Clicks on the window's own background do nothing; only the two buttons answer.
void ZuOverWritePresetWndw::mouseDown(const juce::MouseEvent&) {}

ZuMeessageWndw::ZuMeessageWndw(const juce::String& messageText, juce::Colour backgroundColour, juce::Colour colour)
    : text(messageText), background(backgroundColour), textColour(colour)
{
}

void ZuMeessageWndw::paint(juce::Graphics& g)
{
    g.fillAll(background);
    // The text is inset by 10% of the width and 25% of the height on each side. At 200 x 40 the
    // area is (20, 10, 160, 20), with a font height of 12.4 on one line squeezed to no less than
    // half its width.
    const int a = (int) (0.1f * (float) getWidth());
    const int b = (int) (0.25f * (float) getHeight());
    const juce::Rectangle<int> area{a, b, getWidth() - 2 * a, getHeight() - 2 * b};
    g.setColour(textColour);
    g.setFont(ZuCLAF_BaseBase::faceFont("SemiBold", 0.62f * (float) area.getHeight(), juce::Font::bold));
    g.drawFittedText(text, area, juce::Justification::centred, 1, 0.5f);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuMiraCollection2_MenuPanel.h"

#include "ZuCallOut.h"
#include "ZuMessageWindows.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <array>

namespace
{
// Buttons joined on both sides are drawn with flat inner edges, forming one continuous strip.
constexpr int bothSides = juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight;

// A width of at most what is left.
int take(float width, int& left)
{
    // Truncates width, clamps it to 0..left (with left taken as at least 0) and subtracts it. With
    // left = 100 and width 130.7, it returns 100 and leaves 0, so every later take returns 0.
    const int w = juce::jlimit(0, juce::jmax(left, 0), (int) width);
    left -= w;
    return w;
}
} // namespace

ZuMiraCollection2_MenuPanel::ZuMiraCollection2_MenuPanel(juce::ValueTree paramTree)
    : stripColour(colorTheme->entry(ThemeEntry::mainBgColor, 0))
{
    // Each button gets the text, the component id and the tooltip given here. The version, product
    // and maker entries have none of the last two.
    setUpButton(versionButton, juce::String("ver ") + ZumiraboxAudioProcessor::pluginVersionString, {}, {}, bothSides);
    setUpButton(menuButton, "Menu", "menu", "Menu", bothSides);
    setUpButton(presetButton, {}, "preset", "Preset", bothSides);
    setUpButton(previousButton, "<", "preset_left", "Previous preset", bothSides);
    setUpButton(nextButton, ">", "preset_right", "Next preset", bothSides);
    setUpButton(saveButton, "Save", "save", "Overwrites the existing preset", bothSides);
    setUpButton(saveAsButton, "Save As", "saveas", "Saves as a new preset", bothSides);
    setUpButton(productLabel, "ZU-MIRA8", {}, {}, juce::Button::ConnectedOnRight);
    setUpButton(makerLabel, "Zurvana", {}, {}, juce::Button::ConnectedOnLeft);
    ZuStyle::set(makerLabel, ZuStyle::fontsize, (double) 0.6f);
    // These three act as labels: they are TextButtons that take no clicks.
    for (auto* label : {&versionButton, &productLabel, &makerLabel})
        label->setInterceptsMouseClicks(false, false);

    // The label is bound to the "presetname" parameter. Listening to its text value keeps the
    // preset button's text in step.
    ZuParamAttacher::attachToLabel(paramTree, "presetname", "Preset", presetNameLabel);
    presetNameLabel.getTextValue().addListener(this);
}

ZuMiraCollection2_MenuPanel::~ZuMiraCollection2_MenuPanel()
{
    // The listener is removed, and each of the buttons returned by getButton is detached from the
    // member look-and-feel, before destruction.
    presetNameLabel.getTextValue().removeListener(this);
    for (int i = 0; i < numButtons; ++i)
        getButton(i).setLookAndFeel(nullptr);
}

juce::TextButton& ZuMiraCollection2_MenuPanel::getButton(int index)
{
    // The index order is product, version, menu, preset, previous, next, save, save as, maker. An
    // index out of range is clamped to the nearest end.
    std::array<juce::TextButton*, numButtons> buttons{&productLabel, &versionButton,  &menuButton,
                                                      &presetButton, &previousButton, &nextButton,
                                                      &saveButton,   &saveAsButton,   &makerLabel};
    return *buttons[(size_t) juce::jlimit(0, numButtons - 1, index)];
}

void ZuMiraCollection2_MenuPanel::setUpButton(juce::TextButton& button, const juce::String& text,
                                              const juce::String& id, const juce::String& tooltip, int connectedEdges)
{
    addAndMakeVisible(button);
    button.setLookAndFeel(&buttonLookAndFeel.get());
    ZuStyle::set(button, ZuStyle::outlinecolor, juce::Colour(0xff35383c));
    ZuStyle::set(button, ZuStyle::fontsize, (double) 0.58f);
    button.setColour(juce::TextButton::buttonColourId, stripColour);
    button.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffcccccc));
    button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff959595));
    button.setColour(juce::TextButton::textColourOnId, stripColour);
    button.setButtonText(text);
    button.setComponentID(id);
    button.setTooltip(tooltip);
    button.setConnectedEdges(connectedEdges);
    // All buttons report to buttonClicked, including those used as labels.
    button.addListener(this);
}

void ZuMiraCollection2_MenuPanel::resize_guiBounds()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), W = b.getWidth(), H = b.getHeight();

    // The top band t is 8% of the height, clamped to 1..10 and to H. v is 15% of the rest and
    // serves as the margin above and below. For H = 50: t = 4, v = 6, and the buttons are 34 high,
    // starting 10 below y.
    const int t = juce::jmin(juce::jlimit(1, 10, (int) ((float) H * 0.08f)), H);
    const int v = (int) ((float) (H - t) * 0.15f);
    const int top = y + t + v;
    const int height = juce::jmax((H - t) - 2 * v, 0);

    // The side margin s is 1.8% of the width, at least 2. The product and maker labels then take
    // 9.5% and 9.9% of the width from what is left.
    const int s = juce::jmax((int) ((float) W * 0.018f), 2);
    int left = W - 2 * s;
    const int productWidth = take((float) W * 0.095f, left);
    const int makerWidth = take((float) W * 0.099f, left);
    productArea = {x + s, top, productWidth, height};
    // The maker label is flush with the right margin.
    makerArea = {x + s + (W - 2 * s) - makerWidth, top, makerWidth, height};

    const int rowWidth = left;
    // B is 12% of the space between the two labels, truncated. The eight slots take 1, 1.15, 0.8,
    // 3.1, 0.38, 0.38 and 0.7 B, plus the rest. For W = 1000: left is 770, B = 92, the widths are
    // 92, 105, 73, 285, 34, 34 and 64, and the last slot gets 83.
    const float B = (float) (int) ((float) rowWidth * 0.12f);
    const int widths[] = {take(B, left),         take(1.15f * B, left), take(0.8f * B, left), take(3.1f * B, left),
                          take(0.38f * B, left), take(0.38f * B, left), take(0.7f * B, left), juce::jmax(left, 0)};
    buttonRow.clear();
    // The slots are contiguous from the product label's right edge. The last slot ends at the
    // maker label's left edge: 113 + 770 = 883 in the example above.
    int cx = productArea.getRight();
    for (int w : widths)
    {
        // Adding without merging keeps the eight rectangles separate and in order, so index i
        // matches the table in resized.
        buttonRow.addWithoutMerging({cx, top, w, height});
        cx += w;
    }
}

void ZuMiraCollection2_MenuPanel::resized()
{
    resize_guiBounds();
    productLabel.setBounds(productArea);
    makerLabel.setBounds(makerArea);
    // The null entry leaves slot 1 empty. The remaining entries place version, menu, the wide
    // preset slot, the two arrows, save and save as.
    juce::TextButton* row[] = {&versionButton,  nullptr,     &menuButton, &presetButton,
                               &previousButton, &nextButton, &saveButton, &saveAsButton};
    for (int i = 0; i < buttonRow.getNumRectangles(); ++i)
        if (row[i] != nullptr)
            row[i]->setBounds(buttonRow.getRectangle(i));
}

void ZuMiraCollection2_MenuPanel::updateCompColor()
{
    repaint();
}

void ZuMiraCollection2_MenuPanel::valueChanged(juce::Value&)
{
    const auto name = presetNameLabel.getText();
    // An empty name keeps the previous text. The preset button starts with no text until a name
    // arrives.
    if (name.isNotEmpty())
        presetButton.setButtonText(name);
}

void ZuMiraCollection2_MenuPanel::buttonClicked(juce::Button* button)
{
    // Clicks do nothing when the panel is not inside the editor.
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    if (button == &menuButton)
        editor->openPluginMenu(&menuButton);
    else if (button == &presetButton)
    {
        editor->openPresetMenu(&presetButton);
        // The button is put back to buttonNormal, so it does not stay drawn as pressed while the
        // menu holds the mouse.
        presetButton.setState(juce::Button::buttonNormal);
    }
    else if (button == &previousButton)
        editor->presetArrow(0);
    else if (button == &nextButton)
        editor->presetArrow(1);
    else if (button == &saveButton)
    {
        openSaveConfirmation();
        saveButton.setState(juce::Button::buttonNormal);
    }
    else if (button == &saveAsButton)
    {
        // Save As goes straight to the editor as saveAsCommand, while Save first asks through the
        // call-out.
        editor->menuItemSelected(ZuMainMenuHandler::saveAsCommand);
        saveAsButton.setState(juce::Button::buttonNormal);
    }
}

// The call-out's answers are 0 for overwrite and 1 for save as; any other answer does nothing.
void ZuMiraCollection2_MenuPanel::calloutBoxButtonIsClicked(int answer)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    if (answer == 0)
        editor->menuItemSelected(ZuMainMenuHandler::saveCommand);
    else if (answer == 1)
        editor->menuItemSelected(ZuMainMenuHandler::saveAsCommand);
}

bool ZuMiraCollection2_MenuPanel::openSaveConfirmation()
{
    const auto c = colorTheme->entry(ThemeEntry::unitAreaBgColor, 0);
    const juce::Colour light(0xffdddddd);
    // The window is made before the editor check. When there is no editor, the unique_ptr frees it
    // on the false return.
    auto window = std::make_unique<ZuOverWritePresetWndw>(*this, saveQuestion, c, light, c, light, light, c);
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return false;

    const auto w = (float) editor->getWidth();
    // The size is taken from the editor width: for w = 1000 the window is 190x85.
    window->setSize((int) (0.19f * w), (int) (0.085f * w));
    // The save button's bounds in editor coordinates let the call-out point at the button.
    const auto area = editor->getLocalArea(&saveButton, saveButton.getLocalBounds());
    auto& box = launchZuCallOut(std::move(window), area, *editor);
    box.setColour(juce::BubbleComponent::backgroundColourId, c);
    box.setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xff808080));
    return true;
}

void ZuMiraCollection2_MenuPanel::getSaveAsButtonPos(juce::Rectangle<int>& area)
{
    // area is left unchanged when there is no editor.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        area = editor->getLocalArea(&saveAsButton, saveAsButton.getLocalBounds());
}

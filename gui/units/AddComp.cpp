// SPDX-License-Identifier: GPL-3.0-or-later
#include "AddComp.h"

#include "PluginSettingState.h"
#include "ZuCallOut.h"
#include "ZuEditorAccess.h"
#include "ZuIcons.h"
#include "ZuMirabox_CenterContent.h"
#include "ZuUnitKindColours.h"
#include "ZuUnits.h"
#include "ZumiraboxAudioProcessorEditor.h"

// Starts with the plus icon at its stored size; calcGuiBaseStuff fits it to the slot once the slot
// has bounds. slotIndex is the position handed to addUnit when a unit is picked from the menu this
// slot opens.
AddComp::AddComp(int index) : iconPath(ZU_ICON(svgPlus)), slotIndex(index)
{
    addAndMakeVisible(drawing);
    // Sent to the back so the anchor child stays above the drawn outline and icon in z-order.
    drawing.toBack();
    addAndMakeVisible(anchor);
    // The anchor takes no clicks itself, so a click anywhere in the slot reaches mouseDown; the
    // anchor only marks the area the callout points at.
    anchor.setInterceptsMouseClicks(false, true);
    setTooltip("Click to insert an audio effect module here");
}

AddComp::~AddComp()
{
    // Stopped first so no hover tick runs while the members are being destroyed.
    stopTimer(hoverTimer);
    // The holder deletes the children it still has; the outline and the icon
    // are members.
    drawing.removeAllChildren();
}

void AddComp::mouseEnter(const juce::MouseEvent&)
{
    hover = true;
    updateDrawable();
}

void AddComp::mouseExit(const juce::MouseEvent&)
{
    hover = false;
    updateDrawable();
}

void AddComp::mouseDown(const juce::MouseEvent&)
{
    OpenPopupMenu();
}

void AddComp::resized()
{
    calcGuiBaseStuff();
    updateDrawable();
}

// Polls every hoverCheckMs once the menu has been opened. The outline stays while the pointer is
// over this slot or any of its children; the first tick with the pointer elsewhere clears hover
// and stops polling.
void AddComp::timerCallback(int timerId)
{
    if (timerId != hoverTimer || isMouseOver(true))
        return;
    hover = false;
    stopTimer(hoverTimer);
    updateDrawable();
}

void AddComp::calcGuiBaseStuff()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // Reloads the stored icon each time rather than scaling the path fitted for the previous size
    // again.
    iconPath = ZU_ICON(svgPlus);
    // The box is inset 0.2 px on each side. A slot 30 by 20 gives a box at 0.2, 0.2 of 29.6 by
    // 19.6, and the icon is scaled to fit it with its proportions kept. A slot 0.4 px or less
    // across gives an empty box, and the transform is skipped.
    const juce::Rectangle<float> box((float) x + 0.2f, (float) y + 0.2f, juce::jmax(0.0f, (float) w - 0.4f),
                                     juce::jmax(0.0f, (float) h - 0.4f));
    if (!iconPath.isEmpty() && !box.isEmpty())
        iconPath.applyTransform(iconPath.getTransformToScaleToFit(box, true));
    // The anchor is centred, full height, and as wide as w less twice 33 % of w truncated: w 100
    // gives 100 - 2 * 33 = 34 px, starting at x 33.
    const int aw = juce::jmax(0, w - 2 * (int) (0.33f * (float) w));
    const int ah = juce::jmax(0, h);
    anchor.setBounds(x + w / 2 - aw / 2, y + h / 2 - ah / 2, aw, ah);
}

void AddComp::updateDrawable()
{
    // Children are rebuilt on every call, so the outline is only present while hover is set.
    drawing.removeAllChildren();
    const auto b = getLocalBounds();
    if (hover)
    {
        juce::Path frame;
        // Rounded frame inset 1 px with corner radius 2, turned into a 0.5 px stroke that is then
        // drawn as a filled path.
        frame.addRoundedRectangle((float) b.getX() + 1.0f, (float) b.getY() + 1.0f,
                                  juce::jmax(0.0f, (float) b.getWidth() - 2.0f),
                                  juce::jmax(0.0f, (float) b.getHeight() - 2.0f), 2.0f);
        juce::Path stroke;
        juce::PathStrokeType(0.5f).createStrokedPath(stroke, frame);
        outline.setPath(stroke);
        outline.setFill(juce::Colour(0xffc0c0c0).withAlpha(0.9f));
        drawing.addAndMakeVisible(outline);
    }
    icon.setPath(iconPath);
    icon.setFill(theme->entry(ThemeEntry::unitAreaBgColor, 0).brighter(0.7f));
    drawing.addAndMakeVisible(icon);
    repaint();
}

void AddComp::OpenPopupMenu()
{
    // Outside the editor no menu opens, but the slot still redraws and starts the hover poll.
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor != nullptr)
    {
        std::array<bool, 15> present{};
        if (auto* content = findParentComponentOfClass<ZuMirabox_CenterContent>())
        {
            // The flags are recomputed from the live panels on each open. unitId 1..15 maps to
            // index 0..14, with ids outside that range clamped to an end index: unitId 13 marks
            // index 12.
            content->presentFlags.fill(false);
            for (int i = 0; i < content->getNumUnitPanels(); ++i)
                content->presentFlags[(size_t) juce::jlimit(0, 14, content->getUnitPanel(i)->unitId - 1)] = true;
            present = content->presentFlags;
        }
        const auto& settings = ZuEditorAccess(editor->processor).getSettings();
        std::array<juce::Colour, 5> colours{};
        // Copies at most five colours; any the settings lack keep the default juce::Colour, which
        // is transparent black.
        for (size_t i = 0; i < colours.size() && i < settings.unitColors.size(); ++i)
            colours[i] = settings.unitColors[i];

        auto menu = std::make_unique<AddMenuContent>(*this, present, colours);
        const auto area = editor->getLocalBounds();
        // The menu takes 32 % of the editor's width and 20 % of its height: an editor of 1000 by
        // 600 gives a 320 by 120 menu.
        menu->setSize((int) (0.32f * (float) area.getWidth()), (int) (0.2f * (float) area.getHeight()));
        // The callout points at the anchor's area converted into editor coordinates and takes
        // ownership of the menu.
        auto& box = zu::callout::launch(std::move(menu), editor->getLocalArea(&anchor, anchor.getLocalBounds()),
                                        *editor, juce::Colour(0xff707070), juce::Colour(0x00707070));
        box.setLookAndFeel(&baseLookAndFeel.get());
    }
    // Runs whether or not a menu opened, so the hover look is redrawn and then cleared by the
    // poll.
    updateDrawable();
    startTimer(hoverTimer, hoverCheckMs);
}

//==============================================================================

namespace
{
struct AddButtonSpec
{
    const char* text;
    int column, row;
};

// Per button (unit id - 1): text, grid column and row.
constexpr std::array<AddButtonSpec, 15> addButtonSpecs{{{"Pitch SEQ1", 0, 0},
                                                        {"Pitch SEQ2", 0, 1},
                                                        {"Pitch SEQ3", 0, 2},
                                                        {"Pitch SEQ4", 0, 3},
                                                        {"Param SEQ1", 1, 0},
                                                        {"Param SEQ2", 1, 1},
                                                        {"Param SEQ3", 1, 2},
                                                        {"Param SEQ4", 1, 3},
                                                        {"CC SEQ1", 2, 0},
                                                        {"CC SEQ2", 2, 1},
                                                        {"CC SEQ3", 2, 2},
                                                        {"CC SEQ4", 2, 3},
                                                        {"Oct/TP SEQ", 3, 0},
                                                        {"CC Rack1", 3, 2},
                                                        {"CC Rack2", 3, 3}}};
} // namespace

// Button j stands for unit id j + 1, and its outline and on-text colour come from the settings
// colour of that unit's kind.
AddMenuContent::AddMenuContent(AddComp& slot, const std::array<bool, 15>& present, std::array<juce::Colour, 5> colours)
    : owner(&slot)
{
    for (size_t j = 0; j < buttons.size(); ++j)
    {
        auto& button = buttons[j];
        const auto& spec = addButtonSpecs[j];
        const int unitId = (int) j + 1;
        const auto c = colours[settingsColourIndex(zu::units::kindOf(unitId))];
        addAndMakeVisible(button);
        button.setButtonText(spec.text);
        button.setLookAndFeel(&addButtonLookAndFeel.get());
        auto& props = button.getProperties();
        props.set("fontsize", (double) 0.55f);
        props.set("fontface", "SemiBold");
        props.set("corner", 1.0);
        props.set("bgcolor", colorTheme->entry(ThemeEntry::addMenuBgColor, 0).toString());
        props.set("outlinecolor", c.toString());
        button.setColour(juce::TextButton::buttonOnColourId, c.darker(0.9f));
        button.setColour(juce::TextButton::buttonColourId, c.darker(0.2f));
        button.setColour(juce::TextButton::textColourOffId, juce::Colour(0xfff0f0f0));
        button.setColour(juce::TextButton::textColourOnId, c);
        // A unit already in the column gets a disabled button, so the menu cannot add a second
        // one.
        button.setEnabled(!present[j]);
        button.onClick = [this, unitId] { buttonPicked(unitId); };
    }
}

AddMenuContent::~AddMenuContent()
{
    // Each button's look is reset before the buttons go, so none keeps pointing at the shared
    // look.
    for (auto& button : buttons)
        button.setLookAndFeel(nullptr);
}

void AddMenuContent::buttonPicked(int unitId)
{
    // The slot and the column may both be gone: the unit list changed while
    // the menu was open. Then the pick only closes the menu.
    if (auto* slot = owner.getComponent())
    {
        const int index = slot->getSlotIndex();
        // Checked again at pick time because the menu's present flags are only a snapshot from
        // when it opened; a unit that is already present is not added twice.
        if (auto* content = slot->findParentComponentOfClass<ZuMirabox_CenterContent>())
            if (!content->hasUnit(unitId))
                content->addUnit(unitId, index);
    }
    zu::callout::dismissEnclosing(*this);
}

void AddMenuContent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff707070));
}

void AddMenuContent::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), w = b.getWidth(), h = b.getHeight();
    // The margin is 5 % of the height, at least 2 px. Four columns and four rows of 24.8 % each
    // are centred in the inner area. For 320 by 120: mg 6, inner 308 by 108, cw 76, rh 26, x0 = y0
    // = 8, buttons 72 by 24. The button at column 3, row 2 lands at 238, 61. Column 3, row 1 stays
    // empty.
    const int mg = juce::jmax(2, (int) (0.05f * (float) h));
    const int iw = juce::jmax(0, w - 2 * mg), ih = juce::jmax(0, h - 2 * mg);
    const int cw = (int) (0.248f * (float) iw), rh = (int) (0.248f * (float) ih);
    const int x0 = x + mg + (int) ((float) (iw - 4 * cw) * 0.5f);
    const int y0 = y + mg + (int) ((float) (ih - 4 * rh) * 0.5f);
    const int bw = juce::jmax(0, cw - 4), bh = juce::jmax(0, rh - 2);
    for (size_t j = 0; j < buttons.size(); ++j)
        buttons[j].setBounds(x0 + 2 + addButtonSpecs[j].column * cw, y0 + 1 + addButtonSpecs[j].row * rh, bw, bh);
}

void AddMenuContent::colorMapping()
{
    // Only repaints; the button colours set in the constructor are not recomputed.
    repaint();
}

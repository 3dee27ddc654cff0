// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuGuiBase.h"

#include "ZuCallOut.h"
#include "ZuMessageWindows.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuUnits.h"
#include "ZuStyleProps.h"

void ZuGuiBase::timerCallback(int) {}
void ZuGuiBase::sliderValueChanged(juce::Slider*) {}
void ZuGuiBase::buttonClicked(juce::Button*) {}
void ZuGuiBase::comboBoxChanged(juce::ComboBox*) {}
void ZuGuiBase::valueChanged(juce::Value&) {}

// The mode is stored before colorMapping runs, so the mapping sees the new mode rather than the
// previous one.
void ZuGuiBase::setSkinMode(int skin)
{
    skinMode = skin;
    colorMapping();
}

// The colour is copied into baseColor and is not changed through the reference; updateCompColor
// then runs with the new base.
void ZuGuiBase::setBaseColor(juce::Colour& colour)
{
    baseColor = colour;
    updateCompColor();
}

void ZuGuiBase::tryToGetDispSrcValue() {}
void ZuGuiBase::calloutBoxButtonIsClicked(int) {}
void ZuGuiBase::colorMapping() {}
void ZuGuiBase::setPopupValDispState(bool) {}

// Makes sure tree has a child named id holding one node per slot; the two int arguments are
// unused. ValueTree is a shared handle, so changes made through the by-value tree reach the
// caller's tree.
void ZuGuiBase::checkModUnitParamTree(juce::ValueTree tree, juce::Identifier& id, int, int)
{
    auto mods = tree.getChildWithName(id);
    if (!mods.isValid())
    {
        // With no such child, a complete node is built with every slot node in slot order and
        // added to tree in one step.
        juce::ValueTree fresh(id);
        for (int slot = 0; slot < zu::units::numSlots; ++slot)
            fresh.appendChild(juce::ValueTree(zu::units::slotNodeName(slot)), nullptr);
        tree.appendChild(fresh, nullptr);
        return;
    }

    // With the child present, only missing slot nodes are appended, after the existing ones. If
    // only slots 0 and 2 are present, slot 1 and any slot above 2 are added at the end. Existing
    // nodes and their contents are left as they are.
    for (int slot = 0; slot < zu::units::numSlots; ++slot)
    {
        const juce::Identifier name(zu::units::slotNodeName(slot));
        if (!mods.getChildWithName(name).isValid())
            mods.appendChild(juce::ValueTree(name), nullptr);
    }
}

void ZuGuiBase::panelInit() {}
void ZuGuiBase::updateCompColor() {}
void ZuGuiBase::resize_guiBounds() {}
void ZuGuiBase::handleAsyncUpdate() {}

// The bool and Component* arguments are ignored; the knob becomes a child of this panel.
void ZuGuiBase::makePanelKnob(juce::Slider& slider, juce::LookAndFeel_V4& knobLookAndFeel, juce::String name,
                              juce::String tooltip, bool, juce::Component*)
{
    shapePanelKnob(*this, slider, knobLookAndFeel, name, tooltip);
}

// Makes slider a visible child of owner: a rotary knob with a continuous 0 to 1 range and no text
// box.
void ZuGuiBase::shapePanelKnob(juce::Component& owner, juce::Slider& slider, juce::LookAndFeel_V4& knobLookAndFeel,
                               const juce::String& name, const juce::String& tooltip)
{
    owner.addAndMakeVisible(slider);
    slider.setName(name);
    slider.setTooltip(tooltip);
    slider.setLookAndFeel(&knobLookAndFeel);
    ZuStyle::set(slider, ZuStyle::popupfontsize, (double) 0.3f);
    slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    const float pi = juce::MathConstants<float>::pi;
    // Angles run clockwise from the top. A start of 1.25π and an end of 2.75π give a 1.5π (270
    // degree) sweep with the 90 degree gap at the bottom. true stops the knob at each end.
    slider.setRotaryParameters(1.25f * pi, 2.75f * pi, true);
    slider.setRange(0.0, 1.0, 0.0);
    slider.setColour(juce::Slider::rotarySliderOutlineColourId, juce::Colours::black);
    slider.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffdddddd));
}

// The window is built before the editor is looked up; without an editor, the unique_ptr deletes it
// on return.
void ZuGuiBase::openOverWritePresetWndw(juce::Component& anchor)
{
    auto window = std::make_unique<ZuOverWritePresetWndw>(
        *this, "Overwrite existing file?", juce::Colour(0xff303030), juce::Colour(0xffdddddd), juce::Colour(0xff2a2a2a),
        juce::Colour(0xffdddddd), juce::Colour(0xffdddddd), juce::Colour(0xff303030));
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;

    const auto bounds = editor->getLocalBounds();
    // The size follows the editor: 1000 by 600 gives 190 by 96.
    window->setSize((int) (0.19f * (float) bounds.getWidth()), (int) (0.16f * (float) bounds.getHeight()));
    // The anchor's bounds in editor coordinates, so the call-out points at the anchor.
    const auto area = editor->getLocalArea(&anchor, anchor.getLocalBounds());
    auto& box = launchZuCallOut(std::move(window), area, *editor);
    box.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xff303030));
    box.setColour(juce::BubbleComponent::outlineColourId, juce::Colour(0xffaaaaaa));
}

// The bool is unused; the menu always has the single Initialize entry.
juce::PopupMenu ZuGuiBase::getMyPanelMenu(bool)
{
    juce::PopupMenu menu;
    menu.addItem(initializeItemId, "Initialize");
    return menu;
}

void ZuGuiBase::panelMenuHandler(int itemId, juce::Component*)
{
    if (itemId == initializeItemId)
        panelInit();
}

// Nothing opens without an editor above the panel or when the editor has no area.
void ZuGuiBase::openPanelMenu(juce::Button* button)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr || editor->getWidth() <= 0 || editor->getHeight() <= 0)
        return;

    const auto options = juce::PopupMenu::Options()
                             .withMinimumWidth(120)
                             .withStandardItemHeight(18)
                             .withMaximumNumColumns(16)
                             .withTargetComponent(button)
                             .withTargetScreenArea(juce::Rectangle<int>().withPosition(
                                 juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt()));

    // The menu can outlive this panel: the answer only reaches a panel that
    // still exists.
    juce::Component::SafePointer<ZuGuiBase> self(this);
    getMyPanelMenu(false).showMenuAsync(options,
                                        [self](int result)
                                        {
                                            if (auto* panel = self.getComponent())
                                                panel->panelMenuHandler(result, nullptr);
                                        });

    // showMenuAsync returns at once, so the button is reset now rather than after a choice.
    if (button != nullptr)
        button->setState(juce::Button::buttonNormal);
}

// cell gets the first of count cells: each is 6.24% of the area inside a 1-pixel border, and the
// row is centred. Width 202 with count 8 gives an inner width of 200 and a cell width of 12.48.
// The offset is (200 − 99.84) × 0.5 = 50, so x is 51 and the stored width is truncated to 12.
void ZuGuiBase::calcSeq1StepBaseRect(juce::Rectangle<int>& area, juce::Rectangle<int>& cell, int count)
{
    const int innerW = juce::jmax(area.getWidth() - 2, 0);
    const int innerH = juce::jmax(area.getHeight() - 2, 0);
    const float cellW = 0.0624f * (float) innerW;
    cell.setBounds(area.getX() + 1 + (int) (((float) innerW - cellW * (float) count) * 0.5f), area.getY() + 1,
                   (int) cellW, innerH);
}

// Only values strictly between the two detents snap to 0.5; the bounds themselves and the drag
// mode leave the value unchanged.
double ZuGuiBase::SnapSlider_Center::snapValue(double value, juce::Slider::DragMode)
{
    if (value > detentLow && value < detentHigh)
        return 0.5;
    return value;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuSmallWidgets.h"

#include "ZuConvert.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

namespace
{
// A zero-size rectangle at the main mouse position in screen coordinates, used as a popup target
// so menus open at the pointer.
juce::Rectangle<int> zeroAreaAtMouse()
{
    return juce::Rectangle<int>().withPosition(
        juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt());
}
} // namespace

// A function-local static, created once on first call. A reference is returned so the reader can
// be replaced, and get() calls whatever is stored. An empty function here would make get() throw
// std::bad_function_call.
std::function<juce::ModifierKeys()>& ZuRealtimeModifiers::source()
{
    static std::function<juce::ModifierKeys()> reader = []
    { return juce::ModifierKeys::getCurrentModifiersRealtime(); };
    return reader;
}

juce::ModifierKeys ZuRealtimeModifiers::get()
{
    return source()();
}

// Reads the buttons held right now rather than e.mods. A right press skips the base press
// entirely.
void MappableButton::mouseDown(const juce::MouseEvent& e)
{
    if (ZuRealtimeModifiers::rightButtonDown())
        return;
    juce::TextButton::mouseDown(e);
}

void DraggableButton::mouseDown(const juce::MouseEvent& e)
{
    if (ZuRealtimeModifiers::rightButtonDown())
        return;
    juce::TextButton::mouseDown(e);
}

// A drag starts only with Alt held, inside a drag container, and while no drag is active. Later
// drag events of the same gesture therefore return early. The snapshot is converted to ARGB so
// that the 0.5 alpha has a channel to act on. The on/off state is stored before the drag so that
// targets can read it.
void DraggableButton::mouseDrag(const juce::MouseEvent&)
{
    if (!ZuRealtimeModifiers::get().isAltDown())
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    if (container == nullptr || container->isDragAndDropActive())
        return;

    auto image = createComponentSnapshot(getLocalBounds(), true, 1.0f).convertedToFormat(juce::Image::ARGB);
    image.multiplyAllAlphas(0.5f);
    ZuStyle::set(*this, ZuStyle::state, getToggleState() ? 1 : 0);
    container->startDragging(groupId, this, juce::ScaledImage(image, 1.0), true);
}

// A right release only resets the look and skips the base handling.
void DraggableButton::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    juce::TextButton::mouseUp(e);
}

// Only drags from buttons with the same groupId are accepted, so separate groups never paint each
// other.
bool DraggableButton::isInterestedInDragSource(const SourceDetails& details)
{
    return details.description.toString() == groupId;
}

void DraggableButton::itemDropped(const SourceDetails&)
{
    setState(juce::Button::buttonNormal);
}

void DraggableButton::itemDragEnter(const SourceDetails& details)
{
    // A source that is gone counts as "off".
    int state = 0;
    if (auto* source = details.sourceComponent.get())
        state = ZuStyle::integer(*source, ZuStyle::state, 0);
    // Copies the source's stored state with notification, so listeners see the change. For
    // example, a drag started from an "on" button turns on each button the pointer enters.
    setToggleState(state == 1, juce::sendNotification);
    setState(juce::Button::buttonOver);
}

void DraggableButton::itemDragExit(const SourceDetails&)
{
    setState(juce::Button::buttonNormal);
}

// Keeps the drag image visible over accepting targets.
bool DraggableButton::shouldDrawDragImageWhenOver()
{
    return true;
}

// The base press handling is bypassed: the press itself flips the toggle, and listeners hear only
// through setToggleState.
void MomentaryButton::mouseDown(const juce::MouseEvent&)
{
    if (ZuRealtimeModifiers::rightButtonDown())
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    setToggleState(!getToggleState(), juce::sendNotification);
}

void MomentaryButton::mouseUp(const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown())
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    // When momentary, release turns the button off again, so it is on only while held. When
    // latching, the toggle stays as the press left it.
    if (momentary && getToggleState())
        setToggleState(false, juce::sendNotification);
    setState(juce::Button::buttonNormal);
    repaint();
}

void RndButton::clicked(const juce::ModifierKeys& modifiers)
{
    rightClick = modifiers.isRightButtonDown() ? 1 : 0;
    juce::TextButton::clicked(modifiers);
}

void ZuSlider::mouseDown(const juce::MouseEvent& e)
{
    if (ZuRealtimeModifiers::rightButtonDown())
        return;
    juce::Slider::mouseDown(e);
}

void ZuSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (ZuRealtimeModifiers::rightButtonDown())
        return;
    juce::Slider::mouseDrag(e);
}

// Calls juce::Slider directly and skips ZuSlider's right-button filter, so a right press does
// reach this knob.
void FxKnob::mouseDown(const juce::MouseEvent& e)
{
    juce::Slider::mouseDown(e);
}

// The drag mode is ignored. With the defaults, 0.495 snaps to 0.5, while 0.51 stays 0.51 because
// the upper edge is excluded.
double FxKnob::snapValue(double value, juce::Slider::DragMode)
{
    if (snapOn && value >= snapLower && value < snapUpper)
        return snapTarget;
    return value;
}

void FxKnob::valueChanged(juce::Value&)
{
    repaint();
}

// A value v has menu id v + 1, because id 0 means the menu was dismissed. Controller 7 has id 9,
// gives value 8 and shows "7".
juce::PopupMenu CcBox::buildMenu()
{
    juce::PopupMenu menu;
    menu.addItem(1, "--");
    for (int controller = 0; controller < 128; ++controller)
        menu.addItem(controller + 2, juce::String(controller));
    return menu;
}

void CcBox::menuChosen(int result)
{
    // A dismissed menu (0) leaves the value as it was.
    if (result > 0)
        setValue(result - 1, juce::sendNotificationAsync);
}

void CcBox::mouseDown(const juce::MouseEvent&)
{
    // No base press runs, so the box never starts a drag. The menu opens only inside the editor,
    // at the pointer, with at least 8 columns. The SafePointer keeps the callback from reaching a
    // deleted box.
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    const auto options =
        juce::PopupMenu::Options().withMinimumNumColumns(8).withTargetComponent(editor).withTargetScreenArea(
            zeroAreaAtMouse());
    // The box may be gone when the menu closes.
    juce::Component::SafePointer<CcBox> self(this);
    buildMenu().showMenuAsync(options,
                              [self](int result)
                              {
                                  if (auto* box = self.getComponent())
                                      box->menuChosen(result);
                              });
}

void CcBox::mouseDrag(const juce::MouseEvent&) {}

juce::String CcBox::valueText(double value)
{
    // The value passes through zu::finiteOr and zu::toIntSaturating before the text is chosen. 0
    // gives "--" and v gives v - 1.
    const int v = zu::toIntSaturating(zu::finiteOr(value, 0.0));
    return v == 0 ? juce::String("--") : juce::String(v - 1);
}

void ZuComboBox::mouseDown(const juce::MouseEvent&) {}

// Up to 8 items give 1 column, 9 to 16 give 2, and more give 4. 0 items give 1.
int ZuComboBox::minimumColumns(int numItems) noexcept
{
    if (numItems <= 8)
        return 1;
    return numItems <= 16 ? 2 : 4;
}

void ZuComboBox::prepareItems()
{
    // An empty box gets a disabled item so the popup is never empty. The next call then finds one
    // item and takes the ticking path.
    if (getNumItems() == 0)
    {
        addItem("----", 1);
        setItemEnabled(1, false);
        return;
    }
    const int selected = getSelectedId();
    // Walks submenus too. Items with id 0, such as separators and headers, are skipped. With no
    // selection, getSelectedId is 0 and nothing is ticked.
    for (juce::PopupMenu::MenuItemIterator it(*getRootMenu(), true); it.next();)
    {
        auto& item = it.getItem();
        if (item.itemID != 0)
            item.isTicked = item.itemID == selected;
    }
}

// The sizes follow the editor. An editor of 1000x600 gives a minimum width of 59 and an item
// height of 19, with floors of 20 and 12.
juce::PopupMenu::Options ZuComboBox::popupOptions(int editorWidth, int editorHeight)
{
    return juce::PopupMenu::Options()
        .withTargetComponent(this)
        .withTargetScreenArea(zeroAreaAtMouse())
        .withItemThatMustBeVisible(getSelectedId())
        .withMinimumWidth(juce::jmax(20, (int) (0.059f * (float) editorWidth)))
        .withMaximumNumColumns(16)
        .withMinimumNumColumns(minimumColumns(getNumItems()))
        .withStandardItemHeight(juce::jmax(12, (int) (0.033f * (float) editorHeight)));
}

void ZuComboBox::showPopup()
{
    // Items are prepared first so that the tick matches the current selection. Outside an editor
    // nothing is shown.
    prepareItems();
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    juce::Component::SafePointer<ZuComboBox> self(this);
    getRootMenu()->showMenuAsync(popupOptions(editor->getWidth(), editor->getHeight()),
                                 [self](int result)
                                 {
                                     auto* box = self.getComponent();
                                     if (box == nullptr)
                                         return;
                                     // The popup state is closed before selecting. A result of 0
                                     // (dismissed) changes nothing.
                                     box->hidePopup();
                                     if (result != 0)
                                         box->setSelectedId(result, juce::sendNotificationAsync);
                                 });
}

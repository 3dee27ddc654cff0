// SPDX-License-Identifier: GPL-3.0-or-later
#include "FxModKnob.h"

#include "ZuCenterUnitPanelBase.h"
#include "ZuEditorAccess.h"
#include "ZuModulatableKnob.h"
#include "ZumiraboxAudioProcessorEditor.h"
#include "ZuStyleProps.h"

#include <cmath>

namespace
{
constexpr ThemeEntry macroColourEntry = ThemeEntry::macroColor;
// Sources 1 to 8 are the unit's modulators and 9 to 16 the macros; showAssignment picks the slot
// colours by these two ranges, and a value of 0 or below means no source.
constexpr int lastMacroSource = 16;
constexpr int numUnitModulators = 8;

// The whole-number source of a stored value; a non-finite one counts as none.
int wholeSource(double value)
{
    // NaN or infinity would make the clamp and the cast meaningless, so they map to 0, the "no
    // source" value.
    if (!std::isfinite(value))
        return 0;
    // Clamping first keeps the cast inside int range. The cast truncates, so 3.7 gives 3 and -0.5
    // gives 0, while anything at or below -1 gives -1, which callers treat as "no source" just
    // like 0.
    return (int) juce::jlimit(-1.0, 1.0e6, value);
}
} // namespace

// Fills the names in order: MOD1 to MOD8 first, then MACRO1 to MACRO4, twelve entries in all.
modSrcInfo::modSrcInfo()
{
    for (int i = 1; i <= 8; ++i)
        names.add("MOD" + juce::String(i));
    for (int i = 1; i <= 4; ++i)
        names.add("MACRO" + juce::String(i));
}

FxModKnob::FxModKnob()
{
    // Indices 0 to 7 hold "1" to "8" for the modulators and indices 8 to 15 repeat "1" to "8" for
    // the macros. Source 9 (the first macro) therefore shows "1", and only the slot colour tells
    // it apart from source 1.
    for (int i = 0; i < 8; ++i)
    {
        srcNumberTexts[(size_t) i] = juce::String(i + 1);
        srcNumberTexts[(size_t) (i + 8)] = juce::String(i + 1);
    }

    addAndMakeVisible(amountKnob);
    amountKnob.setName("Mod");
    amountKnob.setTooltip("Modulation of this parameter. Right click to assign a modulation source. Left click to "
                          "adjust amount.");
    amountKnob.setLookAndFeel(&modKnobLook.get());
    ZuStyle::set(amountKnob, ZuStyle::popupfontsize, 0.9);
    amountKnob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    amountKnob.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    amountKnob.setRotaryParameters(juce::MathConstants<float>::pi * 1.05f, juce::MathConstants<float>::pi * 2.95f,
                                   true);
    amountKnob.setColour(juce::Slider::trackColourId, juce::Colours::skyblue);
    amountKnob.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xff999999));
    amountKnob.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0xff101010));
    amountKnob.setTextValueSuffix({});

    dispBgColor = juce::Colour(0xff151515);
    setDdIdHead({});

    // Every change to the depth slider is forwarded to the owning knob, which draws the modulation
    // arc for this slot.
    amountKnob.onValueChange = [this] { notifyOwnerDepth(); };
    // A source change made through the slider refreshes the badge and may zero the depth before
    // the owner hears the new depth.
    sourceSlider.onValueChange = [this]
    {
        updateModTargetDisp();
        notifyOwnerDepth();
    };

    // Runs before any binding, while the source is 0, so the badge starts as "-" and the depth as
    // 0.
    updateModTargetDisp();
    // The callbacks above hear only changes made through the sliders; these
    // hear every change of the bound properties (snapshot switch, copy, load,
    // automation), so the badge and the owner's arc always show the tree.
    sourceSlider.getValueObject().addListener(this);
    amountKnob.getValueObject().addListener(this);

    // The SafePointer turns the delayed call into a no-op if the knob is deleted within the two
    // seconds. tryToLink needs an editor ancestor, which exists only once the knob sits in the
    // editor's hierarchy.
    juce::Component::SafePointer<FxModKnob> weak(this);
    juce::Timer::callAfterDelay(2000,
                                [weak]
                                {
                                    if (auto* slot = weak.getComponent())
                                        if (slot->isShowing())
                                            slot->tryToLink();
                                });

    // The frame starts hidden and appears only while an accepted drag hovers over the knob.
    // Because it takes no clicks, the knob underneath stays usable.
    addChildComponent(dropFrame);
    dropFrame.setFill(juce::Colour(0xffffffff));
    dropFrame.setInterceptsMouseClicks(false, false);
}

FxModKnob::~FxModKnob()
{
    // Timers and listeners are stopped before the members go away, so no callback reaches a
    // half-destroyed knob. The look and feel is detached so the slider no longer refers to the
    // shared look.
    stopTimer(idleTimer);
    stopTimer(blinkTimer);
    stopTimer(linkTimer);
    polarityToggle.removeListener(this);
    hoveredHandle.removeListener(this);
    sourceSlider.getValueObject().removeListener(this);
    amountKnob.getValueObject().removeListener(this);
    amountKnob.setLookAndFeel(nullptr);
}

void FxModKnob::setAttachment(juce::ValueTree tree, juce::String depthKey, juce::String sourceKey,
                              juce::String unitHead)
{
    // The depth is bound over -1 to 1 with default 0. The source uses step 1 over 0 to
    // numModSources-1, so the stored source is always a whole number in that range.
    ZuParamAttacher::attachToSlider(tree, juce::Identifier(depthKey), 0.0f, {-1.0, 1.0, 0.0, 1.0}, amountKnob);
    ZuParamAttacher::attachToSlider(tree, juce::Identifier(sourceKey), 0.0f,
                                    {0.0, (double) (ZuParamAttacher::numModSources - 1), 1.0, 1.0}, sourceSlider);
    // The drag texts must carry the unit head before any drop. Both timers are one-shot here:
    // after a second, timerCallback stops them and the link timer calls tryToLink.
    setDdIdHead(unitHead);
    updateTextFromValFunction();
    updateModTargetDisp();
    startTimer(idleTimer, 1000);
    startTimer(linkTimer, 1000);
    notifyOwnerDepth();
    // Set last; tryToLink refuses to link until this flag is true.
    isAttached = true;
}

void FxModKnob::setDdIdHead(juce::String head)
{
    // The order of this list matters, because itemDropped turns list index i into source i+1. With
    // head "X", "XMOD1" becomes source 1 and "MACRO1" (index 8) becomes source 9.
    acceptedDragTexts.clear();
    for (int i = 1; i <= numUnitModulators; ++i)
        acceptedDragTexts.add(head + "MOD" + juce::String(i));
    for (int i = 1; i <= 8; ++i)
        acceptedDragTexts.add("MACRO" + juce::String(i));
}

juce::String FxModKnob::depthText(double depth) const
{
    // The stored depth is reshaped by the curve before display. If the curve gave 0.257, the floor
    // gives 25 and the text is "+25 %". A negative result such as -0.3 reads "-30 %", because the
    // minus comes from the number itself, and zero reads "0 %".
    const double shaped = scurve->calcModDep(depth);
    const int percent = (int) std::floor(shaped * 100.0);
    return (depth > 0.0 ? "+" : "") + juce::String(percent) + " %";
}

// Valid sources are 1 to 16. Source 16 maps to table index 15, which holds "8".
juce::String FxModKnob::sourceText(int source) const
{
    // Sources past the table (foreign state) show no number.
    if (source < 1 || source > (int) srcNumberTexts.size())
        return {};
    return srcNumberTexts[(size_t) (source - 1)];
}

void FxModKnob::updateTextFromValFunction()
{
    // The lambda reads the curve through this knob, so it stays valid only as long as the knob
    // owns amountKnob. updateText applies the new format at once.
    amountKnob.textFromValueFunction = [this](double value) { return depthText(value); };
    amountKnob.updateText();
}

void FxModKnob::updateModTargetDisp()
{
    // updateModTargetDisp is the user-facing path. It redraws the badge and then enforces that no
    // source means zero depth; showAssignment alone never touches the depth.
    showAssignment();
    // Clearing the source clears the depth with it.
    if (wholeSource(sourceSlider.getValue()) <= 0)
        amountKnob.setValue(0.0, juce::sendNotificationSync);
}

void FxModKnob::showAssignment()
{
    const int s = wholeSource(sourceSlider.getValue());
    // The badge shows "-" when there is no source, otherwise the number from srcNumberTexts.
    ZuStyle::set(amountKnob, ZuStyle::modsrc, s <= 0 ? juce::String("-") : sourceText(s));
    amountKnob.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);

    // This colour is fully transparent, so with no source the track and the number vanish. A
    // source above 16 leaves the slider colours unchanged and passes this transparent colour to
    // the owner.
    juce::Colour c(0x00000000);
    if (s <= 0)
    {
        amountKnob.setColour(juce::Slider::trackColourId, c);
        amountKnob.setColour(juce::Slider::textBoxTextColourId, c);
        amountKnob.setColour(juce::Slider::textBoxBackgroundColourId, bgColor);
        amountKnob.setMouseCursor(juce::MouseCursor::NormalCursor);
    }
    else if (s <= numUnitModulators)
    {
        c = juce::Colour(0xffc0c0c0);
        amountKnob.setColour(juce::Slider::trackColourId, c);
        amountKnob.setColour(juce::Slider::textBoxTextColourId, c.brighter(0.35f));
        amountKnob.setColour(juce::Slider::textBoxBackgroundColourId, dispBgColor);
    }
    else if (s <= lastMacroSource)
    {
        // Macros take their colour from the theme's macro entry for the current colour set.
        c = colorTheme->entry(macroColourEntry, colorSetIndex);
        amountKnob.setColour(juce::Slider::trackColourId, c);
        amountKnob.setColour(juce::Slider::textBoxTextColourId, c);
        amountKnob.setColour(juce::Slider::textBoxBackgroundColourId, dispBgColor);
    }

    // Without a parent there are no ancestors to look up, so only the slider is repainted.
    if (getParentComponent() == nullptr)
    {
        amountKnob.repaint();
        return;
    }

    int polarity = 0;
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor != nullptr && s > 0)
    {
        // The cached unit type and index persist between calls, so a later lookup without a unit
        // ancestor reuses the last ones found.
        if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        {
            unitTypeCache = unit->unitType;
            unitIndexCache = unit->unitIndex;
        }
        // Only the numbers the editor produces ask the processor.
        if (s < ZuParamAttacher::numModSources)
            polarity =
                ZuEditorAccess(editor->processor).getModSrcPolarity(unitTypeCache, unitIndexCache, s - 1) ? 1 : 0;
        // The polarity is stored on the slider as a style property only when the knob is in the
        // editor and has a source.
        ZuStyle::set(amountKnob, ZuStyle::polindex, polarity);
    }

    if (auto* owner = findParentComponentOfClass<ZuModulatableKnob>())
    {
        // The owner receives this slot's colour and polarity, so its arc matches the badge.
        owner->setModTrackColor(slotIndex, c, polarity);
        owner->repaint();
    }
    amountKnob.repaint();
}

// The depth is pushed under slotIndex, so a knob with several slots keeps a separate arc for each.
void FxModKnob::notifyOwnerDepth()
{
    if (auto* owner = findParentComponentOfClass<ZuModulatableKnob>())
        owner->setModValProp(slotIndex, amountKnob.getValue());
}

juce::PopupMenu FxModKnob::buildSourceMenu()
{
    juce::PopupMenu menu, modulators, macros;
    // Menu IDs are Clear = 1, Mod i = 1+i (2 to 9) and Macro i = 9+i (10 to 17), laid out so that
    // sourceMenuChosen can subtract one to get the source.
    for (int i = 1; i <= 8; ++i)
    {
        modulators.addItem(1 + i, "Mod" + juce::String(i));
        macros.addItem(9 + i, "Macro" + juce::String(i));
    }
    menu.addItem(1, "Clear");
    menu.addSubMenu("Modulator", modulators);
    menu.addSubMenu("Macro", macros);
    return menu;
}

void FxModKnob::sourceMenuChosen(int result)
{
    // A dismissed menu reports 0 and is ignored. Clear (1) gives source 0, Mod3 (ID 4) gives
    // source 3 and Macro2 (ID 11) gives source 10.
    if (result > 0)
        sourceSlider.setValue((double) (result - 1), juce::sendNotificationSync);
}

void FxModKnob::openPopupMenu(const juce::MouseEvent&)
{
    // The menu opens only on an enabled knob inside the editor.
    if (!isEnabled() || findParentComponentOfClass<ZumiraboxAudioProcessorEditor>() == nullptr)
        return;

    const auto mouse = juce::Desktop::getMousePosition();
    auto options = juce::PopupMenu::Options()
                       .withMinimumWidth(100)
                       .withStandardItemHeight(18)
                       .withMaximumNumColumns(8)
                       .withTargetComponent(&amountKnob)
                       .withTargetScreenArea({mouse.x, mouse.y, 0, 0});
    // The menu is asynchronous, so the callback goes through a SafePointer and does nothing if the
    // knob has been deleted by the time a choice is made.
    juce::Component::SafePointer<FxModKnob> safe(this);
    buildSourceMenu().showMenuAsync(options,
                                    [safe](int result)
                                    {
                                        if (auto* slot = safe.getComponent())
                                            slot->sourceMenuChosen(result);
                                    });
}

void FxModKnob::setBgColor(juce::Colour colour)
{
    // Kept because showAssignment uses it as the text background when there is no source, and the
    // drag handlers restore it after a highlight.
    bgColor = colour;
    amountKnob.setColour(juce::Slider::backgroundColourId, colour);
    amountKnob.repaint();
    repaint();
}

void FxModKnob::setDispBgColor(juce::Colour colour)
{
    dispBgColor = colour;
    amountKnob.setColour(juce::Slider::textBoxBackgroundColourId, colour);
    amountKnob.repaint();
    repaint();
}

void FxModKnob::setOutlineColor(juce::Colour colour)
{
    outlineColor = colour;
    amountKnob.setColour(juce::Slider::rotarySliderOutlineColourId, colour);
}

void FxModKnob::setValue(float depth)
{
    // The synchronous notification fires onValueChange, so the owner's arc follows at once.
    amountKnob.setValue(depth, juce::sendNotificationSync);
}

void FxModKnob::setSrcVal(double source)
{
    // Slider notifies only when the value actually changes, so the explicit refresh below also
    // covers setting the same source again.
    sourceSlider.setValue(source, juce::sendNotificationSync);
    updateModTargetDisp();
}

void FxModKnob::reset()
{
    // The depth is zeroed first; setting source 0 afterwards would zero it in any case.
    setValue(0.0f);
    setSrcVal(0.0);
}

bool FxModKnob::isInterestedInDragSource(const SourceDetails& details)
{
    return isEnabled() && acceptedDragTexts.contains(details.description.toString());
}

void FxModKnob::itemDragEnter(const SourceDetails& details)
{
    // Only accepted drags darken the knob and show the frame.
    if (!acceptedDragTexts.contains(details.description.toString()))
        return;
    amountKnob.setColour(juce::Slider::backgroundColourId, juce::Colour(0xff202020));
    dropFrame.setVisible(true);
}

void FxModKnob::itemDragExit(const SourceDetails& details)
{
    // The background is restored only for texts that entered; the frame is hidden for any drag.
    if (acceptedDragTexts.contains(details.description.toString()))
        amountKnob.setColour(juce::Slider::backgroundColourId, bgColor);
    dropFrame.setVisible(false);
}

void FxModKnob::itemDropped(const SourceDetails& details)
{
    // The list order gives the source: "MACRO2" sits at index 9, so the drop sets source 10.
    const int index = acceptedDragTexts.indexOf(details.description.toString());
    if (index >= 0)
    {
        sourceSlider.setValue((double) (index + 1), juce::sendNotificationSync);
        updateModTargetDisp();
        amountKnob.setColour(juce::Slider::backgroundColourId, bgColor);
    }
    dropFrame.setVisible(false);
}

void FxModKnob::valueChanged(juce::Value& value)
{
    // A change the tree brought shows as it is: only the user's own choice
    // of "no source" clears the depth.
    if (value.refersToSameSourceAs(sourceSlider.getValueObject()))
    {
        showAssignment();
        notifyOwnerDepth();
        return;
    }
    if (value.refersToSameSourceAs(amountKnob.getValueObject()))
    {
        notifyOwnerDepth();
        return;
    }
    if (value.refersToSameSourceAs(polarityToggle))
    {
        updateModTargetDisp();
        return;
    }
    if (!value.refersToSameSourceAs(hoveredHandle))
        return;

    // With no source nothing can match the hovered handle, so any blinking stops.
    const int s = wholeSource(sourceSlider.getValue());
    if (s <= 0)
    {
        stopTimer(blinkTimer);
        return;
    }

    // Only the last character is read as the number. "MACRO3" gives m = 11. A unit handle counts
    // only when its first three characters equal the unit's head, in which case its last digit is
    // the modulator number.
    const auto text = hoveredHandle.toString();
    const int last = text.getLastCharacters(1).getIntValue();
    int m = -1;
    if (text.dropLastCharacters(1) == "MACRO")
        m = 8 + last;
    else if (auto* unit = findParentComponentOfClass<ZuCenterUnitPanelBase>())
        if (unit->getModIdHead() == text.substring(0, 3))
            m = last;

    // When the hovered handle is this slot's source, blinking starts after 10 ms; timerCallback
    // then keeps it going every 350 ms.
    if (m == s)
    {
        startTimer(blinkTimer, 10);
        return;
    }
    stopTimer(blinkTimer);
    // On a mismatch, a lit indicator is switched off so that it does not stay on.
    if ((int) amountKnob.getProperties().getWithDefault(ZuStyle::indicator, 1) == 1)
    {
        ZuStyle::set(amountKnob, ZuStyle::indicator, 0);
        amountKnob.repaint();
    }
}

void FxModKnob::timerCallback(int timerId)
{
    if (timerId == blinkTimer)
    {
        // Restarting the timer turns the quick 10 ms first tick into a steady 350 ms period. Each
        // tick flips the indicator between 0 and 1.
        startTimer(blinkTimer, 350);
        const int lit = (int) amountKnob.getProperties().getWithDefault(ZuStyle::indicator, 0);
        ZuStyle::set(amountKnob, ZuStyle::indicator, 1 - lit);
        amountKnob.repaint();
        return;
    }
    // The idle and link timers are one-shot. The idle timer does nothing more; the link timer
    // makes one attempt to link.
    stopTimer(timerId);
    if (timerId == linkTimer)
        tryToLink();
}

void FxModKnob::tryToLink()
{
    // Linking needs a binding and happens once; after that, hover and polarity changes arrive
    // through the shared values.
    if (!isAttached || isLinked)
        return;
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    linkTo(editor->modPolValue, editor->indctSrcValue);
    updateModTargetDisp();
}

void FxModKnob::linkTo(juce::Value polarity, juce::Value hovered)
{
    // Listeners are removed before re-pointing, so relinking never registers this knob twice.
    // referTo makes both values share the editor's sources, so any change to those sources reaches
    // valueChanged.
    polarityToggle.removeListener(this);
    hoveredHandle.removeListener(this);
    polarityToggle.referTo(polarity);
    hoveredHandle.referTo(hovered);
    polarityToggle.addListener(this);
    hoveredHandle.addListener(this);
    isLinked = true;
}

void FxModKnob::setModPolAndIndctSrcValue(juce::Value polarity, juce::Value hovered)
{
    // Linking directly also sets isLinked, which makes later tryToLink calls no-ops.
    linkTo(polarity, hovered);
}

void FxModKnob::resized()
{
    amountKnob.setBounds(getLocalBounds().reduced(1));
    // A resize stops the idle and blink timers, and a showing knob schedules a link attempt two
    // seconds later.
    if (isTimerRunning(idleTimer) || isTimerRunning(blinkTimer))
    {
        stopTimer(idleTimer);
        stopTimer(blinkTimer);
    }
    if (isShowing())
        startTimer(linkTimer, 2000);

    juce::Path frame;
    // The outline is a rounded rectangle inset by 1 px and stroked 1 px wide; jmax keeps the size
    // at zero or above on tiny bounds.
    frame.addRoundedRectangle(1.0f, 1.0f, (float) juce::jmax(0, getWidth() - 2), (float) juce::jmax(0, getHeight() - 2),
                              2.0f);
    juce::Path outline;
    juce::PathStrokeType(1.0f).createStrokedPath(outline, frame);
    dropFrame.setPath(outline);
    dropFrame.setVisible(false);
}

void FxModKnob::enablementChanged()
{
    // An attached but unlinked knob tries to link, which also refreshes the display. Otherwise
    // only the display is refreshed.
    if (isAttached && !isLinked)
        tryToLink();
    else
        updateModTargetDisp();
    // A disabled knob lets mouse events pass through both itself and its children.
    amountKnob.setInterceptsMouseClicks(isEnabled(), isEnabled());
}

void FxModKnob::setPopupDispState(bool on)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    // The popup value is parented to the editor and disappears 2000 ms after the last change.
    amountKnob.setPopupDisplayEnabled(on, on, editor, 2000);
}

void FxModKnob::setLnf(int)
{
    amountKnob.setLookAndFeel(&modKnobLook.get());
}

void FxModKnob::setAttachments(juce::AudioProcessorValueTreeState& state, juce::String sourceId, juce::String depthId)
{
    // Old attachments are dropped first. A missing parameter leaves its slider unbound rather than
    // failing.
    depthParamAttachment.reset();
    sourceParamAttachment.reset();
    if (state.getParameter(depthId) != nullptr)
        depthParamAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, depthId, amountKnob);
    if (state.getParameter(sourceId) != nullptr)
        sourceParamAttachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, sourceId, sourceSlider);
    updateTextFromValFunction();
    updateModTargetDisp();
    isAttached = true;
}

void FxModKnob::setAttachments(juce::AudioProcessorValueTreeState& state, int, int, int, int)
{
    setAttachments(state, {}, {});
    startTimer(idleTimer, 1000);
    startTimer(linkTimer, 1000);
}

void FxModKnob::PopupSlider::mouseDown(const juce::MouseEvent& e)
{
    // A right click opens the source menu instead of starting a drag.
    if (e.mods.isRightButtonDown())
    {
        if (auto* slot = findParentComponentOfClass<FxModKnob>())
            slot->openPopupMenu(e);
        return;
    }
    juce::Slider::mouseDown(e);
}

double FxModKnob::PopupSlider::snapValue(double value, juce::Slider::DragMode)
{
    // Values strictly between the two bounds snap to 0.5; the bounds themselves pass through
    // unchanged.
    if (value > snapLow && value < snapHigh)
        return 0.5;
    return value;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "SnapButton.h"

#include "SnapButtonOwners.h"
#include "ZuMirabox_CenterCcRackPanel.h"
#include "ZuCallOut.h"
#include "ZuEditorAccess.h"
#include "ZuRadioRow.h"
#include "ZuSmallWidgets.h"
#include "ZuStyleProps.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
// Groups of seq ids whose snapshots can be copied into each other: pitch,
// parameter, CC, octave-transpose, CC racks. Seq id 0 (the single
// sequencer) belongs to none.
int kindGroup(int seqId)
{
    // Seq id 6 gives group 1 and 13 gives group 3. Ids 0, 16 or higher, or negative ones give -1.
    if (seqId >= 1 && seqId <= 4)
        return 0;
    if (seqId >= 5 && seqId <= 8)
        return 1;
    if (seqId >= 9 && seqId <= 12)
        return 2;
    if (seqId == 13)
        return 3;
    if (seqId == 14 || seqId == 15)
        return 4;
    return -1;
}

int sourceProperty(const juce::DragAndDropTarget::SourceDetails& details, const juce::Identifier& name)
{
    // A drag source that has gone reads as -1.
    auto* source = details.sourceComponent.get();
    if (source == nullptr)
        return -1;
    // A missing property falls back to -1. The value passes through text, so a non-numeric entry
    // yields 0.
    return source->getProperties().getWithDefault(name, -1).toString().getIntValue();
}
} // namespace

//==============================================================================
SnapButtonBase::SnapButtonBase(int index) : snapshotIndex(index) {}

// Copies only the snapshot index. The SnapButton constructor builds its array this way, and seqId
// and parameterID stay at their defaults until setAttachment.
SnapButtonBase::SnapButtonBase(const SnapButtonBase& other) : SnapButtonBase(other.snapshotIndex) {}

SnapButtonBase::~SnapButtonBase() = default;

juce::String SnapButtonBase::letter(int snapshot)
{
    // Clamps to 0..7 and maps to A..H: 2 gives "C", and 9 gives "H".
    return juce::String::charToString((juce::juce_wchar)('A' + juce::jlimit(0, 7, snapshot)));
}

bool SnapButtonBase::sameKind(int source, int target)
{
    const int group = kindGroup(source);
    // Both ids must fall in the same valid group, so sameKind(0, 0) is false.
    return group >= 0 && group == kindGroup(target);
}

juce::String SnapButtonBase::assignedCcText() const
{
    juce::String cc("--");
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
    {
        // The position in the midi map is the CC number. The first slot holding this button's
        // parameter id wins, and "--" stays when there is none or no editor.
        const auto& map = ZuEditorAccess(editor->processor).getSettings().midiMap;
        for (size_t i = 0; i < map.size(); ++i)
            if (map[i] == parameterID)
            {
                cc = juce::String((int) i);
                break;
            }
    }
    return "Assigned CC: " + cc;
}

juce::PopupMenu SnapButtonBase::getLearnMenu() const
{
    juce::PopupMenu menu;
    menu.addItem(midiLearnItem, "Midi Learn", true);
    menu.addItem(midiUnLearnItem, "Midi UnLearn", true);
    menu.addSeparator();
    // The assigned-CC line is disabled, so it only displays.
    menu.addItem(assignedCcItem, assignedCcText(), false);
    return menu;
}

void SnapButtonBase::learnMenuChosen(int result)
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
        return;
    const ZuEditorAccess access(editor->processor);
    // Any other result, including an item not in the menu, does nothing.
    if (result == midiLearnItem)
        access.startMidiLearn(parameterID);
    else if (result == midiUnLearnItem)
        access.midiUnLearn(parameterID);
}

void SnapButtonBase::mouseDown(const juce::MouseEvent& e)
{
    // Any press the right-button check rejects goes through normal TextButton handling, so it can
    // toggle the snapshot.
    if (!ZuRealtimeModifiers::rightButtonDown())
    {
        juce::TextButton::mouseDown(e);
        return;
    }

    // The learn menu opens only inside the editor. Either way the button returns to normal, so a
    // right press never leaves it drawn pressed.
    if (findParentComponentOfClass<ZumiraboxAudioProcessorEditor>() != nullptr)
    {
        const auto options = juce::PopupMenu::Options()
                                 .withMinimumWidth(100)
                                 .withStandardItemHeight(18)
                                 .withTargetComponent(this)
                                 .withTargetScreenArea(juce::Rectangle<int>().withPosition(e.getScreenPosition()));
        auto menu = getLearnMenu();
        menu.setLookAndFeel(&menuLookAndFeel.get());
        // The button may go (with its unit) while the menu is open.
        juce::Component::SafePointer<SnapButtonBase> self(this);
        // The callback reaches the button through the SafePointer, so a menu that closes after the
        // button has gone does nothing.
        menu.showMenuAsync(options,
                           [self](int result)
                           {
                               if (auto* button = self.getComponent())
                                   button->learnMenuChosen(result);
                           });
    }
    setState(juce::Button::buttonNormal);
}

void SnapButtonBase::mouseDrag(const juce::MouseEvent& e)
{
    // A drag starts only after the press has lasted longer than dragDelayMs, and not while another
    // drag is active.
    if (e.getLengthOfMousePress() <= dragDelayMs)
        return;
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);
    // Without a drag container above it, the button acts as its own container.
    if (container == nullptr)
        container = this;
    if (container->isDragAndDropActive())
        return;

    // The drag image is the button itself, drawn at 90% opacity.
    auto image = createComponentSnapshot(getLocalBounds(), true, 1.0f).convertedToFormat(juce::Image::ARGB);
    image.multiplyAllAlphas(0.9f);

    // Stored one-based, so button C (index 2) stores 3. Drop targets read these three properties
    // back by the same identifiers through sourceProperty.
    ZuStyle::set(*this, ZuStyle::snapindex, snapshotIndex + 1);
    ZuStyle::set(*this, ZuStyle::seqidindex, seqId);
    ZuStyle::set(*this, ZuStyle::unitindex, unitIndex);
    container->startDragging(dragDescription, this, juce::ScaledImage(image, 1.0), true);
}

void SnapButtonBase::mouseUp(const juce::MouseEvent& e)
{
    // Right-button releases only reset the state and are not passed to TextButton, matching
    // mouseDown, which also skipped them.
    if (e.mods.isRightButtonDown())
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    juce::TextButton::mouseUp(e);
}

bool SnapButtonBase::checkSeqId(const SourceDetails& details)
{
    if (details.sourceComponent.get() == nullptr)
        return false;
    // The source's seq id must be of the same kind as this button's.
    return sameKind(sourceProperty(details, ZuStyle::seqidindex), seqId);
}

int SnapButtonBase::getSrcIndex(const SourceDetails& details)
{
    return sourceProperty(details, ZuStyle::snapindex);
}

bool SnapButtonBase::isInterestedInDragSource(const SourceDetails& details)
{
    // Accepts only drags that carry this class's description and come from a compatible seq.
    return details.description.toString() == dragDescription && checkSeqId(details);
}

void SnapButtonBase::itemDragEnter(const SourceDetails& details)
{
    // Highlights only when the source supplied a snapshot index. A missing one reads as -1.
    if (getSrcIndex(details) > 0)
        setState(juce::Button::buttonOver);
}

void SnapButtonBase::itemDragExit(const SourceDetails&)
{
    setState(juce::Button::buttonNormal);
}

void SnapButtonBase::itemDropped(const SourceDetails& details)
{
    const int p = getSrcIndex(details);
    const int s = sourceProperty(details, ZuStyle::seqidindex);
    // Only a snapshot letter the drag can name is copied.
    if (s <= 0 || p < 1 || p > 8 || !sameKind(s, seqId))
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    // Dropping a button onto itself, with the same seq and the same letter, does nothing.
    if (s == seqId && p == snapshotIndex + 1)
        return;

    // Source 1 onto snapshotIndex 3 reads "Copy Snapshot from A into D ?".
    const auto message = "Copy Snapshot from " + letter(p - 1) + " into " + letter(snapshotIndex) + " ?";
    // The window is created before the editor check. If there is no editor, the unique_ptr
    // discards it unshown.
    auto window = std::make_unique<ZuConfirmWndw>(
        s, seqId, p - 1, snapshotIndex, *this, message, juce::Colour(0xff202020), juce::Colour(0xffdddddd),
        juce::Colour(0xff202020), juce::Colour(0xffdddddd), juce::Colour(0xffdddddd), juce::Colour(0xff202020));
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    if (editor == nullptr)
    {
        setState(juce::Button::buttonNormal);
        return;
    }
    const int we = editor->getWidth();
    // Sized from the editor width; a 1000 px editor gives 170×80.
    window->setSize((int) (0.17f * (float) we), (int) (0.08f * (float) we));
    // The call-out points at this button's bounds converted into editor coordinates.
    zu::callout::launch(std::move(window), editor->getLocalArea(this, getLocalBounds()), *editor,
                        juce::Colour(0xff202020), juce::Colour(0xff707070));
    setState(juce::Button::buttonNormal);
}

void SnapButtonBase::processCopyAndPasteSnapshot(int sourceSeqId, int sourceSnapshot, int targetSnapshot)
{
    // The target seq is this button's own seqId.
    if (auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        ZuEditorAccess(editor->processor).copyPasteSnapshot(sourceSeqId, seqId, sourceSnapshot, targetSnapshot);
}

//==============================================================================
SnapButtonBase::ZuConfirmWndw::ZuConfirmWndw(int srcSeq, int dstSeq, int srcSnap, int dstSnap, SnapButtonBase& dst,
                                             juce::String text, juce::Colour col1, juce::Colour col2, juce::Colour col3,
                                             juce::Colour col4, juce::Colour col5, juce::Colour col6)
    : message(std::move(text)), c1(col1), c2(col2), c3(col3), c4(col4), c5(col5), c6(col6), sourceSeqId(srcSeq),
      targetSeqId(dstSeq), sourceSnapshot(srcSnap), targetSnapshot(dstSnap), target(&dst)
{
    // Both buttons share the look-and-feel and text colours; only their idle colours differ.
    for (auto* b : {&okButton, &cancelButton})
    {
        addAndMakeVisible(*b);
        b->setLookAndFeel(&buttonLookAndFeel.get());
        b->setColour(juce::TextButton::buttonOnColourId, c4);
        b->setColour(juce::TextButton::textColourOffId, c5);
        b->setColour(juce::TextButton::textColourOnId, c6);
    }
    okButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff98605e));
    cancelButton.setColour(juce::TextButton::buttonColourId, c3);
    // OK passes its button so exitWndw copies first. Cancel dismisses without copying.
    okButton.onClick = [this] { exitWndw(&okButton); };
    cancelButton.onClick = [this] { zu::callout::dismissEnclosing(*this); };
}

SnapButtonBase::ZuConfirmWndw::~ZuConfirmWndw()
{
    okButton.setLookAndFeel(nullptr);
    cancelButton.setLookAndFeel(nullptr);
}

void SnapButtonBase::ZuConfirmWndw::copy()
{
    // If the target button has gone, nothing is copied.
    auto* button = target.getComponent();
    if (button == nullptr)
        return;
    if (auto* editor = button->findParentComponentOfClass<ZumiraboxAudioProcessorEditor>())
        ZuEditorAccess(editor->processor).copyPasteSnapshot(sourceSeqId, button->seqId, sourceSnapshot, targetSnapshot);
    // Inside a CC rack panel, that panel's copy timer is also started at 100 ms.
    if (auto* rack = button->findParentComponentOfClass<ZuMirabox_CenterCcRackPanel>())
        rack->startTimer(ZuMirabox_CenterCcRackPanel::copyTimer, 100);
}

void SnapButtonBase::ZuConfirmWndw::exitWndw(juce::Button* button)
{
    // A null button only closes the window.
    if (button != nullptr)
        copy();
    zu::callout::dismissEnclosing(*this);
}

void SnapButtonBase::ZuConfirmWndw::paint(juce::Graphics& g)
{
    g.fillAll(c1);
    g.setColour(c2);
    // The font height is 91% of the text area. The message is fitted to one line, shrinking
    // horizontally to as little as 10%.
    g.setFont(ZuCLAF_BaseBase::faceFont("Medium", 1.0f, juce::Font::bold)
                  .withPointHeight((float) textArea.getHeight() * 0.91f));
    g.drawFittedText(message, textArea, juce::Justification::centred, 1, 0.1f);
}

// For 170×80: textArea is {12,16,146,12}, below = 29, rest = 50, margin = 17, iw = 136, bw = 59,
// pad = 13, h0 = 24, d = 2. That gives the buttons {17,44,59,22} and {94,44,59,22}.
void SnapButtonBase::ZuConfirmWndw::calcGuiBaseStuff()
{
    const int W = getWidth(), H = getHeight();
    localArea = getLocalBounds();
    const int side = (int) (0.15f * (float) H);
    const int top = (int) (0.21f * (float) H);
    const int textH = juce::jmax(0, (int) (0.155f * (float) H));
    textArea = {side, top, juce::jmax(0, W - 2 * side), textH};
    const int below = top + textH + 1;
    const int rest = juce::jmax(0, H - 1 - below);
    const int margin = (int) (0.1f * (float) W);
    const int iw = juce::jmax(0, W - 2 * margin);
    const int bw = juce::jmax(0, (int) (0.435f * (float) iw));
    const int pad = (int) (0.26f * (float) rest);
    const int h0 = juce::jmax(0, rest - 2 * pad);
    const int d = juce::jmin((int) (0.1f * (float) h0), h0);
    const int y = juce::jmin(below, H - 1) + pad + d;
    // Cleared first, so buttonAreas always holds exactly two rectangles, cancel then OK.
    buttonAreas.clearQuick();
    buttonAreas.add({margin, y, bw, h0 - d});
    buttonAreas.add({margin + iw - bw, y, bw, h0 - d});
}

void SnapButtonBase::ZuConfirmWndw::resized()
{
    // Must run first: buttonAreas is filled here and read just below.
    calcGuiBaseStuff();
    cancelButton.setBounds(buttonAreas[0]);
    okButton.setBounds(buttonAreas[1]);
}

//==============================================================================
SnapButton::SnapButton()
    : buttons{SnapButtonBase(0), SnapButtonBase(1), SnapButtonBase(2), SnapButtonBase(3),
              SnapButtonBase(4), SnapButtonBase(5), SnapButtonBase(6), SnapButtonBase(7)}
{
    // Each array slot was copy-built with its own snapshot index, 0 to 7.
    panelColour = themeColour(colorTheme->panelBgColor);
    for (int i = 0; i < numSnapshots; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible(b);
        // Radio group 1000 keeps exactly one snapshot lit at a time.
        b.setRadioGroupId(1000);
        b.setLookAndFeel(&buttonLookAndFeel.get());
        b.setClickingTogglesState(true);
        ZuStyle::setReal(b, ZuStyle::fontsize, 0.88f);
        ZuStyle::set(b, ZuStyle::istextdisp, 1);
        ZuStyle::setColour(b, ZuStyle::bgcolor, themeColour(colorTheme->panelBgColor));
        ZuStyle::setColour(b, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
        b.setColour(juce::TextButton::buttonOnColourId, themeColour(colorTheme->selectorOnColor));
        b.setColour(juce::TextButton::buttonColourId, themeColour(colorTheme->selectorOffColor));
        b.setColour(juce::TextButton::textColourOffId, themeColour(colorTheme->selectorTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->buttonTextOnColor));
        b.setButtonText(buttonTexts[i]);
        ZuStyle::set(b, ZuStyle::index, i);
        // A click selects right away, while the owner hears of it only after ownerDelayMs, through
        // ownerTimer.
        b.onClick = [this, &b]
        {
            buttonClicked(&b);
            startTimer(ownerTimer, ownerDelayMs);
        };
        b.setTooltip("Selects the snapshot");
    }
    // Horizontal edges by default; setVerFlag reconnects them vertically.
    zu::radiorow::connectEdges(buttons, false);
    zu::radiorow::prepareHiddenSlider(hiddenSlider, "ArpMode");
    hiddenSlider.addListener(this);
}

SnapButton::~SnapButton()
{
    // Both timers stop first, so no follow or owner notice runs during teardown.
    stopTimer(followTimer);
    stopTimer(ownerTimer);
    attachment.reset();
    hiddenSlider.removeListener(this);
    for (auto& b : buttons)
        b.setLookAndFeel(nullptr);
}

void SnapButton::setAttachment(int seqId, juce::AudioProcessorValueTreeState& state, juce::String parameterID)
{
    attachment.reset();
    // A name the state lacks binds nothing (JUCE would dereference no
    // parameter); the selector still routes its clicks by seq id.
    if (state.getParameter(parameterID) != nullptr)
        attachment =
            std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment>(state, parameterID, hiddenSlider);
    // With no parameter bound, the slider keeps its current value; either way the index is clamped
    // to 0..7.
    currentIndex = juce::jlimit(0, numSnapshots - 1, (int) hiddenSlider.getValue());
    buttons[(size_t) currentIndex].setToggleState(true, juce::dontSendNotification);
    // Every button gets the id and seq; the learn menu, drags and notifyOwner read them from the
    // buttons.
    for (auto& b : buttons)
    {
        b.parameterID = parameterID;
        b.seqId = seqId;
    }
}

void SnapButton::setValue(float value)
{
    // Clamped like setAttachment, but toggled with notification.
    buttons[(size_t) juce::jlimit(0, numSnapshots - 1, (int) value)].setToggleState(true, juce::sendNotification);
}

void SnapButton::buttonClicked(juce::Button* button)
{
    zu::radiorow::selectFromClick(button, currentIndex, hiddenSlider);
}

void SnapButton::sliderValueChanged(juce::Slider*)
{
    // Debounced: each slider change restarts followTimer.
    startTimer(followTimer, followDelayMs);
}

void SnapButton::timerCallback(int timerID)
{
    // Both timers are one-shots, stopped before their work runs.
    if (timerID == followTimer)
    {
        stopTimer(followTimer);
        zu::radiorow::followSlider(hiddenSlider, currentIndex, buttons);
    }
    else if (timerID == ownerTimer)
    {
        stopTimer(ownerTimer);
        notifyOwner();
    }
}

void SnapButton::notifyOwner()
{
    // Uses the first button's seqId; setAttachment gives all eight the same one.
    zu::snapshot::notifyOwner(*this, buttons.front().seqId);
}

void SnapButton::setVerFlag()
{
    // Only sets the flag and edges. The vertical layout appears at the next resized.
    verticalFlag = true;
    zu::radiorow::connectEdges(buttons, true);
}

void SnapButton::setColor(juce::Colour background, juce::Colour outline, juce::Colour buttonOn, juce::Colour button,
                          juce::Colour textOn, juce::Colour textOff, float fontSize)
{
    // The panel background, kept for paint, follows the given background.
    panelColour = background;
    for (auto& b : buttons)
    {
        ZuStyle::setReal(b, ZuStyle::fontsize, fontSize);
        ZuStyle::setColour(b, ZuStyle::bgcolor, background);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, outline);
        b.setColour(juce::TextButton::buttonOnColourId, buttonOn);
        b.setColour(juce::TextButton::buttonColourId, button);
        b.setColour(juce::TextButton::textColourOnId, textOn);
        b.setColour(juce::TextButton::textColourOffId, textOff);
    }
    repaint();
}

void SnapButton::colorMapping()
{
    // The theme's panel colour serves as both the panel fill and the buttons' off colour.
    panelColour = themeColour(colorTheme->panelBgColor);
    for (auto& b : buttons)
    {
        ZuStyle::setColour(b, ZuStyle::bgcolor, panelColour);
        ZuStyle::setColour(b, ZuStyle::outlinecolor, themeColour(colorTheme->buttonOutlineColor));
        b.setColour(juce::TextButton::buttonOnColourId, themeColour(colorTheme->selectorOnColor));
        b.setColour(juce::TextButton::buttonColourId, panelColour);
        b.setColour(juce::TextButton::textColourOffId, themeColour(colorTheme->snapTextOffColor));
        b.setColour(juce::TextButton::textColourOnId, themeColour(colorTheme->buttonTextOnColor));
    }
    repaint();
}

void SnapButton::paint(juce::Graphics& g)
{
    g.fillAll(panelColour);
}

void SnapButton::resized()
{
    const int W = getWidth(), H = getHeight();
    if (!verticalFlag)
    {
        // For 400×50: mx = 20, my = 9, iw = 360, ih = 32, bw = 43. The span of 8·43 + 7 = 351 is
        // centred at firstX = 24, and the buttons are 29 high at y = 10.
        const int mx = (int) (0.05f * (float) W), my = (int) (0.18f * (float) H);
        const int iw = juce::jmax(0, W - 2 * mx), ih = juce::jmax(0, H - 2 * my);
        const int bw = (int) (0.12f * (float) iw);
        const int firstX = mx + (int) ((float) (iw - 8 * bw - 7) * 0.5f);
        for (int i = 0; i < numSnapshots; ++i)
            buttons[(size_t) i].setBounds(firstX + i * (bw + 1), my + 1, bw, juce::jmax(0, ih - 3));
    }
    else
    {
        // Vertical: a 2 px margin top and bottom, each button 12% of the inner height with 1 px
        // gaps, centred, and full width less 2.
        const int ih = juce::jmax(0, H - 4);
        const int bh = (int) (0.12f * (float) ih);
        const int firstY = 2 + (int) ((float) (ih - 8 * bh - 7) * 0.5f);
        for (int i = 0; i < numSnapshots; ++i)
            buttons[(size_t) i].setBounds(1, firstY + i * (bh + 1), juce::jmax(0, W - 2), bh);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecPanel.h"

#include "PluginSettingState.h"
#include "ZuCallOut.h"
#include "ZuMirabox_MainPanel.h"
#include "ZuStyleProps.h"
#include "ZumiraboxAudioProcessorEditor.h"

namespace
{
// Target k (0..9) of a track: its text and the settings colour of its kind.
juce::String targetText(int k)
{
    // Units 0..7 are numbered 1..4 within their kind, and units 8 and 9 are numbered 1 and 2. For
    // example, k=5 shows "2" and k=9 shows "2".
    return juce::String(k < 8 ? k % 4 + 1 : k - 7);
}

size_t targetColourIndex(int k)
{
    // Units 0..3 take the pitch colour, 4..7 the CC colour, and 8..9 the CC-rack colour.
    return k < 4 ? PluginSettingState::pitchColor
                 : (k < 8 ? PluginSettingState::ccColor : PluginSettingState::ccRackColor);
}

juce::ValueTree otherParams(juce::ValueTree paramTree)
{
    return paramTree.getChildWithName("otherparams");
}
} // namespace

//==============================================================================
RecTrkPanel::RecTrkPanel(juce::ValueTree paramTree, int track, juce::Colour backgroundColour,
                         zu::global::UnitColours unitColours)
    : background(backgroundColour), trackIndex(track)
{
    // The caption numbers tracks from 1, while the index stays 0-based.
    zu::global::addCaption(*this, label, labelLook.get(), background, "Track " + juce::String(track + 1), 0.8f);
    auto tree = otherParams(paramTree);
    // Each button is bound to its own parameter. For track 0 and unit k=4, the id is
    // "p0_rectrk1tarunit5".
    for (int k = 0; k < (int) buttons.size(); ++k)
    {
        auto& button = buttons[(size_t) k];
        const auto colour = unitColours[targetColourIndex(k)];
        addAndMakeVisible(button);
        zu::global::keepFocusAway(button);
        button.setButtonText(targetText(k));
        button.setLookAndFeel(&buttonLook.get());
        button.setClickingTogglesState(true);
        auto& props = button.getProperties();
        props.set(ZuStyle::fontsize, 0.95);
        props.set(ZuStyle::fontface, "Medium");
        props.set("istextdisp", 1);
        // The look reads the background as a colour string from the button properties.
        props.set(ZuStyle::bgcolor, background.toString());
        props.set(ZuStyle::curvefactor, 3.0);
        props.set(ZuStyle::outlinecolor, colorTheme->entry(ThemeEntry::buttonOutlineColor, 0).toString());
        button.setColour(juce::TextButton::buttonOnColourId, colour);
        button.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff262626));
        button.setColour(juce::TextButton::textColourOffId, colour);
        button.setColour(juce::TextButton::textColourOnId, colorTheme->entry(ThemeEntry::buttonTextOnColor, 0));
        button.setTooltip("Selects the target units");
        // Track t records pitch unit t unless the user chose otherwise.
        attacher->attachToButton(tree, "p0_rectrk" + juce::String(track + 1) + "tarunit" + juce::String(k + 1),
                                 k == track, button);
    }
}

RecTrkPanel::~RecTrkPanel()
{
    // Detaches the shared looks before the children are destroyed.
    label.setLookAndFeel(nullptr);
    for (auto& button : buttons)
        button.setLookAndFeel(nullptr);
}

void RecTrkPanel::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void RecTrkPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Worked example for w=80, h=300. mx=4, my=9, W=72, H=282, lh=28, gap=15, rest=239, bh=23. The
    // leftover 9 px is split, giving y0=56, so the ten buttons run from 56 to 286.
    const int mx = juce::jlimit(2, 12, (int) ((float) w * 0.06f));
    const int my = juce::jlimit(2, 12, (int) ((float) h * 0.03f));
    const int W = juce::jmax(w - 2 * mx, 0), H = juce::jmax(h - 2 * my, 0);
    const int lh = (int) ((float) H * 0.1f);
    label.setBounds(mx, my, W, lh);
    const int gap = (int) ((float) (H - lh) * 0.06f);
    const int rest = H - lh - gap;
    const int bh = (int) ((float) rest * 0.1f);
    // The factor of 10 matches the ten buttons, each 10 % of the rest.
    const int y0 = my + lh + gap + (rest - 10 * bh) / 2;
    for (int k = 0; k < (int) buttons.size(); ++k)
        buttons[(size_t) k].setBounds(mx, y0 + k * bh, W, bh);
}

//==============================================================================
RecEditPanel::RecEditPanel(juce::ValueTree paramTree, juce::Colour backgroundColour,
                           zu::global::UnitColours unitColours)
    : background(backgroundColour)
{
    // Each track panel reads the same tree; its index picks its parameter names and its default
    // unit.
    for (int t = 0; t < (int) tracks.size(); ++t)
    {
        tracks[(size_t) t] = std::make_unique<RecTrkPanel>(paramTree, t, background, unitColours);
        addAndMakeVisible(*tracks[(size_t) t]);
    }
    zu::global::addCaption(*this, heading, labelLook.get(), background, "Set the target units of each recording track",
                           0.88f);
}

RecEditPanel::~RecEditPanel()
{
    heading.setLookAndFeel(nullptr);
}

void RecEditPanel::paint(juce::Graphics& g)
{
    g.fillAll(background);
}

void RecEditPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    const int mx = juce::jlimit(2, 12, (int) ((float) w * 0.04f));
    const int my = juce::jlimit(2, 12, (int) ((float) h * 0.04f));
    const int W = juce::jmax(w - 2 * mx, 0), H = juce::jmax(h - 2 * my, 0);
    const int hh = (int) ((float) H * 0.09f);
    heading.setBounds(mx, my, W, hh);
    const int gap = (int) ((float) (H - hh) * 0.03f);
    const int top = my + hh + gap, rest = juce::jmax(H - hh - gap, 0);
    // Four equal columns, centred, each 2 px narrower than its step. For w=400: mx=12, W=376,
    // step=94, x0=13, so tracks sit at 13, 107, 201 and 295 with width 92.
    const int step = (int) ((float) W * 0.25f);
    const int x0 = mx + (W - 4 * step) / 2 + 1;
    for (int t = 0; t < (int) tracks.size(); ++t)
        tracks[(size_t) t]->setBounds(x0 + t * step, top, juce::jmax(step - 2, 0), rest);
}

//==============================================================================
RecPanel::RecPanel(juce::AudioProcessorValueTreeState&, juce::ValueTree tree, MirabelGlobalData& global)
    : paramTree(tree), globalData(global)
{
    // Skin 0 until setSkinMode is called.
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, 0);
    skinMode = 0;

    // The five take items start hidden; the items timer shows each one whose lane reports a take.
    for (int k = 0; k < (int) items.size(); ++k)
    {
        items[(size_t) k] =
            std::make_unique<DdMidiFileItem>("midifile" + juce::String(k + 1), juce::Colour(0xffb0b0b0));
        addChildComponent(*items[(size_t) k]);
    }

    addAndMakeVisible(editButton);
    zu::global::keepFocusAway(editButton);
    editButton.setButtonText("EDIT");
    editButton.setTooltip("Edits the recording target units");
    editButton.setLookAndFeel(&editLook.get());
    ZuStyle::setColour(editButton, ZuStyle::bgcolor, baseColor);
    ZuStyle::setReal(editButton, ZuStyle::fontsize, 0.93f);
    ZuStyle::setReal(editButton, ZuStyle::corner, 2.0f);
    editButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd0d0d0));
    editButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff505050));
    editButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffb0b0b0));
    editButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff101010));
    // The call-out is built on each click, from the settings current at that time.
    editButton.onClick = [this] { editButtonClicked(); };

    zu::global::addCaption(*this, titleLabel, labelLook.get(), baseColor, "5 Track Midi Recorder", 0.93f);
    zu::global::addCaption(*this, lengthLabel, labelLook.get(), baseColor, "Rec Leng", 1.1f);

    // Shown once the editor has settled (or when the recorder state says so).
    addChildComponent(recordButton);
    zu::global::keepFocusAway(recordButton);
    recordButton.setLookAndFeel(&recordLook.get());
    recordButton.setClickingTogglesState(true);
    recordButton.setColour(juce::TextButton::buttonColourId, baseColor);
    recordButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffea5550));
    recordButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffa0a0a0));
    recordButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xffea5550));
    recordButton.setTooltip("Record the midi out of the sequencer. To procede: with the host clock idle, first select "
                            "the length, then activate this button. The recording will begin as soon as the host clock "
                            "is restarted.");
    recordButton.onClick = [this] { recordButtonClicked(); };

    // A rotary drag with no text box; the up-down cursor shows that vertical drags change the
    // length.
    addAndMakeVisible(lengthBox);
    zu::global::keepFocusAway(lengthBox);
    lengthBox.setName({});
    lengthBox.setTooltip("Sets the recording bar length. 1~128");
    lengthBox.setLookAndFeel(&boxLook.get());
    lengthBox.setMouseCursor(juce::MouseCursor::UpDownResizeCursor);
    ZuStyle::set(lengthBox, ZuStyle::barflag, 0);
    ZuStyle::set(lengthBox, ZuStyle::fontsize, 0.9);
    lengthBox.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    lengthBox.setTextBoxStyle(juce::Slider::NoTextBox, true, 20, 20);
    lengthBox.setColour(juce::Slider::backgroundColourId, baseColor);
    lengthBox.setColour(juce::Slider::textBoxBackgroundColourId, colorTheme->entry(ThemeEntry::unitAreaBgColor, 0));
    lengthBox.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffd0d0d0));
    lengthBox.setColour(juce::Slider::trackColourId, colorTheme->entry(ThemeEntry::pitchUnitColor, 0).withAlpha(0.4f));
    lengthBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xffd0d0d0).withAlpha(0.7f));
    // One bar is the shortest take; a missing length starts (and a
    // double-click returns) there, never at 0, which the engine reads as 128.
    attacher->attachToSlider(otherParams(paramTree), "p0_recleng", 1.0f, {1.0, 128.0, 1.0}, lengthBox);

    // The delayed call may fire after the panel is gone. The SafePointer turns null then, so
    // recordButton is never touched on a deleted panel.
    juce::Component::SafePointer<juce::Component> self(this);
    juce::Timer::callAfterDelay(recordButtonShowMs,
                                [self, this]
                                {
                                    if (self != nullptr)
                                        recordButton.setVisible(true);
                                });
    // Polls the recorder-state flag every 40 ms. The first item refresh runs after 200 ms, so
    // takes recorded earlier show up once the editor opens.
    startTimer(stateTimer, statePollMs);
    startTimer(itemsTimer, itemsFirstMs);
}

RecPanel::~RecPanel()
{
    // Every timer is stopped, and any queued async update is dropped, so no callback reaches a
    // panel being destroyed.
    for (int id : {armedTimer, stateTimer, stateDelayTimer, itemsTimer})
        stopTimer(id);
    cancelPendingUpdate();
    // The call-out sits in the editor, which may go first: it must not call
    // this panel back, and it closes with the panel.
    if (auto* box = editCallOut.getComponent())
    {
        box->removeComponentListener(this);
        box->dismiss();
    }
    // Detaches the shared looks before the members go.
    for (juce::Component* c :
         std::initializer_list<juce::Component*>{&titleLabel, &lengthLabel, &lengthBox, &editButton, &recordButton})
        c->setLookAndFeel(nullptr);
}

void RecPanel::recordButtonClicked()
{
    // The toggle state is written into every lane's armed flag, whether arming or disarming.
    const bool armed = recordButton.getToggleState();
    for (auto& flag : globalData.recArmed)
        flag = armed;
    // Disarming also starts the poll. Its first tick then finds lane 0 low and only schedules the
    // item refresh.
    startTimer(armedTimer, armedPollMs);
}

void RecPanel::timerCallback(int timerId)
{
    switch (timerId)
    {
    case armedTimer:
        // The engine lowers lane 0's flag after it has published the lanes'
        // takes, so reading the take flags after seeing it lowered sees them.
        if (globalData.recArmed[0].load())
            return;
        // The button's toggle is still on when the engine ends a take.
        stopTimer(armedTimer);
        // With sendNotification the button's onClick runs. recordButtonClicked therefore clears
        // every armed flag and restarts this poll; the next tick finds the toggle off and only
        // reschedules the item refresh.
        if (recordButton.getToggleState())
            recordButton.setToggleState(false, juce::sendNotification);
        startTimer(itemsTimer, itemsAfterTakeMs);
        break;
    case stateTimer:
        // exchange consumes the flag, so each change is handled once. Restarting the delay timer
        // debounces bursts: changes seen at 0 and 40 ms lead to a single update near 140 ms.
        if (globalData.recStateChanged.exchange(false))
        {
            cancelPendingUpdate();
            startTimer(stateDelayTimer, stateDelayMs);
        }
        break;
    case stateDelayTimer:
        stopTimer(stateDelayTimer);
        triggerAsyncUpdate();
        break;
    case itemsTimer:
        // A one-shot refresh. Item k shows exactly when lane k reports a take.
        stopTimer(itemsTimer);
        for (int k = 0; k < (int) items.size(); ++k)
            items[(size_t) k]->setVisible(globalData.recHasTake[(size_t) k].load());
        break;
    default:
        break;
    }
}

void RecPanel::handleAsyncUpdate()
{
    // Lane 0 stands for the recorder. When it is stopped the record button shows. When it runs
    // while armed, the old takes are hidden until the new ones arrive.
    if (!globalData.recRunning[0].load())
        recordButton.setVisible(true);
    else if (recordButton.getToggleState())
        for (auto& item : items)
            item->setVisible(false);
    else
        // No arming while the host plays.
        recordButton.setVisible(false);
}

void RecPanel::editButtonClicked()
{
    auto* editor = findParentComponentOfClass<ZumiraboxAudioProcessorEditor>();
    // Without an editor above it the panel opens nothing.
    if (editor == nullptr)
        return;
    const auto background = colorTheme->entry(ThemeEntry::popupBgColor, skinMode);
    zu::global::UnitColours colours;
    const auto& stored = ZuEditorAccess(editor->processor).getSettings().unitColors;
    // The stored unit colours are copied into the fixed array given to each track panel.
    std::copy(stored.begin(), stored.end(), colours.begin());
    auto content = std::make_unique<RecEditPanel>(paramTree, background, colours);
    const auto bounds = editor->getLocalBounds();
    // The content is 20 % of the editor's width and 30 % of its height.
    content->setSize((int) ((float) bounds.getWidth() * 0.2f), (int) ((float) bounds.getHeight() * 0.3f));

    // Listening to an earlier call-out stops, so only the one about to open can reach
    // componentBeingDeleted.
    if (auto* open = editCallOut.getComponent())
        open->removeComponentListener(this);
    // The box is anchored to the EDIT button's area in editor coordinates.
    auto& box = zu::callout::launch(std::move(content), editor->getLocalArea(&editButton, editButton.getLocalBounds()),
                                    *editor, background, juce::Colour(0xff909090));
    editCallOut = &box;
    box.addComponentListener(this);
}

void RecPanel::componentBeingDeleted(juce::Component& component)
{
    // Only the EDIT call-out is listened to (its pointer is already cleared here).
    component.removeComponentListener(this);
    // Restores the EDIT button's normal look and returns keyboard focus to the main panel's tab
    // panel when one is found.
    editButton.setState(juce::Button::buttonNormal);
    if (auto* mainPanel = findParentComponentOfClass<ZuMirabox_MainPanel>())
        mainPanel->centerContainer.setKeyboardFocusToTabPanel();
}

void RecPanel::setSkinMode(int skin)
{
    skinMode = skin;
    baseColor = colorTheme->entry(ThemeEntry::panelBgColor, skinMode);
    for (auto& item : items)
    {
        // The items take the new background directly and are repainted to show it.
        item->backgroundColour = baseColor;
        item->repaint();
    }
    for (auto* label : {&titleLabel, &lengthLabel})
        zu::global::recolourCaption(*label, baseColor, juce::Colour(0xffb0b0b0));
    ZuStyle::setColour(editButton, ZuStyle::bgcolor, baseColor);
    editButton.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xffd0d0d0));
    editButton.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff808080));
    editButton.setColour(juce::TextButton::textColourOffId, juce::Colour(0xffa5a5a5));
    editButton.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff101010));
    recordButton.setColour(juce::TextButton::buttonColourId, baseColor);
    lengthBox.setColour(juce::Slider::backgroundColourId, baseColor);
    lengthBox.setColour(juce::Slider::textBoxBackgroundColourId, baseColor.darker(0.1f));
    lengthBox.setColour(juce::Slider::textBoxTextColourId, juce::Colour(0xffd0d0d0));
    lengthBox.setColour(juce::Slider::trackColourId,
                        colorTheme->entry(ThemeEntry::pitchUnitColor, skinMode).withAlpha(0.4f));
    lengthBox.setColour(juce::Slider::textBoxOutlineColourId, juce::Colour(0xffd0d0d0).withAlpha(0.7f));
    repaint();
}

void RecPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // Worked example for w=300, h=150: m=12, W=276, H0=148. The top row is 31 high, placing
    // editButton at (12,1,55,31) and titleLabel at (84,1,204,31).
    const int m = juce::jlimit(2, 12, (int) ((float) w * 0.04f));
    const int W = juce::jmax(w - 2 * m, 0), H0 = juce::jmax(h - 2, 0);
    int y = 1;

    const int topH = (int) ((float) H0 * 0.21f);
    const int editW = (int) ((float) W * 0.2f);
    editButton.setBounds(m, y, editW, topH);
    const int rest = W - editW;
    const int titleGap = (int) ((float) rest * 0.08f);
    titleLabel.setBounds(m + editW + titleGap, y, juce::jmax(rest - titleGap, 0), topH);
    y += topH;
    int left = H0 - topH;

    // In the example: 117 px remain, gap1=15, so the middle row starts at y=47 with 102 px left.
    const int gap1 = (int) ((float) left * 0.13f);
    y += gap1;
    left -= gap1;

    const int midH = (int) ((float) left * 0.52f);
    const int inset = (int) ((float) W * 0.035f);
    const int midW = juce::jmax(W - 2 * inset, 0);
    // In the example: midH=53, inset=9, midW=258, recW=105, so recordButton sits at
    // (21,47,105,53). The column width is 134 at x=145, placing lengthLabel at (145,47,134,22) and
    // lengthBox at (158,70,108,30).
    const int recW = (int) ((float) midW * 0.41f);
    recordButton.setBounds(m + inset, y, recW, midH);
    const int columnW = (int) ((float) (midW - recW) * 0.88f);
    const int columnX = m + inset + midW - columnW;
    const int labelH = (int) ((float) midH * 0.43f);
    lengthLabel.setBounds(columnX, y, columnW, labelH);
    const int boxInset = (int) ((float) columnW * 0.1f);
    lengthBox.setBounds(columnX + boxInset, y + labelH + 1, juce::jmax(columnW - 2 * boxInset, 0),
                        juce::jmax(midH - labelH - 1, 0));
    y += midH;
    left -= midH;

    // In the example: 49 px remain, and gap2=10 leaves 39 for the items row at y=110.
    const int gap2 = (int) ((float) left * 0.21f);
    y += gap2;
    left -= gap2;

    const int pad = (int) ((float) left * 0.1f);
    const int itemW = (int) ((float) W * 0.18f), itemGap = (int) ((float) W * 0.025f);
    // The five items and four gaps are centred as a group. In the example: itemW=49, itemGap=6,
    // groupW=269, x0=15. Items sit at x 15, 70, 125, 180 and 235, at y=113 with height 33.
    const int groupW = 5 * itemW + 4 * itemGap;
    const int x0 = m + (W - groupW) / 2;
    for (int k = 0; k < (int) items.size(); ++k)
        items[(size_t) k]->setBounds(x0 + k * (itemW + itemGap), y + pad, itemW, juce::jmax(left - 2 * pad, 0));
}

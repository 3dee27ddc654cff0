// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <unordered_set>

// Keeps the host's keys with the host. JUCE buttons, combo boxes and the like
// take the keyboard focus when clicked, and a focused button fires again on
// Return: in a plug-in that turns the host's shortcuts into clicks on
// whatever the user touched last. Attached to a root (the editor, a call-out
// on the desktop), the policy watches every component below it, also the ones
// added later at any depth, and gives each one but the typing fields
// (juce::TextEditor, including the one a label opens while it is edited), as
// it joins:
// - no keyboard focus from a mouse click, and
// - no keyboard focus at all (so neither focus traversal nor a parent that
//   looks for a focus holder can land on it, nor JUCE, when the window gets
//   the keys back, on whatever held them last).
// Panels and the unit column's viewport included: a click on them would
// take the keyboard from the host, and a viewport that held the focus last
// would take it from a field that opens later. Should a component get the
// focus anyway (JUCE resets a combo box's flag when its look changes), it is
// given away again before a key can reach it.
//
// JUCE gives a window the keyboard on every press in it; after a click that
// opened no typing field, the root's window hands the keyboard back to the
// host's window. A popup menu (or another modal window) the click opened
// needs the keys where they are (its keys arrive through the window, and JUCE
// closes a menu once no window of the plug-in has them), so they go back when
// the last one has closed.
//
// Keys typed with the pointer over the editor in a host go to the host's
// window unless the plug-in uses them (see keysInUse): the policy tells the
// editor's window which, as a field opens or closes, after every click and a
// few times a second (a menu that closed).
//
// A panel gets all this by being placed under the editor; nothing is needed
// in its own code. Message thread only.
class ZuFocusPolicy : private juce::ComponentListener,
                      private juce::FocusChangeListener,
                      private juce::Label::Listener,
                      private juce::MouseListener,
                      private juce::Timer
{
public:
    ZuFocusPolicy() = default;
    ~ZuFocusPolicy() override;

    // Starts watching root and everything below it; root must outlive the
    // policy or be deleted while it watches.
    void attachTo(juce::Component& root);

    // Whether the policy counts c as a control or as a typing field.
    static bool isControl(const juce::Component& c);
    static bool isTypingField(const juce::Component& c);
    // What the policy does to one component.
    static void apply(juce::Component& c);

    // Gives field the keyboard focus once it shows and the window can take
    // it, trying again for a while: a call-out opened from a popup menu comes
    // up while the menu's window still has the focus. From then on the field
    // is the open field (see below).
    static void focusWhenShown(juce::TextEditor& field);

    // The field the user is typing into (one focusWhenShown was given, or the
    // editor of a label being edited under a policy), while it shows:
    // - the keys stay with it until the user clicks elsewhere (see
    //   keepKeysWithOpenField);
    // - when it closes, the editor's window gives the keyboard back to the
    //   host's window, so that no control keeps the host's keys;
    // - a label being edited is not modal: JUCE's plug-in wrapper keeps an
    //   editor that holds a modal component after the host closed it.
    static juce::TextEditor* getOpenField();

    // Whether the plug-in uses the keys now: a field is open, or a menu or
    // another modal window waits for them.
    static bool keysInUse();

    // Gives c the keyboard focus only when its window has the keys already:
    // a panel never takes them from the host.
    static void focusIfWindowHasKeys(juce::Component& c);

private:
    void watch(juce::Component& c);
    void componentChildrenChanged(juce::Component& c) override;
    // The root's window changed (the host wrapper put it on the desktop):
    // a new window asks for keys until told otherwise.
    void componentParentHierarchyChanged(juce::Component& c) override;
    void componentBeingDeleted(juce::Component& c) override;
    void globalFocusChanged(juce::Component* focused) override;
    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label* label, juce::TextEditor& field) override;
    // A click may have opened a menu.
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    // Waits for the menus to close before the keys go back, and keeps the
    // keys' route up to date.
    void timerCallback() override;
    static constexpr int pollMs = 50;
    void giveKeysBackUnlessInUse();
    // Under a window manager, the window that holds the editor gets the
    // keyboard from the X server only after a field asked for it; JUCE then
    // hands the focus to whatever held it when the window last had the keys
    // (the unit column, say), away from the field. While the field shows,
    // the focus goes back to it.
    static void keepKeysWithOpenField(juce::Component* focused);

    juce::Component::SafePointer<juce::Component> root;
    // The component of the click whose window still has to give the keys back.
    juce::Component::SafePointer<juce::Component> clicked;
    std::unordered_set<juce::Component*> watched;

    JUCE_DECLARE_NON_COPYABLE(ZuFocusPolicy)
};

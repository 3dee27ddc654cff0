// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuFocusPolicy.h"

#include "ZuHostKeys.h"

#include <memory>

namespace
{
// Sends the keys typed over the editor to the plug-in or the host, as
// keysInUse says.
void routeKeys()
{
    zu::hostkeys::routeKeys(ZuFocusPolicy::keysInUse());
}

// The open field, and whether the user clicked elsewhere since it opened.
// One for the process: only one field has the keys at a time.
class OpenField : private juce::MouseListener
{
public:
    static OpenField& get()
    {
        static OpenField instance;
        return instance;
    }

    void open(juce::TextEditor& newField)
    {
        if (watcher != nullptr && watcher->getComponent() == &newField)
            return;
        close();
        watcher = std::make_unique<Watcher>(newField, *this);
        clickedElsewhere = false;
        juce::Desktop::getInstance().addGlobalMouseListener(this);
        routeKeys();
    }

    juce::TextEditor* shown() const
    {
        auto* f = watcher != nullptr ? dynamic_cast<juce::TextEditor*>(watcher->getComponent()) : nullptr;
        return f != nullptr && f->isShowing() && f->isEnabled() ? f : nullptr;
    }

    bool userClickedElsewhere() const noexcept { return clickedElsewhere; }

private:
    // Follows the field and every component above it: a field made before
    // its window shows is open from the moment it shows until it no longer
    // does, whichever of them hides or goes.
    class Watcher : public juce::ComponentMovementWatcher
    {
    public:
        Watcher(juce::TextEditor& f, OpenField& o) : juce::ComponentMovementWatcher(&f), owner(o), field(&f)
        {
            shownOnce = f.isShowing();
            if (shownOnce)
                window = f.getTopLevelComponent();
        }

        void componentMovedOrResized(bool, bool) override {}
        void componentPeerChanged() override { check(); }
        void componentVisibilityChanged() override { check(); }
        void componentBeingDeleted(juce::Component& c) override
        {
            juce::ComponentMovementWatcher::componentBeingDeleted(c);
            if (&c == field.getComponent() || field == nullptr)
                owner.fieldClosed(*this, &c);
            else
                check();
        }

    private:
        void check()
        {
            auto* f = field.getComponent();
            if (f != nullptr && f->isShowing())
            {
                // The keys go to the field the moment it shows, before the
                // user sees it and types.
                if (!shownOnce)
                {
                    routeKeys();
                    if (!f->hasKeyboardFocus(false))
                        f->grabKeyboardFocus();
                }
                shownOnce = true;
                window = f->getTopLevelComponent();
            }
            else if (shownOnce)
                owner.fieldClosed(*this, f);
        }

    public:
        // The window that showed the field, while it still stands: the field
        // may have left it by the time it is seen to close.
        juce::ComponentPeer* getWindowPeer() const
        {
            auto* w = window.getComponent();
            return w != nullptr ? w->getPeer() : nullptr;
        }

    private:
        juce::Component::SafePointer<juce::Component> window;

        OpenField& owner;
        juce::Component::SafePointer<juce::Component> field;
        bool shownOnce = false;
    };

    void mouseDown(const juce::MouseEvent& e) override
    {
        auto* f = shown();
        if (f != nullptr && e.originalComponent != f && !f->isParentOf(e.originalComponent))
            clickedElsewhere = true;
    }

    // The field of that watcher closed: its window gives the keys back while
    // it still holds the field (the field's own pointer may already read
    // nullptr while it is deleted). A watcher retired meanwhile has no say.
    void fieldClosed(Watcher& from, juce::Component* closing)
    {
        if (watcher.get() != &from)
            return;
        auto* peer = closing != nullptr ? closing->getPeer() : nullptr;
        if (peer == nullptr)
            peer = from.getWindowPeer();
        if (peer != nullptr)
            zu::hostkeys::giveBack(*peer);
        close();
        routeKeys();
    }

    // The watcher goes later, outside its own callbacks.
    void close()
    {
        if (watcher == nullptr)
            return;
        juce::Desktop::getInstance().removeGlobalMouseListener(this);
        auto* retired = watcher.release();
        juce::MessageManager::callAsync([retired] { delete retired; });
    }

    std::unique_ptr<Watcher> watcher;
    bool clickedElsewhere = false;
};
} // namespace

ZuFocusPolicy::~ZuFocusPolicy()
{
    stopTimer();
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    for (auto* c : watched)
    {
        c->removeComponentListener(this);
        if (auto* label = dynamic_cast<juce::Label*>(c))
            label->removeListener(this);
    }
}

void ZuFocusPolicy::attachTo(juce::Component& newRoot)
{
    if (root == nullptr)
    {
        juce::Desktop::getInstance().addFocusChangeListener(this);
        juce::Desktop::getInstance().addGlobalMouseListener(this);
    }
    root = &newRoot;
    watch(newRoot);
    startTimer(pollMs);
    routeKeys();
}

bool ZuFocusPolicy::isTypingField(const juce::Component& c)
{
    return dynamic_cast<const juce::TextEditor*>(&c) != nullptr;
}

bool ZuFocusPolicy::isControl(const juce::Component& c)
{
    return dynamic_cast<const juce::Button*>(&c) != nullptr || dynamic_cast<const juce::Slider*>(&c) != nullptr ||
           dynamic_cast<const juce::ComboBox*>(&c) != nullptr || dynamic_cast<const juce::Label*>(&c) != nullptr ||
           dynamic_cast<const juce::ScrollBar*>(&c) != nullptr;
}

void ZuFocusPolicy::apply(juce::Component& c)
{
    if (isTypingField(c))
        return;
    c.setMouseClickGrabsKeyboardFocus(false);
    c.setWantsKeyboardFocus(false);
}

void ZuFocusPolicy::watch(juce::Component& c)
{
    if (!watched.insert(&c).second)
        return;
    c.addComponentListener(this);
    if (auto* label = dynamic_cast<juce::Label*>(&c))
        label->addListener(this);
    apply(c);
    for (auto* child : c.getChildren())
        watch(*child);
}

void ZuFocusPolicy::componentChildrenChanged(juce::Component& c)
{
    for (auto* child : c.getChildren())
        watch(*child);
}

void ZuFocusPolicy::componentParentHierarchyChanged(juce::Component& c)
{
    if (&c == root.getComponent())
        routeKeys();
}

void ZuFocusPolicy::componentBeingDeleted(juce::Component& c)
{
    c.removeComponentListener(this);
    if (auto* label = dynamic_cast<juce::Label*>(&c))
        label->removeListener(this);
    watched.erase(&c);
}

void ZuFocusPolicy::mouseDown(const juce::MouseEvent&)
{
    routeKeys();
}

void ZuFocusPolicy::mouseUp(const juce::MouseEvent& e)
{
    routeKeys();
    // Called after the component's own handlers: a field or a menu the click
    // opened is open by now.
    auto* r = root.getComponent();
    if (r == nullptr || e.originalComponent == nullptr ||
        (e.originalComponent != r && !r->isParentOf(e.originalComponent)))
        return;
    clicked = e.originalComponent;
    giveKeysBackUnlessInUse();
}

void ZuFocusPolicy::timerCallback()
{
    giveKeysBackUnlessInUse();
    routeKeys();
}

void ZuFocusPolicy::giveKeysBackUnlessInUse()
{
    auto* c = clicked.getComponent();
    // An open field gives them back itself when it closes.
    if (c == nullptr || getOpenField() != nullptr)
    {
        clicked = nullptr;
        return;
    }
    // The timer tries again once the menus have closed.
    if (juce::Component::getNumCurrentlyModalComponents() > 0)
        return;
    clicked = nullptr;
    if (auto* peer = c->getPeer())
        zu::hostkeys::giveBack(*peer);
}

void ZuFocusPolicy::editorShown(juce::Label* label, juce::TextEditor& field)
{
    OpenField::get().open(field);
    // The label makes itself modal right after this; end that as soon as it
    // has. Its editor still closes on Return, Escape and the loss of focus.
    juce::Component::SafePointer<juce::Label> editing(label);
    juce::MessageManager::callAsync(
        [editing]
        {
            if (auto* l = editing.getComponent(); l != nullptr && l->isCurrentlyModal(false))
                l->exitModalState(0);
        });
}

juce::TextEditor* ZuFocusPolicy::getOpenField()
{
    return OpenField::get().shown();
}

bool ZuFocusPolicy::keysInUse()
{
    return getOpenField() != nullptr || juce::Component::getNumCurrentlyModalComponents() > 0;
}

void ZuFocusPolicy::keepKeysWithOpenField(juce::Component* focused)
{
    // Only a move within the field's own window that the user did not make:
    // a window losing the keys (focused is nullptr) gives them to the host or
    // another program, and a click elsewhere means the user moved on.
    auto* field = getOpenField();
    if (field == nullptr || focused == nullptr || focused == field || isTypingField(*focused) ||
        focused->getPeer() != field->getPeer() || OpenField::get().userClickedElsewhere())
        return;
    field->grabKeyboardFocus();
}

void ZuFocusPolicy::globalFocusChanged(juce::Component* focused)
{
    keepKeysWithOpenField(focused);
    if (focused == nullptr || root == nullptr || !root->isParentOf(focused) || isTypingField(*focused))
        return;
    apply(*focused);
    focused->giveAwayKeyboardFocus();
}

namespace
{
// Tries to focus a field every few milliseconds until it has the focus, the
// field is gone, or the tries ran out; deletes itself then.
class FocusRetry : private juce::Timer
{
public:
    explicit FocusRetry(juce::TextEditor& f) : field(&f) { startTimer(intervalMs); }

private:
    static constexpr int intervalMs = 20;
    static constexpr int maxTries = 100;

    void timerCallback() override
    {
        auto* f = field.getComponent();
        if (f != nullptr && f->isShowing() && !f->hasKeyboardFocus(false))
            f->grabKeyboardFocus();
        if (f == nullptr || f->hasKeyboardFocus(false) || ++tries >= maxTries)
            delete this;
    }

    juce::Component::SafePointer<juce::TextEditor> field;
    int tries = 0;
};
} // namespace

void ZuFocusPolicy::focusIfWindowHasKeys(juce::Component& c)
{
    if (auto* peer = c.getPeer(); peer != nullptr && c.isShowing() && peer->isFocused())
        c.grabKeyboardFocus();
}

void ZuFocusPolicy::focusWhenShown(juce::TextEditor& field)
{
    OpenField::get().open(field);
    if (field.isShowing())
        field.grabKeyboardFocus();
    if (!field.hasKeyboardFocus(false))
        new FocusRetry(field);
}

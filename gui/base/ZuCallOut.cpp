// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCallOut.h"

#include "ZuFocusPolicy.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Makes content no larger than the room the box leaves it in parent: the
// parent's size less the box's frame and arrow on every side. Larger content
// would put the box partly outside the parent, its edges and the controls
// along them cut off. The box places itself again when content changes size.
void fitContentInside(juce::CallOutBox& box, juce::Component& content, const juce::Component& parent)
{
    const int frame = 2 * box.getBorderSize();
    const int w = juce::jmin(content.getWidth(), juce::jmax(0, parent.getWidth() - frame));
    const int h = juce::jmin(content.getHeight(), juce::jmax(0, parent.getHeight() - frame));
    if (w != content.getWidth() || h != content.getHeight())
        content.setSize(w, h);
}

// Covers the rest of the window while a call-out shows: the click that
// dismisses the box reaches nothing under it.
class ClickCatcher : public juce::Component
{
public:
    ClickCatcher()
    {
        setAlwaysOnTop(true);
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }

    void mouseDown(const juce::MouseEvent&) override
    {
        if (onClick)
            onClick();
    }

    std::function<void()> onClick;
};

class CallOutHolder;
// Every holder alive, so that an editor closes its call-outs first thing.
std::vector<CallOutHolder*>& liveHolders()
{
    static std::vector<CallOutHolder*> holders;
    return holders;
}

// Owns the content, its box and the cover; deletes itself once the box hid
// (dismissed by a click on the cover, Escape or its owner) or the component
// that holds the box or the cover goes.
class CallOutHolder : private juce::ComponentListener
{
public:
    CallOutHolder(std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent,
                  juce::Component* cover)
        : content(std::move(c)), callout(*content, area, parent)
    {
        // A box inside the editor is under the editor's policy already; one on
        // the desktop is a window of its own and gets its own.
        if (parent == nullptr)
            focusPolicy.attachTo(callout);
        else
            fitContentInside(callout, *content, *parent);
        if (cover != nullptr)
        {
            coveredComponent = cover;
            catcher.setBounds(cover->getLocalBounds());
            catcher.onClick = [this] { callout.dismiss(); };
            cover->addAndMakeVisible(catcher);
            cover->addComponentListener(this);
        }
        liveHolders().push_back(this);
        callout.addComponentListener(this);
        callout.setVisible(true);
        // Without the keyboard: only a field the user types into takes it.
        callout.toFront(false);
    }

    ~CallOutHolder() override
    {
        auto& holders = liveHolders();
        holders.erase(std::remove(holders.begin(), holders.end(), this), holders.end());
        callout.removeComponentListener(this);
        if (auto* cover = coveredComponent.getComponent())
        {
            cover->removeComponentListener(this);
            cover->removeChildComponent(&catcher);
        }
    }

    juce::CallOutBox& getBox() noexcept { return callout; }
    bool covers(const juce::Component& c) const noexcept { return coveredComponent.getComponent() == &c; }

private:
    void componentVisibilityChanged(juce::Component& c) override
    {
        if (&c == &callout && !callout.isVisible())
            deleteLater();
    }

    void componentMovedOrResized(juce::Component& c, bool, bool wasResized) override
    {
        if (&c == coveredComponent.getComponent() && wasResized)
            catcher.setBounds(c.getLocalBounds());
    }

    void componentBeingDeleted(juce::Component& c) override
    {
        // The box goes with the window it covers, at once: what it shows may
        // refer to the editor and the processor behind it.
        if (&c != coveredComponent.getComponent())
            return;
        c.removeComponentListener(this);
        c.removeChildComponent(&catcher);
        if (callout.getParentComponent() == &c)
            c.removeChildComponent(&callout);
        coveredComponent = nullptr;
        delete this;
    }

    void deleteLater()
    {
        if (deleting)
            return;
        deleting = true;
        catcher.setVisible(false);
        juce::MessageManager::callAsync(
            [alive = std::weak_ptr<bool>(lifetime), this]
            {
                if (!alive.expired())
                    delete this;
            });
    }

    std::unique_ptr<juce::Component> content;
    juce::CallOutBox callout;
    ClickCatcher catcher;
    juce::Component::SafePointer<juce::Component> coveredComponent;
    ZuFocusPolicy focusPolicy;
    bool deleting = false;
    // Expires when the holder goes, so that a deletion it asked for later
    // finds nothing to do.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};
} // namespace

juce::CallOutBox& launchZuCallOut(std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                  juce::Component& parent)
{
    jassert(content != nullptr);
    return (new CallOutHolder(std::move(content), area, &parent, &parent))->getBox();
}

juce::CallOutBox& launchZuCallOutOnDesktop(std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea,
                                           juce::Component* cover)
{
    jassert(content != nullptr);
    return (new CallOutHolder(std::move(content), screenArea, nullptr, cover))->getBox();
}

void zu::callout::closeAllCovering(juce::Component& cover)
{
    std::vector<CallOutHolder*> closing;
    for (auto* holder : liveHolders())
        if (holder->covers(cover))
            closing.push_back(holder);
    for (auto* holder : closing)
        delete holder;
}

juce::Component* zu::callout::coverFor(juce::Component& c)
{
    return c.findParentComponentOfClass<juce::AudioProcessorEditor>();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuCallOut.h"

#include "ZuFocusPolicy.h"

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

// Owns the content and its box while the box is modal; the modal component
// manager deletes it once the box's modal state ended.
struct CallOutHolder : juce::ModalComponentManager::Callback
{
    CallOutHolder(std::unique_ptr<juce::Component> c, juce::Rectangle<int> area, juce::Component* parent)
        : content(std::move(c)), callout(*content, area, parent)
    {
        // A box inside the editor is under the editor's policy already; one on
        // the desktop is a window of its own and gets its own.
        if (parent == nullptr)
            focusPolicy.attachTo(callout);
        else
            fitContentInside(callout, *content, *parent);
        callout.setVisible(true);
        callout.enterModalState(true, this);
    }

    void modalStateFinished(int) override {}

    std::unique_ptr<juce::Component> content;
    juce::CallOutBox callout;
    ZuFocusPolicy focusPolicy;
};
} // namespace

juce::CallOutBox& launchZuCallOut(std::unique_ptr<juce::Component> content, juce::Rectangle<int> area,
                                  juce::Component& parent)
{
    jassert(content != nullptr);
    return (new CallOutHolder(std::move(content), area, &parent))->callout;
}

juce::CallOutBox& launchZuCallOutOnDesktop(std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea)
{
    jassert(content != nullptr);
    return (new CallOutHolder(std::move(content), screenArea, nullptr))->callout;
}

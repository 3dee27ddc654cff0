// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuEditorChooser.h"

#include "ZuFocusPolicy.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Takes the clicks meant for the editor below while a chooser shows.
class Cover : public juce::Component
{
public:
    // The cover never takes keyboard focus, even when clicked, so typing stays in the chooser's
    // name field.
    Cover()
    {
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }
};

// Searches depth first through every descendant of c and returns the first T that match accepts;
// nullptr when there is none.
template <typename T, typename Match> T* findChild(juce::Component& c, Match match)
{
    for (auto* child : c.getChildren())
    {
        if (auto* t = dynamic_cast<T*>(child); t != nullptr && match(*t))
            return t;
        if (auto* found = findChild<T>(*child, match))
            return found;
    }
    return nullptr;
}

class EditorChooser;
// The choosers still alive, used by closeAllIn and numShownIn; each one adds itself in its
// constructor and removes itself in its destructor.
std::vector<EditorChooser*>& liveChoosers()
{
    static std::vector<EditorChooser*> choosers;
    return choosers;
}

// Owns the browser, its dialog and the cover; deletes itself once answered
// (later, on the message loop) or at once when the editor goes.
class EditorChooser : private juce::ComponentListener
{
public:
    // The cover is added first and spans the whole editor; the dialog then goes above it. After
    // that the dialog's buttons are rewired and the chooser starts listening to the editor.
    EditorChooser(juce::Component& e, const juce::String& title, const juce::File& start, const juce::String& pattern,
                  int flags, std::function<void(const juce::File&)> d)
        : editor(&e), warnAboutOverwrite((flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0),
          filter((flags & juce::FileBrowserComponent::canSelectFiles) != 0 ? pattern : juce::String(),
                 (flags & juce::FileBrowserComponent::canSelectDirectories) != 0 ? "*" : juce::String(), {}),
          browser(flags, start, &filter, nullptr), done(std::move(d))
    {
        cover.setBounds(e.getLocalBounds());
        cover.setAlwaysOnTop(true);
        e.addAndMakeVisible(cover);
        // The dialog adds itself to the editor, above the cover.
        dialog = std::make_unique<juce::FileChooserDialogBox>(
            title, juce::String(), browser, false, browser.findColour(juce::AlertWindow::backgroundColourId), &e);
        dialog->setAlwaysOnTop(true);
        dialog->centreWithDefaultSize(nullptr);
        dialog->toFront(false);
        // The dialog's own buttons would end a modal state it is not in.
        if (auto* ok = findChild<juce::TextButton>(*dialog, [this](juce::TextButton& b)
                                                   { return b.getButtonText() == browser.getActionVerb(); }))
            ok->onClick = [this] { okPressed(); };
        if (auto* cancel = findChild<juce::TextButton>(*dialog, [](juce::TextButton& b)
                                                       { return b.getButtonText() == TRANS("Cancel"); }))
            cancel->onClick = [this] { finish({}); };
        e.addComponentListener(this);
        liveChoosers().push_back(this);
        // The browser's name box is its one text field of its own.
        for (auto* child : browser.getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            {
                ZuFocusPolicy::focusWhenShown(*field);
                break;
            }
    }

    // Leaves the registry and, if the editor still exists, stops listening and removes the cover;
    // the dialog is released last.
    ~EditorChooser() override
    {
        auto& choosers = liveChoosers();
        choosers.erase(std::remove(choosers.begin(), choosers.end(), this), choosers.end());
        if (auto* e = editor.getComponent())
        {
            e->removeComponentListener(this);
            e->removeChildComponent(&cover);
        }
        dialog.reset();
    }

    // An answered chooser that is waiting for deletion no longer counts as shown.
    bool shownIn(const juce::Component& c) const noexcept { return editor.getComponent() == &c && !answered; }

private:
    // Nothing happens while the browser's entry is invalid. The overwrite question is asked only
    // when the flag is set, the browser is in save mode and the file exists.
    void okPressed()
    {
        if (!browser.currentFileIsValid())
            return;
        const auto file = browser.getSelectedFile(0);
        if (!(warnAboutOverwrite && browser.isSaveMode() && file.exists()))
        {
            finish(file);
            return;
        }
        // JUCE's own question, as its chooser asks it.
        juce::AlertWindow::showOkCancelBox(
            juce::MessageBoxIconType::WarningIcon, TRANS("File already exists"),
            TRANS("There's already a file called: FLNM").replace("FLNM", file.getFullPathName()) + "\n\n" +
                TRANS("Are you sure you want to overwrite it?"),
            TRANS("Overwrite"), TRANS("Cancel"), dialog.get(),
            juce::ModalCallbackFunction::create(
                [alive = std::weak_ptr<bool>(lifetime), this, file](int result)
                {
                    // A result of 0 is Cancel; the expired check skips the answer when the chooser
                    // was deleted while the question was showing.
                    if (result != 0 && !alive.expired())
                        finish(file);
                }));
    }

    // The answered flag and moving done out make the answer run at most once. Deletion waits for
    // the message loop because finish runs from a dialog button's click, and deleting the chooser
    // deletes that button.
    void finish(const juce::File& result)
    {
        if (answered)
            return;
        answered = true;
        auto answer = std::move(done);
        dialog->setVisible(false);
        cover.setVisible(false);
        juce::MessageManager::callAsync(
            [alive = std::weak_ptr<bool>(lifetime), this]
            {
                if (!alive.expired())
                    delete this;
            });
        if (answer)
            answer(result);
    }

    // Keeps the cover the same size as the editor.
    void componentMovedOrResized(juce::Component& c, bool, bool wasResized) override
    {
        if (wasResized)
            cover.setBounds(c.getLocalBounds());
    }

    // When the editor is deleted the chooser deletes itself at once, and done is never called.
    void componentBeingDeleted(juce::Component&) override { delete this; }

    juce::Component::SafePointer<juce::Component> editor;
    const bool warnAboutOverwrite;
    juce::WildcardFileFilter filter;
    juce::FileBrowserComponent browser;
    Cover cover;
    std::unique_ptr<juce::FileChooserDialogBox> dialog;
    std::function<void(const juce::File&)> done;
    bool answered = false;
    // Expires when the chooser goes, so that a late answer or deletion finds
    // nothing to do.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
};
} // namespace

void zu::chooser::launchInEditor(juce::Component& editor, const juce::String& title, const juce::File& start,
                                 const juce::String& pattern, int flags, std::function<void(const juce::File&)> done)
{
    // The chooser owns itself; finish or the editor's deletion ends it.
    new EditorChooser(editor, title, start, pattern, flags, std::move(done));
}

void zu::chooser::closeAllIn(juce::Component& editor)
{
    // The choosers are collected first because each deletion erases itself from liveChoosers,
    // which would break the loop over it.
    std::vector<EditorChooser*> closing;
    for (auto* chooser : liveChoosers())
        if (chooser->shownIn(editor))
            closing.push_back(chooser);
    for (auto* chooser : closing)
        delete chooser;
}

int zu::chooser::numShownIn(const juce::Component& editor)
{
    return (int) std::count_if(liveChoosers().begin(), liveChoosers().end(),
                               [&](const EditorChooser* c) { return c->shownIn(editor); });
}

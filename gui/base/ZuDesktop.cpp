// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuDesktop.h"

#include "ZuFocusPolicy.h"

#include <functional>

#include <algorithm>
#include <vector>

ZuDesktop::ChooserLauncher& ZuDesktop::chooserLauncher()
{
    static ChooserLauncher launcher =
        [](std::unique_ptr<juce::FileChooser>& holder, const ChooserRequest& request, ChooserDone done)
    {
        holder = std::make_unique<juce::FileChooser>(request.title, request.start, request.pattern,
                                                     request.showIn == nullptr, false, request.showIn);
        holder->launchAsync(request.flags, [done](const juce::FileChooser& chooser) { done(chooser.getResult()); });
        focusChooserNameField();
    };
    return launcher;
}

ZuDesktop::ProcessStarter& ZuDesktop::processStarter()
{
    static ProcessStarter starter = [](const juce::StringArray& arguments)
    {
        // The programs run on their own; the ones that ended are reaped here,
        // so none is left behind as a zombie.
        static std::vector<std::unique_ptr<juce::ChildProcess>> started;
        started.erase(std::remove_if(started.begin(), started.end(), [](auto& p) { return !p->isRunning(); }),
                      started.end());
        auto process = std::make_unique<juce::ChildProcess>();
        if (!process->start(arguments, 0))
            return false;
        started.push_back(std::move(process));
        return true;
    };
    return starter;
}

void ZuDesktop::launchChooser(std::unique_ptr<juce::FileChooser>& holder, const ChooserRequest& request,
                              ChooserDone done)
{
    chooserLauncher()(holder, request, std::move(done));
}

void ZuDesktop::focusChooserNameField()
{
    auto* dialog = juce::Component::getCurrentlyModalComponent();
    if (dynamic_cast<juce::FileChooserDialogBox*>(dialog) == nullptr)
        return;
    std::function<juce::FileBrowserComponent*(juce::Component&)> findBrowser =
        [&](juce::Component& c) -> juce::FileBrowserComponent*
    {
        if (auto* browser = dynamic_cast<juce::FileBrowserComponent*>(&c))
            return browser;
        for (auto* child : c.getChildren())
            if (auto* found = findBrowser(*child))
                return found;
        return nullptr;
    };
    // The browser's name box is its one text field of its own.
    if (auto* browser = findBrowser(*dialog))
        for (auto* child : browser->getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*>(child))
            {
                ZuFocusPolicy::focusWhenShown(*field);
                return;
            }
}

juce::StringArray ZuDesktop::openFolderCommand(const juce::File& folder)
{
    return {"xdg-open", folder.getFullPathName()};
}

bool ZuDesktop::openFolder(const juce::File& folder)
{
    return processStarter()(openFolderCommand(folder));
}

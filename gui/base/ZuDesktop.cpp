// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZuDesktop.h"

#include "ZuEditorChooser.h"

#include <functional>

#include <algorithm>
#include <vector>

// The default launcher is built once, and callers may assign a replacement through the returned
// reference. Any chooser still in holder is released first. With showIn set, the chooser appears
// inside that editor and holder stays empty; otherwise the new chooser is kept in holder until it
// answers.
ZuDesktop::ChooserLauncher& ZuDesktop::chooserLauncher()
{
    static ChooserLauncher launcher =
        [](std::unique_ptr<juce::FileChooser>& holder, const ChooserRequest& request, ChooserDone done)
    {
        holder.reset();
        if (request.showIn != nullptr)
        {
            zu::chooser::launchInEditor(*request.showIn, request.title, request.start, request.pattern, request.flags,
                                        std::move(done));
            return;
        }
        holder = std::make_unique<juce::FileChooser>(request.title, request.start, request.pattern, true);
        // done is given the chooser's result, which is an empty file when the user cancelled.
        holder->launchAsync(request.flags, [done](const juce::FileChooser& chooser) { done(chooser.getResult()); });
    };
    return launcher;
}

ZuDesktop::ProcessStarter& ZuDesktop::processStarter()
{
    // Each started ChildProcess is kept in started until it has ended.
    static ProcessStarter starter = [](const juce::StringArray& arguments)
    {
        // The programs run on their own; the ones that ended are reaped here,
        // so none is left behind as a zombie.
        static std::vector<std::unique_ptr<juce::ChildProcess>> started;
        // Ended processes are dropped at every call, before the new one is started.
        started.erase(std::remove_if(started.begin(), started.end(), [](auto& p) { return !p->isRunning(); }),
                      started.end());
        auto process = std::make_unique<juce::ChildProcess>();
        // A process that fails to start is not kept, and the call returns false.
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

juce::StringArray ZuDesktop::openFolderCommand(const juce::File& folder)
{
    return {"xdg-open", folder.getFullPathName()};
}

bool ZuDesktop::openFolder(const juce::File& folder)
{
    return processStarter()(openFolderCommand(folder));
}

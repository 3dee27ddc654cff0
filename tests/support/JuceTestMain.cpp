// SPDX-License-Identifier: GPL-3.0-or-later
#include <juce_events/juce_events.h>

#include "TestProcess.h"

#include <gtest/gtest.h>

namespace
{
class JuceEnvironment : public ::testing::Environment
{
public:
    // JUCE is still up here only when something called exit() during a test
    // (Xlib does on an X error): by now the exit handlers have destroyed
    // JUCE's own statics, and shutting it down would crash and hide the real
    // cause. Leave it to the operating system.
    ~JuceEnvironment() override { (void) juce.release(); }

    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    zutest::setUpTestProcess("zu-test");
    ::testing::AddGlobalTestEnvironment(new JuceEnvironment());
    return RUN_ALL_TESTS();
}

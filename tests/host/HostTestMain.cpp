// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestProcess.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The plug-in reads its settings file from HOME: keep it away from the real one.
    zutest::setUpTestProcess("zu-host-test");
    return RUN_ALL_TESTS();
}

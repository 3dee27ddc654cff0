// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every test process sets up before its first test, whether CTest runs
// one test in it or a developer runs the whole binary: the virtual display
// CTest gave it, and folders of its own for HOME and TMPDIR, a fresh HOME for
// each test, all removed when the process ends. Links no JUCE: the host
// harness uses it too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace zutest
{
// CTest hands a test the display it reserved for it as a resource
// ("CTEST_RESOURCE_GROUP_0_DISPLAY=id:103,slots:1", the id being the
// display's number), so that parallel tests never share a server: focus,
// modal windows and X errors of one cannot reach another. Without such a
// resource (a test run by hand under xvfb-run), DISPLAY stays as it is.
inline void useReservedDisplay()
{
    const char* count = std::getenv("CTEST_RESOURCE_GROUP_COUNT");
    for (int group = 0; count != nullptr && group < std::atoi(count); ++group)
    {
        const std::string prefix = "CTEST_RESOURCE_GROUP_" + std::to_string(group);
        const char* type = std::getenv(prefix.c_str());
        if (type == nullptr)
            continue;
        std::string upper = type;
        for (auto& c : upper)
            c = (char) std::toupper((unsigned char) c);
        const char* value = std::getenv((prefix + "_" + upper).c_str());
        if (value == nullptr)
            continue;
        const std::string assigned = value;
        const auto id = assigned.find("id:");
        if (id == std::string::npos)
            continue;
        const auto end = assigned.find(',', id);
        setenv("DISPLAY", (":" + assigned.substr(id + 3, end - id - 3)).c_str(), 1);
        return;
    }
}

// One folder under /tmp per process, holding the HOME of each test and the
// process's TMPDIR; the process that made it removes it at exit, also when
// Xlib ends it through exit(). A child of a death test is another process
// and leaves it alone.
class ProcessFolders : public ::testing::EmptyTestEventListener
{
public:
    explicit ProcessFolders(const char* stem)
    {
        std::string pattern = "/tmp/" + std::string(stem) + "-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        root() = pattern;
        owner() = getpid();
        std::filesystem::create_directory(root() + "/tmp");
        setenv("TMPDIR", (root() + "/tmp").c_str(), 1);
        newHome("first");
        std::atexit(removeFolders);
    }

    // Settings and preset folders live under HOME: each test starts from an
    // empty one, as a user's first session does, whatever ran before it.
    void OnTestStart(const ::testing::TestInfo&) override { newHome(std::to_string(++tests)); }

private:
    static std::string& root()
    {
        static std::string path;
        return path;
    }
    static pid_t& owner()
    {
        static pid_t pid = 0;
        return pid;
    }

    static void newHome(const std::string& name)
    {
        if (root().empty())
            return;
        const auto home = root() + "/home-" + name;
        std::filesystem::create_directory(home);
        setenv("HOME", home.c_str(), 1);
    }

    static void removeFolders()
    {
        if (root().empty() || getpid() != owner())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(root(), ignored);
    }

    int tests = 0;
};

// Call first in main, before anything connects to a display or reads HOME;
// after InitGoogleTest.
inline void setUpTestProcess(const char* stem)
{
    useReservedDisplay();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessFolders(stem));
}
} // namespace zutest

#pragma once

#include <cstdint>
#include <fstream>
#include <string>

namespace zutest
{
// The bytes the calling thread has read from files (and any other
// descriptor) since it started, as the kernel counts them for it; -1 where
// the kernel keeps no count. A test takes the difference around a load to
// see how much of a file the loader pulled, whatever it then did with it.
inline int64_t bytesReadByThisThread()
{
    std::ifstream io("/proc/thread-self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}
} // namespace zutest

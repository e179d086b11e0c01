#pragma once

#include <fstream>
#include <string>

namespace kivora::test {

// A count of this process's file traffic so far from /proc/self/io ("rchar:", the bytes
// read through read(2) and its kin; "wchar:", those handed over for writing); -1 where
// the system keeps none.
inline long long processIoCount(const std::string &key)
{
    std::ifstream io("/proc/self/io");
    std::string name;
    long long value = 0;
    while (io >> name >> value)
        if (name == key)
            return value;
    return -1;
}

}  // namespace kivora::test

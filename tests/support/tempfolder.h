/*
 * Owns one temporary folder for the lifetime of the object; file names given to it are taken
 * relative to that folder.
 */
#pragma once

#include <filesystem>
#include <string>

namespace kivora::test {

// A fresh program folder for one test, removed again afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // A copy would delete the same folder a second time, perhaps while the other still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(const std::string &name) const { return m_path / name; }

    void writeBytes(const std::string &name, const std::string &bytes) const;
    std::string readBytes(const std::string &name) const;
    bool exists(const std::string &name) const;

private:
    std::filesystem::path m_path;
};

}  // namespace kivora::test

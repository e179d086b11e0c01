#include "core/files/datafolder.h"

#include "core/files/filebytes.h"
#include "core/formats/notesizelimit.h"

#include <array>
#include <random>
#include <string>
#include <system_error>

namespace kivora {
namespace {

// Written by the programs as they are used; no install ships them.
constexpr std::array kUsersOwnFiles{"note.dat", "note2.dat", "note3.dat", "config.dat", "pset.dat"};
// Every file of a user's, the default schedule an install ships among them.
constexpr std::array kUserFiles{"note.dat", "note2.dat", "note3.dat", "config.dat", "pset.dat", "remin.ini"};

bool isEntry(const std::filesystem::path &path)
{
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found
        && !error;
}

// Puts `bytes` under `target` unless a file has the name already (a program started at
// the same time copied it first): written under a name of its own, then linked, which
// fails rather than replaces.
void placeNew(const std::filesystem::path &target, const std::string &bytes)
{
    std::random_device random;
    std::filesystem::path temporary = target;
    temporary += ".new" + std::to_string(random());
    bool written = false;
    if (FileHandle file = openFile(temporary, "wb"))
        written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
               && std::fflush(file.get()) == 0;
    std::error_code error;
    if (written)
        std::filesystem::create_hard_link(temporary, target, error);
    std::filesystem::remove(temporary, error);
}

}  // namespace

std::filesystem::path DataFolder::of(const std::filesystem::path &programFolder)
{
    return choose(programFolder, userStore());
}

std::filesystem::path DataFolder::choose(const std::filesystem::path &programFolder,
                                         const std::filesystem::path &userStore)
{
    if (userStore.empty() || holdsUserFile(programFolder) || writable(programFolder))
        return programFolder;
    if (!makePrivate(userStore))
        return programFolder;
    copyDefaults(userStore, programFolder);
    return userStore;
}

std::filesystem::path DataFolder::xdgStore(const char *dataHome, const char *home)
{
    if (dataHome && std::filesystem::path(dataHome).is_absolute())
        return std::filesystem::path(dataHome) / "kivora";
    if (home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".local" / "share" / "kivora";
    return {};
}

bool DataFolder::holdsUserFile(const std::filesystem::path &folder)
{
    for (const char *name : kUsersOwnFiles) {
        if (isEntry(folder / name))
            return true;
    }
    return false;
}

void DataFolder::copyDefaults(const std::filesystem::path &store, const std::filesystem::path &programFolder)
{
    for (const char *name : kUserFiles) {
        if (isEntry(store / name))
            continue;
        // None of the files is larger than a note; a larger one is damaged, and not copied.
        const std::optional<std::string> bytes = readFileBytes(programFolder / name, kNoteFileSizeLimit);
        if (bytes && bytes->size() <= kNoteFileSizeLimit)
            placeNew(store / name, *bytes);
    }
}

}  // namespace kivora

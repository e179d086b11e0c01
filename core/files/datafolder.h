#pragma once

#include <filesystem>

namespace kivora {

// Where a user's notes, settings, note place and reminder schedule live. Both programs
// decide it the same way, so a note window the manager starts finds the manager's files.
// The help, the read-me and the doorbell stay in the program folder whatever it decides.
class DataFolder {
public:
    // The data folder of the programs in `programFolder`, for the running user.
    static std::filesystem::path of(const std::filesystem::path &programFolder);

    // The decision, with the user's own store named: the program folder where the user
    // may write it or where it already holds a user's file (a folder made read-only
    // keeps its files and refuses their saves, as before); else `userStore`, created
    // private to the user, with copies of the program folder's default files it lacks.
    // The program folder again when there is no store or it cannot be made.
    static std::filesystem::path choose(const std::filesystem::path &programFolder,
                                        const std::filesystem::path &userStore);

    // The free desktops' store: DATA_HOME/kivora where DATA_HOME ($XDG_DATA_HOME) is an
    // absolute path, else HOME/.local/share/kivora; nothing without an absolute HOME.
    // Either may be null (unset).
    static std::filesystem::path xdgStore(const char *dataHome, const char *home);

private:
    // Per operating system (datafolder_posix.cpp, datafolder_win.cpp).
    static std::filesystem::path userStore();
    static bool writable(const std::filesystem::path &folder);
    static bool makePrivate(const std::filesystem::path &folder);

    static bool holdsUserFile(const std::filesystem::path &folder);
    static void copyDefaults(const std::filesystem::path &store, const std::filesystem::path &programFolder);
};

}  // namespace kivora

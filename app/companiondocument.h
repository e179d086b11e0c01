#pragma once

#include "platform/window/processstarter.h"

#include <QString>

#include <filesystem>

class QWidget;

namespace kivora {

// The help file and the read-me of the program folder, opened in the desktop's viewer.
// When the file is missing or no viewer could be started, the user is told why instead
// of waiting for a window that never comes.
class CompanionDocument {
public:
    static CompanionDocument help(const std::filesystem::path &programFolder);
    static CompanionDocument readMe(const std::filesystem::path &programFolder);

    // Returns whether the viewer was started.
    bool open(QWidget *parent, ProcessStarter &starter) const;

private:
    enum class Kind { Help, ReadMe };
    CompanionDocument(Kind kind, std::filesystem::path file);
    QString description() const;

    Kind m_kind;
    std::filesystem::path m_file;
};

}  // namespace kivora

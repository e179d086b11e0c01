#pragma once

#include <QString>

#include <string>

namespace kivora {

// Note texts keep Windows line ends (CR LF) on disk; Qt's text boxes work with bare line
// feeds.
QString noteTextForEditor(const std::string &noteText);
std::string noteTextForFile(const QString &editorText);

}  // namespace kivora

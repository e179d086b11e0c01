#pragma once

#include "core/files/writeresult.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

namespace kivora {

enum class MsgBoxStyle {
    Ok = 0,               // OK, no icon
    YesNoQuestion = 36,   // Yes and No, question icon
    OkWarning = 48,       // OK, exclamation icon
    OkInformation = 64,   // OK, information icon
};

enum class MsgBoxAnswer { Ok, Yes, No };

struct MsgBoxRequest {
    QString text;
    MsgBoxStyle style = MsgBoxStyle::Ok;
    QString title;  // already resolved: the application's title when none was given
};

// Modal message boxes. Timers keep ticking while one is open. Tests install a presenter
// that answers instead of a person.
class MsgBox {
public:
    using Presenter = std::function<MsgBoxAnswer(const MsgBoxRequest &)>;

    static MsgBoxAnswer show(QWidget *parent, const QString &text, MsgBoxStyle style,
                             const QString &title = {});
    static std::unique_ptr<QMessageBox> build(QWidget *parent, const MsgBoxRequest &request);
    static MsgBoxRequest request(const QString &text, MsgBoxStyle style, const QString &title);
    static void setPresenter(Presenter presenter);
    // The notice of a write that failed: what was not done, then why, in Chinese, with
    // the system's own words after it.
    static void warnWriteFailure(QWidget *parent, const QString &what, const WriteResult &result);
    // The notice of a note file too large to open, shown once the event loop runs: a note
    // is loaded while its window is still being made, and the notice is to come after it.
    static void warnTooLargeNoteSoon(QWidget *parent, const std::filesystem::path &path);
    // A warning shown in the same way; nothing for an empty text.
    static void warnSoon(QWidget *parent, const std::string &text);
};

}  // namespace kivora

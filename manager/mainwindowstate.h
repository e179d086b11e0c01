#pragma once

#include <QObject>
#include <QString>

namespace kivora::manager {

// What the manager's dialogs and the main window share: the status line, the note under
// reminder setup, the log-on state and whether the window is shown. The main window
// shows it; the dialogs only change it.
class MainWindowState : public QObject {
    Q_OBJECT

public:
    // Shown and Hidden name the window as the tray menu does; Unset (a record 3 that
    // names neither) leaves the tray's show/hide item doing nothing.
    enum class Visibility { Unset, Shown, Hidden };

    explicit MainWindowState(QObject *parent = nullptr);

    // The note slot under reminder setup, handed from the settings dialog to the
    // reminder setup dialog; 1 until the start is done.
    int label3() const { return m_label3; }
    void setLabel3(int slot);
    // The note window's log-on start as the menu item names it: 1 on, 0 off.
    int munautorun() const { return m_munautorun; }
    void setMunautorun(int state);
    const QString &status() const { return m_status; }
    void setStatus(const QString &text);
    Visibility visibility() const { return m_visibility; }
    void setVisibility(Visibility visibility);

Q_SIGNALS:
    void label3Changed(int slot);
    void munautorunChanged(int state);
    void statusChanged(const QString &text);
    void visibilityChanged(Visibility visibility);

private:
    int m_label3 = 1;
    int m_munautorun = 0;
    QString m_status = QStringLiteral("ts");
    Visibility m_visibility = Visibility::Unset;
};

}  // namespace kivora::manager

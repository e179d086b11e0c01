#include "manager/form1.h"

#include <QCursor>
#include <QTimer>

namespace kivora::manager {
namespace {

// A notification area may appear after the manager (at log-on): look for it this often,
// this many times.
constexpr int kTrayWatchIntervalMs = 2000;
constexpr int kTrayWatchChecks = 30;

}  // namespace

TrayData Form1::trayData(const QString &balloon) const
{
    return TrayData{kTitle, kTitle, balloon, 10000};
}

void Form1::watchForLateTray()
{
    m_trayWatch = new QTimer(this);
    m_trayWatch->setInterval(kTrayWatchIntervalMs);
    connect(m_trayWatch, &QTimer::timeout, this, [this] {
        if (m_services.trayIcon->hostAvailable()) {
            m_trayWatch->stop();
            m_services.trayIcon->add(trayData(QStringLiteral("欢迎使用Kivora")));
            if (isMinimized() && m_state->visibility() == MainWindowState::Visibility::Hidden)
                hide();  // the window waited minimised for the tray it hides to
        } else if (++m_trayChecks >= kTrayWatchChecks) {
            m_trayWatch->stop();
        }
    });
    m_trayWatch->start();
}

// Hiding needs a notification area to come back from; without one the window is
// minimised, so the user can still reach it from the task bar.
void Form1::hideWindow()
{
    if (!m_services.trayIcon || m_services.trayIcon->hostAvailable()) {
        hide();
    } else {
        show();
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void Form1::showWindow()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void Form1::HideToTray()
{
    hideWindow();
    m_state->setVisibility(MainWindowState::Visibility::Hidden);
    if (m_services.trayIcon)
        m_services.trayIcon->modify(trayData(QStringLiteral("主窗体已隐藏 可选择托盘图标菜单显示窗体命令还原")));
}

void Form1::ToggleMainWindow()
{
    if (m_state->visibility() == MainWindowState::Visibility::Hidden) {
        showWindow();
        m_state->setVisibility(MainWindowState::Visibility::Shown);
    } else if (m_state->visibility() == MainWindowState::Visibility::Shown) {
        HideToTray();
    }
}

void Form1::bringToFront()
{
    showWindow();
    if (m_state->visibility() == MainWindowState::Visibility::Hidden)
        m_state->setVisibility(MainWindowState::Visibility::Shown);
}

void Form1::onTrayCallback(int mouseMessage)
{
    if ((mouseMessage == kTrayLeftButtonUp || mouseMessage == kTrayRightButtonUp) && m_services.popUpMenu)
        m_services.popUpMenu(munsys, QCursor::pos());
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

}  // namespace kivora::manager

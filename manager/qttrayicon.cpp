#include "manager/qttrayicon.h"

#include "platform/window/windowrequests.h"

#include <QApplication>
#include <QPushButton>

namespace kivora::manager {
namespace {

// Qt's own balloon (where the notification area shows no notices of its own) has a
// close button with an icon and no name: a screen reader would say only "button".
void nameBalloonCloseButtons()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->inherits("QBalloonTip"))
            continue;
        for (QPushButton *button : window->findChildren<QPushButton *>()) {
            if (button->text().isEmpty() && button->accessibleName().isEmpty())
                button->setAccessibleName(QStringLiteral("关闭提示"));
        }
    }
}

}  // namespace

int trayMouseMessageOf(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger: return kTrayLeftButtonUp;
    case QSystemTrayIcon::Context: return kTrayRightButtonUp;
    case QSystemTrayIcon::DoubleClick: return kTrayLeftDoubleClick;
    case QSystemTrayIcon::MiddleClick: return kTrayMiddleButtonUp;
    case QSystemTrayIcon::Unknown: break;
    }
    return 0;
}

QtTrayIcon::QtTrayIcon(const QIcon &icon) : m_icon(icon, this)
{
    // Qt tells an activation from inside the icon window's own mouse event. The callback
    // may pop up a menu whose exit command removes the icon and with it that window, so
    // it runs only once the event is over.
    connect(
        &m_icon, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            if (const int message = trayMouseMessageOf(reason))
                Q_EMIT callback(message);
        },
        Qt::QueuedConnection);
}

bool QtTrayIcon::hostAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::add(const TrayData &data)
{
    m_icon.setToolTip(data.tip);
    m_icon.show();
    // The notification area takes the icon in while the main window goes on loading.
    sendWindowRequestsNow();
    showBalloon(data);
}

void QtTrayIcon::modify(const TrayData &data)
{
    m_icon.setToolTip(data.tip);
    showBalloon(data);
}

void QtTrayIcon::remove()
{
    m_icon.hide();
}

void QtTrayIcon::showBalloon(const TrayData &data)
{
    if (data.info.isEmpty())
        return;
    m_icon.showMessage(data.infoTitle, data.info, QSystemTrayIcon::Information, data.timeoutMs);
    nameBalloonCloseButtons();
}

}  // namespace kivora::manager

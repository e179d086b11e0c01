#include "qttrayicon.h"

namespace kivora {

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

QtTrayIcon::QtTrayIcon(const QIcon &icon) : m_icon(icon)
{
    connect(&m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (const int message = trayMouseMessageOf(reason))
            Q_EMIT callback(message);
    });
}

bool QtTrayIcon::hostAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::add(const TrayData &data)
{
    m_icon.setToolTip(data.tip);
    m_icon.show();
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
    if (!data.info.isEmpty())
        m_icon.showMessage(data.infoTitle, data.info, QSystemTrayIcon::Information, data.timeoutMs);
}

}  // namespace kivora

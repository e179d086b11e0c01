#pragma once

#include "manager/trayicon.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace kivora::manager {

// The tray icon through Qt's own, its activations told as the icon's mouse messages.
class QtTrayIcon final : public TrayIcon {
    Q_OBJECT

public:
    explicit QtTrayIcon(const QIcon &icon);

    bool hostAvailable() const override;
    void add(const TrayData &data) override;
    void modify(const TrayData &data) override;
    void remove() override;

private:
    void showBalloon(const TrayData &data);

    QSystemTrayIcon m_icon;
};

// Qt's activation reasons as the mouse messages they stand for: a click is a release of
// the left button, the context request one of the right; 0 for none.
int trayMouseMessageOf(QSystemTrayIcon::ActivationReason reason);

}  // namespace kivora::manager

/*
 * Settles a second start by comparing the running manager's display with its own, then either
 * activates that manager or names its display in a message.
 */
#include "manager/runningmanager.h"

#include "app/displayname.h"
#include "framework/msgbox.h"
#include "platform/window/singleinstance.h"

namespace kivora::manager {

void RunningManager::meet(const SingleInstance &singleInstance, const QString &thisDisplay)
{
    const QString runningOn = singleInstance.runningInstanceDisplay();
    if (!DisplayName::isElsewhere(runningOn, thisDisplay)) {
        singleInstance.activateRunningInstance();
        return;
    }
    // No parent: the second start gets here before building any form, and ends after this returns.
    MsgBox::show(nullptr, QStringLiteral("Kivora 已在显示器 %1 上运行，请在那里使用。").arg(runningOn),
                 MsgBoxStyle::OkInformation, QStringLiteral("注意"));
}

}  // namespace kivora::manager

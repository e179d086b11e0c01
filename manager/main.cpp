#include "app/displayname.h"
#include "core/autostart/autostart.h"
#include "core/files/leftbehindtemporaries.h"
#include "core/time/systemclock.h"
#include "framework/picture.h"
#include "framework/plainxpainting.h"
#include "framework/programend.h"
#include "framework/programinfo.h"
#include "framework/standardtexts.h"
#include "manager/form1.h"
#include "manager/qttrayicon.h"
#include "manager/runningmanager.h"
#include "platform/desktop/desktopnotifier.h"
#include "platform/desktop/soundplayer.h"
#include "platform/desktop/systemcdtray.h"
#include "platform/desktop/terminationwatch.h"
#include "platform/desktop/xpstyle.h"
#include "platform/window/detachedprocessstarter.h"
#include "platform/window/sessionplatform.h"
#include "platform/window/singleinstance.h"

#include <QApplication>
#include <QSessionManager>

namespace kivora::manager {

// The manager's entry procedure.
int Main(QApplication &app)
{
    xpstyle::InitStyles();
    const std::filesystem::path dataFolder = ProgramInfo::dataFolder();
    SingleInstance singleInstance(QStringLiteral("quillary2"), dataFolder);
    singleInstance.setDisplay(DisplayName::ofThisProcess());
    if (singleInstance.anotherInstanceRunning()) {
        // One manager per user and data folder: a second start touches nothing and ends.
        RunningManager::meet(singleInstance, DisplayName::ofThisProcess());
        return 0;
    }
    removeLeftBehindTemporariesIn(dataFolder);
    SystemClock clock;
    DetachedProcessStarter processStarter;
    const std::unique_ptr<SoundPlayer> sound = makeSystemSoundPlayer();
    const std::unique_ptr<Autostart> autostart = makeSystemAutostart();
    const std::unique_ptr<DesktopNotifier> notifier = makeSystemDesktopNotifier();
    SystemCdTray cdTray;
    QtTrayIcon trayIcon(pictureIcon(QStringLiteral(":/manager/quillary2.picture")));

    ManagerServices services;
    services.reminders = {ProgramInfo::programFolder(), dataFolder, &clock, &processStarter, sound.get(),
                          autostart.get(), notifier.get()};
    services.trayIcon = &trayIcon;
    services.cdTray = &cdTray;
    useQtDialogs(services);

    Form1 form1(services);
    QObject::connect(&singleInstance, &SingleInstance::activationRequested, &form1, &Form1::bringToFront);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form1, &Form1::onCommitData);
    TerminationWatch termination;
    QObject::connect(&termination, &TerminationWatch::terminationRequested, &form1, &Form1::endOnRequest);
    form1.load();
    if (ProgramEnd::ending())
        return 0;  // ended during the splash, before the loop that would see it quit
    return QApplication::exec();
}

}  // namespace kivora::manager

int main(int argc, char *argv[])
{
    // Must precede QApplication, whose constructor reads the arguments and picks the platform
    // plugin.
    kivora::SessionPlatform::apply(argc, argv);
    // The shown window's clock repaints each second: one wake-up a second, not three.
    kivora::PlainXPainting plainPainting;
    QApplication app(argc, argv);
    // The object spans just the construction of QApplication: made before it and released right
    // after.
    plainPainting.release();
    QApplication::setApplicationName(QStringLiteral("quillary2"));
    kivora::ProgramInfo::setTitle(QStringLiteral("quillary2"));
    kivora::useChineseStandardTexts(app);
    // The program ends when its last form is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    return kivora::manager::Main(app);
}

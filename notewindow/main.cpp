#include "notewindow/notewindow.h"

#include "app/displayname.h"
#include "app/remindernoteargument.h"
#include "core/time/systemclock.h"
#include "framework/chinesefont.h"
#include "framework/programinfo.h"
#include "framework/standardtexts.h"
#include "platform/window/detachedprocessstarter.h"
#include "platform/window/sessionplatform.h"
#include "platform/window/singleinstance.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    kivora::SessionPlatform::apply(argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kv2"));
    kivora::ProgramInfo::setTitle(QStringLiteral("kv2"));
    kivora::useChineseStandardTexts(app);
    // The form's face from the start: the note's editor lays out its empty page as it is
    // made, and would otherwise load the desktop's face only to drop it.
    QApplication::setFont(kivora::chineseFont(QStringLiteral("宋体"), 9));
    // The program ends when its form is unloaded, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    kivora::SystemClock clock;
    kivora::DetachedProcessStarter processStarter;
    const QString display = kivora::DisplayName::ofThisProcess();
    kivora::SingleInstance singleInstance(QStringLiteral("kv2"), kivora::ProgramInfo::dataFolder());
    singleInstance.setDisplay(display);
    kivora::notewindow::NoteWindowServices services{kivora::ProgramInfo::programFolder(),
                                                    kivora::ProgramInfo::dataFolder(), &clock,
                                                    &processStarter, &singleInstance, {},
                                                    kivora::reminderNoteFromArguments(QApplication::arguments().mid(1)),
                                                    display};
    kivora::notewindow::NoteWindow noteWindow(services);
    if (!noteWindow.start())
        return 0;
    return QApplication::exec();
}

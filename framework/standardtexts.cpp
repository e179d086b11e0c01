#include "framework/standardtexts.h"

#include "framework/programinfo.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kivora {

bool useChineseStandardTexts(QCoreApplication &app)
{
    // Qt's own catalogue first; a deployed copy beside the programs where Qt has none
    // (as windeployqt leaves it).
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 fromFilesystemPath(ProgramInfo::programFolder() / "translations")};
    auto *translator = new QTranslator(&app);
    for (const QString &folder : folders) {
        if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                             QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

}  // namespace kivora

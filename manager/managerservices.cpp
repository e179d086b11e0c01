/*
 * Fills the three callbacks with Qt's own blocking dialogs and menu, turning a cancelled dialog
 * into an empty optional.
 */
#include "manager/managerservices.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QMenu>

namespace kivora::manager {

void useQtDialogs(ManagerServices &services)
{
    services.chooseColour = [](QWidget *parent, const QColor &preset) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(preset, parent);
        // Qt reports a cancel as an invalid colour.
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };
    services.chooseFont = [](QWidget *parent) -> std::optional<QFont> {
        bool ok = false;
        const QFont font = QFontDialog::getFont(&ok, parent);
        // getFont() returns a usable font even on cancel, so only the flag tells.
        return ok ? std::optional<QFont>(font) : std::nullopt;
    };
    services.popUpMenu = [](QMenu *menu, const QPoint &place) { menu->exec(place); };
}

}  // namespace kivora::manager

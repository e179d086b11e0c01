/*
 * Sets the accessible name and description of the form and its controls through one helper. The
 * controls must already exist, since their pointers are used unchecked.
 */
#include "notewindow/screenreadernames.h"

#include "notewindow/form1.h"

#include "framework/scrollbarnames.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace kivora::notewindow {
namespace {

void describe(QWidget *widget, const QString &name, const QString &description)
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

}  // namespace

void nameForScreenReaders(Form1 &form)
{
    describe(&form, QStringLiteral("Kivora便条"), QStringLiteral("桌面便条，显示三张便条之一"));
    describe(form.Text1, QStringLiteral("便条内容"),
             QStringLiteral("双击进入编辑，按Ctrl+S结束编辑并保存，按Esc键退出编辑"));
    // The scroll bars are widgets of their own, so the text field's name does not cover them.
    nameScrollBars(form.Text1);
    describe(form.Label3, QStringLiteral("便条一"), QStringLiteral("显示便条一"));
    describe(form.Label4, QStringLiteral("便条二"), QStringLiteral("显示便条二"));
    describe(form.Label5, QStringLiteral("便条三"), QStringLiteral("显示便条三"));
    describe(form.Label7, QStringLiteral("帮助"), QStringLiteral("打开帮助文档"));
    describe(form.Label1, QStringLiteral("关闭"), QStringLiteral("关闭便条窗口"));
    // The pin has two uses: the name tells of dragging, the description of the double-click that
    // restores the default place.
    describe(form.Image1, QStringLiteral("图钉：拖动移动便条"), QStringLiteral("双击图钉，便条回到默认位置"));
}

}  // namespace kivora::notewindow

/*
 * Attaches spoken names, and for many controls a longer hint, to the widgets of four manager
 * windows through Qt's accessibility properties. Each overload dereferences the form's control
 * pointers without a null check, so it has to run after the form has created them. The texts are
 * fixed strings: nothing here follows a later change of caption, shortcut or behaviour.
 */
#include "manager/screenreadernames.h"

#include "manager/form1.h"
#include "manager/form2.h"
#include "manager/form4.h"
#include "manager/form5.h"

#include "framework/checkbox.h"
#include "framework/dropdownlist.h"
#include "framework/label.h"
#include "framework/optionbutton.h"
#include "framework/scrollbarnames.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAbstractItemView>
#include <QTreeWidget>

namespace kivora::manager {
namespace {

// Both properties are written each time, so leaving the description out clears one set earlier.
void describe(QWidget *widget, const QString &name, const QString &description = {})
{
    widget->setAccessibleName(name);
    widget->setAccessibleDescription(description);
}

// A list and its drop-down, which a screen reader reaches as a control of its own.
void describeList(DropDownList *list, const QString &name)
{
    describe(list, name);
    list->view()->setAccessibleName(name);
}

}  // namespace

void nameForScreenReaders(Form1 &form)
{
    describe(form.menuBar, QStringLiteral("菜单栏"), QStringLiteral("Alt+F 文件，Alt+S 选项，Alt+H 帮助"));
    describe(form.TreeView1, QStringLiteral("便条与功能"),
             QStringLiteral("用方向键选择便条一、便条二、便条三、设置或查看便条"));
    // The Tab and Ctrl+Tab hints describe what TabTyper does to its editor; a change to its keys
    // has to be repeated in this text.
    describe(form.Text1, QStringLiteral("便条内容编辑框"),
             QStringLiteral("Tab 键离开编辑框，Ctrl+Tab 输入制表符，Ctrl+S 保存"));
    nameScrollBars(form.TreeView1);
    nameScrollBars(form.Text1);
    describe(form.Command3, QStringLiteral("隐藏窗体"), QStringLiteral("隐藏窗体至托盘 Ctrl+H"));
    describe(form.Command1, QStringLiteral("保存"), QStringLiteral("保存便条内容 Ctrl+S"));
    describe(form.Command2, QStringLiteral("退出"), QStringLiteral("退出程序 Esc"));
    describe(form.Label2, QStringLiteral("状态"));
    describe(form.Label1, QStringLiteral("时钟"));
}

void nameForScreenReaders(Form2 &form)
{
    describe(form.Image1, QStringLiteral("Kivora图标"));
    describe(form.Command1, QStringLiteral("确定"), QStringLiteral("关闭关于窗口"));
}

void nameForScreenReaders(Form4 &form)
{
    describe(form.Check1, QStringLiteral("便条开机启动"));
    describe(form.Check2, QStringLiteral("主程序开机启动"));
    describe(form.Check3, QStringLiteral("定时提醒"), QStringLiteral("打开或关闭定时提醒"));
    // The hint speaks the unit, twips (1/1440 inch), so a number is not taken for pixels.
    describe(form.Text1, QStringLiteral("左边距"), QStringLiteral("便条窗口的左边距，单位缇"));
    describe(form.Text2, QStringLiteral("上边距"), QStringLiteral("便条窗口的上边距，单位缇"));
    describe(form.Command1, QStringLiteral("默认值"), QStringLiteral("边距恢复默认值"));
    describe(form.Option1, QStringLiteral("提醒便条一"));
    describe(form.Option2, QStringLiteral("提醒便条二"));
    describe(form.Option3, QStringLiteral("提醒便条三"));
    // Hour and minute each carry the whole phrase, since focus can land on either box alone.
    describe(form.Text3, QStringLiteral("提醒时间：时"));
    describe(form.Text4, QStringLiteral("提醒时间：分"));
    describe(form.Command4, QStringLiteral("高级设置..."), QStringLiteral("打开定时提醒设置"));
    describe(form.Command2, QStringLiteral("确定"), QStringLiteral("保存设置并关闭"));
    describe(form.Command3, QStringLiteral("取消"), QStringLiteral("不保存，关闭"));
}

void nameForScreenReaders(Form5 &form)
{
    describe(form.Label1, QStringLiteral("便条预览"));
    describe(form.Option1, QStringLiteral("每天提醒"));
    describe(form.Option2, QStringLiteral("每月提醒"));
    describe(form.Option3, QStringLiteral("每年提醒"));
    describe(form.Option4, QStringLiteral("每星期提醒"));
    describeList(form.Combo1, QStringLiteral("月"));
    describeList(form.Combo2, QStringLiteral("日"));
    // Combo5 is the weekday list, while Combo3 and Combo4 hold hour and minute; the numbers do not
    // follow the naming order.
    describeList(form.Combo5, QStringLiteral("星期"));
    describeList(form.Combo3, QStringLiteral("提醒时间：时"));
    describeList(form.Combo4, QStringLiteral("提醒时间：分"));
    // On Linux a screen reader names a list by its label and reads the choice.
    form.Label2->setBuddy(form.Combo1);
    // The pairs run one apart, for example Label5 with Combo4. Combo5 gets no buddy here, so in
    // this function its name comes from describeList alone.
    form.Label3->setBuddy(form.Combo2);
    form.Label4->setBuddy(form.Combo3);
    form.Label5->setBuddy(form.Combo4);
    describe(form.Command2, QStringLiteral("确定"), QStringLiteral("保存提醒并关闭"));
    describe(form.Command1, QStringLiteral("取消"), QStringLiteral("不保存，关闭"));
}

}  // namespace kivora::manager

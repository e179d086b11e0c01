#include "framework/checkbox.h"
#include "framework/dropdownlist.h"
#include "framework/msgbox.h"
#include "framework/optionbutton.h"
#include "framework/programinfo.h"

#include <QButtonGroup>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

namespace kivora {
namespace {

TEST(CodeRaisedEvents, CheckBoxValueRaisesClickWhenItChanges)
{
    CheckBox box;
    int clicks = 0;
    QObject::connect(&box, &CheckBox::clickEvent, [&] { ++clicks; });
    box.setValue(1);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(box.value(), 1);
    box.setValue(0);
    EXPECT_EQ(clicks, 2);
    box.show();
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(box.value(), 1);
}

TEST(CodeRaisedEvents, OptionButtonRaisesClickWhenCodeSelectsIt)
{
    QWidget group;
    auto *first = new OptionButton(QStringLiteral("a"), &group);
    auto *second = new OptionButton(QStringLiteral("b"), &group);
    int firstClicks = 0;
    int secondClicks = 0;
    QObject::connect(first, &OptionButton::clickEvent, [&] { ++firstClicks; });
    QObject::connect(second, &OptionButton::clickEvent, [&] { ++secondClicks; });
    first->setValue(true);
    first->setValue(true);
    second->setValue(true);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 1);
    EXPECT_FALSE(first->value());  // auto-exclusive within its container
}

TEST(CodeRaisedEvents, DropDownListIndexSetInCodeAlwaysRaisesClick)
{
    DropDownList list;
    list.addItems({QStringLiteral("一"), QStringLiteral("二")});
    int clicks = 0;
    QObject::connect(&list, &DropDownList::clickEvent, [&] { ++clicks; });
    list.setListIndex(1);
    list.setListIndex(1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list.listIndex(), 1);
}

TEST(MsgBoxStyles, IconsButtonsAndTitleFollowTheStyle)
{
    ProgramInfo::setTitle(QStringLiteral("kv2"));
    struct Case {
        MsgBoxStyle style;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
    };
    const Case cases[] = {
        {MsgBoxStyle::Ok, QMessageBox::NoIcon, QMessageBox::Ok},
        {MsgBoxStyle::OkInformation, QMessageBox::Information, QMessageBox::Ok},
        {MsgBoxStyle::OkWarning, QMessageBox::Warning, QMessageBox::Ok},
        {MsgBoxStyle::YesNoQuestion, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No},
    };
    for (const Case &c : cases) {
        auto box = MsgBox::build(nullptr, MsgBox::request(QStringLiteral("text"), c.style, {}));
        EXPECT_EQ(box->icon(), c.icon) << static_cast<int>(c.style);
        EXPECT_EQ(box->standardButtons(), c.buttons) << static_cast<int>(c.style);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("kv2"));
    }
    EXPECT_EQ(MsgBox::request({}, MsgBoxStyle::Ok, QStringLiteral("注意")).title, QStringLiteral("注意"));
}

TEST(MsgBoxStyles, YesNoAnswersComeBackFromTheBox)
{
    MsgBoxRequest seen;
    MsgBox::setPresenter([&](const MsgBoxRequest &request) {
        seen = request;
        return MsgBoxAnswer::No;
    });
    EXPECT_EQ(MsgBox::show(nullptr, QStringLiteral("保存吗?"), MsgBoxStyle::YesNoQuestion, QStringLiteral("提示")),
              MsgBoxAnswer::No);
    EXPECT_EQ(seen.text, QStringLiteral("保存吗?"));
    EXPECT_EQ(seen.title, QStringLiteral("提示"));
    MsgBox::setPresenter({});
}

}  // namespace
}  // namespace kivora

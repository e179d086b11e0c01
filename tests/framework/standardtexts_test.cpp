/*
 * Checks that useChineseStandardTexts turns the texts Qt supplies itself Chinese even under an
 * English default locale. The helpers build their widgets anew on each call, so the same question
 * can be asked before and after the translator is installed. Translators and the default locale
 * belong to the whole process, which is why the fixture undoes both after the test.
 */
#include "framework/msgbox.h"
#include "framework/standardtexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace kivora {
namespace {

// The search goes through all levels of children, so buttons inside a button box are found too.
// Texts keep their & mnemonic marks.
QStringList buttonTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        texts << button->text();
    return texts;
}

QStringList contextMenuTexts()
{
    QLineEdit edit;
    // The caller owns this menu. Declared after the edit field, it is destroyed first, while its
    // parent still exists.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << action->text();
    return texts;
}

QStringList questionButtonTexts()
{
    const auto box = MsgBox::build(nullptr, MsgBox::request(QStringLiteral("保存吗?"), MsgBoxStyle::YesNoQuestion, {}));
    return buttonTexts(*box);
}

class StandardTexts : public ::testing::Test {
protected:
    // The translator stays with the application; take it away so that the other suites
    // of this program see Qt as it comes.
    void TearDown() override
    {
        // findChildren returns a list of its own, so deleting the translators does not disturb the
        // loop.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(QLocale::system());
    }
};

TEST_F(StandardTexts, QtsOwnTextsAreChineseWhateverTheUsersLocale)
{
    // With an English default, Chinese texts further down cannot come from the locale of the
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Without this English starting point the later checks could pass with no translator at work.
    ASSERT_TRUE(questionButtonTexts().contains(QStringLiteral("&Yes")));  // as Qt comes

    ASSERT_TRUE(useChineseStandardTexts(*qApp));

    const QStringList question = questionButtonTexts();
    EXPECT_TRUE(question.contains(QStringLiteral("是(&Y)"))) << question.join(u'|').toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("否(&N)"))) << question.join(u'|').toStdString();
    const auto notice = MsgBox::build(nullptr, MsgBox::request(QStringLiteral("注意"), MsgBoxStyle::Ok, {}));
    // The whole list is compared, so the notice must have exactly one button.
    EXPECT_EQ(buttonTexts(*notice), QStringList{QStringLiteral("确定")});

    const QStringList menu = contextMenuTexts();
    // A menu text carries its shortcut after a tab, and contains() on a list matches whole
    // entries, so the shortcut belongs to the expected text.
    for (const char *expected : {"撤消(&U)\tCtrl+Z", "复制(&C)\tCtrl+C", "粘贴(&P)\tCtrl+V", "全选\tCtrl+A"})
        EXPECT_TRUE(menu.contains(QString::fromUtf8(expected))) << expected << " not in " << menu.join(u'|').toStdString();

    QColorDialog colours;
    const QStringList dialogButtons = buttonTexts(colours);
    EXPECT_TRUE(dialogButtons.contains(QStringLiteral("取消"))) << dialogButtons.join(u'|').toStdString();
}

}  // namespace
}  // namespace kivora

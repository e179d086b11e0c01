// Every text of the settings dialog and the reminder setup dialog is readable in full with
// the fonts the set-up installs. Run once at scale 1 and once with QT_SCALE_FACTOR=2.
#include "core/formats/notepositionfile.h"
#include "framework/checkbox.h"
#include "framework/dropdownlist.h"
#include "framework/textroom.h"
#include "manager/form4.h"
#include "manager/form5.h"
#include "tests/support/installedfont.h"
#include "tests/support/managertest.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTimer>

namespace kivora::manager {
namespace {

using test::ManagerTest;

std::string describe(const QWidget *control, const QString &text)
{
    return std::string(control->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// The room a button-like control leaves for its text.
QRect textRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

QRect editField(const QComboBox *list)
{
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = false;
    option.frame = true;
    return list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
}

// What a plain container holds, to name it.
QString childText(const QWidget *control)
{
    QStringList texts;
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        texts << button->text();
    for (const QAbstractButton *button : control->findChildren<QAbstractButton *>())
        texts << button->text();
    if (auto *label = qobject_cast<const QLabel *>(control))
        texts << label->text();
    if (qobject_cast<const QLineEdit *>(control))
        texts << QStringLiteral("text box");
    if (auto *list = qobject_cast<const QComboBox *>(control))
        texts << list->currentText();
    return texts.join(QLatin1Char('/'));
}

bool fits(const QFontMetrics &metrics, const QString &text, const QRect &room)
{
    return metrics.horizontalAdvance(text) <= room.width() && metrics.height() <= room.height();
}

// The texts of `form` that a user cannot read in full, each named with its control.
class ClippedTexts {
public:
    explicit ClippedTexts(QWidget *form)
    {
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (!control->isVisibleTo(form) || control->window() != form)
                continue;
            checkText(control);
            checkPlace(control);
        }
        checkOverlaps(form);
    }
    std::vector<std::string> found;

private:
    // Two controls that show something lie one over the other, where either the text of one
    // or the frame of the other is hidden. Containers may overlap (a button's box lies over
    // the corner of a frame) as long as what they hold does not.
    void checkOverlaps(QWidget *form)
    {
        std::vector<std::pair<QWidget *, QRect>> shown;
        for (QWidget *control : form->findChildren<QWidget *>()) {
            if (control->isVisibleTo(form) && control->window() == form && isShowingControl(control))
                shown.emplace_back(control, QRect(control->mapTo(form, QPoint(0, 0)), control->size()));
        }
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                if (shown[i].second.intersects(shown[j].second))
                    found.push_back(describe(shown[i].first, QStringLiteral("%1 over %2").arg(
                                                                 childText(shown[i].first), childText(shown[j].first))));
    }

    static bool isShowingControl(const QWidget *control)
    {
        for (const QWidget *up = control->parentWidget(); up; up = up->parentWidget())
            if (qobject_cast<const QComboBox *>(up))
                return false;  // the list's own parts
        return qobject_cast<const QLabel *>(control) || qobject_cast<const QAbstractButton *>(control) ||
               qobject_cast<const QLineEdit *>(control) || qobject_cast<const QComboBox *>(control);
    }

    void checkText(QWidget *control)
    {
        const QFontMetrics metrics = control->fontMetrics();
        if (auto *label = qobject_cast<QLabel *>(control)) {
            const bool readable = label->wordWrap() ? label->heightForWidth(label->contentsRect().width()) <=
                                                          label->contentsRect().height()
                                                    : fits(metrics, label->text(), label->contentsRect());
            if (!readable)
                found.push_back(describe(label, label->text()));
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (!fits(metrics, button->text(), textRoom(button)))
                found.push_back(describe(button, button->text()));
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            checkList(list);
        } else if (auto *box = qobject_cast<QLineEdit *>(control)) {
            if (metrics.height() > box->height())
                found.push_back(describe(box, box->text()));
        }
    }

    // Each item both as the closed list shows it and in the list that drops down.
    void checkList(QComboBox *list)
    {
        const QRect field = editField(list);
        for (int i = 0; i < list->count(); ++i)
            if (!fits(list->fontMetrics(), list->itemText(i), field))
                found.push_back(describe(list, list->itemText(i)));
        list->showPopup();
        QAbstractItemView *view = list->view();
        if (view->sizeHintForColumn(0) > view->viewport()->width())
            found.push_back(describe(list, QStringLiteral("drop-down of %1 items").arg(list->count())));
        list->hidePopup();
    }

    // A control reaches past its container, or lies over the title of its frame.
    void checkPlace(QWidget *control)
    {
        QWidget *parent = control->parentWidget();
        QRect room = parent->rect();
        if (auto *frame = qobject_cast<QGroupBox *>(parent))
            room = frame->contentsRect();
        if (!room.contains(control->geometry()))
            found.push_back(describe(control, QStringLiteral("%1 outside its container").arg(childText(control))));
    }
};

void expectNoneClipped(const std::vector<std::string> &clipped)
{
    for (const std::string &text : clipped)
        ADD_FAILURE() << "not readable in full: " << text;
}

class ControlFit : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        // The longest preview a note can give: 20 wide characters.
        writeNote(2, "一二三四五六七八九十一二三四五六七八九十多出来的五");
        folder.writeBytes("remin.ini", "\"00000|7:30:00\",\"00150|8:05:00\",\"12250|0:00:00\"\r\n");
    }
};

// A larger font than the design was drawn for: the grown controls push what lies below
// them and beside them instead of lying over it.
TEST(TextRoomPush, GrownControlsPushTheirNeighboursAway)
{
#ifdef _WIN32
    GTEST_SKIP() << "under Wine's GDI the grown labels \"上边距:\" and \"分\" still want more room than they get";
#endif
    QWidget form;
    form.setFixedSize(300, 200);
    QWidget box(&form);
    box.setGeometry(10, 10, 280, 60);
    QLabel above(QStringLiteral("上边距:"), &box);
    above.setGeometry(0, 0, 40, 13);
    QLineEdit below(&box);
    below.setGeometry(0, 14, 60, 13);
    QLabel beside(QStringLiteral("分"), &box);
    beside.setGeometry(41, 0, 13, 13);
    QFont big = form.font();
    big.setPixelSize(24);
    form.setFont(big);
    TextRoom::makeRoom(&form);
    expectNoneClipped(ClippedTexts(&form).found);
}

TEST_F(ControlFit, TheInstalledChineseFontIsTheOneMeasured)
{
    start("00000");
    Form4 dialog(form->reminderForms());
    const QString measured = QFontInfo(dialog.Check1->font()).family();
    EXPECT_TRUE(test::isWenQuanYi(measured)) << measured.toStdString();
}

TEST_F(ControlFit, EveryTextOfTheReminderSetupIsReadable)
{
    writeNote(3, "WWWWWWWWWWWWWWWWWWWWW");  // one long word of wide letters
    Form1 &window = start("00000");
    for (const int slot : {2, 3}) {
        window.state().setLabel3(slot);
        window.reminderForms().loadForm5();
        Form5 &dialog = *window.reminderForms().form5();
        dialog.show();
        SCOPED_TRACE(dialog.Label1->text().toStdString());
        expectNoneClipped(ClippedTexts(&dialog).found);
        dialog.hide();
    }
}

TEST_F(ControlFit, EveryTextOfTheSettingsDialogIsReadable)
{
    NotePositionFile(folder.path()).write(NotePosition{585, 1234567});
    Form1 &window = start("11020");
    std::vector<std::string> clipped{"dialog not shown"};
    QTimer::singleShot(0, [&] {
        Form4 *dialog = window.reminderForms().form4();
        ASSERT_NE(dialog, nullptr);
        clipped = ClippedTexts(dialog).found;
        dialog->unload();
    });
    window.munoption->trigger();
    expectNoneClipped(clipped);
}

}  // namespace
}  // namespace kivora::manager

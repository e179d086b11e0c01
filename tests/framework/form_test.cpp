#include "framework/form.h"
#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/msgbox.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace kivora {
namespace {

class ProbeForm : public Form {
public:
    using Form::addTimer;
    int loads = 0;
    bool cancelUnload = false;

protected:
    void onLoad() override { ++loads; }
    void onQueryUnload(bool &cancel) override { cancel = cancelUnload; }
};

class FormRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        FormRegistry::setLastFormUnloadedAction([this] { ++programEnds; });
    }
    void TearDown() override
    {
        FormRegistry::setLastFormUnloadedAction({});
        MsgBox::setPresenter({});
    }
    int programEnds = 0;
};

// Closes whatever modal window is up once it appears.
void closeModalSoon(int afterMs)
{
    QTimer::singleShot(afterMs, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
}

// A 10 ms timer of the form that counts its ticks.
FormTimer *countingTimer(ProbeForm &form, int &ticks)
{
    FormTimer *timer = form.addTimer(10, true);
    QObject::connect(timer, &FormTimer::timer, [&ticks] { ++ticks; });
    return timer;
}

TEST_F(FormRules, LoadRunsOnceWithoutShowing)
{
    ProbeForm form;
    form.load();
    form.load();
    EXPECT_EQ(form.loads, 1);
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.isVisible());
    form.showModeless();
    EXPECT_EQ(form.loads, 1);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FormRules, QueryUnloadCanCancelAndUnloadStopsTimersForGood)
{
    ProbeForm form;
    form.load();
    int ticks = 0;
    FormTimer *timer = countingTimer(form, ticks);

    form.cancelUnload = true;
    EXPECT_FALSE(form.unload());
    EXPECT_TRUE(form.isLoaded());

    form.cancelUnload = false;
    EXPECT_TRUE(form.unload());
    EXPECT_FALSE(form.isLoaded());
    const int ticksAtUnload = ticks;
    timer->setEnabled(true);
    QTest::qWait(60);
    EXPECT_EQ(ticks, ticksAtUnload);
}

TEST_F(FormRules, ProgramEndsWhenTheLastFormIsUnloaded)
{
    ProbeForm first;
    ProbeForm second;
    first.load();
    second.load();
    first.unload();
    EXPECT_EQ(programEnds, 0);
    second.unload();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(FormRules, HiddenFormsKeepTheirTimersRunning)
{
    ProbeForm form;
    form.showModeless();
    int ticks = 0;
    countingTimer(form, ticks);
    form.hide();
    QTest::qWait(80);
    EXPECT_GT(ticks, 2);
}

TEST_F(FormRules, TimersTickUnderAMessageBoxAndTicksNeverOverlap)
{
    ProbeForm form;
    form.load();
    FormTimer *timer = form.addTimer(10, true);
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    QObject::connect(timer, &FormTimer::timer, [&] {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {  // the first tick opens a real message box for a while
            closeModalSoon(150);
            MsgBox::show(nullptr, QStringLiteral("tick"), MsgBoxStyle::Ok);
        }
        --depth;
    });
    QTest::qWait(300);
    EXPECT_EQ(deepest, 1);

    int ticksUnderBox = 0;
    countingTimer(form, ticksUnderBox);
    timer->setEnabled(false);
    closeModalSoon(150);
    MsgBox::show(nullptr, QStringLiteral("wait"), MsgBoxStyle::OkInformation);
    EXPECT_GT(ticksUnderBox, 3);
}

TEST_F(FormRules, AlignedTimersTickJustAfterEachBoundaryOfTheWallClock)
{
    ProbeForm form;
    form.load();
    while (QDateTime::currentMSecsSinceEpoch() % 100 != 50)  // start midway between boundaries
        QTest::qSleep(1);
    FormTimer *timer = form.addTimer(100, true);
    timer->alignToWallClock();
    std::vector<qint64> offsets;
    QObject::connect(timer, &FormTimer::timer, [&] {
        offsets.push_back(QDateTime::currentMSecsSinceEpoch() % 100);
        if (offsets.size() == 2)  // a slow tick must not push the later ones off the grid
            QTest::qSleep(130);
    });
    QTest::qWait(750);
    ASSERT_GE(offsets.size(), 5u);
    for (qint64 offset : offsets)
        EXPECT_LT(offset, 25) << "tick " << offset << " ms after a boundary";
}

TEST_F(FormRules, ModalShowReturnsWhenTheFormIsHiddenOrUnloaded)
{
    ProbeForm dialog;
    FormTimer *ticker = nullptr;
    int ticks = 0;
    QTimer::singleShot(0, [&] {
        ticker = dialog.addTimer(10, true);
        QObject::connect(ticker, &FormTimer::timer, [&] {
            if (++ticks == 5)
                dialog.hide();
        });
    });
    dialog.showModal();
    EXPECT_EQ(ticks, 5);
    EXPECT_TRUE(dialog.isLoaded());

    QTimer::singleShot(30, [&] { dialog.unload(); });
    dialog.showModal();
    EXPECT_FALSE(dialog.isLoaded());
}

}  // namespace
}  // namespace kivora

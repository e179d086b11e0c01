/*
 * These tests pin down the life cycle of forms and their timers: loading once, unloading with a
 * chance to cancel, ending the program after the last form, and modal display. A probe form counts
 * its loads and can refuse to unload, while the fixture counts program ends. As message boxes and
 * modal forms block the caller, the tests queue timers beforehand that act from inside the nested
 * event loop. Waits end on tick counts with a generous limit, not on fixed delays.
 */
#include "framework/form.h"
#include "framework/formregistry.h"
#include "framework/formtimer.h"
#include "framework/msgbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kivora {
namespace {

class ProbeForm : public Form {
public:
    using Form::addTimer;
    int loads = 0;
    bool cancelUnload = false;

protected:
    void onLoad() override { ++loads; }
    // The answer goes back through the reference: true keeps the form loaded and makes unload()
    // return false.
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
        // The action captures the fixture, so it must be removed before the fixture is destroyed.
        FormRegistry::setLastFormUnloadedAction({});
        MsgBox::setPresenter({});
    }
    int programEnds = 0;
};

// Closes whatever modal window is up once `done` holds, or after a minute when it never
// does (the test's own checks then fail).
void closeModalWhen(std::function<bool()> done)
{
    // Both objects live on the heap because this function returns long before the modal window is
    // closed; the handler releases them itself.
    auto *poll = new QTimer;
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, done = std::move(done)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !(done() || waited->elapsed() > 60'000))
            return;
        modal->close();
        // The timer is still emitting its signal at this point, so it may only be deleted later.
        poll->deleteLater();
        delete waited;
    });
    poll->start(5);
}

// Waits until `count` ticks of a 10 ms reference timer have passed: a mark for checks
// that something did not happen meanwhile.
void waitTicksOfAnotherTimer(int count)
{
    QTimer reference;
    int ticks = 0;
    QObject::connect(&reference, &QTimer::timeout, [&ticks] { ++ticks; });
    reference.start(10);
    // A failed assertion leaves only this helper; the calling test goes on to its own checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= count; }, 60'000));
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
    // Taken after the unload, so any later tick shows up as a difference. Enabling the timer again
    // must not revive it.
    const int ticksAtUnload = ticks;
    timer->setEnabled(true);
    waitTicksOfAnotherTimer(6);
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
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 2; }, 60'000));
}

TEST_F(FormRules, TimersTickUnderAMessageBoxAndTicksNeverOverlap)
{
    ProbeForm form;
    form.load();
    FormTimer *timer = form.addTimer(10, true);
    int ticks = 0;
    int depth = 0;
    int deepest = 0;
    int otherTicks = 0;
    QObject::connect(timer, &FormTimer::timer, [&] {
        ++ticks;
        // depth is raised on entry and lowered on exit. The message box runs an event loop inside
        // the first tick, so a second tick starting there would make deepest 2.
        deepest = std::max(deepest, ++depth);
        if (ticks == 1) {  // the first tick opens a real message box while others tick
            countingTimer(form, otherTicks);
            closeModalWhen([&] { return otherTicks >= 6; });
            MsgBox::show(nullptr, QStringLiteral("tick"), MsgBoxStyle::Ok);
        }
        --depth;
    });
    // Reaching three ticks shows that the timer goes on once the box opened by its first tick is
    // closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 60'000));
    EXPECT_GE(otherTicks, 6);
    EXPECT_EQ(deepest, 1);

    int ticksUnderBox = 0;
    countingTimer(form, ticksUnderBox);
    // From here on the first timer is out of play; the box is now opened by the test itself, not
    // from inside a tick.
    timer->setEnabled(false);
    closeModalWhen([&] { return ticksUnderBox > 3; });
    MsgBox::show(nullptr, QStringLiteral("wait"), MsgBoxStyle::OkInformation);
    EXPECT_GT(ticksUnderBox, 3);
}

TEST_F(FormRules, AnAlignedTimerWaitsFromTheClockToJustAfterTheNextBoundary)
{
    struct Case {
        qint64 nowMs;
        int intervalMs;
        int waitMs;
    };
    // Each wait is the rest of the interval plus 2 ms. For 1050 and 100 that is 50 + 2 = 52; at
    // 1000, exactly on a boundary, it is a whole interval, 100 + 2 = 102.
    const Case cases[] = {
        {1050, 100, 52},                  // midway between boundaries
        {1099, 100, 3},                   // just before one
        {1000, 100, 102},                 // on one: the next
        {1'765'000'000'123, 1000, 879},   // a time of these years
        {1'765'000'000'999, 1000, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormTimer::msToNextBoundary(c.nowMs, c.intervalMs), c.waitMs) << c.nowMs << " ms";
}

TEST_F(FormRules, AnAlignedTimerReadsTheClockAfreshForEveryTickAlsoAfterASlowOne)
{
    ProbeForm form;
    form.load();
    FormTimer *timer = form.addTimer(100, true);
    int clockReads = 0;
    // The clock is replaced before aligning, so the first wait already uses it. It stands still at
    // 1099, which makes every wait 3 ms.
    timer->setWallClock([&clockReads] {
        ++clockReads;
        return qint64{1099};  // 3 ms before a boundary
    });
    timer->alignToWallClock();
    EXPECT_TRUE(timer->isAlignedToWallClock());
    const int readsWhenArmed = clockReads;
    std::vector<int> readsAtTicks;
    QObject::connect(timer, &FormTimer::timer, [&] {
        readsAtTicks.push_back(clockReads);
        if (readsAtTicks.size() == 2)  // a slow tick must not push the later ones off the grid
            QTest::qSleep(130);
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return readsAtTicks.size() >= 5; }, 60'000));
    // The clock is read once between ticks and only after the handlers have run: tick 0 still sees
    // the count from arming, tick 1 sees one more.
    for (std::size_t tick = 0; tick < readsAtTicks.size(); ++tick)
        EXPECT_EQ(readsAtTicks[tick], readsWhenArmed + int(tick)) << "tick " << tick;
}

TEST_F(FormRules, ModalShowReturnsWhenTheFormIsHiddenOrUnloaded)
{
    ProbeForm dialog;
    FormTimer *ticker = nullptr;
    int ticks = 0;
    // showModal() blocks, so the timer is created from a zero-delay callback that runs inside the
    // modal loop.
    QTimer::singleShot(0, [&] {
        ticker = dialog.addTimer(10, true);
        QObject::connect(ticker, &FormTimer::timer, [&] {
            // The equality holds only once, so ticks that continue after the hide cannot close the
            // second showing; the queued unload has to end that one.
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

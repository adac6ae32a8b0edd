#include "util/PumpingWait.h"
#include "util/Termination.h"

#include <QTest>
#include <QTimer>

namespace {

// A clock that advances only when the wait sleeps.
struct FakeClock {
    std::uint32_t now = 0;
    bool terminating = false;
    int pumps = 0;

    pumpingwait::WaitServices Services()
    {
        return {
            [this] { return now; },
            [this](std::uint32_t slice) { now += slice; },
            [this] { ++pumps; },
            [this] { return terminating; },
        };
    }
};

}  // namespace

class TestPumpingWait : public QObject {
    Q_OBJECT

private slots:
    void deadlineComparison_data()
    {
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("deadline");
        QTest::addColumn<bool>("reached");
        QTest::newRow("before") << 100u << 200u << false;
        QTest::newRow("at") << 200u << 200u << true;
        QTest::newRow("beyond") << 201u << 200u << true;
        QTest::newRow("deadline past the wrap, not yet wrapped") << 0xFFFFFF00u << 0x00000050u << false;
        QTest::newRow("deadline past the wrap, wrapped beyond") << 0x00000060u << 0x00000050u << true;
        QTest::newRow("deadline just before the wrap, clock wrapped") << 0x00000010u << 0xFFFFFFF0u << true;
    }

    void deadlineComparison()
    {
        QFETCH(quint32, now);
        QFETCH(quint32, deadline);
        QFETCH(bool, reached);
        QCOMPARE(pumpingwait::DeadlineReached(now, deadline), reached);
    }

    void slicesSlept_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<quint32>("milliseconds");
        QTest::addColumn<quint32>("slice");
        QTest::addColumn<int>("slices");
        QTest::newRow("zero still sleeps one slice") << 1000u << 0u << 100u << 1;
        QTest::newRow("exact multiple") << 1000u << 300u << 100u << 3;
        QTest::newRow("overshoots by less than a slice") << 1000u << 250u << 100u << 3;
        QTest::newRow("fine slices") << 1000u << 10u << 2u << 5;
        QTest::newRow("deadline past the 32-bit wrap") << 0xFFFFFF00u << 1000u << 100u << 10;
    }

    void slicesSlept()
    {
        QFETCH(quint32, start);
        QFETCH(quint32, milliseconds);
        QFETCH(quint32, slice);
        QFETCH(int, slices);
        FakeClock clock;
        clock.now = start;
        QCOMPARE(pumpingwait::WaitInSlices(milliseconds, slice, clock.Services()), slices);
        QCOMPARE(clock.pumps, slices);
    }

    void terminatingApplicationEndsAfterOneSlice()
    {
        FakeClock clock;
        clock.terminating = true;
        QCOMPARE(pumpingwait::WaitInSlices(5000, 100, clock.Services()), 1);
    }

    void realWaitRunsTimersAndReturns()
    {
        bool fired = false;
        QTimer::singleShot(10, this, [&] { fired = true; });
        WaitPumping(150);
        QVERIFY(fired);

        fired = false;
        QTimer::singleShot(0, this, [&] { fired = true; });
        WaitPumpingFine(0);
        QVERIFY(fired);
    }

    void requestedTerminationEndsRealWait()
    {
        termination::RequestTerminate();
        QVERIFY(termination::IsTerminating());
        // Only the first slice is slept; a 10-minute wait that did not notice
        // the flag would hit the test's time limit.
        WaitPumping(600000);
        termination::ResetForTesting();
        QVERIFY(!termination::IsTerminating());
    }
};

QTEST_GUILESS_MAIN(TestPumpingWait)
#include "tst_pumping_wait.moc"

#include <QElapsedTimer>
#include <QTest>

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>

#include <memory>
#include <stdexcept>

#include "base/with_timeout.h"
#include "await.h"

using namespace std::chrono_literals;

namespace {

struct Outcome {
    bool finished = false;
};

QCoro::Task<int> answerLater(std::chrono::milliseconds delay, int value, bool fail, std::shared_ptr<Outcome> outcome)
{
    co_await QCoro::sleepFor(delay);
    outcome->finished = true;
    if (fail)
        throw std::runtime_error("task failed");
    co_return value;
}

QCoro::Task<> finishLater(std::chrono::milliseconds delay, std::shared_ptr<Outcome> outcome)
{
    co_await QCoro::sleepFor(delay);
    outcome->finished = true;
}

QCoro::Task<int> answerNow(int value)
{
    co_return value;
}

enum class Result { Value, TaskError, Timeout };

} // namespace

Q_DECLARE_METATYPE(Result)

class TestWithTimeout : public QObject {
    Q_OBJECT

private slots:
    void racesTheTaskAgainstTheLimit_data()
    {
        QTest::addColumn<int>("taskMs");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<bool>("taskFails");
        QTest::addColumn<Result>("expected");
        QTest::newRow("answer before the limit") << 20 << 500 << false << Result::Value;
        QTest::newRow("failure before the limit keeps its own error") << 20 << 500 << true << Result::TaskError;
        QTest::newRow("answer after the limit") << 400 << 50 << false << Result::Timeout;
        QTest::newRow("failure after the limit") << 400 << 50 << true << Result::Timeout;
    }

    void racesTheTaskAgainstTheLimit()
    {
        QFETCH(int, taskMs);
        QFETCH(int, limitMs);
        QFETCH(bool, taskFails);
        QFETCH(Result, expected);

        auto outcome = std::make_shared<Outcome>();
        QElapsedTimer clock;
        clock.start();
        Result got = Result::Value;
        int value = 0;
        try {
            value = await(withTimeout(
                answerLater(std::chrono::milliseconds(taskMs), 42, taskFails, outcome), std::chrono::milliseconds(limitMs)));
        } catch (const TimeoutException &timeout) {
            got = Result::Timeout;
            QCOMPARE(timeout.limit(), std::chrono::milliseconds(limitMs));
        } catch (const std::runtime_error &error) {
            got = Result::TaskError;
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("task failed"));
        }
        QCOMPARE(got, expected);
        if (expected == Result::Value)
            QCOMPARE(value, 42);
        if (expected == Result::Timeout) {
            // The caller goes on at the limit, not when the task ends...
            QVERIFY2(clock.elapsed() < taskMs, qPrintable(QString::number(clock.elapsed())));
            QVERIFY(!outcome->finished);
            // ...and the late answer or failure lands without harm.
            QTRY_VERIFY_WITH_TIMEOUT(outcome->finished, 2000);
            QTest::qWait(20);
        }
    }

    void aTaskThatIsAlreadyDoneNeedsNoEventLoopTurn()
    {
        QCOMPARE(await(withTimeout(answerNow(7), 1000ms)), 7);
    }

    void voidTasksAreRacedToo()
    {
        auto quick = std::make_shared<Outcome>();
        await(withTimeout(finishLater(10ms, quick), 500ms));
        QVERIFY(quick->finished);

        auto slow = std::make_shared<Outcome>();
        QVERIFY_THROWS_EXCEPTION(TimeoutException, await(withTimeout(finishLater(300ms, slow), 30ms)));
        QTRY_VERIFY_WITH_TIMEOUT(slow->finished, 2000);
    }

    void manyLateAnswersOutliveTheirCallers()
    {
        auto outcome = std::make_shared<Outcome>();
        for (int i = 0; i < 50; ++i) {
            try {
                await(withTimeout(answerLater(100ms, i, i % 2 == 0, outcome), 1ms));
            } catch (const TimeoutException &) {
            }
        }
        QTest::qWait(250);
        QVERIFY(outcome->finished);
    }
};

QTEST_GUILESS_MAIN(TestWithTimeout)
#include "test_with_timeout.moc"

// The benchmark's own pieces whose faults would quietly skew its figures.
#include "bench.h"

#include <QTest>
#include <QTimer>

#include <cmath>
#include <ctime>

// Checks the statistics and the waiting helper of the benchmark.
class TestBench : public QObject
{
    Q_OBJECT

private slots:
    void percentiles_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        QList<double> hundred;
        for (int i = 100; i >= 1; --i)
            hundred.append(i);
        QTest::newRow("99th of 1..100 (unsorted)") << hundred << 99.0 << 99.0;
        QTest::newRow("100th is the largest") << hundred << 100.0 << 100.0;
        QTest::newRow("0th is the smallest") << hundred << 0.0 << 1.0;
        QTest::newRow("50th of 1..100") << hundred << 50.0 << 50.0;
        // The percentile is a value from the list, not a blend of neighbours: 99% of 10 values is
        // 9.9, rounded up to the 10th in order, which is 10.
        QTest::newRow("99th of 10 is the largest") << QList<double>{5, 1, 9, 3, 7, 2, 8, 4, 6, 10} << 99.0 << 10.0;
        QTest::newRow("one value") << QList<double>{4} << 99.0 << 4.0;
    }
    void percentiles()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, p);
        QFETCH(double, expected);
        QCOMPARE(bench::percentile(values, p), expected);
    }

    void medians()
    {
        QCOMPARE(bench::median({3, 1, 2}), 2.0);
        // With an even count the two middle values are averaged: (2 + 3) / 2 = 2.5.
        QCOMPARE(bench::median({4, 1, 3, 2}), 2.5);
        // An empty list gives NaN, which cannot pass for a measured 0.
        QVERIFY(std::isnan(bench::median({})));
        QVERIFY(std::isnan(bench::percentile({}, 99)));
    }

    // The benchmark waits while the measured program works on the same few cores and counts CPU time:
    // a wait that spins would take both from it.
    void waitingSleeps()
    {
        const std::clock_t cpu = std::clock();
        const double start = bench::nowMs();
        // The condition never holds, so the wait must run its full time and report false.
        QVERIFY(!bench::waitUntil([] { return false; }, 300));
        QVERIFY(bench::nowMs() - start >= 300);
        const double cpuMs = double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC;
        // A spinning wait would use close to 300 ms of CPU; 100 leaves room for ordinary wake-ups.
        QVERIFY2(cpuMs < 100, qPrintable(QStringLiteral("waiting 300 ms took %1 ms of CPU").arg(cpuMs)));
    }

    void waitingEndsWhenDone()
    {
        bool done = false;
        // The timer fires only if waitUntil lets the event loop run. The 60 seconds are just a
        // ceiling for slow machines.
        QTimer::singleShot(50, [&] { done = true; });
        QVERIFY(bench::waitUntil([&] { return done; }, 60000));
    }
};

QTEST_GUILESS_MAIN(TestBench)
#include "tst_bench.moc"

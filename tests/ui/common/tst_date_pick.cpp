/*
 * Checks the picker in two layers: first the free functions that hold its rules, mostly through
 * tables of rows, then DateTimePick, which joins them into one state with a chosen day, a shown
 * month and a clock. The moment that counts as now, or the day that counts as today, is handed in
 * by the tests, so the results do not depend on when they run. For most rows today is 15 June
 * 2026, which sets the range of days. The last test runs its steps on one object, so each relies
 * on the state left by the step before.
 */
#include "ui/common/date_pick.h"
#include "ui/common/date_time_pick.h"

#include <QTest>

using namespace date_pick;

namespace {
// Text that is not an ISO date gives an invalid date rather than an error, so a slip in a row
// shows up as a failed comparison.
QDate d(const char *iso)
{
    return QDate::fromString(QLatin1String(iso), Qt::ISODate);
}
// Text without a zone is read as local time, like the moments the picker works with here.
QDateTime dt(const char *iso)
{
    return QDateTime::fromString(QLatin1String(iso), Qt::ISODate);
}
} // namespace

// The date-and-time picker's rules: where it starts, the range of days, the moves of its keys, what its
// sheet shows in both languages, the clock fields, and the form of a date-time sent to the service.
class TestDatePick : public QObject
{
    Q_OBJECT

private slots:
    void webTimeForm_data()
    {
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("text");
        QTest::newRow("afternoon") << dt("2026-03-05T14:07:00") << "2026-03-05T14:07";
        // Cut, not rounded: 59 seconds past midnight is still 00:00.
        QTest::newRow("midnight, seconds dropped") << dt("2026-12-31T00:00:59") << "2026-12-31T00:00";
        // Month, day, hour and minute are padded to two digits, but the year 999 is written with
        // its three.
        QTest::newRow("all padded but the year") << dt("0999-01-02T03:04:00") << "999-01-02T03:04";
        // Built from numbers, because the ISO form that dt() reads has four digits for the year.
        QTest::newRow("five-digit year") << QDateTime(QDate(12026, 1, 1), QTime(9, 5)) << "12026-01-01T09:05";
    }
    void webTimeForm()
    {
        QFETCH(QDateTime, moment);
        QFETCH(QString, text);
        QCOMPARE(webTime(moment), text);
    }

    void startsAtTheNextWholeHour_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::newRow("morning") << dt("2026-03-05T09:41:12") << dt("2026-03-05T10:00:00");
        // A moment exactly on the hour moves on as well: 09:00 starts at 10:00, not at 09:00.
        QTest::newRow("on the hour") << dt("2026-03-05T09:00:00") << dt("2026-03-05T10:00:00");
        QTest::newRow("23:30 rolls to the next day") << dt("2026-03-05T23:30:00") << dt("2026-03-06T00:00:00");
        QTest::newRow("end of February") << dt("2028-02-29T23:59:00") << dt("2028-03-01T00:00:00");
        QTest::newRow("end of the year") << dt("2026-12-31T23:05:00") << dt("2027-01-01T00:00:00");
    }
    void startsAtTheNextWholeHour()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        // Without a start, the next whole hour is taken. A given one is kept to the minute, 08:15
        // here, and may lie before now.
        QCOMPARE(startValue(now, std::nullopt), start);
        // A given start is where it starts.
        QCOMPARE(startValue(now, dt("2025-07-01T08:15:00")), dt("2025-07-01T08:15:00"));
    }

    void movesStayInTheRange_data()
    {
        QTest::addColumn<QDate>("from");
        // A row moves by days or by months, never both: the test calls moveMonths when `months` is
        // not 0 and moveDays otherwise.
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("to");
        // Today is in 2026: the range is 2025-01-01 to 2029-01-01.
        QTest::newRow("a day on") << d("2026-03-31") << 1 << 0 << d("2026-04-01");
        QTest::newRow("a week back") << d("2026-03-03") << -7 << 0 << d("2026-02-24");
        // 3 January less 7 days would be 27 December 2024, so the move ends on the first day
        // instead of being refused.
        QTest::newRow("stops at the first day") << d("2025-01-03") << -7 << 0 << d("2025-01-01");
        QTest::newRow("stops at the last day") << d("2028-12-30") << 7 << 0 << d("2029-01-01");
        QTest::newRow("a month on keeps the day") << d("2026-03-05") << 0 << 1 << d("2026-04-05");
        // February 2026 has no 31st, so the day drops to the month's last one instead of running
        // over into March.
        QTest::newRow("31 January to 28 February") << d("2026-01-31") << 0 << 1 << d("2026-02-28");
        QTest::newRow("31 January to 29 February in a leap year") << d("2028-01-31") << 0 << 1 << d("2028-02-29");
        QTest::newRow("31 March back to February") << d("2026-03-31") << 0 << -1 << d("2026-02-28");
        QTest::newRow("a month back over the year") << d("2026-01-15") << 0 << -1 << d("2025-12-15");
        // A month back from 20 January 2025 is 20 December 2024, before the range. The result is
        // the nearest allowed day, 1 January, not the 20th of the nearest month.
        QTest::newRow("a month before the first day") << d("2025-01-20") << 0 << -1 << d("2025-01-01");
        QTest::newRow("a month past the last day") << d("2028-12-15") << 0 << 1 << d("2029-01-01");
    }
    void movesStayInTheRange()
    {
        QFETCH(QDate, from);
        QFETCH(int, days);
        QFETCH(int, months);
        QFETCH(QDate, to);
        const Range r = range(d("2026-06-15"));
        QCOMPARE(months ? moveMonths(from, months, r) : moveDays(from, days, r), to);
    }

    void rangeAndClamp()
    {
        // The range runs from 1 January of the year before today's to 1 January three years after
        // it, and both ends can be picked.
        const Range r = range(d("2026-06-15"));
        QCOMPARE(r.first, d("2025-01-01"));
        QCOMPARE(r.last, d("2029-01-01"));
        QCOMPARE(clamp(d("2019-05-05"), r), d("2025-01-01"));
        QCOMPARE(clamp(d("2031-05-05"), r), d("2029-01-01"));
        QCOMPARE(clamp(d("2027-05-05"), r), d("2027-05-05"));
        // January 2029 has a single day in the range, and that is enough for the month to count as
        // inside.
        QVERIFY(monthInRange(d("2029-01-01"), r));
        QVERIFY(!monthInRange(d("2029-02-01"), r));
        QVERIFY(monthInRange(d("2025-01-01"), r));
        QVERIFY(!monthInRange(d("2024-12-01"), r));
    }

    void monthSheet()
    {
        // March 2026 begins on a Sunday: its sheet starts on Monday 23 February.
        const QList<QDate> cells = monthCells(2026, 3);
        // Six weeks of seven days, whatever the month. 1 March stands at index 6 and the last
        // cell, index 41, is 35 days later: 5 April.
        QCOMPARE(cells.size(), 42);
        QCOMPARE(cells.first(), d("2026-02-23"));
        QCOMPARE(cells.at(6), d("2026-03-01"));
        QCOMPARE(cells.last(), d("2026-04-05"));
        // A month that begins on a Monday starts on its 1st.
        QCOMPARE(monthCells(2026, 6).first(), d("2026-06-01"));
    }

    void textsInBothLanguages()
    {
        QCOMPARE(monthTitle("sw", 2026, 3), QStringLiteral("Machi 2026"));
        QCOMPARE(monthTitle("en", 2026, 3), QStringLiteral("March 2026"));
        QCOMPARE(dayName("sw", d("2026-03-05")), QStringLiteral("Alhamisi, 5 Machi 2026"));
        QCOMPARE(dayName("en", d("2026-03-05")), QStringLiteral("Thursday, March 5, 2026"));
        // The heads begin with Monday, as the sheet's cells do, so index 3 is Thursday: `Alh`,
        // from Alhamisi.
        QCOMPARE(weekdayHeads("sw").size(), 7);
        QCOMPARE(weekdayHeads("en").first(), QStringLiteral("Mo"));
        QCOMPARE(weekdayHeads("sw").at(3), QStringLiteral("Alh"));
    }

    void clockFields_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("digits");
        QTest::addColumn<int>("value");
        QTest::newRow("two digits") << 24 << QList<int>{1, 4} << 14;
        // 2 is taken first; 25 would not be an hour below 24, so the 5 replaces it. In the row
        // above, 1 and then 4 make 14, which fits.
        QTest::newRow("an hour past 23 starts over") << 24 << QList<int>{2, 5} << 5;
        QTest::newRow("a third digit starts over") << 24 << QList<int>{1, 4, 2} << 2;
        QTest::newRow("leading zero") << 60 << QList<int>{0, 7} << 7;
        QTest::newRow("minutes 59") << 60 << QList<int>{5, 9} << 59;
        QTest::newRow("minutes past 59 start over") << 60 << QList<int>{6, 1} << 1;
    }
    void clockFields()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, digits);
        QFETCH(int, value);
        // -1 stands for a field with nothing typed yet, which differs from a typed 0. The result
        // of one digit is fed back with the next, as when someone types into the field.
        int typed = -1;
        for (int digit : digits)
            typed = typeDigit(typed, digit, count);
        QCOMPARE(typed, value);
    }

    void clockWraps()
    {
        QCOMPARE(wrap(23, 1, 24), 0);
        // In C++ `-1 % 24` is -1, so a plain remainder would leave the clock below zero; the
        // wrapped hour has to be 23.
        QCOMPARE(wrap(0, -1, 24), 23);
        QCOMPARE(wrap(55, 10, 60), 5);
        QCOMPARE(wrap(5, -10, 60), 55);
    }

    // The picker as its dialog drives it: a start outside the range shows the range's nearest day, the
    // month buttons stop at its ends, a day outside it cannot be picked, and the answer has no seconds.
    void pickerState()
    {
        DateTimePick pick;
        pick.setLang("en");
        // The day is moved into the range, from 2019 to 1 January 2025, but the time of the given
        // start stays: 18:45, without its 30 seconds.
        pick.begin(dt("2019-07-04T18:45:30"), dt("2026-06-15T10:20:00"));
        QCOMPARE(pick.selectedDate(), d("2025-01-01"));
        QCOMPARE(pick.hour(), 18);
        QCOMPARE(pick.minute(), 45);
        QVERIFY(!pick.canPrevMonth());
        QVERIFY(pick.canNextMonth());
        QCOMPARE(pick.monthTitle(), QStringLiteral("January 2025"));
        const QVariantList cells = pick.cells();
        QCOMPARE(cells.size(), 42);
        // 2025 begins on a Wednesday: the sheet's first two days are before the range.
        QCOMPARE(cells.at(0).toMap().value("iso").toString(), QStringLiteral("2024-12-30"));
        QVERIFY(!cells.at(1).toMap().value("enabled").toBool());
        QVERIFY(cells.at(2).toMap().value("selected").toBool());
        // A refused pick returns false and leaves the earlier day chosen.
        QVERIFY(!pick.select("2024-12-31"));
        QCOMPARE(pick.selectedDate(), d("2025-01-01"));
        QVERIFY(pick.select("2025-01-20"));

        // 18 and 6 make 24, which wraps to hour 0 without moving the day: the answer below is
        // still 20 January.
        pick.stepHour(6);
        // The first digit typed starts over from the 45 that was there, and 0 followed by 5 makes
        // minute 5.
        pick.typeMinute(0);
        pick.typeMinute(5);
        QCOMPARE(pick.picked(), dt("2025-01-20T00:05:00"));

        // No start: today at the next whole hour; far ahead stops at the last day.
        pick.begin(std::nullopt, dt("2026-06-15T23:30:00"));
        // begin() on the same object replaces the earlier choice. From 23:30 the next whole hour
        // falls on 16 June, yet the cell marked as today is still the 15th: the mark follows now,
        // not the chosen day.
        QCOMPARE(pick.picked(), dt("2026-06-16T00:00:00"));
        QStringList today;
        for (const QVariant &cell : pick.cells()) {
            if (cell.toMap().value("today").toBool())
                today << cell.toMap().value("iso").toString();
        }
        QCOMPARE(today, QStringList{"2026-06-15"});
        // 40 months after 16 June 2026 is 16 October 2029, past the end, so the last day is chosen
        // and the next-month button stops.
        pick.moveMonths(40);
        QCOMPARE(pick.selectedDate(), d("2029-01-01"));
        QVERIFY(!pick.canNextMonth());
    }
};

// No GUI application object is created, so the code tested here has to work without one.
QTEST_GUILESS_MAIN(TestDatePick)
#include "tst_date_pick.moc"

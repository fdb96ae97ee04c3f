/*
 * Pins down how numbers, dates, remaining days and percentages are written, and how page padding,
 * grid tiles, bars and scrolling are computed. The functions under test get what they need as
 * arguments, the language and the current moment included, and the tests share no state, so they
 * can run in any order. Nearly every test is a table: a function ending in _data supplies the rows
 * and its namesake runs once for each. Date values are passed as QVariant, since a field from the
 * service may be absent, null or of the wrong type, and such values must give an empty text.
 */
#include "ui/common/formats.h"
#include "ui/common/layout.h"

#include <QTest>

// The number, date and time-left formats and the layout rules every screen shares.
class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void fmtNum_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("three digits") << 999.0 << "999";
        QTest::newRow("thousand") << 1000.0 << "1,000";
        QTest::newRow("millions") << 1234567.0 << "1,234,567";
        // The fraction is cut towards zero, never rounded: 12.9 gives 12, 999999.99 does not
        // become 1,000,000, and -1234.5 gives -1,234.
        QTest::newRow("fraction cut") << 12.9 << "12";
        QTest::newRow("large fraction cut") << 999999.99 << "999,999";
        QTest::newRow("negative") << -1234.5 << "-1,234";
        // Cutting -0.5 leaves a zero that may still carry its sign; the text must be 0, not -0.
        QTest::newRow("negative fraction") << -0.5 << "0";
        // Counts past what 64 bits hold are still shown whole, not wrapped.
        QTest::newRow("beyond 64 bits") << 1e20 << "100,000,000,000,000,000,000";
        QTest::newRow("beyond 64 bits, negative") << -1e20 << "-100,000,000,000,000,000,000";
    }
    void fmtNum()
    {
        QFETCH(double, number);
        QFETCH(QString, text);
        QCOMPARE(formats::fmtNum(number), text);
    }

    void dateTime_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        QTest::newRow("en afternoon") << QVariant("2026-03-01 14:05:00") << "en"
                                      << "Mar 1, 2026 2:05 PM";
        QTest::newRow("sw afternoon") << QVariant("2026-03-01 14:05:00") << "sw"
                                      << "1 Machi 2026, 14:05";
        // Date and time may be parted by a T or by a space, and the seconds may be left out.
        QTest::newRow("en with T, no seconds") << QVariant("2026-12-31T09:07") << "en"
                                               << "Dec 31, 2026 9:07 AM";
        // On the twelve-hour clock hour 0 is written as 12 AM and hour 12 as 12 PM; a bare
        // remainder by 12 would show 0 for both.
        QTest::newRow("en half past midnight") << QVariant("2026-01-05 00:30:00") << "en"
                                               << "Jan 5, 2026 12:30 AM";
        QTest::newRow("en noon") << QVariant("2026-01-05 12:00:00") << "en"
                                 << "Jan 5, 2026 12:00 PM";
        QTest::newRow("sw half past midnight") << QVariant("2026-01-05 00:30:00") << "sw"
                                               << "5 Januari 2026, 00:30";
        QTest::newRow("sw december") << QVariant("2026-12-09 23:59:59") << "sw"
                                     << "9 Desemba 2026, 23:59";
        QTest::newRow("none") << QVariant() << "en"
                              << "";
        // A null held in a valid QVariant, unlike the empty QVariant of the row above. Both give
        // an empty text.
        QTest::newRow("null") << QVariant::fromValue(nullptr) << "en"
                              << "";
        QTest::newRow("not a date") << QVariant("soon") << "en"
                                    << "";
        // The time is required: a bare date is not shown as midnight.
        QTest::newRow("date without time") << QVariant("2026-03-01") << "en"
                                           << "";
        // 30 February is rejected, not carried over into March.
        QTest::newRow("impossible date") << QVariant("2026-02-30 10:00:00") << "en"
                                         << "";
        // The digits would read as a date, but the value is a number and not a text, so nothing is
        // shown.
        QTest::newRow("a number") << QVariant(20260301) << "en"
                                  << "";
    }
    void dateTime()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        QCOMPARE(formats::dateTime(lang, value), text);
    }

    void dateTimeWithZoneIsShownInLocalTime()
    {
        // The expected text is made from the same instant turned into local time, so the test
        // holds in whatever zone it runs. 14:05 at Z and 17:05 at +03:00 are one instant. On a
        // machine set to UTC the second comparison still catches an offset that is ignored, since
        // it would show 17:05.
        const QDateTime utc(QDate(2026, 3, 1), QTime(14, 5), Qt::UTC);
        const QDateTime local = utc.toLocalTime();
        const QString expected =
            formats::dateTime(QStringLiteral("sw"), local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        QCOMPARE(formats::dateTime(QStringLiteral("sw"), QStringLiteral("2026-03-01T14:05:00Z")), expected);
        QCOMPARE(formats::dateTime(QStringLiteral("sw"), QStringLiteral("2026-03-01T17:05:00+03:00")), expected);
    }

    void timeLeft_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("text");
        // "Now" is 10 March 2026, 15:00 local time.
        QTest::newRow("later today") << QVariant("2026-03-10 23:59:00") << "en"
                                     << "Ends today";
        // An end that has passed gives the same words as one later today; there is no negative
        // count.
        QTest::newRow("already past") << QVariant("2026-03-01 08:00:00") << "en"
                                      << "Ends today";
        QTest::newRow("earlier today") << QVariant("2026-03-10 01:00:00") << "sw"
                                       << "Inaisha leo";
        // About nine hours after now, but past midnight, so it is tomorrow: calendar days are
        // counted, not spans of 24 hours.
        QTest::newRow("tomorrow just after midnight") << QVariant("2026-03-11 00:01:00") << "en"
                                                      << "Ends tomorrow";
        QTest::newRow("tomorrow sw") << QVariant("2026-03-11 22:00:00") << "sw"
                                     << "Inaisha kesho";
        // From 10 March 15:00 to 13 March 00:10 is less than two and a half days, yet three dates
        // on, so 3 days are left.
        QTest::newRow("three calendar days") << QVariant("2026-03-13 00:10:00") << "en"
                                             << "3 days left";
        QTest::newRow("three days sw") << QVariant("2026-03-13 23:00:00") << "sw"
                                       << "Zimebaki siku 3";
        // 21 days to 31 March and 9 more in April make 30.
        QTest::newRow("across a month") << QVariant("2026-04-09 12:00:00") << "en"
                                        << "30 days left";
        QTest::newRow("none") << QVariant() << "en"
                              << "";
        QTest::newRow("not a date") << QVariant("tomorrow") << "en"
                                    << "";
    }
    void timeLeft()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, lang);
        QFETCH(QString, text);
        // Passed in rather than read from the clock, which keeps the rows true on any day.
        const QDateTime now(QDate(2026, 3, 10), QTime(15, 0));
        QCOMPARE(formats::timeLeft(lang, value, now), text);
    }

    void percentText_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<QString>("text");
        // A whole percentage has no decimal: 50, not 50.0.
        QTest::newRow("whole") << 50.0 << "50";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("third") << 33.3333 << "33.3";
        QTest::newRow("rounds to one decimal") << 66.66 << "66.7";
        // The text is not capped at 100, whereas barFill() further down stops at a full bar for
        // the same value.
        QTest::newRow("over a hundred") << 130.0 << "130";
        // Written without the thousands commas that fmtNum() puts in, and without an exponent.
        QTest::newRow("beyond 64 bits") << 1e20 << "100000000000000000000";
    }
    void percentText()
    {
        QFETCH(double, percent);
        QFETCH(QString, text);
        QCOMPARE(formats::percentText(percent), text);
    }

    void pagePad_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // Base padding: 16 left and right, 8 top, 24 bottom.
        QTest::newRow("narrower than the maximum") << 420.0 << 720.0 << 16.0 << 16.0;
        // The maximum of 720 and the base padding of 16 on both sides make 752, the widest page
        // that needs no centring.
        QTest::newRow("exactly fits") << 752.0 << 720.0 << 16.0 << 16.0;
        // 1020 less 720 leaves 300, or 150 a side. The base padding is contained in that, not
        // added to it, or the result would be 166.
        QTest::newRow("wider: centred") << 1020.0 << 720.0 << 150.0 << 150.0;
        QTest::newRow("one pixel wider") << 753.0 << 720.0 << 16.5 << 16.5;
    }
    void pagePad()
    {
        QFETCH(double, available);
        QFETCH(double, maxWidth);
        QFETCH(double, left);
        QFETCH(double, right);
        // The order is left, top, right, bottom. Centring may change left and right only, so top
        // and bottom have to come back as 8 and 24.
        const layout::Padding base{16, 8, 16, 24};
        const layout::Padding padding = layout::pagePad(base, available, maxWidth);
        QCOMPARE(padding.left, left);
        QCOMPARE(padding.right, right);
        QCOMPARE(padding.top, 8.0);
        QCOMPARE(padding.bottom, 24.0);
    }

    void gridColumns_data()
    {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("minTile");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        QTest::newRow("one column") << 700.0 << 360.0 << 1 << 700.0;
        // 744 is twice 360 plus 12. With one gap of 12 between the two tiles, the width of a tile
        // is (744 - 12) / 2 = 366.
        QTest::newRow("two exactly") << 744.0 << 360.0 << 2 << 366.0;
        // Five tiles of 360 would fit into 2000, but the columns stop at four: three gaps take 36,
        // and 1964 / 4 is 491.
        QTest::newRow("never five") << 2000.0 << 360.0 << 4 << 491.0;
        // There is at least one column, and its tile shrinks to the 200 available instead of
        // keeping the minimum.
        QTest::newRow("narrower than a tile") << 200.0 << 360.0 << 1 << 200.0;
        QTest::newRow("three") << 1000.0 << 300.0 << 3 << 976.0 / 3;
    }
    void gridColumns()
    {
        QFETCH(double, available);
        QFETCH(double, minTile);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        QCOMPARE(layout::gridColumns(available, minTile), columns);
        // Uses the column count expected by the row, not the one just computed, so the width is
        // checked on its own terms.
        QCOMPARE(layout::tileWidth(available, columns), tileWidth);
    }

    void barFill_data()
    {
        QTest::addColumn<double>("percent");
        QTest::addColumn<double>("fill");
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("half") << 50.0 << 0.5;
        // The fill is a share of the bar from 0 to 1, held at both ends: 130 gives 1 and -5 gives
        // 0.
        QTest::newRow("over a hundred is full") << 130.0 << 1.0;
        QTest::newRow("negative is empty") << -5.0 << 0.0;
    }
    void barFill()
    {
        QFETCH(double, percent);
        QFETCH(double, fill);
        QCOMPARE(layout::barFill(percent), fill);
    }

    void revealTop_data()
    {
        // A view 500 high over 2000 of content, a margin of 12.
        QTest::addColumn<double>("viewTop");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("contentHeight");
        QTest::addColumn<double>("expected");
        QTest::newRow("already seen") << 100.0 << 200.0 << 300.0 << 2000.0 << 100.0;
        // The bottom edge plus the margin has to reach the view's end: 580 + 12 - 500 = 92, the
        // smallest scroll that shows the item.
        QTest::newRow("below: just enough") << 0.0 << 520.0 << 580.0 << 2000.0 << 92.0;
        // Going up, the top edge less the margin sets the position: 700 - 12 = 688.
        QTest::newRow("above: just enough") << 800.0 << 700.0 << 760.0 << 2000.0 << 688.0;
        // The item is 700 high and cannot fit into 500, so its start is shown, 600 - 12 = 588,
        // rather than its end.
        QTest::newRow("taller than the view: its top") << 0.0 << 600.0 << 1300.0 << 2000.0 << 588.0;
        // 1995 + 12 - 500 would be 1507, but the view can go no further than 2000 - 500 = 1500, so
        // the margin gives way.
        QTest::newRow("not past the end") << 1400.0 << 1960.0 << 1995.0 << 2000.0 << 1500.0;
        QTest::newRow("not before the start") << 300.0 << 5.0 << 40.0 << 2000.0 << 0.0;
        // Here 450 - 500 makes the furthest position negative, so the limit at 0 has to win over
        // the limit at the end.
        QTest::newRow("content shorter than the view") << 0.0 << 300.0 << 420.0 << 450.0 << 0.0;
    }

    void revealTop()
    {
        QFETCH(double, viewTop);
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, contentHeight);
        QFETCH(double, expected);
        // The content's height comes before the item's edges in the call but after them in the
        // rows, so take care when adding a row.
        QCOMPARE(layout::revealTop(viewTop, 500, contentHeight, top, bottom, 12), expected);
    }
};

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"

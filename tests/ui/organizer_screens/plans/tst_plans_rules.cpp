// The plans screen's rules: where the count starts and what fits, how money is written, what a plan card
// and the banner say, and what the order and payment posts carry.
#include "ui/organizer_screens/plans/plans_rules.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace plans_rules;

namespace {

// Text that does not parse to an object gives an empty map, so a typing slip in a row looks like a
// plan with its fields missing.
QVariantMap map(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

// Joins the fields in the order they are posted, so comparing the result checks order as well as
// content. Nothing is percent-encoded: the values appear as they were given.
QString fieldsText(const Params &fields)
{
    QStringList out;
    for (const auto &[name, value] : fields)
        out << name + QLatin1Char('=') + value;
    return out.join(QLatin1Char('&'));
}

// The English texts of the keys used, with their placeholders filled in the given order.
QString t(const QString &key, const QList<QPair<QString, QVariant>> &params)
{
    // Built once and kept for later calls. The texts must match the expected strings in the rows
    // below, including the long dash between spaces in the ranges.
    static const QHash<QString, QString> texts{
        {"pl_free", "Free"},
        {"pl_price_member", "TZS {p} per member"},
        {"pl_price_voter", "TZS {p} per voter"},
        {"pl_range_members", "{a} – {b} members"},
        {"pl_range_voters", "{a} – {b} voters"},
        {"pl_days", "{n} voting days"},
        {"pl_positions", "{n} positions"},
        {"pl_positions_any", "Unlimited positions"},
        {"pl_categories", "{n} categories"},
        {"pl_categories_any", "Unlimited categories"},
        {"pl_live", "Live results"},
        {"pl_used_members", "{n} members"},
        {"pl_used_voters", "{n} voters"},
        {"pl_until", "until {d}"},
    };
    // A key not listed comes back as itself, so a rule that asks for an unexpected text shows up
    // by its key in the failed comparison.
    QString text = texts.value(key, key);
    for (const auto &[name, value] : params)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value.toString());
    return text;
}

} // namespace

// The rules are plain functions, so no page, server or account is needed. A slot whose name ends
// in _data supplies the rows for the slot it is named after, which runs once for each row.
class TestPlansRules : public QObject
{
    Q_OBJECT

private slots:
    // The count starts at the room's count brought into the plan's range, whatever the range looks like.
    void startCount_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");

        QTest::newRow("below the range") << "{\"min\":10,\"max\":100}" << qint64(3) << qint64(10) << qint64(10)
                                         << qint64(100);
        QTest::newRow("above the range") << "{\"min\":10,\"max\":100}" << qint64(250) << qint64(100) << qint64(10)
                                         << qint64(100);
        QTest::newRow("inside") << "{\"min\":10,\"max\":100}" << qint64(42) << qint64(42) << qint64(10) << qint64(100);
        // The bounds are kept as given and not swapped. The minimum wins: 50 starts at 100
        // although the maximum is 10.
        QTest::newRow("minimum above the maximum")
            << "{\"min\":100,\"max\":10}" << qint64(50) << qint64(100) << qint64(100) << qint64(10);
        // A missing minimum becomes 1, so an empty room starts at 1 and not at 0.
        QTest::newRow("no minimum") << "{\"max\":100}" << qint64(0) << qint64(1) << qint64(1) << qint64(100);
        // A missing maximum becomes 9,999,999, the largest number of seven digits, and 20,000,000
        // is brought down to it.
        QTest::newRow("no maximum") << "{\"min\":10}" << qint64(20000000) << qint64(9999999) << qint64(10)
                                    << qint64(9999999);
        // JSON null is treated like a missing bound, not as zero.
        QTest::newRow("null bounds") << "{\"min\":null,\"max\":null}" << qint64(7) << qint64(7) << qint64(1)
                                     << qint64(9999999);
    }
    void startCount()
    {
        QFETCH(QString, plan);
        QFETCH(qint64, used);
        const Range range = rangeOf(map(plan.toUtf8().constData()));
        QTEST(range.min, "min");
        QTEST(range.max, "max");
        // The namespace has to be written out, because inside this class the plain name means the
        // test slot.
        QTEST(plans_rules::startCount(used, range), "start");
    }

    // What the count field reads, and which counts may be ordered.
    void counts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("fitsTenToHundred");
        QTest::addColumn<bool>("fitsBackwards"); // min 100, max 10: nothing fits

        // Zero stands for "nothing readable" as well as for an empty field. It fits neither range
        // used here, so such input is refused without a separate error value.
        QTest::newRow("empty") << "" << qint64(0) << false << false;
        QTest::newRow("spaces around") << " 15 " << qint64(15) << true << false;
        QTest::newRow("the minimum") << "10" << qint64(10) << true << false;
        QTest::newRow("the maximum") << "100" << qint64(100) << true << false;
        QTest::newRow("one below") << "9" << qint64(9) << false << false;
        QTest::newRow("one above") << "101" << qint64(101) << false << false;
        // Read as a number this would be 1000; only plain digits are accepted, so it gives 0.
        QTest::newRow("not digits") << "1e3" << qint64(0) << false << false;
        QTest::newRow("a sign") << "-20" << qint64(0) << false << false;
        // Eight digits are one more than the largest default maximum has. The count becomes 0 and
        // is not cut to the first seven digits.
        QTest::newRow("too many digits") << "12345678" << qint64(0) << false << false;
    }
    void counts()
    {
        QFETCH(QString, typed);
        const qint64 n = countOf(typed);
        QTEST(n, "count");
        QTEST(fits(n, Range{10, 100}), "fitsTenToHundred");
        // With the bounds backwards a count would have to be at least 100 and at most 10, so even
        // 10 and 100, which fit the proper range, are refused here.
        QTEST(fits(n, Range{100, 10}), "fitsBackwards");
    }

    // Money: whole amounts grouped, others with their decimals (never "0" for half a shilling).
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 7500.0 << "7,500";
        QTest::newRow("half") << 0.5 << "0.5";
        QTest::newRow("fifteen halves") << 7.5 << "7.5";
        QTest::newRow("grouped with decimals") << 1234567.25 << "1,234,567.25";
        // 2.499 becomes 2.50 at two decimals, and the trailing zero is dropped.
        QTest::newRow("rounded to cents") << 2.499 << "2.5";
        // 0.999 becomes 1.00 and is then written as a whole amount, so rounding has to come before
        // the choice between whole and decimal.
        QTest::newRow("rounds up to whole") << 0.999 << "1";
        QTest::newRow("negative") << -3.5 << "-3.5";
        // Not-a-number compares unequal to everything, itself included, so it needs its own case
        // to end as "0".
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void money()
    {
        QFETCH(double, amount);
        QTEST(plans_rules::money(amount), "text");
    }

    // A card's price line and feature lines in each kind of room.
    void cards_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<bool>("publicRoom");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("features");

        // The lines keep a fixed order: range, days, limit, live results. A private room counts
        // members and positions, a public one voters and categories.
        QTest::newRow("members, limited")
            << "{\"price\":500,\"min\":10,\"max\":1000,\"voting_days\":7,\"limit\":6,\"live_results\":true}" << false
            << "TZS 500 per member"
            << QStringList{"10 – 1,000 members", "7 voting days", "6 positions", "Live results"};
        // Without a limit the card says unlimited, and live results set to false add no line at
        // all.
        QTest::newRow("voters, fractional price, unlimited")
            << "{\"price\":0.5,\"min\":1000,\"max\":50000,\"voting_days\":30,\"live_results\":false}" << true
            << "TZS 0.5 per voter" << QStringList{"1,000 – 50,000 voters", "30 voting days", "Unlimited categories"};
        // "Free" wins over the price of 300. The card shows missing bounds as 0, unlike rangeOf,
        // which puts 1 and 9,999,999 in their place. Missing days fill the placeholder with
        // nothing, hence the leading space in the expected text.
        QTest::newRow("free, fields missing") << "{\"free\":true,\"price\":300}" << false << "Free"
                                              << QStringList{"0 – 0 members", " voting days", "Unlimited positions"};
        QTest::newRow("no price") << "{\"limit\":3}" << true << "TZS 0 per voter"
                                  << QStringList{"0 – 0 voters", " voting days", "3 categories"};
    }
    void cards()
    {
        QFETCH(QString, plan);
        QFETCH(bool, publicRoom);
        const QVariantMap p = map(plan.toUtf8().constData());
        QTEST(priceLine(p, publicRoom, t), "price");
        QTEST(features(p, publicRoom, t), "features");
    }

    // The banner's line: the count, "/ max" only with a maximum, the date only with one.
    void usage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("publicRoom");
        QTest::addColumn<QString>("line");
        QTest::newRow("members of a maximum")
            << "{\"used\":1234,\"current\":{\"max\":5000}}" << false << "1,234 members / 5,000";
        // With no maximum the " / " part is left out, while the date still follows the count.
        QTest::newRow("voters until a date") << "{\"used\":12,\"current\":{\"until\":\"2026-03-05T14:07:00\"}}" << true
                                             << "12 voters · until Mar 5, 2026 2:07 PM";
        // An answer without a count or a current plan still gives a full line, with the count as
        // 0.
        QTest::newRow("nothing known") << "{}" << false << "0 members";
    }
    void usage()
    {
        QFETCH(QString, answer);
        QFETCH(bool, publicRoom);
        QTEST(usageLine(map(answer.toUtf8().constData()), publicRoom, t, QStringLiteral("en")), "line");
    }

    // The order post names the count by room kind and never an amount; the record falls back on the
    // plan's name; a payment post puts the step's fields first.
    void posts()
    {
        // 15 members at 2.5 would come to 37.5, but the post carries 0 as the amount whatever the
        // price is.
        const QVariantMap plan = map("{\"id\":4,\"name\":\"Gold\",\"price\":2.5}");
        QCOMPARE(fieldsText(orderFields("tok", plan, false, 15)),
                 QStringLiteral("csrf_token=tok&plan_id=4&plan_name=Gold&selected_members=15&calculated_amount=0"));
        QCOMPARE(fieldsText(orderFields("tok", plan, true, 2000)),
                 QStringLiteral("csrf_token=tok&plan_id=4&plan_name=Gold&selected_voters=2000&calculated_amount=0"));

        // The answer leaves out the plan and the credit on purpose: the plan then comes from the
        // name passed in. The record keeps the subscription code under the shorter key "code".
        const QJsonObject answer =
            QJsonDocument::fromJson("{\"order\":91,\"amount\":5000,\"subscription_code\":\"SUB-1\"}").object();
        const QVariantMap record = orderRecord(answer, QStringLiteral("Gold"));
        QCOMPARE(record.value("plan").toString(), QStringLiteral("Gold"));
        QCOMPARE(record.value("order").toInt(), 91);
        QCOMPARE(record.value("code").toString(), QStringLiteral("SUB-1"));
        // Either a missing credit or a null one is accepted, but not a made-up 0.
        QVERIFY(!record.value("credit").isValid() || record.value("credit").isNull());
        const QJsonObject named = QJsonDocument::fromJson("{\"order\":92,\"plan\":\"Gold yearly\"}").object();
        QCOMPARE(orderRecord(named, QStringLiteral("Gold")).value("plan").toString(), QStringLiteral("Gold yearly"));

        // Only the order number is taken from the record; the plan and the code are not posted.
        QCOMPARE(fieldsText(payFields({{"pay_action", "status"}, {"reference", "R1"}}, "tok", record)),
                 QStringLiteral("pay_action=status&reference=R1&csrf_token=tok&order=91"));
    }

    void outcomes()
    {
        QCOMPARE(outcomeOf("completed"), Outcome::Completed);
        QCOMPARE(outcomeOf("failed"), Outcome::Failed);
        QCOMPARE(outcomeOf("cancelled"), Outcome::Cancelled);
        // Matching is exact, capitals included. An unknown or empty status means keep waiting, so
        // an unexpected word is never taken for a payment made or lost.
        for (const char *other : {"pending", "", "COMPLETED", "processing"})
            QCOMPARE(outcomeOf(QString::fromLatin1(other)), Outcome::Waiting);
    }
};

QTEST_MAIN(TestPlansRules)
#include "tst_plans_rules.moc"

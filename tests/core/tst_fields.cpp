// Reading answers field by field: what an id that may be null reads as.
#include "core/fields.h"

#include <QJsonDocument>
#include <QTest>

// Checks fields::optionalId on small JSON objects: only a whole number that fits 64 bits gives an
// id, and everything else reads as absent.
class TestFields : public QObject
{
    Q_OBJECT

private slots:
    // The id column counts only where present is true. The zeros in the other rows are not
    // compared.
    void optionalId_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("id");
        QTest::newRow("whole") << QByteArray("{\"id\":12}") << true << qint64(12);
        // JSON has one number type, so 12.0 is the same whole value as 12.
        QTest::newRow("written with a fraction") << QByteArray("{\"id\":12.0}") << true << qint64(12);
        QTest::newRow("negative") << QByteArray("{\"id\":-3}") << true << qint64(-3);
        // This is 2 to the power of 53, up to which a double holds every whole number exactly.
        QTest::newRow("largest exact double")
            << QByteArray("{\"id\":9007199254740992}") << true << qint64(9007199254740992);
        QTest::newRow("null") << QByteArray("{\"id\":null}") << false << qint64(0);
        QTest::newRow("absent") << QByteArray("{}") << false << qint64(0);
        QTest::newRow("a fraction") << QByteArray("{\"id\":12.5}") << false << qint64(0);
        // A number in quotes is a text and is not converted.
        QTest::newRow("a text") << QByteArray("{\"id\":\"12\"}") << false << qint64(0);
        // An id past 64 bits names nothing the program could send back.
        QTest::newRow("past 64 bits") << QByteArray("{\"id\":1e19}") << false << qint64(0);
        // The lower 64-bit limit is about -9.22e18, so -1e19 is out of range as well.
        QTest::newRow("past 64 bits, negative") << QByteArray("{\"id\":-1e19}") << false << qint64(0);
    }
    void optionalId()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, present);
        QFETCH(qint64, id);
        const std::optional<qint64> read = fields::optionalId(QJsonDocument::fromJson(answer).object(), "id");
        // Checked before the value is read, since an empty optional must not be dereferenced.
        QCOMPARE(read.has_value(), present);
        if (present)
            QCOMPARE(*read, id);
    }
};

QTEST_GUILESS_MAIN(TestFields)
#include "tst_fields.moc"

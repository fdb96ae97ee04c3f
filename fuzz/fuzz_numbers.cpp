// The readers of the service's numbers and date-times: the field readers over a decoded answer, and the
// formats that show what they read.
#include "check.h"
#include "core/fields.h"
#include "core/i18n.h"
#include "ui/common/formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-01T12:00:00Z"), Qt::ISODate);

void checkNumber(double d)
{
    static const QRegularExpression grouped(QStringLiteral("\\A-?\\d{1,3}(,\\d{3})*\\z"));
    const QString shown = formats::fmtNum(d);
    FUZZ_CHECK(grouped.match(shown).hasMatch());
    // The shown digits are the whole part exactly, however large.
    if (std::isfinite(d))
        FUZZ_CHECK(QString(shown).remove(QLatin1Char(',')).toDouble() == std::trunc(d));

    static const QRegularExpression percent(QStringLiteral("\\A-?\\d+(\\.\\d)?\\z"));
    const QString percentShown = formats::percentText(d);
    FUZZ_CHECK(percent.match(percentShown).hasMatch());
    if (std::isfinite(d) && d == std::trunc(d))
        FUZZ_CHECK(percentShown.toDouble() == d);

    const qint64 whole = fields::whole(d);
    FUZZ_CHECK(whole == 0 || double(whole) == std::trunc(d));

    // A number is shown as the service writes it: whole numbers without a fraction, and read back alike.
    const QString text = fields::numberText(d);
    // (At the ends of the double range, 15 digits round past what a double holds.)
    if (d == 0 || (std::abs(d) > 1e-300 && std::abs(d) < 1e300)) {
        bool ok = false;
        const double back = text.toDouble(&ok);
        FUZZ_CHECK(ok);
        if (d == std::trunc(d) && std::abs(d) < 9.0e15)
            FUZZ_CHECK(back == d);
        else
            FUZZ_CHECK(std::abs(back - d) <= std::abs(d) * 1e-14);
    }
    // Numbers put into the interface's texts.
    const QString param = i18n::valueText(QVariant(d));
    FUZZ_CHECK(!param.isEmpty());
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
        FUZZ_CHECK(param.toLongLong() == qint64(d));
}

void checkDateTime(const QVariant &value)
{
    const std::optional<QDateTime> moment = formats::parseDateTime(value);
    const QString sw = formats::dateTime(QStringLiteral("sw"), value);
    const QString en = formats::dateTime(QStringLiteral("en"), value);
    const QString left = formats::timeLeft(QStringLiteral("en"), value, now);
    // A date is shown in full in both languages, and never half: either all texts or none.
    FUZZ_CHECK(moment.has_value() == !sw.isEmpty());
    FUZZ_CHECK(moment.has_value() == !en.isEmpty());
    FUZZ_CHECK(moment.has_value() == !left.isEmpty());
    if (!moment)
        return;
    FUZZ_CHECK(moment->isValid());
    // Written back as the service writes it, it is read as the same moment (the service's years have
    // four digits).
    const int year = moment->toUTC().date().year();
    if (year < 1 || year > 9999)
        return;
    const QString again = moment->toUTC().toString(Qt::ISODateWithMs);
    const std::optional<QDateTime> reread = formats::parseDateTime(again);
    FUZZ_CHECK(reread && *reread == *moment);
}

void checkValue(const QJsonValue &value, int depth)
{
    const QString text = fields::text(value);
    const double number = fields::number(value);
    FUZZ_CHECK(value.isDouble() || number == 0.0);
    FUZZ_CHECK(value.isString() || value.isDouble() || text.isEmpty());
    if (const std::optional<qint64> id = fields::optionalId(value))
        FUZZ_CHECK(value.isDouble() && double(*id) == value.toDouble());
    FUZZ_CHECK(!fields::flag(value) || value == QJsonValue(true));
    // What QML sees of the value reads the same.
    const QVariant seen = fields::orNull(value);
    FUZZ_CHECK(fields::text(seen) == text);
    FUZZ_CHECK(fields::number(seen) == number || (std::isnan(number) && std::isnan(fields::number(seen))));

    if (value.isDouble())
        checkNumber(value.toDouble());
    if (value.isString())
        checkDateTime(value.toString());
    if (depth > 4)
        return;
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            checkValue(it.value(), depth + 1);
            FUZZ_CHECK(fields::has(object, it.key()) == !it.value().isNull());
            FUZZ_CHECK(fields::whole(object, it.key()) == fields::whole(fields::number(object, it.key())));
            const QList<QJsonObject> items = fields::objects(object, it.key());
            FUZZ_CHECK(items.isEmpty() || it.value().isArray());
            FUZZ_CHECK(items.size() <= it.value().toArray().size());
        }
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            checkValue(item, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // Any text as a date-time, the raw bytes as a number, and the input as an answer read field by field.
    checkDateTime(QString::fromUtf8(bytes));
    if (size >= sizeof(double)) {
        double d = 0;
        std::memcpy(&d, data, sizeof d);
        checkNumber(d);
    }
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isObject())
        checkValue(doc.object(), 0);
    else if (doc.isArray())
        checkValue(doc.array(), 0);
    return 0;
}

#pragma once

#include <QAnyStringView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <cmath>
#include <optional>

// The one way of reading the service's answers, field by field: a missing or mistyped field gives the
// stated default, never a failure. Answers come as JSON objects (straight from the client) or as variant
// maps (once handed to QML and back); both read alike:
// - a text is a string as it is, or a number written as the service would (12, not 12.0); anything else
//   is "";
// - a number is a JSON number; anything else (a string "12" too) is 0;
// - a flag is true only for JSON true (not "true", not 1);
// - a list keeps only its objects.
namespace fields {

namespace detail {
inline bool isNumberType(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}
} // namespace detail

// A number as the service writes it: whole numbers without a fraction, others in the shortest form.
inline QString numberText(double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
        return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

inline QString text(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return numberText(v.toDouble());
    return {};
}

inline QString text(const QVariant &v)
{
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (detail::isNumberType(v))
        return numberText(v.toDouble());
    return {};
}

inline QString text(const QJsonObject &o, QAnyStringView key)
{
    return text(o.value(key.toString()));
}

inline QString text(const QVariantMap &m, QAnyStringView key)
{
    return text(m.value(key.toString()));
}

inline double number(const QJsonValue &v)
{
    return v.isDouble() ? v.toDouble() : 0.0;
}

inline double number(const QVariant &v)
{
    return detail::isNumberType(v) ? v.toDouble() : 0.0;
}

inline double number(const QJsonObject &o, QAnyStringView key)
{
    return number(o.value(key.toString()));
}

inline double number(const QVariantMap &m, QAnyStringView key)
{
    return number(m.value(key.toString()));
}

// A whole number (a real one is cut toward zero); 0 when it is not a finite number.
inline qint64 whole(double d)
{
    return std::isfinite(d) && std::abs(d) < 9.0e18 ? qint64(std::trunc(d)) : 0;
}

inline qint64 whole(const QJsonObject &o, QAnyStringView key)
{
    return whole(number(o, key));
}

inline qint64 whole(const QVariantMap &m, QAnyStringView key)
{
    return whole(number(m, key));
}

inline bool flag(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

inline bool flag(const QVariant &v)
{
    return v.typeId() == QMetaType::Bool && v.toBool();
}

inline bool flag(const QJsonObject &o, QAnyStringView key)
{
    return flag(o.value(key.toString()));
}

inline bool flag(const QVariantMap &m, QAnyStringView key)
{
    return flag(m.value(key.toString()));
}

// Whether the field is there and not null.
inline bool has(const QJsonObject &o, QAnyStringView key)
{
    const QJsonValue v = o.value(key.toString());
    return !v.isUndefined() && !v.isNull();
}

inline bool has(const QVariantMap &m, QAnyStringView key)
{
    const QVariant v = m.value(key.toString());
    return v.isValid() && !v.isNull();
}

inline bool isObject(const QJsonObject &o, QAnyStringView key)
{
    return o.value(key.toString()).isObject();
}

inline QJsonObject object(const QJsonObject &o, QAnyStringView key)
{
    return o.value(key.toString()).toObject();
}

inline QVariantMap object(const QVariant &v)
{
    return v.typeId() == QMetaType::QVariantMap ? v.toMap() : QVariantMap();
}

inline QVariantMap object(const QVariantMap &m, QAnyStringView key)
{
    return object(m.value(key.toString()));
}

// The objects of a list; anything else in it, or a field that is not a list, is left out.
inline QList<QJsonObject> objects(const QJsonObject &o, QAnyStringView key)
{
    QList<QJsonObject> out;
    const QJsonArray items = o.value(key.toString()).toArray();
    for (const QJsonValue &item : items) {
        if (item.isObject())
            out.append(item.toObject());
    }
    return out;
}

inline QVariantList objects(const QVariantMap &m, QAnyStringView key)
{
    QVariantList out;
    const QVariant v = m.value(key.toString());
    if (v.typeId() != QMetaType::QVariantList)
        return out;
    const QVariantList items = v.toList();
    for (const QVariant &item : items) {
        if (item.typeId() == QMetaType::QVariantMap)
            out.append(item);
    }
    return out;
}

// A list as it is (its items may be of any kind); empty when the field is not a list.
inline QVariantList list(const QVariantMap &m, QAnyStringView key)
{
    const QVariant v = m.value(key.toString());
    return v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
}

// An id that may be null: nothing for null, absent or anything that is not a whole number of 64 bits.
inline std::optional<qint64> optionalId(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d) || d < -0x1p63 || d >= 0x1p63)
        return std::nullopt;
    return qint64(d);
}

inline std::optional<qint64> optionalId(const QJsonObject &o, QAnyStringView key)
{
    return optionalId(o.value(key.toString()));
}

// A value that may be null as QML sees it: undefined for null or absent.
inline QVariant orNull(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined() ? QVariant() : v.toVariant();
}

} // namespace fields

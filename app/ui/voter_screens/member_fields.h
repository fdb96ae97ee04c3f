#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

// Reading the service's answers field by field: a missing or mistyped field gives the default, never a
// crash. Shared by the members' screens (ballot, meeting, decision, results).
namespace member_fields {

// A scalar in the form the service would write it: 12 (not 12.0), texts as they are, "" for null or absent.
inline QString text(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return {};
    }
}

inline QString text(const QJsonObject &o, const char *key)
{
    return text(o.value(QLatin1String(key)));
}

// A number; absent, null or not a number counts as 0.
inline double number(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : 0.0;
}

// A whole number (a real one is cut toward zero); absent or not a number counts as 0.
inline qint64 whole(const QJsonObject &o, const char *key)
{
    const double d = number(o, key);
    return std::isfinite(d) ? qint64(std::trunc(d)) : 0;
}

// An integer that may be null: nothing for null, absent or anything that is not a whole number.
inline std::optional<qint64> optionalId(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d != std::trunc(d))
        return std::nullopt;
    return qint64(d);
}

inline std::optional<qint64> optionalId(const QJsonObject &o, const char *key)
{
    return optionalId(o.value(QLatin1String(key)));
}

// Only JSON true is true.
inline bool flag(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toBool(false);
}

inline QJsonObject object(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).toObject();
}

inline bool isObject(const QJsonObject &o, const char *key)
{
    return o.value(QLatin1String(key)).isObject();
}

// The objects of a list; absent, null, or elements that are not objects are left out.
inline QList<QJsonObject> objects(const QJsonObject &o, const char *key)
{
    QList<QJsonObject> out;
    const QJsonArray list = o.value(QLatin1String(key)).toArray();
    for (const QJsonValue &item : list) {
        if (item.isObject())
            out.append(item.toObject());
    }
    return out;
}

// A value that may be null as QML sees it: undefined for null or absent.
inline QVariant orNull(const QJsonValue &v)
{
    return v.isNull() || v.isUndefined() ? QVariant() : v.toVariant();
}

} // namespace member_fields

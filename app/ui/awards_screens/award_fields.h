#pragma once

#include "core/i18n.h"

#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Readers for the award, category and nominee maps as the service sends them: a missing or mistyped
// field gives the stated default, never a failure.
namespace award_fields {

// A text field; a number is written in plain decimal (ids and codes may come as numbers).
inline QString text(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return i18n::valueText(value);
    case QMetaType::QString:
        return value.toString();
    default:
        return {};
    }
}

// Whether the field is present and not null.
inline bool has(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.isValid() && !value.isNull();
}

// A count; absent or not a number counts as 0.
inline double number(const QVariantMap &map, const QString &key)
{
    bool ok = false;
    const QVariant value = map.value(key);
    if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::Bool)
        return 0;
    const double n = value.toDouble(&ok);
    return ok ? n : 0;
}

// True only for a JSON true.
inline bool isTrue(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

inline QVariantList list(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList();
}

inline QVariantMap object(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

} // namespace award_fields

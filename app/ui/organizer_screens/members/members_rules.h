#pragma once

#include "core/kelvora_api.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

// The rules of the members screen: which members a status filter shows, what a member's line says, and
// what each write sends. Plain functions, so that every case is a table in the tests.
namespace members_rules {

// The member-list path every write posts to.
inline const QString path = QStringLiteral("admin/members");

// The filters, in the chips' order.
inline const QStringList filters{QStringLiteral("all"), QStringLiteral("registered"), QStringLiteral("pending")};

// "all" shows everyone; any other filter the members whose status is exactly it.
bool passes(const QJsonObject &member, const QString &filter);
// A member may vote: the brand avatar, and "set back to pending" in the menu instead of "allow".
bool registered(const QJsonObject &member);

// The line under the name: the phone when there is one, the status's text, "voted" when true; " · "
// between. `t` gives a text by key.
QString line(const QJsonObject &member, const std::function<QString(const QString &)> &t);

// The fields of each write, in the order the service reads them.
Params changeStatus(const QString &csrf, const QJsonObject &member, const QString &status);
Params remove(const QString &csrf, const QJsonObject &member);
// Each text trimmed; `allow_now` only when on.
Params add(const QString &csrf, const QString &name, const QString &phone, const QString &email, bool allowNow);

} // namespace members_rules

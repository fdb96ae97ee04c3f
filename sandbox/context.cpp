/*
 * Resolves the device and account behind a request and gives handlers checked access to its
 * fields. The constructor settles language, token and account id once; account() and room() query
 * the database on each call, so they see rows changed in between. Bad input leaves through
 * refuse(), which throws, so code after a check can rely on it having passed.
 */
#include "context.h"

#include "service.h"
#include "texts.h"

#include <cmath>

void refuse(int status, const QString &message, const QJsonObject &extra)
{
    throw Refusal{status, message, extra};
}

const char *roleKey(const QString &accountType)
{
    return accountType == QLatin1String("voter")   ? "role_voter"
           : accountType == QLatin1String("admin") ? "role_admin"
                                                   : "role_sadmin";
}

const char *phaseKey(const QString &phase)
{
    // A phase outside the three named ones is shown as upcoming.
    return phase == QLatin1String("voting")       ? "phase_voting"
           : phase == QLatin1String("nomination") ? "phase_nomination"
           : phase == QLatin1String("ended")      ? "phase_ended"
                                                  : "phase_upcoming";
}

QJsonValue orNull(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QJsonValue();
    return QJsonValue::fromVariant(value);
}

QJsonValue textOrNull(const QVariant &value)
{
    // Unlike orNull, an empty text also becomes null.
    if (value.isNull() || !value.isValid() || value.toString().isEmpty())
        return QJsonValue();
    return value.toString();
}

Ctx::Ctx(Service &s, const HttpRequest &r)
    : service(s)
    , db(s.db)
    , request(r)
{
    lang = r.header("x-kelvora-lang") == "en" ? QStringLiteral("en") : QStringLiteral("sw");
    const QString sent = QString::fromUtf8(r.header("x-kelvora-token"));
    // An overlong token is treated like a missing one, without a query.
    if (!sent.isEmpty() && sent.size() <= 200) {
        const QVariantMap device =
            db.one(QStringLiteral("SELECT token, account_id FROM devices WHERE token=?"), {sent});
        if (!device.isEmpty()) {
            token = sent;
            const qint64 id = device.value("account_id").toLongLong();
            // A device whose account row is gone stays a known device but acts as a guest: token
            // is set while accountId remains 0.
            if (id > 0 && db.count(QStringLiteral("SELECT COUNT(*) FROM accounts WHERE id=?"), {id}) > 0)
                accountId = id;
        }
    }
}

QString Ctx::t(const char *key, const TextParams &params) const
{
    return Texts::get(lang, key, params);
}

QString Ctx::text(const QString &name) const
{
    const QJsonValue value = fields.value(name);
    if (value.isUndefined() || value.isNull())
        return {};
    // Numbers and booleans are refused, not converted to text.
    if (!value.isString())
        refuse(400, t("field_text", {{"field", name}}));
    return value.toString();
}

// Takes JSON numbers and numeric texts alike: 12, 12.0 and " 12 " all give 12. A blank text counts
// as absent, while 12.5, "12a" and true fall through to the refusal at the end.
std::optional<qint64> Ctx::integer(const QString &name) const
{
    const QJsonValue value = fields.value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (value.isDouble()) {
        // Whole numbers within what a double holds exactly; anything else is no id.
        const double n = value.toDouble();
        if (std::isfinite(n) && std::abs(n) <= 9007199254740992.0 && n == std::floor(n))
            return qint64(n);
    } else if (value.isString()) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        bool ok = false;
        const qint64 n = text.toLongLong(&ok);
        if (ok)
            return n;
    }
    refuse(400, t("field_number", {{"field", name}}));
}

QString Ctx::url(const QString &path) const
{
    return service.base.toString() + path;
}

QString Ctx::site() const
{
    return service.base.toString();
}

QVariantMap Ctx::account() const
{
    if (accountId == 0)
        return {};
    return db.one(QStringLiteral("SELECT * FROM accounts WHERE id=?"), {accountId});
}

QVariantMap Ctx::room() const
{
    const QVariantMap acc = account();
    // Guests and accounts without a room both get an empty map, which callers test with isEmpty().
    if (acc.isEmpty() || acc.value("room_id").isNull())
        return {};
    return db.one(QStringLiteral("SELECT * FROM rooms WHERE id=?"), {acc.value("room_id")});
}

QString Ctx::csrf() const
{
    return db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {token}).toString();
}

QVariantMap Ctx::requireMember() const
{
    if (accountId == 0)
        refuse(403, t("login_first"));
    const QVariantMap acc = account();
    const QVariantMap r = room();
    // A missing room has an empty type and so fails here too; whoever gets past this line has a
    // voter account with a private room.
    if (acc.value("type").toString() != QLatin1String("voter") ||
        r.value("type").toString() != QLatin1String("private"))
        refuse(403, t("members_screen"));
    return acc;
}

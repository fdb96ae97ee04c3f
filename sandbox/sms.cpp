/*
 * Keeps SMS codes as rows of sms_codes. `issue` stores and sends a code, replacing the device's
 * older one for the same purpose; `verify` finds the pending row and ends it as used, expired or
 * dead. The matter being confirmed waits in the row as JSON, so `verify` returns what was asked at
 * issue, not what arrives with the code.
 */
#include "sms.h"

#include "clock.h"
#include "log.h"
#include "phone.h"
#include "secrets.h"

#include <QJsonDocument>
#include <QRegularExpression>

namespace Sms {

// An empty `code` marks a plain text and is stored as NULL. With a code, the log line shows the
// code instead of the text.
void send(const Db &db, const QString &phone, const QString &text, const QString &code)
{
    db.run(QStringLiteral("INSERT INTO sms_outbox(phone, text, code, at) VALUES(?,?,?,?)"),
           {phone, text, code.isEmpty() ? QVariant() : QVariant(code), Clock::nowText()});
    Log::line(code.isEmpty() ? QStringLiteral("SMS to %1: %2").arg(phone, text)
                             : QStringLiteral("SMS to %1: code %2").arg(phone, code));
}

QString issue(const Ctx &ctx, const QString &purpose, const QString &phone, const QJsonObject &subject)
{
    // Counts the number's codes in whatever state, across devices and purposes: with ten in the
    // last 60 minutes, the eleventh is refused.
    const qint64 recent = ctx.db.count(QStringLiteral("SELECT COUNT(*) FROM sms_codes WHERE phone=? AND created>?"),
                                       {phone, Clock::fromNow(-60)});
    if (recent >= maxPerHour)
        refuse(429, ctx.t("sms_limit"));
    // Runs after the limit check, so a refused request leaves the older pending code usable.
    ctx.db.run(QStringLiteral("UPDATE sms_codes SET state='replaced' WHERE device=? AND purpose=? AND state='pending'"),
               {ctx.token, purpose});
    const QString code = Secrets::sixDigits();
    ctx.db.run(QStringLiteral("INSERT INTO sms_codes(device, purpose, phone, code, subject, created, expires) "
                              "VALUES(?,?,?,?,?,?,?)"),
               {ctx.token, purpose, phone, code,
                QString::fromUtf8(QJsonDocument(subject).toJson(QJsonDocument::Compact)), Clock::nowText(),
                Clock::fromNow(validMinutes)});
    send(ctx.db, phone, ctx.t("sms_code_text", {{"code", code}, {"minutes", QString::number(validMinutes)}}), code);
    return code;
}

Confirmed verify(const Ctx &ctx, const QString &purpose, const QString &typed)
{
    const QJsonObject restart{{"restart", true}};
    const QVariantMap row = ctx.db.one(
        QStringLiteral(
            "SELECT * FROM sms_codes WHERE device=? AND purpose=? AND state='pending' ORDER BY id DESC LIMIT 1"),
        {ctx.token, purpose});
    if (row.isEmpty())
        refuse(400, ctx.t("code_none"), restart);
    const qint64 id = row.value("id").toLongLong();
    // A code is expired at its exact expiry time, not only after it.
    if (Clock::parse(row.value("expires").toString()) <= Clock::now()) {
        ctx.db.run(QStringLiteral("UPDATE sms_codes SET state='expired' WHERE id=?"), {id});
        refuse(400, ctx.t("code_expired"), restart);
    }
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    const QString code = typed.trimmed();
    if (!sixDigits.match(code).hasMatch() || code != row.value("code").toString()) {
        // Malformed input costs a try too. With `maxTries` 5, the first wrong code stores 1 and
        // reports 4 left; the fifth reaches 5 and ends the code.
        const int tries = row.value("tries").toInt() + 1;
        if (tries >= maxTries) {
            ctx.db.run(QStringLiteral("UPDATE sms_codes SET tries=?, state='dead' WHERE id=?"), {tries, id});
            refuse(400, ctx.t("code_too_many"), restart);
        }
        ctx.db.run(QStringLiteral("UPDATE sms_codes SET tries=? WHERE id=?"), {tries, id});
        refuse(400, ctx.t("code_wrong", {{"n", QString::number(maxTries - tries)}}),
               QJsonObject{{"tries_left", maxTries - tries}});
    }
    // Must precede the return: a second `verify` then finds no pending row and answers
    // "code_none".
    ctx.db.run(QStringLiteral("UPDATE sms_codes SET state='used' WHERE id=?"), {id});
    return Confirmed{row.value("phone").toString(),
                     QJsonDocument::fromJson(row.value("subject").toString().toUtf8()).object()};
}

} // namespace Sms

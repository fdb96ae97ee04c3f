/*
 * Keeps browsers signed in by a random key that is stored in web_sessions and sent back as a
 * cookie. Starting a session writes the row and gives the cookie's text; each later request looks
 * the key up again to find the account and set the language.
 */
#include "web_session.h"

#include "clock.h"
#include "secrets.h"

namespace {

const QByteArray cookieName = "kelvora_web";

QString sentKey(const HttpRequest &request)
{
    for (const QByteArray &part : request.header("cookie").split(';')) {
        const QByteArray item = part.trimmed();
        // The "=" is part of the comparison, so a cookie whose longer name merely begins the same
        // is passed over.
        if (item.startsWith(cookieName + '='))
            return QString::fromLatin1(item.mid(cookieName.size() + 1));
    }
    return {};
}

} // namespace

namespace WebSession {

QByteArray start(const Db &db, qint64 accountId, const QString &lang)
{
    const QString key = Secrets::randomHex(24);
    // A guest's account is stored as NULL, which account() reads as nobody signed in.
    db.run(QStringLiteral("INSERT INTO web_sessions(key, account_id, lang, created) VALUES(?,?,?,?)"),
           {key, accountId > 0 ? QVariant(accountId) : QVariant(), lang, Clock::nowText()});
    return cookieName + '=' + key.toLatin1() + "; Path=/; HttpOnly; SameSite=Lax";
}

QVariantMap account(Ctx &ctx)
{
    const QString key = sentKey(ctx.request);
    if (key.isEmpty() || key.size() > 100)
        return {};
    const QVariantMap session =
        ctx.db.one(QStringLiteral("SELECT account_id, lang FROM web_sessions WHERE key=?"), {key});
    if (session.isEmpty())
        return {};
    // Set before the guest check, so guests get their language too; anything but "en" becomes
    // "sw".
    ctx.lang = session.value("lang").toString() == QLatin1String("en") ? QStringLiteral("en") : QStringLiteral("sw");
    if (session.value("account_id").isNull())
        return {};
    return ctx.db.one(QStringLiteral("SELECT * FROM accounts WHERE id=?"), {session.value("account_id")});
}

QString whoText(const Ctx &ctx, const QVariantMap &account)
{
    if (account.isEmpty())
        return ctx.t("web_guest");
    return ctx.t("web_signed_in", {{"name", account.value("name").toString()},
                                   {"type", ctx.t(roleKey(account.value("type").toString()))}});
}

} // namespace WebSession

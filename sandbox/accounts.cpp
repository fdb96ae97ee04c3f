// The device and the session: greeting, the signed-in account, login with account choice, logout,
// one-time site links and the outcome of the last form post ("flash").
#include "service.h"

#include "clock.h"
#include "log.h"
#include "phone.h"
#include "rooms.h"
#include "secrets.h"

#include <algorithm>

namespace {

// Gives JSON null both when the account has no room_id and when that id finds no room. An empty
// account map also ends at the first test, because a missing key reads as a null QVariant.
QJsonValue roomOf(const Ctx &ctx, const QVariantMap &account)
{
    if (account.value("room_id").isNull())
        return QJsonValue();
    const QVariantMap room = Rooms::byId(ctx.db, account.value("room_id").toLongLong());
    if (room.isEmpty())
        return QJsonValue();
    QJsonObject out{{"id", room.value("id").toLongLong()},
                    {"type", room.value("type").toString()},
                    {"name", room.value("name").toString()},
                    {"code", room.value("code").toString()},
                    {"phase", Rooms::phase(room)}};
    // The award key repeats the room's own id, and only for public rooms: public room 7 gives id 7
    // and award 7, while any other type has no award key at all.
    if (room.value("type").toString() == QLatin1String("public"))
        out.insert("award", room.value("id").toLongLong());
    return out;
}

// An empty map stands for nobody signed in and becomes JSON null, so me and signIn can pass on
// whatever ctx.account() returns without a test of their own.
QJsonValue accountJson(const Ctx &ctx, const QVariantMap &account)
{
    if (account.isEmpty())
        return QJsonValue();
    const QJsonValue room = roomOf(ctx, account);
    QJsonObject out{{"id", account.value("id").toLongLong()},      {"type", account.value("type").toString()},
                    {"name", account.value("name").toString()},    {"phone", textOrNull(account.value("phone"))},
                    {"email", textOrNull(account.value("email"))}, {"room", room}};
    // The room's type is repeated at the top level. Without a room the key is left out, while room
    // itself is still sent as null.
    if (room.isObject())
        out.insert("room_type", room.toObject().value("type").toString());
    return out;
}

QString csrfOf(const Ctx &ctx)
{
    return ctx.db.value(QStringLiteral("SELECT csrf FROM devices WHERE token=?"), {ctx.token}).toString();
}

// Signs the device in (or out, with 0) under a fresh form token.
QJsonObject signIn(Ctx &ctx, qint64 accountId)
{
    const QString csrf = Secrets::randomHex(16);
    // Signing out stores NULL in account_id rather than 0. The form token changes in the same
    // statement, so one handed out before no longer equals the device's.
    ctx.db.run(QStringLiteral("UPDATE devices SET account_id=?, csrf=? WHERE token=?"),
               {accountId > 0 ? QVariant(accountId) : QVariant(), csrf, ctx.token});
    // Drops every key that login made for this device. Once choose has signed in with one key, the
    // others of that list are refused too.
    ctx.db.run(QStringLiteral("DELETE FROM choices WHERE device=?"), {ctx.token});
    // The request's own account id must follow the row before ctx.account() is read for the answer
    // below.
    ctx.accountId = accountId;
    const QVariantMap account = ctx.account();
    if (accountId > 0)
        Log::line(QStringLiteral("signed in: account %1 (%2)").arg(accountId).arg(account.value("type").toString()));
    return QJsonObject{{"account", accountJson(ctx, account)},
                       {"csrf", csrf},
                       {"message", ctx.t("welcome", {{"name", account.value("name").toString()}})}};
}

// One entry of the list login offers. With a room the label is the room's name, without one it is
// the translated role; the detail always joins the role and the account's name, so entries for the
// same person can be told apart.
QJsonObject choiceOf(const Ctx &ctx, const QVariantMap &account, const QString &key)
{
    const QVariantMap room =
        account.value("room_id").isNull() ? QVariantMap() : Rooms::byId(ctx.db, account.value("room_id").toLongLong());
    const QString type = account.value("type").toString();
    const char *role = roleKey(type);
    const QString label = room.isEmpty() ? ctx.t(role) : room.value("name").toString();
    QJsonObject choice{{"key", key},
                       {"type", type},
                       {"label", label},
                       {"detail", ctx.t(role) + QStringLiteral(" · ") + account.value("name").toString()}};
    if (!room.isEmpty())
        choice.insert("room_code", room.value("code").toString());
    return choice;
}

// A known device gets its own token back and no second row is made, so the call can be repeated.
// Otherwise a new row is created, and its token is what the other queries here find the device by.
QJsonObject hello(Ctx &ctx)
{
    QJsonObject app{{"min_build", 1}, {"site", ctx.site()}, {"name", QStringLiteral("Kelvora sandbox")}};
    if (ctx.knownDevice())
        return QJsonObject{{"app", app}, {"token", ctx.token}};
    const QString token = Secrets::randomHex(32);
    // The label is whatever the device says of itself in the header, cut to 80 characters. No
    // account is set here; signIn does that.
    ctx.db.run(QStringLiteral("INSERT INTO devices(token, csrf, label, created) VALUES(?,?,?,?)"),
               {token, Secrets::randomHex(16), QString::fromUtf8(ctx.request.header("x-kelvora-device")).left(80),
                Clock::nowText()});
    Log::line(QStringLiteral("new device greeted"));
    return QJsonObject{{"app", app}, {"token", token}};
}

QJsonObject me(Ctx &ctx)
{
    return QJsonObject{{"account", accountJson(ctx, ctx.account())}, {"csrf", csrfOf(ctx)}};
}

// Finds accounts by phone or e-mail, keeps those the password fits, and then either signs in at
// once (one left) or answers with a list of keys for choose (several left).
QJsonObject login(Ctx &ctx)
{
    const QString identifier = ctx.text("identifier").trimmed();
    const QString password = ctx.text("password");
    if (identifier.isEmpty() || password.isEmpty())
        refuse(400, ctx.t("login_missing"));
    // An empty result means the identifier is not a phone number, so it is looked up as an e-mail
    // instead. Only one of the two columns is searched.
    const QString phone = Phone::normalize(identifier);
    const QList<QVariantMap> found =
        phone.isEmpty()
            ? ctx.db.all(QStringLiteral("SELECT * FROM accounts WHERE lower(email)=lower(?) ORDER BY id"), {identifier})
            : ctx.db.all(QStringLiteral("SELECT * FROM accounts WHERE phone=? ORDER BY id"), {phone});
    // Several accounts can share a phone or e-mail, each with its own password, so every one is
    // tested. If three are found and the password fits two, the list offers those two and does not
    // mention the third.
    QList<QVariantMap> matching;
    for (const QVariantMap &account : found) {
        if (Secrets::checkPassword(password, account.value("password").toString()))
            matching.append(account);
    }
    // An unknown identifier and a wrong password end here with the same answer.
    if (matching.isEmpty())
        refuse(400, ctx.t("login_wrong"));
    if (matching.size() == 1)
        return signIn(ctx, matching.first().value("id").toLongLong());

    // Only the keys of the latest list work: a new login first removes the ones the device was
    // given before.
    ctx.db.run(QStringLiteral("DELETE FROM choices WHERE device=?"), {ctx.token});
    QJsonArray choices;
    for (const QVariantMap &account : matching) {
        const QString key = Secrets::randomHex(12);
        // The key is tied to this device and lasts ten minutes. The program sees the key and not
        // the account id, which stays in the row until choose reads it.
        ctx.db.run(QStringLiteral("INSERT INTO choices(key, device, account_id, expires) VALUES(?,?,?,?)"),
                   {key, ctx.token, account.value("id"), Clock::fromNow(10)});
        choices.append(choiceOf(ctx, account, key));
    }
    return QJsonObject{{"choose", true}, {"choices", choices}, {"message", ctx.t("choose_account")}};
}

QJsonObject choose(Ctx &ctx)
{
    const QString key = ctx.text("key").trimmed();
    if (key.isEmpty())
        refuse(400, ctx.t("choice_missing"));
    // The device is part of the search, so a key given to another device finds nothing.
    const QVariantMap choice = ctx.db.one(
        QStringLiteral("SELECT account_id, expires FROM choices WHERE key=? AND device=?"), {key, ctx.token});
    // A key counts as expired from the very instant in expires. Missing and expired keys get the
    // same message.
    if (choice.isEmpty() || Clock::parse(choice.value("expires").toString()) <= Clock::now())
        refuse(400, ctx.t("choice_expired"));
    return signIn(ctx, choice.value("account_id").toLongLong());
}

// Signing out is signIn with account 0, which also renews the form token and clears pending
// choices. Its welcome message is then replaced.
QJsonObject logout(Ctx &ctx)
{
    QJsonObject out = signIn(ctx, 0);
    out.insert("message", ctx.t("logged_out"));
    return out;
}

QJsonObject web(Ctx &ctx)
{
    const QString path = ctx.text("path").trimmed();
    // Only a path relative to the site passes. Parts between slashes are compared whole, so
    // "a/../b" is refused and "a..b" is not; an empty path passes.
    if (path.contains(QLatin1String("://")) || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) ||
        path.split(QLatin1Char('/')).contains(QLatin1String("..")) ||
        std::any_of(path.begin(), path.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        refuse(400, ctx.t("web_path"));
    // The link carries only this key. The account, path and language stay in the row, which
    // expires after two minutes; a signed-out device stores NULL as the account.
    const QString key = Secrets::randomHex(16);
    // The page opens in the language the program asked in.
    ctx.db.run(QStringLiteral("INSERT INTO web_links(key, account_id, path, expires, lang) VALUES(?,?,?,?,?)"),
               {key, ctx.accountId > 0 ? QVariant(ctx.accountId) : QVariant(), path, Clock::fromNow(2), ctx.lang});
    return QJsonObject{{"url", ctx.url(QStringLiteral("web/open?t=") + key)}};
}

// Hands out the outcome once: the row is read first and then cleared, so a second call finds
// nothing.
QJsonObject flash(Ctx &ctx)
{
    const QVariantMap row =
        ctx.db.one(QStringLiteral("SELECT flash_text, flash_ok FROM devices WHERE token=?"), {ctx.token});
    ctx.db.run(QStringLiteral("UPDATE devices SET flash_text=NULL, flash_ok=NULL WHERE token=?"), {ctx.token});
    // NULL in flash_ok, not an empty text, marks that no outcome is waiting. That case answers ok
    // with an empty text.
    if (row.value("flash_ok").isNull())
        return QJsonObject{{"text", QString()}, {"ok", true}};
    return QJsonObject{{"text", row.value("flash_text").toString()}, {"ok", row.value("flash_ok").toInt() != 0}};
}

} // namespace

void addAccountRoutes(Service &service)
{
    using M = Service::Method;
    // hello alone passes false as the last argument; the others take the default. It is the action
    // that gives a device its token.
    service.addAction(QStringLiteral("hello"), M::Get, hello, false);
    service.addAction(QStringLiteral("me"), M::Get, me);
    service.addAction(QStringLiteral("login"), M::Post, login);
    service.addAction(QStringLiteral("choose"), M::Post, choose);
    service.addAction(QStringLiteral("logout"), M::Post, logout);
    service.addAction(QStringLiteral("web"), M::Post, web);
    service.addAction(QStringLiteral("flash"), M::Get, flash);
}

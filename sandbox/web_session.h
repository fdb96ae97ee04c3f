#pragma once

#include "context.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// A browser signed in through a one-time link of "web": the link starts a session kept by a
// cookie, and the site's pages read who is signed in from it (and the language the program used).
namespace WebSession {
// Starts a session for the account (0: a guest) and answers the Set-Cookie header's value.
QByteArray start(const Db &db, qint64 accountId, const QString &lang);
// The account the browser is signed in as (an empty map for none); a session found sets the
// request's language to the session's.
QVariantMap account(Ctx &ctx);
// "Signed in as Sara Mrema (Organizer)", or "Not signed in".
QString whoText(const Ctx &ctx, const QVariantMap &account);
} // namespace WebSession

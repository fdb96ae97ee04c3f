/*
 * Building a Members signs in an admin through the scripted "me" answer, scripts the list and the
 * answers to writes, then opens the page and waits up to five seconds for the first load. The
 * account must be refreshed before the page opens. Tests then replace single answers on the
 * server, act through the page or its screen object, and check the requests the server recorded.
 */
#pragma once

// The members screen's page opened against a scripted service, shared by its page tests.

#include "form_posts.h"
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/members/members_screen.h"

#include <QPointer>
#include <QQuickItem>

namespace members_test {

using Reply = ScriptedServer::Reply;

inline const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/members/MembersScreenPage.qml");

// Three members, one of them pending and without a phone; counts as the service sends them (more than
// listed: they are the search's, not the list's).
inline const QByteArray threeMembers =
    "{\"success\":true,\"csrf\":\"tok1\",\"counts\":{\"all\":1203,\"registered\":1000,\"pending\":null},"
    "\"members\":[{\"id\":11,\"name\":\"Asha Juma\",\"phone\":\"0712345678\",\"email\":\"asha@x.tz\","
    "\"status\":\"registered\",\"voted\":true},"
    "{\"id\":12,\"name\":\"Baraka Said\",\"phone\":null,\"email\":null,\"status\":\"pending\",\"voted\":false},"
    "{\"id\":13,\"name\":\"Chausiku\",\"phone\":\"0754000111\",\"email\":null,\"status\":\"registered\","
    "\"voted\":false}]}";

struct Members
{
    PageHarness h;
    MembersScreen *screen = nullptr;

    explicit Members(const QByteArray &answer = threeMembers, int width = 420, int height = 860)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":5,\"room\":{"
                                          "\"type\":\"private\",\"code\":\"B7A2C9\"}},\"csrf\":\"c0\"}"));
        await(h.state->refresh());
        h.server.script("members", Reply::json(answer));
        h.server.script("admin/members", Reply{200, "<html></html>", "text/html"});
        // A write's own answer is a bare page; whether it succeeded, and the text to show, come
        // from this separate "flash" answer.
        h.server.script("flash", flash(true, "Saved it"));
        if (!h.open(pageUrl, width, height))
            qWarning("the members page did not open");
        screen = h.page() ? h.page()->property("screen").value<MembersScreen *>() : nullptr;
        // The null check comes first, so a page that did not open is not asked for its loader.
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the members did not load");
    }

    int loads() const { return int(h.server.requestsFor("members").size()); }
    QList<ScriptedServer::Request> writes() const { return h.server.requestsFor("admin/members"); }
    QQuickItem *card(int id) const { return h.find(QStringLiteral("member_%1").arg(id)); }
    // Looked up inside the member's card, because the menus share one object name.
    QQuickItem *menu(int id) const { return h.find(QStringLiteral("memberMenu"), card(id)); }
    // Returns null when the function gives back no object, which is how a test sees that no dialog
    // opened.
    QObject *call(const char *function, const QVariant &a = {}, const QVariant &b = {}) const
    {
        QVariant out;
        if (b.isValid())
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a),
                                      Q_ARG(QVariant, b));
        else
            QMetaObject::invokeMethod(h.page(), function, Q_RETURN_ARG(QVariant, out));
        return out.value<QObject *>();
    }
    // The leading :: reaches the shared function; without it the name would find this method.
    void roundTrip() { ::roundTrip(*h.state, h.server); }
};

} // namespace members_test

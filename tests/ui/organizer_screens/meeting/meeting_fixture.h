/*
 * Builds the service's meeting answers as JSON text and opens the meeting page on them, so that a
 * test starts from a page that has loaded. A test picks or edits an answer, hands it to the page
 * object, then drives the page through its QML functions or clicks. Loads and writes are counted
 * from the scripted server's request log. To change what the service says next, a test scripts the
 * new answer before the action that fetches it.
 */
#pragma once

// The chair's meeting page opened against a scripted service, shared by the meeting, attendance and
// proxy page tests.

#include "form_posts.h"
#include "page_harness.h"
#include "round_trip.h"
#include "wait.h"

#include "ui/common/loader.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"

#include <QPointer>
#include <QQuickItem>

namespace meeting_test {

using Reply = ScriptedServer::Reply;

inline const QString pageUrl = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/meeting/MeetingScreenPage.qml");

// No meeting runs: five members, one past meeting.
inline const QByteArray idle =
    "{\"success\":true,\"meeting\":null,\"room\":{\"name\":\"Club\"},\"link\":\"https://vote.example/j/ab\","
    "\"csrf\":\"tokM\",\"members_total\":5,\"past\":[{\"id\":12,\"title\":\"AGM 2025\","
    "\"started_at\":\"2025-03-01 10:00:00\",\"present\":4,\"total\":5}]}";

// A meeting whose quorum is not met, with a draft and a closed motion; three members absent (one gives a
// proxy), one present.
inline QByteArray live(bool met = false, const QByteArray &motions = {}, const QByteArray &extra = {})
{
    // A caller's motions replace the default list completely, so they must form a whole JSON
    // array.
    const QByteArray list =
        motions.isEmpty()
            ? "[{\"id\":7,\"number\":1,\"title\":\"Budget 2027\",\"status\":\"draft\",\"majority\":\"two_thirds\"},"
              "{\"id\":6,\"number\":2,\"title\":\"Minutes\",\"status\":\"closed\",\"result\":\"passed\"}]"
            : motions;
    // The extra text lands inside the meeting object after its title, so it has to begin with a
    // comma, as in ,"proxy_max":0. The met argument changes only the flag: the figures stay at 1
    // present plus 1 proxy, 2 represented of 3 required.
    return "{\"success\":true,\"meeting\":{\"title\":\"AGM\"" + extra +
           "},\"room\":{\"name\":\"Club\"},"
           "\"link\":\"https://vote.example/j/ab\",\"csrf\":\"tokM\",\"members_total\":4,"
           "\"quorum\":{\"present\":1,\"proxies\":1,\"represented\":2,\"required\":3,\"met\":" +
           QByteArray(met ? "true" : "false") + "},\"current\":null,\"motions\":" + list +
           ",\"proxies\":[{\"giver\":\"Asha Juma\",\"giver_id\":1,\"holder\":\"Neema\",\"holder_id\":4,"
           "\"holder_present\":true}],"
           "\"present_list\":[{\"id\":4,\"name\":\"Neema\",\"phone\":\"0700000004\"}],"
           "\"absent_list\":[{\"id\":1,\"name\":\"Asha Juma\",\"phone\":\"0712345678\"},"
           "{\"id\":2,\"name\":\"Baraka\",\"phone\":null},{\"id\":3,\"name\":\"chausiku\",\"phone\":\"0754111222\"}]}";
}

struct Meeting
{
    PageHarness h;
    MeetingScreen *screen = nullptr;

    explicit Meeting(const QByteArray &answer, int width = 420, int height = 900)
    {
        h.state->api().setLang(QStringLiteral("en"));
        h.server.script("me", Reply::json("{\"success\":true,\"account\":{\"type\":\"admin\",\"id\":5,\"room\":{"
                                          "\"type\":\"private\",\"code\":\"B7A2C9\"}},\"csrf\":\"c0\"}"));
        // Awaited so that the account is in place before the page opens and loads its meeting.
        await(h.state->refresh());
        h.server.script("meeting", Reply::json(answer));
        h.server.script("admin/meeting", Reply{200, "<html></html>", "text/html"});
        h.server.script("flash", flash(true, "Done"));
        if (!h.open(pageUrl, width, height))
            qWarning("the meeting page did not open");
        screen = h.page() ? h.page()->property("screen").value<MeetingScreen *>() : nullptr;
        // Screen stays null if the page did not open; otherwise the event loop runs for up to 5000
        // ms until the first answer is in.
        if (!screen || !QTest::qWaitFor([&] { return screen->loader()->hasResult(); }, 5000))
            qWarning("the meeting did not load");
    }

    // Counts polls and reloads as well as the opening load, so tests on a running meeting compare
    // it with an earlier value or expect an exact sequence.
    int loads() const { return int(h.server.requestsFor("meeting").size()); }
    QList<ScriptedServer::Request> writes() const { return h.server.requestsFor("admin/meeting"); }
    // Calls a function of the meeting page, or of `on` (a page pushed over it).
    QObject *call(const char *function, const QVariant &a = {}, QObject *on = nullptr) const
    {
        QObject *target = on ? on : h.page();
        QVariant out;
        // An invalid value means no argument, because the QML function is looked up with the
        // arguments given.
        if (a.isValid())
            QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, out), Q_ARG(QVariant, a));
        else
            QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, out));
        return out.value<QObject *>();
    }
    // The page pushed over the meeting page (attendance or proxies), once it is shown.
    QQuickItem *top(const char *objectName) const
    {
        QQuickItem *found = nullptr;
        // The item is looked up again on each pass, since it may not exist until the push has
        // begun. Waiting for settled() too keeps a click from landing on a page still in motion.
        const bool shown = QTest::qWaitFor(
            [&] {
                found = h.find(QString::fromLatin1(objectName));
                return found && PageHarness::shown(found) && h.settled();
            },
            5000);
        // On a timeout the result is null even if the item was found but never came to rest.
        return shown ? found : nullptr;
    }
    // The leading :: picks the free function; without it the method would find its own name first.
    void roundTrip() { ::roundTrip(*h.state, h.server); }
};

} // namespace meeting_test

// Long lists: the awards list, the award of 50 categories of 40 nominees with its organizer's nominees and
// 10,000 voters, and the members' organizer's 10,000 members, from the stand-in's large data. Time from opening the
// page to the first frame that shows its loaded list, then the time of every frame while the list scrolls to its end at
// a steady speed, and the memory before and after; for the members, a search and a reload too.
#include "core/kelvora_api.h"
#include "page_window.h"
#include "ui/common/loader.h"
#include "ui/common/search_query.h"
#include "ui/organizer_screens/members/members_screen.h"

#include <QCoroTask>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>

namespace bench {

namespace {

// How fast the list scrolls: about a screenful of a phone every third of a second.
constexpr double pixelsPerSecond = 3000;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// The page's scrolling view: its tallest visible flickable.
QQuickItem *scroller(QQuickItem *item)
{
    QQuickItem *best = nullptr;
    if (!item || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickFlickable") && item->property("contentHeight").toDouble() > item->height())
        best = item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        QQuickItem *found = scroller(child);
        if (found &&
            (!best || found->property("contentHeight").toDouble() > best->property("contentHeight").toDouble()))
            best = found;
    }
    return best;
}

struct Case
{
    QString name;
    QString page;
    QSize size;
    QVariantMap properties;
    QString login; // the demo account the page is seen with ("" for a guest)
    // What is measured once the list has scrolled, with the page still open.
    std::function<void(PageWindow &, const QString &, Results &)> then;
};

// The time until the members list's load ends and a frame after it is drawn.
double loadedAfter(PageWindow &view, MembersScreen *screen, const std::function<void()> &start)
{
    bool drawn = false;
    const QMetaObject::Connection frame = QObject::connect(
        view.window(), &QQuickWindow::frameSwapped, view.window(), [&] { drawn = true; }, Qt::DirectConnection);
    const double began = nowMs();
    start();
    waitUntil([&] { return screen->loader()->inFlight() == 0 && !screen->loader()->reloading(); }, 60000);
    drawn = false;
    view.window()->update();
    waitUntil([&] { return drawn; }, 5000);
    QObject::disconnect(frame);
    return nowMs() - began;
}

// The members list after its scroll: a search for a common name and back to everyone (each ends with the
// new list drawn), and a reload that brings the same 10,000 members.
void searchAndReload(PageWindow &view, const QString &name, Results &results)
{
    auto *screen = view.page()->property("screen").value<MembersScreen *>();
    if (!screen) {
        results.fail(name + QStringLiteral(": no members screen"));
        return;
    }
    const double search = loadedAfter(view, screen, [screen] {
        screen->search()->setText(QStringLiteral("juma"));
        screen->search()->submit();
    });
    const int found = screen->rows()->count();
    const double back = loadedAfter(view, screen, [screen] {
        screen->search()->setText(QString());
        screen->search()->submit();
    });
    const double reload = loadedAfter(view, screen, [screen] { screen->loader()->reload(); });
    const double pending = loadedAfter(view, screen, [screen] { screen->setFilter(QStringLiteral("pending")); });
    results.add(QStringLiteral("%1: search (%2 found), ms").arg(name).arg(found), fixed(search, 0));
    results.add(QStringLiteral("%1: search cleared, all back, ms").arg(name), fixed(back, 0));
    results.add(QStringLiteral("%1: reload of the same members, ms").arg(name), fixed(reload, 0));
    results.add(QStringLiteral("%1: filter to pending (no load), ms").arg(name), fixed(pending, 0));
}

void measure(const Options &options, const QUrl &standIn, const Case &c, Results &results)
{
    const double before = residentMb();
    // The window's render thread writes these until the window is gone: they are made before it.
    std::mutex lock;
    QList<double> swaps; // frame ends, on the monotonic clock
    PageWindow view(standIn);
    QString error;
    if (!c.login.isEmpty() && !view.login(c.login, QStringLiteral("kura1234"), &error)) {
        results.fail(QStringLiteral("%1: could not log in: %2").arg(c.name, error));
        return;
    }
    const double opened = nowMs();
    if (!view.open(c.page, c.size, c.properties, &error)) {
        results.fail(QStringLiteral("%1: the page did not load: %2").arg(c.name, error));
        return;
    }
    QObject::connect(
        view.window(), &QQuickWindow::frameSwapped, view.window(),
        [&] {
            const std::lock_guard<std::mutex> guard(lock);
            swaps.append(nowMs());
        },
        Qt::DirectConnection);
    QQuickItem *list = nullptr;
    double shownAt = 0;
    // The first frame drawn after the list has its rows.
    const bool shown = waitUntil(
        [&] {
            if (!list && (list = scroller(view.page()))) {
                const std::lock_guard<std::mutex> guard(lock);
                swaps.clear();
                view.window()->update();
            }
            const std::lock_guard<std::mutex> guard(lock);
            if (list && !swaps.isEmpty())
                shownAt = swaps.constFirst();
            return shownAt > 0;
        },
        60000);
    if (!shown) {
        results.fail(QStringLiteral("%1: the list did not show within a minute").arg(c.name));
        return;
    }
    const double atFirst = residentMb();
    const double end = list->property("contentHeight").toDouble() - list->height();
    const double distance = options.quick ? qMin(end, 2000.0) : end;
    // Scrolls at a steady speed: each frame puts the list where the clock says it should be by now.
    const double start = nowMs();
    {
        const std::lock_guard<std::mutex> guard(lock);
        swaps.clear();
    }
    bool done = false;
    const QMetaObject::Connection step = QObject::connect(
        view.window(), &QQuickWindow::afterAnimating, list,
        [&] {
            const double y = qMin(distance, (nowMs() - start) / 1000 * pixelsPerSecond);
            list->setProperty("contentY", y + list->property("originY").toDouble());
            done = y >= distance;
            if (!done)
                view.window()->update();
        },
        Qt::DirectConnection);
    view.window()->update();
    const bool reached = waitUntil([&] { return done; }, int(distance / pixelsPerSecond * 1000) + 120000);
    QObject::disconnect(step);
    waitUntil([] { return false; }, 300); // the last frames and deferred deletes
    const double after = residentMb();
    QList<double> frames;
    {
        const std::lock_guard<std::mutex> guard(lock);
        for (qsizetype i = 1; i < swaps.size(); ++i)
            frames.append(swaps[i] - swaps[i - 1]);
    }
    if (!reached || frames.size() < 2) {
        results.fail(QStringLiteral("%1: the list did not scroll to its end").arg(c.name));
        return;
    }
    const double p99 = percentile(frames, 99);
    results.add(QStringLiteral("%1: first frame of the list, ms").arg(c.name), fixed(shownAt - opened, 0));
    results.add(QStringLiteral("%1: frame time scrolling %2 px, median ms").arg(c.name).arg(distance, 0, 'f', 0),
                fixed(median(frames), 1));
    results.add(
        QStringLiteral("%1: frame time scrolling, 99th percentile ms (%2 frames)").arg(c.name).arg(frames.size()),
        fixed(p99, 1), QStringLiteral("<= 16.7"), p99 <= 16.7);
    results.add(QStringLiteral("%1: memory before opening / at first frame, MB").arg(c.name),
                fixed(before, 0) + QLatin1Char('/') + fixed(atFirst, 0));
    results.add(QStringLiteral("%1: memory growth while scrolling, MB").arg(c.name), fixed(after - atFirst, 1),
                QStringLiteral("<= 50"), after - atFirst <= 50);
    if (c.then)
        c.then(view, c.name, results);
    std::fprintf(stderr, "lists: %s done\n", qPrintable(c.name));
}

// The id of the large award, from the awards list of the stand-in.
QString largeAwardId(const QUrl &standIn, QString *error)
{
    KelvoraApi api(standIn);
    const Params params{{QStringLiteral("q"), QStringLiteral("Tuzo Kubwa za Taifa")}};
    try {
        const QJsonObject hello = QCoro::waitFor(api.get(QStringLiteral("hello")));
        api.setToken(hello.value(QStringLiteral("token")).toString());
        const QJsonObject answer = QCoro::waitFor(api.get(QStringLiteral("awards"), params));
        const QJsonObject first = answer.value(QStringLiteral("awards")).toArray().at(0).toObject();
        const QString id = first.value(QStringLiteral("id")).toVariant().toString();
        if (id.isEmpty())
            *error = QStringLiteral("the stand-in has no large award");
        return id;
    } catch (const ApiException &e) {
        *error = e.message;
    }
    return {};
}

} // namespace

void measureLists(const Options &options, const QUrl &, Results &results)
{
    StandIn large(options.sandbox, QStringLiteral("large"));
    if (!large.error().isEmpty()) {
        results.fail(QStringLiteral("Long lists: ") + large.error());
        return;
    }
    QString error;
    const QString awardId = largeAwardId(large.url(), &error);
    if (!error.isEmpty()) {
        results.fail(QStringLiteral("Long lists: ") + error);
        return;
    }
    const QString awards = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardsScreenPage.qml");
    // The organizer of the large award (the stand-in's large data only).
    const QString largeOrganizer = QStringLiteral("tuzo@example.com");
    const QString award = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardScreenPage.qml");
    const QString members = QStringLiteral("qrc:/Kelvora/ui/organizer_screens/members/MembersScreenPage.qml");
    const QList<Case> cases{
        {QStringLiteral("Awards list (narrow)"), awards, {420, 860}, {}, {}, {}},
        {QStringLiteral("Awards list (wide)"), awards, {1280, 800}, {}, {}, {}},
        {QStringLiteral("Award 50x40 (narrow)"), award, {420, 860}, {{QStringLiteral("awardId"), awardId}}, {}, {}},
        {QStringLiteral("Members 10,000 (narrow)"),
         members,
         {420, 860},
         {},
         QStringLiteral("mussa@example.com"),
         searchAndReload},
        {QStringLiteral("Nominees 50x40, organizer (narrow)"),
         QStringLiteral("qrc:/Kelvora/ui/organizer_screens/nominees/NomineesScreenPage.qml"),
         {420, 860},
         {},
         largeOrganizer,
         {}},
        {QStringLiteral("Award voters 10,000 (narrow)"),
         QStringLiteral("qrc:/Kelvora/ui/organizer_screens/award_voters/AwardVotersScreenPage.qml"),
         {420, 860},
         {},
         largeOrganizer,
         {}},
    };
    // A quick run shows that the measure works on the first case only: the large award alone takes
    // seconds to open.
    for (const Case &c : options.quick ? cases.mid(0, 1) : cases)
        measure(options, large.url(), c, results);
    if (options.quick)
        results.notes.append(
            QStringLiteral("Quick run: the awards list in the wide layout, the large award and the members."));
}

} // namespace bench

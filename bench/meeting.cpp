// The chair's meeting answer of a room of 10,000 members: the organizer of the stand-in's large election
// starts a meeting, marks 3,000 members present (the quorum) and opens a motion (all through the meeting's page
// posts, before anything is timed); then "meeting", which carries every member present and absent and
// which the chair's screen polls every 5 seconds, is fetched and read as the program does (the time of
// the whole poll, the service's work included, and the program's own CPU time), and its JSON read alone.
// Last, the chair's attendance page of the same meeting, after a poll that brings one more member present:
// the time from the poll to the frame that shows it, and the longest the interface thread was held at once
// meanwhile (what a person feels as a stall).
#include "bench_marks.h"
#include "page_window.h"

#include "core/kelvora_api.h"
#include "ui/common/loader.h"
#include "ui/organizer_screens/meeting/attendance_screen.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>

namespace bench {

namespace {

const QString organizer = QStringLiteral("mussa@example.com");
const QString meetingPage = QStringLiteral("admin/meeting");

// QCoro's waitFor does not come back from a task that throws: each call catches its failure inside a
// coroutine and hands back the reason instead.
QCoro::Task<QString> changeTask(KelvoraApi *api, Params fields)
{
    try {
        co_await api->page(meetingPage, fields);
    } catch (const ApiException &e) {
        co_return fields.value(0).second + QStringLiteral(": ") + e.message;
    }
    co_return QString();
}

QCoro::Task<QJsonObject> getTask(KelvoraApi *api, QString *error)
{
    try {
        co_return co_await api->get(QStringLiteral("meeting"));
    } catch (const ApiException &e) {
        *error = e.message;
    }
    co_return QJsonObject();
}

// Posts one change of the meeting; the reason when it was refused.
QString change(KelvoraApi &api, const QString &csrf, Params fields)
{
    fields.append({QStringLiteral("csrf_token"), csrf});
    return QCoro::waitFor(changeTask(&api, fields));
}

QJsonObject meetingNow(KelvoraApi &api, QString *error)
{
    return QCoro::waitFor(getTask(&api, error));
}

// A meeting with `present` members marked present and a motion open; the reason when it could not be set up.
QString setUp(KelvoraApi &api, int present)
{
    QString error;
    const QJsonObject before = meetingNow(api, &error);
    const QString csrf = before.value(QStringLiteral("csrf")).toString();
    if (error.isEmpty() && !before.value(QStringLiteral("meeting")).isNull())
        error = change(api, csrf, {{QStringLiteral("do"), QStringLiteral("end")}});
    // The quorum is the members marked present: met, so that the motion can be opened.
    if (error.isEmpty())
        error = change(api, csrf,
                       {{QStringLiteral("do"), QStringLiteral("start")},
                        {QStringLiteral("title"), QStringLiteral("Mkutano Mkuu")},
                        {QStringLiteral("quorum_type"), QStringLiteral("count")},
                        {QStringLiteral("quorum_value"), QString::number(present)},
                        {QStringLiteral("proxy_max"), QStringLiteral("1")}});
    if (!error.isEmpty())
        return error;
    const QJsonArray members = meetingNow(api, &error).value(QStringLiteral("absent_list")).toArray();
    for (int i = 0; i < present && i < members.size() && error.isEmpty(); ++i) {
        const qint64 id = members.at(i).toObject().value(QStringLiteral("id")).toInteger();
        error = change(api, csrf,
                       {{QStringLiteral("do"), QStringLiteral("mark_present")},
                        {QStringLiteral("member_id"), QString::number(id)}});
        if ((i + 1) % 500 == 0)
            std::fprintf(stderr, "meeting: %d marked present\n", i + 1);
    }
    if (error.isEmpty())
        error = change(api, csrf,
                       {{QStringLiteral("do"), QStringLiteral("add_motion")},
                        {QStringLiteral("title"), QStringLiteral("Kupitisha bajeti")},
                        {QStringLiteral("details"), QString()},
                        {QStringLiteral("majority"), QStringLiteral("simple")}});
    if (!error.isEmpty())
        return error;
    const QJsonArray motions = meetingNow(api, &error).value(QStringLiteral("motions")).toArray();
    if (!error.isEmpty())
        return error;
    return change(api, csrf,
                  {{QStringLiteral("do"), QStringLiteral("open_motion")},
                   {QStringLiteral("motion_id"),
                    QString::number(motions.last().toObject().value(QStringLiteral("id")).toInteger())}});
}

QCoro::Task<QString> logInTask(AppState *state)
{
    try {
        if (co_await state->login(organizer, QStringLiteral("kura1234")))
            co_return QStringLiteral("%1 has several accounts").arg(organizer);
    } catch (const ApiException &e) {
        co_return e.message;
    }
    co_return QString();
}

// What the program's client does with an answer's body: checks it is UTF-8 and reads the JSON object.
QJsonObject readAsTheClientDoes(const QByteArray &body)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The attendance page of the chair's screen, opened as the chair opens it, and each poll after a change
// of the meeting (one more member marked present by another session) until its frame is drawn.
void measureAttendance(const Options &options, const QUrl &service, KelvoraApi &api, const QJsonObject &answer,
                       const QString &name, Results &results)
{
    PageWindow view(service);
    QString error;
    if (!view.login(organizer, QStringLiteral("kura1234"), &error) ||
        !view.open(QStringLiteral("qrc:/Kelvora/ui/organizer_screens/meeting/MeetingScreenPage.qml"), QSize(1280, 800),
                   {}, &error)) {
        results.fail(QStringLiteral("%1: the attendance page did not open: %2").arg(name, error));
        return;
    }
    auto *meeting = view.page()->property("screen").value<MeetingScreen *>();
    if (!meeting || !waitUntil([meeting] { return meeting->live(); }, 60000)) {
        results.fail(name + QStringLiteral(": the chair's meeting did not load"));
        return;
    }
    // Only the polls asked for here.
    meeting->setPollInterval(24 * 3600 * 1000);
    QVariant opened;
    QMetaObject::invokeMethod(view.page(), "openAttendance", Q_RETURN_ARG(QVariant, opened));
    auto *page = opened.value<QObject *>();
    auto *attendance = page ? page->property("screen").value<AttendanceScreen *>() : nullptr;
    if (!attendance || !waitUntil([attendance] { return attendance->absentCount() > 0; }, 60000)) {
        results.fail(name + QStringLiteral(": the attendance page did not show its lists"));
        return;
    }

    // The window's render thread may swap frames: the flag is guarded.
    std::mutex lock;
    bool drawn = false;
    QObject::connect(
        view.window(), &QQuickWindow::frameSwapped, view.window(),
        [&] {
            const std::lock_guard<std::mutex> guard(lock);
            drawn = true;
        },
        Qt::DirectConnection);
    // A timer that should tick every millisecond: the longest gap between two ticks is the longest the
    // thread was busy with something else.
    double lastTick = 0, longest = 0;
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const double now = nowMs();
        longest = std::max(longest, now - lastTick);
        lastTick = now;
    });

    const QString csrf = answer.value(QStringLiteral("csrf")).toString();
    const QJsonArray absent = answer.value(QStringLiteral("absent_list")).toArray();
    const int rounds = options.quick ? 3 : qMax(options.runs, 10);
    // One change of the meeting by another session, then a poll of the chair's screen until the frame with
    // the change is drawn: the time, and the longest the thread was held meanwhile.
    const auto round = [&](const Params &fields, const std::function<bool()> &shownNow, QList<double> &shown,
                           QList<double> &held) {
        error = change(api, csrf, fields);
        if (!error.isEmpty())
            return false;
        longest = 0;
        lastTick = nowMs();
        probe.start();
        const double began = nowMs();
        meeting->loader()->poll();
        bool updated = false;
        const bool done = waitUntil(
            [&] {
                if (!updated && shownNow()) {
                    updated = true;
                    const std::lock_guard<std::mutex> guard(lock);
                    drawn = false;
                    view.window()->update();
                }
                const std::lock_guard<std::mutex> guard(lock);
                return updated && drawn;
            },
            30000);
        const double end = nowMs();
        probe.stop();
        if (!done)
            error = QStringLiteral("the change was not drawn");
        shown.append(end - began);
        held.append(longest);
        return done;
    };
    QList<double> markShown, markHeld, motionShown, motionHeld;
    for (int i = 0; i < rounds && i < absent.size(); ++i) {
        const qint64 id = absent.at(i).toObject().value(QStringLiteral("id")).toInteger();
        const int before = attendance->presentCount();
        const int motions = meeting->motions()->count();
        if (!round(
                {{QStringLiteral("do"), QStringLiteral("mark_present")},
                 {QStringLiteral("member_id"), QString::number(id)}},
                [&] { return attendance->presentCount() == before + 1; }, markShown, markHeld) ||
            !round(
                {{QStringLiteral("do"), QStringLiteral("add_motion")},
                 {QStringLiteral("title"), QStringLiteral("Hoja %1").arg(i + 2)},
                 {QStringLiteral("details"), QString()},
                 {QStringLiteral("majority"), QStringLiteral("simple")}},
                [&] { return meeting->motions()->count() == motions + 1; }, motionShown, motionHeld)) {
            results.fail(QStringLiteral("%1: attendance page: %2").arg(name, error));
            return;
        }
    }
    const auto add = [&](const QString &what, const QList<double> &shown, const QList<double> &held) {
        results.add(
            QStringLiteral("%1: attendance page, %2: drawn, median ms (of %3)").arg(name, what).arg(shown.size()),
            fixed(median(shown), 1));
        results.add(
            QStringLiteral("%1: attendance page, %2: longest the interface was held, median ms").arg(name, what),
            fixed(median(held), 1));
        results.add(QStringLiteral("%1: attendance page, %2: longest the interface was held, worst ms").arg(name, what),
                    fixed(*std::max_element(held.begin(), held.end()), 1));
    };
    add(QStringLiteral("one more present"), markShown, markHeld);
    add(QStringLiteral("a motion added"), motionShown, motionHeld);
}

} // namespace

void measureMeeting(const Options &options, Results &results)
{
    StandIn large(options.sandbox, QStringLiteral("large"));
    if (!large.error().isEmpty()) {
        results.fail(QStringLiteral("Meeting of 10,000: ") + large.error());
        return;
    }
    MemoryStore store;
    Platform platform;
    platform.store = &store;
    AppState state(large.url(), platform);
    QCoro::waitFor(state.start());
    const int present = options.quick ? 100 : 3000;
    QString error = QCoro::waitFor(logInTask(&state));
    if (error.isEmpty())
        error = setUp(state.api(), present);
    if (!error.isEmpty()) {
        results.fail(QStringLiteral("Meeting of 10,000 not measured: ") + error);
        return;
    }

    KelvoraApi &api = state.api();
    const int polls = options.quick ? 3 : qMax(options.runs, 10) * 3;
    QList<double> fetch, cpu;
    QJsonObject answer;
    for (int i = 0; i < polls; ++i) {
        const double began = nowMs();
        const double cpuBefore = bench_marks::cpuMs();
        answer = meetingNow(api, &error);
        fetch.append(nowMs() - began);
        cpu.append(bench_marks::cpuMs() - cpuBefore);
        if (!error.isEmpty()) {
            results.fail(QStringLiteral("Meeting of 10,000 not measured: ") + error);
            return;
        }
    }
    const qsizetype here = answer.value(QStringLiteral("present_list")).toArray().size();
    const qsizetype away = answer.value(QStringLiteral("absent_list")).toArray().size();
    if (here != present || here + away != 10000) {
        results.fail(QStringLiteral("Meeting of 10,000 not measured: the answer lists %1 present and %2 absent")
                         .arg(here)
                         .arg(away));
        return;
    }

    // The same answer's bytes, read again and again: the reading alone, without the service's work.
    const QByteArray body = QJsonDocument(answer).toJson(QJsonDocument::Compact);
    QList<double> parse, read;
    for (int i = 0; i < polls; ++i) {
        double began = nowMs();
        const QJsonDocument doc = QJsonDocument::fromJson(body);
        parse.append(nowMs() - began);
        began = nowMs();
        const QJsonObject object = readAsTheClientDoes(body);
        read.append(nowMs() - began);
        if (!doc.isObject() || object.isEmpty()) {
            results.fail(QStringLiteral("Meeting of 10,000: the answer did not read back"));
            return;
        }
    }
    const QString name = QStringLiteral("Chair's meeting, 10,000 members (%1 present)").arg(present);
    results.add(QStringLiteral("%1: answer, KB").arg(name), fixed(body.size() / 1024.0, 0));
    results.add(QStringLiteral("%1: poll fetched and read, median ms (of %2)").arg(name).arg(polls),
                fixed(median(fetch), 1));
    results.add(QStringLiteral("%1: poll fetched and read, 90th percentile ms").arg(name),
                fixed(percentile(fetch, 90), 1));
    results.add(QStringLiteral("%1: the program's CPU time of one poll, median ms").arg(name), fixed(median(cpu), 1));
    results.add(QStringLiteral("%1: JSON parse alone, median ms").arg(name), fixed(median(parse), 1));
    results.add(QStringLiteral("%1: UTF-8 check and parse as the client reads, median ms").arg(name),
                fixed(median(read), 1));
    measureAttendance(options, large.url(), api, answer, name, results);
}

} // namespace bench

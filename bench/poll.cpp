// The meeting poll: the CPU time (every thread of the program) of one poll cycle of the member's meeting
// screen, open on a live meeting with a motion: the request, the answer read, the page brought up to date
// and whatever it draws. A window of time with one poll and an equal window without any take turns; the
// poll's cost is the difference of their medians, so what the program does while idle is not counted.
#include "bench_marks.h"
#include "page_window.h"
#include "ui/common/loader.h"
#include "ui/member_meeting_screen/member_meeting_screen.h"

#include <atomic>
#include <cstdio>

namespace bench {

namespace {

// A poll window: the poll's timer fires once, `tickMs` into it (the next tick would come after it ends),
// and the window lasts long enough after the tick for the answer of a loopback service and its frames.
constexpr int tickMs = 400;
constexpr int windowMs = 700;
constexpr int never = 24 * 3600 * 1000;

} // namespace

void measurePoll(const Options &options, const QUrl &standIn, Results &results)
{
    std::atomic<int> frames{0}; // counted on the render thread, so made before the window
    PageWindow view(standIn);
    QString error;
    // A member of the demo's room with a live meeting and an open motion.
    if (!view.login(QStringLiteral("0712345678"), QStringLiteral("kura1234"), &error) ||
        !view.open(QStringLiteral("qrc:/Kelvora/ui/member_meeting_screen/MemberMeetingScreenPage.qml"), {420, 860}, {},
                   &error)) {
        results.fail(QStringLiteral("Meeting poll not measured: ") + error);
        return;
    }
    auto *screen = view.page()->property("screen").value<MemberMeetingScreen *>();
    if (!screen ||
        !waitUntil(
            [&] { return screen->hasData() && view.find(QStringLiteral("meeting")) && view.window()->isExposed(); },
            30000)) {
        results.fail(QStringLiteral("Meeting poll not measured: the meeting did not show"));
        return;
    }
    QObject::connect(
        view.window(), &QQuickWindow::frameSwapped, view.window(), [&] { ++frames; }, Qt::DirectConnection);
    if (!screen->view().value(QStringLiteral("hasMotion")).toBool()) {
        results.fail(QStringLiteral("Meeting poll not measured: the stand-in's meeting has no motion"));
        return;
    }
    // The poll's own timer starts each cycle: set to fire once inside a poll window, else never.
    screen->setPollInterval(never);
    int answers = 0;
    QObject::connect(screen->loader(), &Loader::finished, screen, [&] { ++answers; });
    waitUntil([] { return false; }, windowMs); // the first load's last frames

    QList<double> poll, idle, drawn;
    const int cycles = options.quick ? 2 : qMax(options.runs, 10) * 2;
    for (int run = 0; run < cycles; ++run) {
        for (int side = 0; side < 2; ++side) {
            const bool polling = (run + side) % 2 == 0;
            const int before = answers;
            const double cpu = bench_marks::cpuMs();
            if (polling)
                screen->setPollInterval(tickMs);
            waitUntil([] { return false; }, windowMs);
            screen->setPollInterval(never);
            const double used = bench_marks::cpuMs() - cpu;
            const int drawnNow = frames.exchange(0);
            if (!polling) {
                idle.append(used);
            } else if (answers == before + 1) {
                poll.append(used);
                drawn.append(drawnNow);
            } else {
                results.fail(QStringLiteral("Meeting poll not measured: %1 answers came in a window of one poll")
                                 .arg(answers - before));
                ;
                return;
            }
        }
    }
    std::fprintf(stderr, "poll: %lld cycles\n", static_cast<long long>(poll.size()));
    const double cycle = median(poll) - median(idle);
    results.add(QStringLiteral("Meeting poll: CPU time of one cycle, ms (median of %1, less idle)").arg(poll.size()),
                fixed(cycle, 2));
    results.add(QStringLiteral("Meeting poll: share of one core, one poll every %1 s, %")
                    .arg(MemberMeetingScreen::defaultPollMs / 1000),
                fixed(100 * cycle / MemberMeetingScreen::defaultPollMs, 3));
    results.add(QStringLiteral("Meeting poll: frames drawn in one cycle (median)"), fixed(median(drawn), 0));
}

} // namespace bench

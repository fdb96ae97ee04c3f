// Start: process start to the first frame, for the program and for the floor, then to the home tab's
// cards, with the peak memory of each at that point. The two programs take turns, so that a machine that
// gets busier during the run weighs on both alike.
#include "bench.h"

#include <QMap>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>

namespace bench {

namespace {

// One point in a process's life, as read from a single printed line.
struct Mark
{
    double ms = 0;    // from the process's start
    double cpuMs = 0; // its CPU time by then
    double peakMb = 0;
};

// Runs `program` until it has printed every mark in `wanted`; empty on failure, with the reason in `error`.
QMap<QString, Mark> runOnce(const QString &program, const QStringList &arguments, const QStringList &wanted,
                            QString *error)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KELVORA_BENCH_MARKS"), QStringLiteral("1"));
    // A one-program socket of its own: a Kelvora already open on the machine would otherwise take the
    // start over and this one would end at once.
    const QTemporaryDir socketDir;
    // The directory has a unique name for each call and is removed when the function returns, by
    // which time the process has been told to end and waited for.
    env.insert(QStringLiteral("KELVORA_INSTANCE_NAME"), socketDir.filePath(QStringLiteral("instance.socket")));
    process.setProcessEnvironment(env);
    process.setProgram(program);
    process.setArguments(arguments);
    // Taken before the start call, so the cost of creating the process is part of every mark's
    // time.
    const double spawned = nowMs();
    process.start();
    QMap<QString, Mark> marks;
    QByteArray errors;
    const double deadline = spawned + 60000;
    // Marks are keyed by name and filtered by `wanted`, so a repeated line replaces its entry and
    // the sizes can be compared. The loop also stops at the 60 second deadline or when the process
    // ends.
    while (marks.size() < wanted.size() && nowMs() < deadline && process.state() != QProcess::NotRunning) {
        // Short waits let the deadline and the process state be checked again. They do not blur
        // the figures, because the times come from the printed lines and not from when they are
        // read.
        process.waitForReadyRead(200);
        errors += process.readAllStandardError();
        // Only whole lines are taken; a half-received one stays buffered until the rest arrives.
        while (process.canReadLine()) {
            // mark <name> at <ms> cpu <ms> peak-kb <kB>
            const QList<QByteArray> parts = process.readLine().trimmed().split(' ');
            // The printed time must be on the same clock as `nowMs()`, since `spawned` is
            // subtracted from it. With `spawned` at 5000, "mark first-frame at 5200 cpu 310
            // peak-kb 204800" gives 200 ms, 310 ms of CPU time and 200 MB.
            if (parts.size() == 8 && parts[0] == "mark" && wanted.contains(QString::fromUtf8(parts[1])))
                marks.insert(QString::fromUtf8(parts[1]),
                             {parts[3].toDouble() - spawned, parts[5].toDouble(), parts[7].toDouble() / 1024});
        }
    }
    if (marks.size() < wanted.size()) {
        *error = QStringLiteral("%1 printed %2 of the marks %3 (%4)")
                     .arg(program)
                     .arg(marks.size())
                     .arg(wanted.join(QLatin1Char(' ')), process.state() == QProcess::NotRunning
                                                             ? QStringLiteral("it ended")
                                                             : QStringLiteral("timed out"));
        errors += process.readAllStandardError();
        // Only the last 400 bytes of the error output are added, which keeps the message short and
        // holds what was printed last.
        if (!errors.isEmpty())
            *error += QStringLiteral(": ") + QString::fromUtf8(errors.right(400)).simplified();
        // A partial set is dropped, so callers need only test for empty and never read a missing
        // mark as zeros.
        marks.clear();
    }
    // The program quits on SIGTERM as on closing its window.
    process.terminate();
    // Waiting for the end, by force after 10 seconds, keeps this process from running beside the
    // next one and weighing on its figures.
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    return marks;
}

// The member pointer selects the figure, so one helper serves times, CPU times and memory:
// `pick(cards, &Mark::peakMb)` lists the peaks in run order.
QList<double> pick(const QList<Mark> &marks, double Mark::*field)
{
    QList<double> out;
    for (const Mark &mark : marks)
        out.append(mark.*field);
    return out;
}

} // namespace

// Each run starts both programs once and adds one mark per list; the medians are taken only after
// all runs have succeeded.
void measureStart(const Options &options, const QUrl &service, Results &results)
{
    const QStringList programArgs{QStringLiteral("--service"), service.toString()};
    const QStringList programMarks{QStringLiteral("first-frame"), QStringLiteral("home-cards")};
    const QStringList floorMarks{QStringLiteral("first-frame")};
    QList<Mark> floorFirst, first, cards;
    QString error;
    for (int run = 0; run < options.runs && error.isEmpty(); ++run) {
        // Turns: the floor first in even runs, the program first in odd ones.
        for (int side = 0; side < 2 && error.isEmpty(); ++side) {
            if ((run + side) % 2 == 0) {
                // The floor is started without arguments and is asked for its first frame only, as
                // it has no cards to wait for.
                const QMap<QString, Mark> m = runOnce(options.floor, {}, floorMarks, &error);
                if (!m.isEmpty())
                    floorFirst.append(m.value(QStringLiteral("first-frame")));
            } else {
                const QMap<QString, Mark> m = runOnce(options.program, programArgs, programMarks, &error);
                if (!m.isEmpty()) {
                    first.append(m.value(QStringLiteral("first-frame")));
                    cards.append(m.value(QStringLiteral("home-cards")));
                }
            }
        }
        std::fprintf(stderr, "start: run %d of %d\n", run + 1, options.runs);
    }
    // A single failed start discards the whole measurement, so no median is made from fewer runs
    // than the report names.
    if (!error.isEmpty()) {
        results.fail(QStringLiteral("Start not measured: ") + error);
        return;
    }
    // Each median is taken on its own, so the time and the memory reported may come from different
    // runs.
    const double floorMs = median(pick(floorFirst, &Mark::ms));
    const double firstMs = median(pick(first, &Mark::ms));
    const double cardsMs = median(pick(cards, &Mark::ms));
    const double floorMb = median(pick(floorFirst, &Mark::peakMb));
    const double firstMb = median(pick(first, &Mark::peakMb));
    const double cardsMb = median(pick(cards, &Mark::peakMb));
    const QString runs = QStringLiteral(" (medians of %1 runs)").arg(options.runs);
    results.add(QStringLiteral("Floor: first frame, ms") + runs, fixed(floorMs, 0));
    results.add(QStringLiteral("Kelvora: first frame, ms"), fixed(firstMs, 0));
    results.add(QStringLiteral("Kelvora: home cards shown, ms"), fixed(cardsMs, 0));
    // With a floor of 200 ms, a first frame at 216 ms gives 1.08 and passes, while 224 ms gives
    // 1.12 and fails.
    results.add(QStringLiteral("First frame / floor's first frame"), fixed(firstMs / floorMs, 2),
                QStringLiteral("<= 1.1"), firstMs / floorMs <= 1.1);
    results.add(QStringLiteral("CPU time to first frame / floor's"),
                fixed(median(pick(first, &Mark::cpuMs)) / median(pick(floorFirst, &Mark::cpuMs)), 2));
    // The floor's first frame is the base here too: at 200 ms the cards have until 320 ms.
    results.add(QStringLiteral("Home cards shown / floor's first frame"), fixed(cardsMs / floorMs, 2),
                QStringLiteral("<= 1.6"), cardsMs / floorMs <= 1.6);
    results.add(QStringLiteral("Floor: peak memory at first frame, MB"), fixed(floorMb, 1));
    results.add(QStringLiteral("Peak memory at first frame / floor's"), fixed(firstMb / floorMb, 2));
    results.add(QStringLiteral("Peak memory with home cards / floor's"), fixed(cardsMb / floorMb, 2),
                QStringLiteral("<= 1.3"), cardsMb / floorMb <= 1.3);
}

// Sets two builds of the program side by side, with the same arguments and marks for both. It
// reports figures and ratios but sets no limit, so a slower build does not fail.
void compareStarts(const Options &options, const QUrl &service, Results &results)
{
    const QStringList args{QStringLiteral("--service"), service.toString()};
    const QStringList wanted{QStringLiteral("first-frame"), QStringLiteral("home-cards")};
    // [0]: this build, [1]: the other one.
    QList<Mark> first[2], cards[2];
    const QString programs[2] = {options.program, options.compare};
    QString error;
    for (int run = 0; run < options.runs && error.isEmpty(); ++run) {
        for (int turn = 0; turn < 2 && error.isEmpty(); ++turn) {
            // The order flips each run: this build then the other in run 0, the other then this
            // one in run 1. Neither build gains from always going first.
            const int side = (run + turn) % 2;
            const QMap<QString, Mark> m = runOnce(programs[side], args, wanted, &error);
            if (!m.isEmpty()) {
                first[side].append(m.value(QStringLiteral("first-frame")));
                cards[side].append(m.value(QStringLiteral("home-cards")));
            }
        }
        std::fprintf(stderr, "start: run %d of %d\n", run + 1, options.runs);
    }
    if (!error.isEmpty()) {
        results.fail(QStringLiteral("Starts not compared: ") + error);
        return;
    }
    const QString runs = QStringLiteral(" (medians of %1 runs each, in turns)").arg(options.runs);
    // Each row names a figure, the pair of lists it comes from and the field to read. `marks`
    // points at the first of the two lists, so index 0 is this build and index 1 the compared one.
    const struct
    {
        QString name;
        QList<Mark> *marks;
        double Mark::*field;
        int decimals;
    } figures[] = {{QStringLiteral("first frame, ms"), first, &Mark::ms, 0},
                   {QStringLiteral("CPU time to the first frame, ms"), first, &Mark::cpuMs, 0},
                   {QStringLiteral("home cards shown, ms"), cards, &Mark::ms, 0},
                   {QStringLiteral("peak memory with home cards, MB"), cards, &Mark::peakMb, 1}};
    for (const auto &figure : figures) {
        const double here = median(pick(figure.marks[0], figure.field));
        const double other = median(pick(figure.marks[1], figure.field));
        results.add(QStringLiteral("This build: ") + figure.name + runs, fixed(here, figure.decimals));
        results.add(QStringLiteral("Compared build: ") + figure.name, fixed(other, figure.decimals));
        // The name is cut at its first comma to drop the unit, so "first frame, ms" becomes "first
        // frame". A ratio above 1 means this build needs less: 220 against 200 gives 1.1.
        results.add(QStringLiteral("Compared / this, ") + figure.name.section(QLatin1Char(','), 0, 0),
                    fixed(other / here, 3));
    }
}

} // namespace bench

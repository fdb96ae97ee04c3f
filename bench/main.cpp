// kelvora-bench: measures the program against its goals and prints the table (see README, Performance).
#include "bench.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QSysInfo>
#include <QThread>

#include <cstdio>
#include <memory>

namespace {

// The first "model name" line stands for the whole machine. Where the file is missing or has no
// such line, the architecture's name is given instead.
QString cpuName()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    if (cpuinfo.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1)).trimmed();
        }
    }
    return QSysInfo::currentCpuArchitecture();
}

// The machine's load average (1, 5, 15 minutes): other work on the machine weighs on every figure.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // Fields 0 to 2 are the three averages: "0.52 0.58 0.61 1/467 9001" becomes "0.52 0.58 0.61".
    return QString::fromUtf8(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// The load at the start is handed in because it has to be read before the measures run. The load
// at the end is read in here, so this must be called after the last measure.
QString table(const bench::Results &results, const bench::Options &options, const QString &loadAtStart)
{
    QString out;
    out += QStringLiteral("Kelvora benchmark, %1\n").arg(QDateTime::currentDateTime().toString(Qt::ISODate));
    out += QStringLiteral("Machine: %1, %2 logical CPUs, %3; display: %4\n")
               .arg(cpuName())
               .arg(QThread::idealThreadCount())
               .arg(QSysInfo::prettyProductName(), QGuiApplication::platformName());
    out += QStringLiteral("Load average: %1 at the start, %2 at the end\n").arg(loadAtStart, loadAverage());
    if (options.quick)
        out += QStringLiteral("Quick mode: too few runs for the figures to mean anything.\n");
    out += QLatin1Char('\n');
    // Starts at the length of the heading "Figure", then grows to the longest figure, so the first
    // column fits every row.
    int width = 6;
    for (const bench::Row &row : results.rows)
        width = qMax(width, int(row.figure.size()));
    auto line = [&](const QString &a, const QString &b, const QString &c, const QString &d) {
        // A negative field width pads on the right and a positive one on the left: texts line up
        // at the left, values at the right.
        out += QStringLiteral("| %1 | %2 | %3 | %4 |\n").arg(a, -width).arg(b, 8).arg(c, -8).arg(d, -6);
    };
    line(QStringLiteral("Figure"), QStringLiteral("Value"), QStringLiteral("Goal"), QStringLiteral("Goal?"));
    // Each run of dashes is two longer than its column, for the spaces around a cell. The value
    // column has 9 dashes and a colon instead of 10 dashes, which Markdown reads as right-aligned.
    // A change to the widths in the row format above has to be made here too.
    out += QStringLiteral("|%1|%2:|%3|%4|\n")
               .arg(QString(width + 2, QLatin1Char('-')), QString(9, QLatin1Char('-')), QString(10, QLatin1Char('-')),
                    QString(8, QLatin1Char('-')));
    for (const bench::Row &row : results.rows)
        line(row.figure, row.value, row.goal, row.verdict);
    for (const QString &note : results.notes)
        out += QStringLiteral("\nNot measured: %1\n").arg(note);
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    // The event loop the program runs (host/main.cpp): Qt's own, not GLib's.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // The application object sets up the event dispatcher as it is constructed, so the variable
    // above has to be set before this line.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kelvora-bench"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Measures Kelvora's start, requests, poster, meeting poll, long lists and the chair's meeting "
                       "against their goals and prints "
                       "the table. The program and the floor take turns; every figure is a median, a "
                       "percentile or a ratio of medians of one run."));
    parser.addHelpOption();
    const QCommandLineOption quick(QStringLiteral("quick"), QStringLiteral("A few runs of everything (a smoke test)."));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs of each side (default 10)."),
                                  QStringLiteral("N"), QStringLiteral("10"));
    const QCommandLineOption service(QStringLiteral("service"),
                                     QStringLiteral("Measure start and requests against this service address "
                                                    "instead of a stand-in started here."),
                                     QStringLiteral("URL"));
    const QCommandLineOption only(
        QStringLiteral("only"),
        QStringLiteral("Only these measures: start, requests, poster, poll, lists, model, meeting (comma list)."),
        QStringLiteral("LIST"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Also write the table to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption compare(
        QStringLiteral("compare"),
        QStringLiteral("Start this build and PROGRAM (another build of kelvora) in turns and compare their "
                       "start figures, instead of comparing this build with the floor."),
        QStringLiteral("PROGRAM"));
    parser.addOptions({quick, runs, service, only, out, compare});
    // Ends the process itself after --help or on an unknown option, so nothing below runs then.
    parser.process(app);

    bench::Options options;
    options.quick = parser.isSet(quick);
    // --quick wins over --runs. Text that is not a number reads as 0 and is raised to 1, so there
    // is at least one run.
    options.runs = options.quick ? 2 : qMax(1, parser.value(runs).toInt());
    options.requests = options.quick ? 20 : 1000;
    options.program = QStringLiteral(KELVORA_BIN);
    options.floor = QStringLiteral(KELVORA_FLOOR_BIN);
    options.sandbox = QStringLiteral(KELVORA_SANDBOX_BIN);
    options.compare = parser.value(compare);
    // Names are compared exactly, case and spaces included. Empty parts are dropped, so
    // "start,,poll" gives two names, and "," gives an empty list, which means every measure.
    if (parser.isSet(only))
        options.only = parser.value(only).split(QLatin1Char(','), Qt::SkipEmptyParts);
    auto wanted = [&](const QString &name) { return options.only.isEmpty() || options.only.contains(name); };

    // Read before any measure, so that the benchmark's own work does not count in it.
    const QString loadAtStart = loadAverage();
    bench::Results results;
    // The stand-in service with the demo data, started before anything is timed.
    std::unique_ptr<bench::StandIn> demo;
    // Starts the demo service at the first call and hands the same one to later callers; it then
    // runs until main returns. A run whose measures don't ask for it never starts it. After a
    // failed start the URL is empty, which makes the caller skip its measure, and each further
    // call reports the failure again without another attempt.
    auto standIn = [&]() -> QUrl {
        if (!demo)
            demo = std::make_unique<bench::StandIn>(options.sandbox, QStringLiteral("demo"));
        if (!demo->error().isEmpty())
            results.fail(demo->error());
        return demo->url();
    };
    // Stays empty without --service, and the start and request measures then fall back to the demo
    // service.
    const QUrl target = parser.isSet(service) ? QUrl(parser.value(service)) : QUrl();
    if (wanted(QStringLiteral("start"))) {
        const QUrl url = target.isEmpty() ? standIn() : target;
        // --compare replaces the comparison with the floor; the two are never both run.
        if (!url.isEmpty() && options.compare.isEmpty())
            bench::measureStart(options, url, results);
        else if (!url.isEmpty())
            bench::compareStarts(options, url, results);
    }
    if (wanted(QStringLiteral("requests"))) {
        const QUrl url = target.isEmpty() ? standIn() : target;
        if (!url.isEmpty())
            bench::measureRequests(options, url, results);
    }
    if (wanted(QStringLiteral("poster"))) {
        // The poster and poll measures use the demo service even when --service is given.
        const QUrl url = standIn();
        if (!url.isEmpty())
            bench::measurePoster(options, url, results);
    }
    if (wanted(QStringLiteral("poll"))) {
        const QUrl url = standIn();
        if (!url.isEmpty())
            bench::measurePoll(options, url, results);
    }
    // The address is left empty because this measure ignores it and starts a service of its own
    // with the large data. The meeting measure does the same.
    if (wanted(QStringLiteral("lists")))
        bench::measureLists(options, QUrl(), results);
    if (wanted(QStringLiteral("model")))
        bench::measureModel(options, results);
    if (wanted(QStringLiteral("meeting")))
        bench::measureMeeting(options, results);

    const QString text = table(results, options, loadAtStart);
    // Printed before the file is tried, so a path that cannot be written does not cost the figures
    // of a long run.
    std::fputs(qPrintable(text), stdout);
    if (parser.isSet(out)) {
        QFile file(parser.value(out));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
            std::fprintf(stderr, "kelvora-bench: cannot write %s\n", qPrintable(parser.value(out)));
            return 1;
        }
    }
    // A run without a single row also counts as failed, for example --only with a name that
    // matches no measure.
    return results.failed || results.rows.isEmpty() ? 1 : 0;
}

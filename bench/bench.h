#pragma once

// kelvora-bench: how quickly the program starts, talks to the service, makes a poster and scrolls long
// lists. Every figure is a ratio to a yardstick measured in the same run, or a median or percentile of
// many runs, so that a busy machine moves it little.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <optional>

namespace bench {

struct Options
{
    bool quick = false; // a few runs of everything: shows the program works, its figures mean little
    int runs = 10;      // runs of each side of a comparison (at least ten for a figure worth reading)
    int requests = 1000;
    QUrl service; // the service to measure against; empty: a stand-in service started here
    QString program, floor, sandbox;
    // Another build of the program to start in turns with this one ("--compare"): the start measure then
    // compares the two instead of this one with the floor.
    QString compare;
    QStringList only; // the measures to run; empty: all
};

// One line of the table: what, the figure, the goal, and whether it is met.
struct Row
{
    QString figure;
    QString value;
    QString goal;
    QString verdict; // "met", "missed", or "" when the figure has no goal
};

struct Results
{
    QList<Row> rows;
    QStringList notes; // what could not be measured, and why

    void fail(const QString &why) { notes.append(why), failed = true; }
    bool failed = false; // a measure could not be taken (the program exits with 1)

    void add(const QString &figure, const QString &value, const QString &goal = {}, std::optional<bool> met = {})
    {
        rows.append({figure, value, goal, met ? (*met ? QStringLiteral("met") : QStringLiteral("missed")) : QString()});
        // As it comes, so that a run cut short still shows what it measured.
        std::fprintf(stderr, "%s: %s\n", qPrintable(figure), qPrintable(value));
    }
};

double median(QList<double> values);
// The p-th percentile (0..100) by the nearest rank.
double percentile(QList<double> values, double p);
double nowMs(); // the monotonic clock the program's timing marks use, in ms
QString fixed(double value, int decimals = 1);
// Runs the event loop until `done` says yes or `timeoutMs` passed; whether it said yes. It sleeps between
// events (a wake-up every 20 ms), so that waiting takes no CPU from what is measured.
bool waitUntil(const std::function<bool()> &done, int timeoutMs);

// A stand-in service started for the run, ended with it.
class StandIn
{
public:
    StandIn(const QString &program, const QString &seed);
    ~StandIn();
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;
    QUrl url() const { return m_url; }
    QString error() const { return m_error; }

private:
    QProcess m_process;
    QUrl m_url;
    QString m_error;
};

void measureStart(const Options &options, const QUrl &service, Results &results);
// This build against `options.compare`, both started in turns against the same service.
void compareStarts(const Options &options, const QUrl &service, Results &results);
void measureRequests(const Options &options, const QUrl &service, Results &results);
void measurePoster(const Options &options, const QUrl &standIn, Results &results);
void measureLists(const Options &options, const QUrl &standIn, Results &results);
void measurePoll(const Options &options, const QUrl &standIn, Results &results);
void measureModel(const Options &options, Results &results);
void measureMeeting(const Options &options, Results &results);

} // namespace bench

// kelvora-sandbox: the stand-in voting service for the demo and the end-to-end tests.
#include "db.h"
#include "http_server.h"
#include "log.h"
#include "seed.h"
#include "service.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

// Reads the options, prepares the SQLite database, registers the routes on one Service and serves
// them over HTTP until the event loop ends. Each step needs the ones before it: options are
// checked before the database is touched, the tables exist before the Service is built on the Db,
// and the routes are added before the server listens. Db, Service and HttpServer are locals
// declared in the order they depend on each other, so the server, whose callbacks refer to the
// Service, is destroyed first. A failed step prints one message to standard error and returns 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kelvora-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Stand-in voting service for the Kelvora demo and tests. Listens on 127.0.0.1 only and prints its "
        "address on the first line of standard output."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (0 picks a free one)."), QStringLiteral("N"),
                                        QStringLiteral("0"));
    const QCommandLineOption dbOption(QStringLiteral("db"),
                                      QStringLiteral("SQLite database file (default: in memory)."),
                                      QStringLiteral("FILE"), QStringLiteral(":memory:"));
    const QCommandLineOption seedOption(QStringLiteral("seed"),
                                        QStringLiteral("Start from the demo data, the demo data with long lists "
                                                       "(large) or nothing; wipes an existing database file. "
                                                       "Default: demo data for a new database."),
                                        QStringLiteral("demo|empty|large"));
    const QCommandLineOption logOption(QStringLiteral("log"),
                                       QStringLiteral("Write the log to FILE (default: standard error)."),
                                       QStringLiteral("FILE"));
    const QCommandLineOption testOption(
        QStringLiteral("test-endpoints"),
        QStringLiteral("Serve the test endpoints under /_sandbox/ (SMS codes, faults, the clock). Only for tests: "
                       "anyone on this computer can reach them."));
    parser.addOptions({portOption, dbOption, seedOption, logOption, testOption});
    // process() ends the program itself for --help or an option it does not know, so the code
    // below only sees a command line that parsed.
    parser.process(app);

    auto fail = [](const QString &message) {
        std::fprintf(stderr, "kelvora-sandbox: %s\n", qPrintable(message));
        return 1;
    };
    bool portOk = false;
    // toUInt() reports failure for text that is not a number and for a negative one. 70000 parses
    // but is over 65535 and refused, so the later cast to quint16 cannot cut the value short.
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535)
        return fail(QStringLiteral("--port takes a number from 0 to 65535"));
    const QString seed = parser.value(seedOption);
    if (parser.isSet(seedOption) && seed != QLatin1String("demo") && seed != QLatin1String("empty") &&
        seed != QLatin1String("large"))
        return fail(QStringLiteral("--seed takes \"demo\", \"empty\" or \"large\""));
    // Opened before the database and the server, so that later Log::line calls go to the file;
    // without --log they go to standard error.
    if (parser.isSet(logOption) && !Log::open(parser.value(logOption)))
        return fail(QStringLiteral("cannot write the log file %1").arg(parser.value(logOption)));

    Db db;
    QString error;
    if (!db.open(parser.value(dbOption), &error))
        return fail(QStringLiteral("cannot open the database: %1").arg(error));
    try {
        // A given --seed drops the tables even when they hold data. Without it an existing schema
        // is left as it is, and only a database without one, such as a new in-memory one, is built
        // and gets the demo data.
        if (parser.isSet(seedOption) || !db.hasSchema()) {
            db.dropAll();
            db.createSchema();
            if (seed == QLatin1String("large"))
                seedLarge(db);
            else if (seed != QLatin1String("empty"))
                seedDemo(db);
        }
    } catch (const DbError &e) {
        return fail(QStringLiteral("cannot prepare the database: %1").arg(QString::fromUtf8(e.what())));
    }

    Service service(db);
    service.testEndpoints = parser.isSet(testOption);
    addAccountRoutes(service);
    addAwardRoutes(service);
    addPublicVoteRoutes(service);
    addBallotRoutes(service);
    addMeetingRoutes(service);
    addDecisionRoutes(service);
    addDashboardRoutes(service);
    addPositionRoutes(service);
    addTimelineRoutes(service);
    addDecisionAdminRoutes(service);
    addMeetingAdminRoutes(service);
    addMemberRoutes(service);
    addNomineeRoutes(service);
    addAwardVoterRoutes(service);
    addTicketRoutes(service);
    addPlanRoutes(service);
    addCreatorRoutes(service);
    addSitePages(service);
    addToolPages(service);

    HttpServer server(
        [&service](const HttpRequest &request, Responder responder) { service.handle(request, responder); },
        [&service](WireError e, const HttpRequest &request) { return service.wireError(e, request); });
    if (!server.listen(quint16(port)))
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1: %2").arg(port).arg(server.errorString()));
    // The real port is known only after listen(): with --port 0 the system picks one, so the base
    // address is built from server.port() and not from `port`.
    service.server = &server;
    service.base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.port()));

    // The first line of standard output is the address: the program and the tests read it.
    std::printf("%s\n", qPrintable(service.base.toString()));
    // Standard output is buffered when it goes to a pipe. Without the flush a program waiting for
    // the address would get nothing while app.exec() runs.
    std::fflush(stdout);
    Log::line(QStringLiteral("listening on %1").arg(service.base.toString()));
    return app.exec();
}

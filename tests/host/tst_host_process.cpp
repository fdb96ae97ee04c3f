#include "program_run.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

using program_run::running;
using program_run::sandboxChildOf;

// The `kelvora` program itself, run as a person or the session runs it: offscreen, in the demo or against
// a service named at start.
class TestHostProcess : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<program_run::Run> m_run;

    bool hasDemo() { return QByteArray(KELVORA_BUILD_SERVICE_URL).isEmpty(); }

    // A stand-in service of the test's own, as the service the program is pointed at.
    struct Service
    {
        QProcess process;
        QByteArray log;
        QUrl url;
        ~Service()
        {
            process.kill();
            process.waitForFinished(5000);
        }
        bool start()
        {
            process.start(QStringLiteral(KELVORA_SANDBOX_BIN), {QStringLiteral("--port"), QStringLiteral("0"),
                                                                QStringLiteral("--seed"), QStringLiteral("demo")});
            if (!process.waitForStarted(10000))
                return false;
            QDeadlineTimer deadline(15000);
            while (!process.canReadLine() && !deadline.hasExpired())
                process.waitForReadyRead(int(deadline.remainingTime()));
            url = QUrl(QString::fromUtf8(process.readLine()).trimmed());
            return url.isValid();
        }
        bool served(const QByteArray &what)
        {
            log += process.readAllStandardError();
            return log.contains(what);
        }
    };

private slots:
    void init() { m_run = std::make_unique<program_run::Run>(); }
    void cleanup() { m_run.reset(); }

    // A crash or `kill -9` gives the program no chance to stop its child: the child must end by itself.
    void killedProgramLeavesNoDemoService()
    {
        if (!hasDemo())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        QVERIFY(m_run->start(QStringLiteral(KELVORA_BIN), {}));
        QVERIFY2(m_run->waitForDemo(), m_run->output().constData());
        m_run->process.kill();
        QVERIFY(m_run->process.waitForFinished(10000));
        QTRY_VERIFY_WITH_TIMEOUT(!running(m_run->sandbox), 10000);
    }

    void terminatedOrInterruptedProgramQuitsCleanly_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void terminatedOrInterruptedProgramQuitsCleanly()
    {
        QFETCH(int, signal);
        if (!hasDemo())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        QVERIFY(m_run->start(QStringLiteral(KELVORA_BIN), {}));
        QVERIFY2(m_run->waitForDemo(), m_run->output().constData());
        ::kill(pid_t(m_run->process.processId()), signal);
        QVERIFY(m_run->process.waitForFinished(15000));
        QVERIFY2(m_run->process.exitStatus() == QProcess::NormalExit, m_run->output().constData());
        QCOMPARE(m_run->process.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!running(m_run->sandbox), 10000);
    }

    // The demo service the program starts is the program's alone: it serves none of the test endpoints
    // (SMS codes, faults, its clock), and when it ends the program stops sending to its port and says so.
    void demoServiceIsTheProgramsAlone()
    {
        if (!hasDemo())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        QVERIFY(m_run->start(QStringLiteral(KELVORA_BIN), {}));
        QVERIFY2(m_run->waitForDemo(), m_run->output().constData());
        const QRegularExpressionMatch listening =
            QRegularExpression(QStringLiteral("listening on (http://127\\.0\\.0\\.1:\\d+/)"))
                .match(QString::fromUtf8(m_run->output()));
        QVERIFY2(listening.hasMatch(), m_run->output().constData());
        const QUrl base(listening.captured(1));
        QNetworkAccessManager net;
        for (const char *path : {"_sandbox/sms", "_sandbox/health", "_sandbox/fault", "_sandbox/requests"}) {
            std::unique_ptr<QNetworkReply> reply(net.get(QNetworkRequest(base.resolved(QUrl(path)))));
            QTRY_VERIFY(reply->isFinished());
            QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        }
        QVERIFY(!m_run->output().contains("demo service ended"));
        ::kill(pid_t(m_run->sandbox), SIGKILL);
        QTRY_VERIFY2_WITH_TIMEOUT(m_run->output().contains("The demo service ended; Kelvora sends nothing more"),
                                  m_run->output().constData(), 10000);
        QCOMPARE(m_run->process.state(), QProcess::Running);
    }

    // A second start hands its link to the running program and ends at once, without a demo service of
    // its own; the running program opens the link: it looks the code up and loads the award.
    void secondStartHandsItsLinkToTheRunningProgram()
    {
        if (!hasDemo())
            QSKIP("This build talks to a configured service: it has no demo to start.");
        QTemporaryDir dir;
        const QMap<QString, QString> socket{
            {QStringLiteral("KELVORA_INSTANCE_NAME"), dir.filePath(QStringLiteral("instance.socket"))}};
        QVERIFY(m_run->start(QStringLiteral(KELVORA_BIN), {}, socket));
        QVERIFY2(m_run->waitForDemo(), m_run->output().constData());
        QVERIFY(!m_run->output().contains("action=find"));
        program_run::Run second;
        QVERIFY(second.start(QStringLiteral(KELVORA_BIN), {QStringLiteral("kelvora://vote/4CC1EF?n=TM01")}, socket));
        QVERIFY(second.process.waitForFinished(15000));
        QVERIFY2(second.process.exitStatus() == QProcess::NormalExit && second.process.exitCode() == 0,
                 second.output().constData());
        QVERIFY2(!second.output().contains("listening on"), second.output().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(m_run->output().contains("action=award"), m_run->output().constData(), 15000);
        QVERIFY(m_run->output().contains("action=find"));
        QCOMPARE(m_run->process.state(), QProcess::Running);
    }

    // "OURS" stands for the address of the test's own service.
    void serviceNamedAtStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable");
        QTest::newRow("--service URL") << QStringList{"--service", "OURS"} << "";
        QTest::newRow("--service=URL") << QStringList{"--service=OURS"} << "";
        QTest::newRow("variable") << QStringList{} << "OURS";
        QTest::newRow("--service over a refused variable")
            << QStringList{"--service", "OURS"} << "http://vote.example/";
    }
    void serviceNamedAtStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        Service service;
        QVERIFY(service.start());
        const QString ours = service.url.toString();
        arguments.replaceInStrings(QStringLiteral("OURS"), ours);
        variable.replace(QStringLiteral("OURS"), ours);
        QVERIFY(
            m_run->start(QStringLiteral(KELVORA_BIN), arguments, {{QStringLiteral("KELVORA_SERVICE_URL"), variable}}));
        // The program greets the named service and starts no demo service of its own.
        QTRY_VERIFY2_WITH_TIMEOUT(service.served("action=me"), m_run->output().constData(), 30000);
        QCOMPARE(sandboxChildOf(m_run->process.processId()), 0);
        m_run->process.terminate();
        QVERIFY(m_run->process.waitForFinished(15000));
        QCOMPARE(m_run->process.exitCode(), 0);
    }

    void refusedServiceEndsTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("why");
        QTest::newRow("plain http elsewhere") << QStringList{"--service", "http://vote.example/"} << ""
                                              << "--service was refused: http:// is accepted only for this computer";
        QTest::newRow("no closing slash in the variable") << QStringList{} << "https://vote.example"
                                                          << "KELVORA_SERVICE_URL was refused: it must end in \"/\"";
        QTest::newRow("empty option") << QStringList{"--service="} << "https://vote.example/"
                                      << "--service was refused: the address is empty";
        QTest::newRow("option without its value") << QStringList{"--service"} << ""
                                                  << "Missing value after";
    }
    void refusedServiceEndsTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, variable);
        QFETCH(QString, why);
        QVERIFY(
            m_run->start(QStringLiteral(KELVORA_BIN), arguments, {{QStringLiteral("KELVORA_SERVICE_URL"), variable}}));
        QVERIFY(m_run->process.waitForFinished(15000));
        const QByteArray output = m_run->output();
        QCOMPARE(m_run->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_run->process.exitCode(), 1);
        QVERIFY2(output.contains(why.toUtf8()), output.constData());
        QVERIFY2(!output.contains("listening on"), output.constData()); // no demo service was started
    }
};

QTEST_GUILESS_MAIN(TestHostProcess)
#include "tst_host_process.moc"

// The positions screen against the stand-in service, for an organizer of each kind of room: a position
// added, renamed and deleted, and a ready-made list applied to a room that has nothing yet; what the
// service then holds is what the screen shows.
#include "sandbox_process.h"
#include "sandbox_session.h"
#include "ui/organizer_screens/positions/positions_screen.h"

#include <QTest>

#include <memory>

namespace {

QStringList names(PositionsScreen *screen)
{
    QStringList out;
    for (const QVariantMap &row : screen->rows()->rows())
        out << row.value("name").toString();
    return out;
}

bool reloaded(PositionsScreen *screen)
{
    return QTest::qWaitFor([&] { return !screen->busy() && screen->loader()->inFlight() == 0; }, 10000);
}

} // namespace

class TestPositionsFlow : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    void init()
    {
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }
    void cleanup() { m_sandbox.reset(); }

    void bothKindsOfRoom_data()
    {
        QTest::addColumn<QString>("organizer");
        QTest::addColumn<QString>("title");
        QTest::newRow("members' election") << "mussa@example.com"
                                           << "Positions";
        QTest::newRow("public award") << "sara@example.com"
                                      << "Categories";
    }
    void bothKindsOfRoom()
    {
        QFETCH(QString, organizer);
        SandboxSession session(m_sandbox->baseUrl(), organizer);
        auto *screen = session.loaded<PositionsScreen>("PositionsScreen {}");
        QTEST(screen->text("title"), "title");
        const QStringList before = names(screen);
        QVERIFY(!before.isEmpty());
        QCOMPARE(screen->body(), QStringLiteral("list"));
        QVERIFY(!screen->templates().isEmpty());

        QVERIFY(await(screen->addNow(QStringLiteral("Auditor"))));
        QVERIFY(reloaded(screen));
        QCOMPARE(names(screen), before + QStringList{"Auditor"});
        const QString id = screen->rows()->rows().last().value("id").toString();

        // The same name again is refused by the service, and the list stays.
        QVERIFY(!await(screen->addNow(QStringLiteral("auditor"))));
        QCOMPARE(names(screen), before + QStringList{"Auditor"});

        QVERIFY(await(screen->renameNow(id, QStringLiteral("Internal Auditor"))));
        QVERIFY(reloaded(screen));
        QCOMPARE(names(screen).last(), QStringLiteral("Internal Auditor"));

        QVERIFY(await(screen->removeNow(id)));
        QVERIFY(reloaded(screen));
        QCOMPARE(names(screen), before);

        // Every position removed: the ready-made lists are offered; one applied without its second name.
        const QList<QVariantMap> all = screen->rows()->rows();
        for (const QVariantMap &row : all)
            QVERIFY(await(screen->removeNow(row.value("id").toString())));
        QVERIFY(reloaded(screen));
        QCOMPARE(screen->body(), QStringLiteral("templates"));
        QStringList chosen = screen->templates().first().toMap().value("names").toStringList();
        QVERIFY(chosen.size() >= 3);
        chosen.removeAt(1);
        QVERIFY(await(screen->applyTemplateNow(chosen)));
        QVERIFY(reloaded(screen));
        QCOMPARE(names(screen), chosen);
        QCOMPARE(screen->body(), QStringLiteral("list"));
        delete screen;
    }
};

QTEST_MAIN(TestPositionsFlow)
#include "tst_positions_flow.moc"

#include "core/app_state.h"
#include "fakes.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

// Every QML file of the module compiles: a page that does not would only show up when someone
// opens it, and one broken piece makes every page that uses it unavailable.
class TestQmlCompiles : public QObject
{
    Q_OBJECT

private slots:
    void everyFileCompiles()
    {
        FakePlatform fakes;
        AppState state(QUrl(QStringLiteral("http://127.0.0.1:9/")), fakes.platform());
        QQmlEngine engine;
        AppState::attach(&engine, &state);
        engine.addImportPath(QStringLiteral("qrc:/"));

        QStringList failures;
        int files = 0;
        QDirIterator it(QStringLiteral(":/Kelvora"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path));
            if (component.isError())
                failures << component.errorString().trimmed();
        }
        QVERIFY2(files > 0, "no QML files found in the module's resources");
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestQmlCompiles)
#include "tst_qml_compiles.moc"

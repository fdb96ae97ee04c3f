#include "core/app_state.h"
#include "desktop_image_picker.h"
#include "desktop_sharer.h"
#include "fakes.h"
#include "host_window.h"
#include "ui/shell/app_ui.h"
#include "url_opener.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The desktop program's window and its native services.
class TestHost : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    void missingInterfaceMeansExitCodeOne()
    {
        FakePlatform platform;
        AppState state(QUrl("http://127.0.0.1:9/"), platform.platform());
        QQmlApplicationEngine engine;
        app_ui::prepareEngine(engine, &state);
        QVERIFY(!showInterface(engine, QUrl("qrc:/KelvoraMissing/ui/shell/Main.qml")));
    }

    void windowOpensAsTheProgramsWindow()
    {
        FakePlatform platform;
        AppState state(QUrl("http://127.0.0.1:9/"), platform.platform());
        QQmlApplicationEngine engine;
        app_ui::prepareEngine(engine, &state);
        QVERIFY(hasAssets());
        QQuickWindow *window = showInterface(engine, app_ui::mainUrl());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->title(), QStringLiteral("Kelvora"));
        QCOMPARE(window->size(), QSize(1280, 720));
        QCOMPARE(window->minimumSize(), QSize(420, 640));
        QCOMPARE(window->position(), QPoint(40, 20));
    }

    void urlOpenerAllows_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://vote.example/download" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/join" << true;
        QTest::newRow("whatsapp web link") << "https://wa.me/?text=Habari%20yako" << true;
        QTest::newRow("whatsapp app link") << "whatsapp://send?text=Habari" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "ms-settings:privacy" << false;
        QTest::newRow("other whatsapp action") << "whatsapp://call?phone=1" << false;
        QTest::newRow("https without host") << "https:///path" << false;
    }
    void urlOpenerAllows()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(DesktopUrlOpener::isAllowed(QUrl(url)), allowed);
    }

    void urlOpenerRefusesAFileAddress()
    {
        DesktopUrlOpener opener;
        QTest::ignoreMessage(QtWarningMsg, "Refused to open an address with the scheme \"file\"");
        QVERIFY(!opener.open(QUrl("file:///tmp/kelvora.html")));
    }

    void sharerPutsTextAndPictureOnTheClipboard()
    {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        DesktopSharer::copyToClipboard(png, QStringLiteral("image/png"), QStringLiteral("Nipigie kura"));
        const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
        QVERIFY(mime);
        QCOMPARE(mime->text(), QStringLiteral("Nipigie kura"));
        QVERIFY(mime->hasImage());
        QCOMPARE(qvariant_cast<QImage>(mime->imageData()).size(), QSize(8, 8));
    }

    void sharerSavesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("poster.png"));
        QVERIFY(DesktopSharer::save(path, "PNGDATA"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("PNGDATA"));
        QVERIFY(!DesktopSharer::save(dir.filePath(QStringLiteral("missing/poster.png")), "x"));
    }

    void imagePickerShowsPicturesOnlyAndNoCamera()
    {
        DesktopImagePicker picker;
        QVERIFY(!picker.hasCamera());
        const QString filter = DesktopImagePicker::nameFilter();
        QVERIFY(filter.contains(QStringLiteral("*.png")));
        QVERIFY(filter.contains(QStringLiteral("*.jpg")));
    }
};

// The file dialogs of the desktop services are widgets.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestHost test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_host.moc"

#include "core/app_state.h"
#include "core/i18n.h"
#include "desktop_file_saver.h"
#include "desktop_image_picker.h"
#include "desktop_sharer.h"
#include "fakes.h"
#include "host_window.h"
#include "service_address.h"
#include "ui/common/toasts.h"
#include "ui/shell/app_ui.h"
#include "url_opener.h"
#include "wait.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray redSquarePng()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// The file dialog the program has open, if any.
QFileDialog *openFileDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QPushButton *dialogButton(QFileDialog *dialog, QDialogButtonBox::StandardButton which)
{
    auto *box = dialog->findChild<QDialogButtonBox *>();
    return box ? box->button(which) : nullptr;
}

QString buttonText(QFileDialog *dialog, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = dialogButton(dialog, which);
    return button ? button->text() : QString();
}

// Presses the button from the event loop, as a click would: the dialog then closes while the program
// waits for its answer.
bool press(QFileDialog *dialog, QDialogButtonBox::StandardButton which)
{
    QPushButton *button = dialogButton(dialog, which);
    return button && QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

} // namespace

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

    // The offscreen screen is narrower than the window the interface asks for, as a laptop's work area
    // at 150 % scaling is.
    void windowOpensFittedToTheScreen()
    {
        FakePlatform platform;
        AppState state(QUrl("http://127.0.0.1:9/"), platform.platform());
        QQmlApplicationEngine engine;
        app_ui::prepareEngine(engine, &state);
        QVERIFY(hasAssets());
        bool hiddenBeforeShow = false;
        bool nativeBeforeShow = false;
        QQuickWindow *window = showInterface(engine, app_ui::mainUrl(), [&](QQuickWindow *w) {
            hiddenBeforeShow = !w->isVisible();
            nativeBeforeShow = w->handle() != nullptr;
        });
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(hiddenBeforeShow);
        QVERIFY(nativeBeforeShow);
        QCOMPARE(window->title(), QStringLiteral("Kelvora"));
        const QRect work = window->screen()->availableGeometry();
        QVERIFY(work.width() < 1280); // so that the window has to be fitted
        QVERIFY(work.contains(window->frameGeometry()));
        const QSize room = work.marginsRemoved(window->frameMargins()).size();
        QCOMPARE(window->size(), QSize(1280, 720).boundedTo(room));
        QCOMPARE(window->minimumSize(), QSize(420, 640).boundedTo(room));
    }

    void fitToWorkArea_data()
    {
        QTest::addColumn<QRect>("work");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QSize>("minimum");
        const QMargins none;
        const QMargins windows(8, 31, 8, 8);
        QTest::newRow("full HD: as asked")
            << QRect(0, 0, 1920, 1040) << none << QRect(40, 20, 1280, 720) << QSize(420, 640);
        QTest::newRow("full HD: the title bar stays on the screen")
            << QRect(0, 0, 1920, 1040) << windows << QRect(40, 31, 1280, 720) << QSize(420, 640);
        QTest::newRow("exactly fits with its frame")
            << QRect(0, 0, 1296, 759) << windows << QRect(8, 31, 1280, 720) << QSize(420, 640);
        QTest::newRow("150 % on 1920x1080, task bar below")
            << QRect(0, 0, 1280, 672) << windows << QRect(8, 31, 1264, 633) << QSize(420, 633);
        QTest::newRow("netbook, no frame known")
            << QRect(0, 0, 1024, 560) << none << QRect(0, 0, 1024, 560) << QSize(420, 560);
        QTest::newRow("task bar on the left")
            << QRect(60, 0, 1860, 1080) << none << QRect(60, 20, 1280, 720) << QSize(420, 640);
        QTest::newRow("panel at the top")
            << QRect(0, 32, 1920, 1048) << none << QRect(40, 32, 1280, 720) << QSize(420, 640);
        QTest::newRow("portrait screen") << QRect(0, 0, 800, 1240) << none << QRect(0, 20, 800, 720) << QSize(420, 640);
        QTest::newRow("second screen on the right")
            << QRect(1920, 0, 1366, 728) << none << QRect(1920, 8, 1280, 720) << QSize(420, 640);
        QTest::newRow("no work area") << QRect() << none << QRect(40, 20, 1280, 720) << QSize(420, 640);
    }
    void fitToWorkArea()
    {
        QFETCH(QRect, work);
        QFETCH(QMargins, frame);
        QFETCH(QRect, geometry);
        QFETCH(QSize, minimum);
        const WindowFit fit = ::fitToWorkArea(work, QRect(40, 20, 1280, 720), QSize(420, 640), frame);
        QCOMPARE(fit.geometry, geometry);
        QCOMPARE(fit.minimum, minimum);
    }

    void serviceAddressRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("problem"); // a part of the reason; empty: accepted
        QTest::newRow("https") << "https://vote.example/"
                               << "";
        QTest::newRow("https with a path and port") << "https://vote.example:8443/kura/"
                                                    << "";
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080/"
                                           << "";
        QTest::newRow("http on ::1") << "http://[::1]:8080/"
                                     << "";
        QTest::newRow("http on localhost") << "http://localhost:8080/"
                                           << "";
        QTest::newRow("http elsewhere") << "http://vote.example/"
                                        << "only for this computer";
        QTest::newRow("http on a local network") << "http://192.168.1.10/"
                                                 << "only for this computer";
        QTest::newRow("no closing slash") << "https://vote.example"
                                          << "must end in \"/\"";
        QTest::newRow("path without closing slash") << "https://vote.example/kura"
                                                    << "must end in \"/\"";
        QTest::newRow("other scheme") << "ftp://vote.example/"
                                      << "must start with https://";
        QTest::newRow("no scheme") << "vote.example/"
                                   << "not a web address";
        QTest::newRow("empty") << ""
                               << "empty";
        QTest::newRow("spaces") << "  "
                                << "empty";
        QTest::newRow("no host") << "https:///kura/"
                                 << "no host";
        QTest::newRow("user and password") << "https://amina:siri@vote.example/"
                                           << "user name or password";
        QTest::newRow("query") << "https://vote.example/?a=1"
                               << "query";
        QTest::newRow("fragment") << "https://vote.example/#top"
                                  << "fragment";
        QTest::newRow("not an address") << "https://vote example/"
                                        << "not a web address";
    }
    void serviceAddressRule()
    {
        QFETCH(QString, address);
        QFETCH(QString, problem);
        const QString reason = serviceAddressProblem(address);
        if (problem.isEmpty())
            QVERIFY2(reason.isEmpty(), qPrintable(reason));
        else
            QVERIFY2(reason.contains(problem), qPrintable(reason));
    }

    void serviceAddressChoice_data()
    {
        QTest::addColumn<QString>("option"); // "-": not given
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("built");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("refused");
        const QString a = "https://a.example/";
        const QString b = "https://b.example/";
        const QString c = "https://c.example/";
        QTest::newRow("demo") << "-"
                              << ""
                              << ""
                              << ""
                              << "the build setting" << false;
        QTest::newRow("build setting") << "-"
                                       << "" << c << c << "the build setting" << false;
        QTest::newRow("variable over the build") << "-" << b << c << b << "KELVORA_SERVICE_URL" << false;
        QTest::newRow("option over both") << a << b << c << a << "--service" << false;
        QTest::newRow("option over the demo") << a << ""
                                              << "" << a << "--service" << false;
        QTest::newRow("refused option, good variable") << "http://a.example/" << b << c << ""
                                                       << "--service" << true;
        QTest::newRow("empty option") << "" << b << c << ""
                                      << "--service" << true;
        QTest::newRow("refused variable") << "-"
                                          << "https://b.example"
                                          << ""
                                          << ""
                                          << "KELVORA_SERVICE_URL" << true;
        QTest::newRow("refused build setting") << "-"
                                               << ""
                                               << "http://c.example/"
                                               << ""
                                               << "the build setting" << true;
    }
    void serviceAddressChoice()
    {
        QFETCH(QString, option);
        QFETCH(QString, variable);
        QFETCH(QString, built);
        QFETCH(QString, url);
        QFETCH(QString, source);
        QFETCH(bool, refused);
        const std::optional<QString> given = option == QLatin1String("-") ? std::nullopt : std::optional(option);
        const ServiceAddress chosen = chooseServiceAddress(given, variable, built);
        QCOMPARE(chosen.url, QUrl(url));
        QCOMPARE(chosen.source, source);
        QCOMPARE(!chosen.problem.isEmpty(), refused);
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
        DesktopSharer::copyToClipboard(redSquarePng(), QStringLiteral("image/png"), QStringLiteral("Nipigie kura"));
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

    // The whole share as the poster runs it: the save dialog in the program's language, then the file
    // and a toast that says what happened.
    void sharerAsksWhereToSaveAndSaysWhatHappened_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("answer"); // the folder chosen in the dialog, or "cancel"
        QTest::addColumn<QString>("toastKey");
        QTest::addColumn<bool>("ok");
        QTest::newRow("saved, Swahili") << "sw"
                                        << "."
                                        << "share_saved" << true;
        QTest::newRow("saved, English") << "en"
                                        << "."
                                        << "share_saved" << true;
        QTest::newRow("cancelled") << "sw"
                                   << "cancel"
                                   << "share_copied" << true;
        QTest::newRow("folder gone meanwhile") << "en"
                                               << "gone"
                                               << "share_not_saved" << false;
    }
    void sharerAsksWhereToSaveAndSaysWhatHappened()
    {
        QFETCH(QString, lang);
        QFETCH(QString, answer);
        QFETCH(QString, toastKey);
        QFETCH(bool, ok);
        FakePlatform platform;
        AppState state(QUrl("http://127.0.0.1:9/"), platform.platform());
        state.setLang(lang);
        Toasts toasts(nullptr);
        DesktopSharer sharer;
        sharer.attach(&state, &toasts);
        const QByteArray png = redSquarePng();
        const QString name = QStringLiteral("kelvora-nipigie-kura-amina.png");

        QCoro::Task<bool> sharing =
            sharer.share(png, name, QStringLiteral("image/png"), QStringLiteral("Nipigie kura https://x.example/"));
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openFileDialog()));
        QCOMPARE(dialog->windowTitle(), i18n::tr(lang, "share_save_title"));
        QCOMPARE(buttonText(dialog, QDialogButtonBox::Save), i18n::tr(lang, "save"));
        QCOMPARE(buttonText(dialog, QDialogButtonBox::Cancel), i18n::tr(lang, "cancel"));
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), name);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Nipigie kura https://x.example/"));

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
        const QString path = QDir::cleanPath(dir.filePath(answer) + QStringLiteral("/poster.png"));
        if (answer == QLatin1String("cancel")) {
            QVERIFY(press(dialog, QDialogButtonBox::Cancel));
        } else {
            dialog->selectFile(path);
            if (answer == QLatin1String("gone"))
                QVERIFY(QDir(dir.filePath(answer)).removeRecursively());
            QVERIFY(press(dialog, QDialogButtonBox::Save));
        }
        QVERIFY(await(std::move(sharing), 10000));
        QCOMPARE(QFile::exists(path), answer == QLatin1String("."));
        if (QFile::exists(path)) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), png);
        }
        QVERIFY(toasts.shown());
        QCOMPARE(toasts.ok(), ok);
        const TextParams where{{QStringLiteral("path"), QDir::toNativeSeparators(path)}};
        QCOMPARE(toasts.text(), i18n::tr(lang, toastKey, where));
        // The dialog is gone once its answer was read.
        QTRY_VERIFY(!openFileDialog());
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    // Saving an export: the dialog in the asked language, with the proposed name and the file kind's
    // filter; a name typed without the suffix gets it; the answer says where it went, or that it did not.
    void fileSaverAsksWhereAndSaves_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("answer"); // what is typed in the dialog, or "cancel"
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("savedAs"); // the file's name in the temporary folder, "" for none
        QTest::newRow("saved, Swahili") << "sw"
                                        << "matokeo.csv" << int(FileSaver::Outcome::Saved) << "matokeo.csv";
        QTest::newRow("suffix added") << "en"
                                      << "results" << int(FileSaver::Outcome::Saved) << "results.csv";
        QTest::newRow("cancelled") << "sw"
                                   << "cancel" << int(FileSaver::Outcome::Cancelled) << "";
        QTest::newRow("folder gone meanwhile") << "en"
                                               << "gone/results.csv" << int(FileSaver::Outcome::Failed) << "";
    }
    void fileSaverAsksWhereAndSaves()
    {
        QFETCH(QString, lang);
        QFETCH(QString, answer);
        QFETCH(int, outcome);
        QFETCH(QString, savedAs);
        FileSaver::Request request;
        request.lang = lang;
        request.titleKey = QStringLiteral("export_save_title");
        request.fileName = QStringLiteral("Matokeo-B7A2C9-2026-03-01.csv");
        request.filterKey = QStringLiteral("export_csv_files");
        request.suffix = QStringLiteral("csv");
        const QByteArray data("\xEF\xBB\xBFChumba,Nafasi\r\n");

        QCoro::Task<FileSaver::Result> saving = desktopFileSaver()->save(request, data);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openFileDialog()));
        QCOMPARE(dialog->windowTitle(), i18n::tr(lang, "export_save_title"));
        QCOMPARE(buttonText(dialog, QDialogButtonBox::Save), i18n::tr(lang, "save"));
        QCOMPARE(dialog->nameFilters().value(0), i18n::tr(lang, "export_csv_files") + " (*.csv)");
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), request.fileName);

        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
        if (answer == QLatin1String("cancel")) {
            QVERIFY(press(dialog, QDialogButtonBox::Cancel));
        } else {
            dialog->selectFile(dir.filePath(answer));
            if (answer.startsWith(QLatin1String("gone/")))
                QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
            QVERIFY(press(dialog, QDialogButtonBox::Save));
        }
        const FileSaver::Result result = await(std::move(saving), 10000);
        QCOMPARE(int(result.outcome), outcome);
        if (!savedAs.isEmpty()) {
            QCOMPARE(result.path, QDir::toNativeSeparators(dir.filePath(savedAs)));
            QFile file(dir.filePath(savedAs));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), data);
        } else if (result.outcome == FileSaver::Outcome::Failed) {
            QCOMPARE(result.path, QDir::toNativeSeparators(dir.filePath(answer)));
        } else {
            QVERIFY(result.path.isEmpty());
        }
        QTRY_VERIFY(!openFileDialog());
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
    }

    void imagePickerAsksInTheProgramsLanguage()
    {
        FakePlatform platform;
        AppState state(QUrl("http://127.0.0.1:9/"), platform.platform());
        DesktopImagePicker picker;
        picker.attach(&state);
        QVERIFY(!picker.hasCamera());
        QVERIFY(DesktopImagePicker::patterns().contains(QStringLiteral("*.png")));
        QVERIFY(DesktopImagePicker::patterns().contains(QStringLiteral("*.jpg")));
        QTemporaryDir dir;
        const QString photo = dir.filePath(QStringLiteral("photo.png"));
        QFile file(photo);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(redSquarePng());
        file.close();

        QCoro::Task<QString> picking = picker.pickImage(false);
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openFileDialog()));
        QCOMPARE(dialog->windowTitle(), i18n::tr("sw", "pick_picture_title"));
        QCOMPARE(buttonText(dialog, QDialogButtonBox::Open), i18n::tr("sw", "file_open"));
        QCOMPARE(buttonText(dialog, QDialogButtonBox::Cancel), i18n::tr("sw", "cancel"));
        QVERIFY(dialog->nameFilters().value(0).startsWith(i18n::tr("sw", "file_pictures") + " ("));
        dialog->selectFile(photo);
        QVERIFY(press(dialog, QDialogButtonBox::Open));
        QCOMPARE(await(std::move(picking), 10000), photo);

        picking = picker.pickImage(false);
        QTRY_VERIFY((dialog = openFileDialog()));
        QVERIFY(press(dialog, QDialogButtonBox::Cancel));
        QCOMPARE(await(std::move(picking), 10000), QString());
        QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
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

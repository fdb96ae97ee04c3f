#include "bench_marks.h"
#include "core/app_state.h"
#include "demo_sandbox.h"
#include "desktop_clipboard.h"
#include "desktop_file_saver.h"
#include "desktop_image_picker.h"
#include "desktop_notifier.h"
#include "desktop_sharer.h"
#include "host_window.h"
#include "install_layout.h"
#include "keychain_store.h"
#include "launch_args.h"
#include "no_haptics.h"
#include "quit_on_signals.h"
#include "service_address.h"
#include "single_instance.h"
#include "ui/common/toasts.h"
#include "ui/shell/app_ui.h"
#include "url_opener.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QNetworkProxyFactory>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

#ifdef Q_OS_WIN
#include "win_host.h"
#endif

namespace {

// The stand-in service: beside the program (a Windows folder, the build tree, where the build puts it
// beside the program), else in the installed program's libexec folder. Nowhere else: a folder named at
// build time may not exist where the program is installed, and whoever makes it would choose what runs.
QString sandboxProgram()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString beside = here.filePath(QStringLiteral("kelvora-sandbox"));
    if (QFileInfo::exists(beside) || QFileInfo::exists(beside + QStringLiteral(".exe")))
        return beside;
    return QDir::cleanPath(here.filePath(QString::fromUtf8(install_layout::sandboxFromBin)));
}

struct Options
{
    ServiceAddress service;
    QString link; // a link to open ("" for none)
};

// The command line: the service's address (the build setting, or the one named with --service or
// KELVORA_SERVICE_URL) and a link to open.
Options readOptions(const QApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kelvora: elections, awards and decisions by phone."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption service(
        QStringLiteral("service"),
        QStringLiteral("The voting service's base address (https://.../; http:// only on this computer). "
                       "Also read from the KELVORA_SERVICE_URL variable. Default: %1.")
            .arg(QStringLiteral(KELVORA_SERVICE_URL).isEmpty() ? QStringLiteral("the demo")
                                                               : QStringLiteral(KELVORA_SERVICE_URL)),
        QStringLiteral("URL"));
    parser.addOption(service);
    parser.addPositionalArgument(
        QStringLiteral("link"),
        QStringLiteral("A link to open: kelvora://award/CODE, kelvora://vote/CODE?n=NOMINEE, kelvora://room/CODE "
                       "or the service's voting address. A program already running opens it."),
        QStringLiteral("[link]"));
    parser.process(app);
    std::optional<QString> option;
    if (parser.isSet(service))
        option = parser.value(service);
    return {
        chooseServiceAddress(option, qEnvironmentVariable("KELVORA_SERVICE_URL"), QStringLiteral(KELVORA_SERVICE_URL)),
        parser.positionalArguments().value(0)};
}

// A start for a link reads nothing else from its command line: the address comes from the variable or
// the build setting.
Options handlerOptions(const QString &link)
{
    return {chooseServiceAddress(std::nullopt, qEnvironmentVariable("KELVORA_SERVICE_URL"),
                                 QStringLiteral(KELVORA_SERVICE_URL)),
            link};
}

// What a later start asks of the window: to come to the front, above the others and with the keyboard.
void bringToFront(QWindow *window)
{
    window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    win_host::attachParentConsole();
    win_host::ComApartment com;
#endif
    // Read before Qt sees anything: a start for a link hands Qt only the program's name.
    const launch_args::Start start = launch_args::read(argc, argv);
    if (start.kind == launch_args::Start::Refused) {
        std::fprintf(stderr, "Kelvora did not start: %s.\n", qPrintable(start.problem));
        return 1;
    }
    const bool forLink = start.kind == launch_args::Start::Handler;
    int qtArgc = forLink ? 1 : argc;
    // Qt's own event loop rather than GLib's: it wakes less often for each request (GLib's turns the
    // socket's write watch on and off). The keychain turns GLib's context itself while it waits for it.
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // The scene graph packs small pictures into one texture as large as the window rounded up to powers of
    // two (2048 by 1024 for the first window: 8 MB, cleared on the first frame). The program's pictures are
    // icons, marks and photos of a few hundred pixels: a 512 by 512 texture holds them (7 MB and 20 ms
    // less at the start with software rendering), and what does not fit gets a texture of its own.
    for (const char *side : {"QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT"}) {
        if (qEnvironmentVariableIsEmpty(side))
            qputenv(side, "512");
    }
    // A widgets application: the desktop's save and open dialogs are widgets.
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora"));
    QApplication::setApplicationVersion(QString::fromUtf8(install_layout::version));
    // The desktop entry's name: Wayland and the task bars match the window to its icon and name by it.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(install_layout::appId));
    QApplication::setWindowIcon(programIcon());
    // The system's proxy for the service and the pictures alike (Qt's default where it was built so, made
    // sure here): on Linux `https_proxy`, `http_proxy` and `no_proxy`, on Windows the system's settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Ctrl+C and the session's end close the window and stop the demo service as the close button does.
    QuitOnSignals quitOnSignals;
#ifdef Q_OS_WIN
    win_host::quitOnConsoleSignals(
        [] { QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection); });
#endif
    const Options options = forLink ? handlerOptions(start.link) : readOptions(app);
    // A program already running takes the link and comes to the front; this one ends at once.
#ifdef Q_OS_WIN
    win_host::letOtherProgramComeForward();
#endif
    SingleInstance instance;
    switch (instance.begin(options.link)) {
    case SingleInstance::HandedOver:
        return 0;
    case SingleInstance::Refused:
        qCritical("Kelvora is running but did not take the link.");
        return 1;
    case SingleInstance::First:
        break;
    }
#ifdef Q_OS_WIN
    win_host::registerLinkScheme();
#endif
    const ServiceAddress &service = options.service;
    if (!service.problem.isEmpty()) {
        qCritical("The service address from %s was refused: %s.", qPrintable(service.source),
                  qPrintable(service.problem));
        return 1;
    }
    if (!app_ui::prepareApplication()) {
        qCritical("The program's fonts are missing.");
        return 1;
    }

    DemoSandbox demo;
    QUrl base = service.url;
    if (base.isEmpty()) {
        base = demo.start(sandboxProgram());
        if (base.isEmpty()) {
            qCritical("The demo service could not be started.");
            return 1;
        }
    }
    if (!KelvoraApi::isAllowedBase(base)) {
        qCritical("The service address must be https:// (http:// only on this computer) and end in \"/\".");
        return 1;
    }

    KeychainStore store;
    DesktopUrlOpener urls;
    DesktopSharer sharer;
    DesktopImagePicker images;
    NoHaptics haptics;
    const std::unique_ptr<DesktopNotifier> notifier(desktopNotifier(nullptr));
    AppState state(base, Platform{&store, &urls, &sharer, &images, &haptics, desktopClipboard(), desktopFileSaver(),
                                  notifier.get()});

    QQmlApplicationEngine engine;
    app_ui::prepareEngine(engine, &state);
    sharer.attach(&state, Toasts::create(&engine, &engine));
    // A demo service that ended leaves its port to whoever takes it next: nothing more goes there.
    QObject::connect(&demo, &DemoSandbox::ended, &state, [&state, &engine] {
        state.api().close();
        qCritical("The demo service ended; Kelvora sends nothing more to its address.");
        Toasts::create(&engine, &engine)->show(state.t(QStringLiteral("demo_ended")), false);
    });
    images.attach(&state);
    const std::function<void(QQuickWindow *)> beforeShow = [&notifier](QQuickWindow *window) {
        notifier->setWindow(window);
        // The benchmark's timing marks (off unless asked for): the first frame, then the home tab's cards.
        bench_marks::watch(window, "home-cards",
                           [](QQuickItem *root) { return bench_marks::holdsShown(root, QStringLiteral("liveCards")); });
#ifdef Q_OS_WIN
        win_host::followTitleBarTheme(reinterpret_cast<HWND>(window->winId()));
#endif
    };
    QQuickWindow *window = showInterface(engine, app_ui::mainUrl(), beforeShow);
    if (!window) {
        qCritical("The interface could not be loaded.");
        return 1;
    }
    // The shell opens a link once it is shown: a guest needs no account for an award's page.
    if (!options.link.isEmpty())
        state.setLinkRequest(options.link);
    QObject::connect(&instance, &SingleInstance::received, window, [&state, window](const QString &link) {
        bringToFront(window);
        if (!link.isEmpty())
            state.setLinkRequest(link);
    });

    state.start();
    return QApplication::exec();
}

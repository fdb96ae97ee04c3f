#include "core/app_state.h"
#include "demo_sandbox.h"
#include "desktop_clipboard.h"
#include "desktop_image_picker.h"
#include "desktop_sharer.h"
#include "host_window.h"
#include "keychain_store.h"
#include "no_haptics.h"
#include "ui/shell/app_ui.h"
#include "url_opener.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#ifdef Q_OS_WIN
#include "win_host.h"
#endif

namespace {

QString sandboxProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kelvora-sandbox");
    if (QFileInfo::exists(beside) || QFileInfo::exists(beside + QStringLiteral(".exe")))
        return beside;
    return QStringLiteral(KELVORA_SANDBOX_PATH);
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    win_host::attachParentConsole();
    win_host::ComApartment com;
#endif
    // A widgets application: the desktop's save and open dialogs are widgets.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kelvora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/img/icon.png")));
    if (!app_ui::prepareApplication()) {
        qCritical("The program's fonts are missing.");
        return 1;
    }

    DemoSandbox demo;
    QUrl base(QStringLiteral(KELVORA_SERVICE_URL));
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
    AppState state(base, Platform{&store, &urls, &sharer, &images, &haptics, desktopClipboard()});

    QQmlApplicationEngine engine;
    app_ui::prepareEngine(engine, &state);
    QQuickWindow *window = showInterface(engine, app_ui::mainUrl());
    if (!window) {
        qCritical("The interface could not be loaded.");
        return 1;
    }
#ifdef Q_OS_WIN
    win_host::followTitleBarTheme(reinterpret_cast<HWND>(window->winId()));
#endif

    state.start();
    return QApplication::exec();
}

#include "app_state.h"
#include "demo_sandbox.h"
#include "keychain_store.h"
#include "url_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>

namespace {

QString sandboxProgram()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/kelvora-sandbox");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(KELVORA_SANDBOX_PATH);
}

void loadFonts()
{
    const QStringList fonts = QDir(QStringLiteral(":/assets/fonts")).entryList({QStringLiteral("*.ttf")});
    for (const QString &font : fonts)
        QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") + font);
    QGuiApplication::setFont(QFont(QStringLiteral("Poppins")));
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Kelvora"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kelvora"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/img/icon.png")));
    loadFonts();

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
    AppState state(base, Platform{&store, &urls, nullptr, nullptr, nullptr});

    QQmlApplicationEngine engine;
    AppState::attach(&engine, &state);
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Kelvora/ui/shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    state.start();
    return QGuiApplication::exec();
}

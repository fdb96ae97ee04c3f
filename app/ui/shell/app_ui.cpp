/*
 * Prepares the interface in two stages. The first registers the bundled fonts and sets the default
 * font and control style for the whole application; the second gives one QML engine its session,
 * network access and import path. The second stage reads the base address from the state at once,
 * so the state must exist by then.
 */
#include "ui/shell/app_ui.h"

#include "core/app_state.h"
#include "ui/common/engine_network.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickStyle>

namespace app_ui {

QUrl mainUrl()
{
    return QUrl(QStringLiteral("qrc:/Kelvora/ui/shell/Main.qml"));
}

bool prepareApplication()
{
    const QStringList fonts = QDir(QStringLiteral(":/assets/fonts")).entryList({QStringLiteral("*.ttf")});
    bool poppins = false;
    bool icons = false;
    // One file is enough to mark a family as found, so the files may come in any order. A file
    // that fails to register yields an empty family list and leaves both flags as they were.
    for (const QString &file : fonts) {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/") + file);
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        poppins = poppins || families.contains(QStringLiteral("Poppins"));
        icons = icons || families.contains(QStringLiteral("Material Icons"));
    }
    QFont font(QStringLiteral("Poppins"));
    font.setPixelSize(14);
    QGuiApplication::setFont(font);
    // Every control is drawn by the program's own theme on top of the plain style, on every system.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    return poppins && icons;
}

void prepareEngine(QQmlEngine &engine, AppState *state)
{
    AppState::attach(&engine, state);
    engine.setNetworkAccessManagerFactory(new engine_network::Factory(state->api().baseUrl(), &engine));
    engine.addImportPath(QStringLiteral("qrc:/"));
}

} // namespace app_ui

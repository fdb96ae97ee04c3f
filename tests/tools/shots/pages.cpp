#include "pages.h"

#include "app_state.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {

QObject *rootProperty(QQuickWindow *window, const char *name)
{
    return window->property(name).value<QObject *>();
}

// Selects a tab of the shell.
std::function<bool(ShotContext &)> tab(int index)
{
    return [index](ShotContext &context) {
        QObject *shell = rootProperty(context.window, "shell");
        return shell && shell->setProperty("current", index);
    };
}

} // namespace

QList<ShotPage> shotPages()
{
    return {
        {QStringLiteral("home"), QStringLiteral("the home tab, as a guest"), tab(0)},
        {QStringLiteral("awards"), QStringLiteral("the awards tab"), tab(1)},
        {QStringLiteral("vote"), QStringLiteral("the vote tab"), tab(2)},
        {QStringLiteral("own-guest"), QStringLiteral("the own tab of a guest: the log-in prompt"), tab(3)},
        {QStringLiteral("account"), QStringLiteral("the account tab"), tab(4)},
    };
}

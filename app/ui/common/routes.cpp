/*
 * Keeps a process-wide map of page addresses by name and a set of the names that open above the
 * shell; each definition updates both, so the latest one for a name wins entirely.
 */
#include "ui/common/routes.h"

#include <QHash>
#include <QSet>

namespace routes {
namespace {
QHash<QString, QUrl> &table()
{
    static QHash<QString, QUrl> pages;
    return pages;
}
QSet<QString> &aboveShell()
{
    static QSet<QString> names;
    return names;
}
} // namespace

void define(const QString &name, const QUrl &page)
{
    table().insert(name, page);
    // Without this, a name once defined above would keep its mark.
    aboveShell().remove(name);
}

void defineAbove(const QString &name, const QUrl &page)
{
    table().insert(name, page);
    aboveShell().insert(name);
}

QUrl page(const QString &name)
{
    return table().value(name);
}

bool above(const QString &name)
{
    return aboveShell().contains(name);
}

} // namespace routes

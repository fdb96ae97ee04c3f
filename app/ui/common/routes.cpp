#include "ui/common/routes.h"

#include <QHash>

namespace routes {
namespace {
QHash<QString, QUrl> &table()
{
    static QHash<QString, QUrl> pages;
    return pages;
}
} // namespace

void define(const QString &name, const QUrl &page)
{
    table().insert(name, page);
}

QUrl page(const QString &name)
{
    return table().value(name);
}

} // namespace routes

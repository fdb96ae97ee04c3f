#pragma once

#include <QString>
#include <QUrl>

// Pages that one screen group opens in another, by name ("login", "award", "decision", ...). A group
// asks for a page by its name (`Navigation.open(item, "decision", { decisionId: id })`) and never names
// another group; the shell, which alone knows every group, fills the table (ui/shell/routes.cpp).
namespace routes {

// Adds or replaces the page for `name`.
void define(const QString &name, const QUrl &page);
// The page for `name`; an empty address when no page has that name.
QUrl page(const QString &name);

} // namespace routes

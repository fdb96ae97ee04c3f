#pragma once

#include <QString>
#include <QUrl>

// Pages that one screen group opens in another, by name ("login", "award", "decision", ...). A group
// asks for a page by its name (`Navigation.open(item, "decision", { decisionId: id })`) and never names
// another group; the shell, which alone knows every group, fills the table (ui/shell/routes.cpp).
namespace routes {

// Adds or replaces the page for `name`.
void define(const QString &name, const QUrl &page);
// Adds or replaces the page for `name`, opened above the shell: over both layouts, on a stack of its
// own that an account change leaves alone (a page that logs in and goes on after it, as the create-room
// wizard does).
void defineAbove(const QString &name, const QUrl &page);
// The page for `name`; an empty address when no page has that name.
QUrl page(const QString &name);
// Whether the page for `name` opens above the shell.
bool above(const QString &name);

} // namespace routes

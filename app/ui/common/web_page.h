#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <functional>

class AppState;
class Toasts;

// Opening the service's site and share links in the system's browser.
namespace web_page {

// The site address (`AppState::site`) followed directly by `path`.
QUrl siteUrl(const AppState &state, const QString &path);
// Opens an address; whether the browser could be opened is not reported.
void open(const AppState &state, const QUrl &url);
void openSite(const AppState &state, const QString &path);

// The WhatsApp send-text link (the user picks the chat) for `text`.
QUrl whatsAppLink(const QString &text);

// Opens a site page already signed in, through a one-time address from the service. Nothing is opened,
// and `onClose` does not run, when `context` (the calling screen) is gone by the time the address comes.
// `onClose` runs as soon as the browser was asked to open the page. A failure is an error toast.
QCoro::Task<> openLoggedIn(AppState *state, QPointer<QObject> context, QPointer<Toasts> toasts, QString path,
                           std::function<void()> onClose);

} // namespace web_page

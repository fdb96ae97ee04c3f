/*
 * Builds addresses and hands them to the platform's URL opener; without an opener, nothing
 * happens. openLoggedIn first waits for a link from the session and opens it if the calling screen
 * is still there.
 */
#include "ui/common/web_page.h"

#include "core/app_state.h"
#include "ui/common/toasts.h"

namespace web_page {

QUrl siteUrl(const AppState &state, const QString &path)
{
    return QUrl(state.site() + path);
}

void open(const AppState &state, const QUrl &url)
{
    if (state.platform().urls)
        state.platform().urls->open(url);
}

void openSite(const AppState &state, const QString &path)
{
    open(state, siteUrl(state, path));
}

QUrl whatsAppLink(const QString &text)
{
    // Encoded by hand: QUrlQuery would leave "+", "&" and "=" of the text as they are.
    const QByteArray encoded = QUrl::toPercentEncoding(text);
    // The text "a+b" arrives here as "a%2Bb" and stays so.
    return QUrl::fromEncoded("https://wa.me/?text=" + encoded, QUrl::StrictMode);
}

// The texts and guards are taken by value, since a reference parameter could dangle after the
// co_await. The state is a bare pointer and must outlive the wait.
QCoro::Task<> openLoggedIn(AppState *state, QPointer<QObject> context, QPointer<Toasts> toasts, QString path,
                           std::function<void()> onClose)
{
    QString url;
    try {
        url = co_await state->webLink(path);
    } catch (const ApiException &error) {
        if (context && toasts)
            toasts->show(error.message, false);
        co_return;
    }
    if (!context)
        co_return;
    open(*state, QUrl(url));
    if (onClose)
        onClose();
}

} // namespace web_page

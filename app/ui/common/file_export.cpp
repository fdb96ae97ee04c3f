/*
 * Runs one save as a coroutine: the platform's file saver is awaited, and its outcome picks both
 * the toast and the returned bool.
 */
#include "ui/common/file_export.h"

#include "core/app_state.h"
#include "core/i18n.h"
#include "ui/common/screen.h"

#include <QPointer>

namespace file_export {

QCoro::Task<bool> save(Screen *screen, FileSaver::Request request, QByteArray data, QString savedKey, QString failedKey)
{
    FileSaver *files = screen->state()->platform().files;
    if (!files)
        co_return false;
    // The screen may be destroyed during the wait, so it is held weakly; the result is returned
    // either way.
    QPointer<Screen> shown(screen);
    const QString lang = request.lang;
    const FileSaver::Result result = co_await files->save(request, data);
    if (shown) {
        const TextParams where{{QStringLiteral("path"), result.path}};
        if (result.outcome == FileSaver::Outcome::Saved)
            shown->toast(i18n::tr(lang, savedKey, where), true);
        else if (result.outcome == FileSaver::Outcome::Failed)
            shown->toast(i18n::tr(lang, failedKey, where), false);
    }
    co_return result.outcome == FileSaver::Outcome::Saved;
}

} // namespace file_export

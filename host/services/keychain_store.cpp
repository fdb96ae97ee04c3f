#include "keychain_store.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QPointer>
#include <QTimer>
#include <qt6keychain/keychain.h>

#if KELVORA_HAVE_GLIB
#include <glib.h>
#endif

namespace {

#if KELVORA_HAVE_GLIB
// The Secret Service library behind the keychain answers through GLib's default main context. The program
// runs Qt's own event loop (it wakes less often per request than GLib's), which never turns that context:
// while a keychain job is out, it is turned here, on the interface thread where the jobs live. Under an
// event loop that is GLib's own, nothing is needed.
class GlibTurns
{
public:
    GlibTurns()
    {
        if (++s_jobs > 1 || usesGlibLoop())
            return;
        if (!s_timer) {
            s_timer = new QTimer(QCoreApplication::instance());
            s_timer->setInterval(2);
            QObject::connect(s_timer, &QTimer::timeout, [] {
                while (g_main_context_pending(nullptr))
                    g_main_context_iteration(nullptr, FALSE);
            });
        }
        s_timer->start();
    }
    ~GlibTurns()
    {
        if (--s_jobs == 0 && s_timer)
            s_timer->stop();
    }
    GlibTurns(const GlibTurns &) = delete;
    GlibTurns &operator=(const GlibTurns &) = delete;

    static bool usesGlibLoop()
    {
        const QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
        return loop && loop->inherits("QEventDispatcherGlib");
    }

private:
    static inline int s_jobs = 0;
    static inline QPointer<QTimer> s_timer;
};
#else
struct GlibTurns
{
};
#endif

} // namespace

KeychainStore::KeychainStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainStore::read(QString key)
{
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    const GlibTurns turns;
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    // A keychain that cannot be read counts as holding nothing: the start goes on as a first run.
    if (job->error() != QKeychain::NoError)
        co_return std::nullopt;
    co_return job->textData();
}

QCoro::Task<bool> KeychainStore::write(QString key, QString value)
{
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(value);
    const GlibTurns turns;
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error() == QKeychain::NoError;
}

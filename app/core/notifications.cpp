#include "core/notifications.h"

#include "core/app_state.h"

#include <QGuiApplication>

namespace {

const QString storeKey = QStringLiteral("notify");

// The shell's own tab (home, awards, vote, own, account), where the meeting and the payments live.
constexpr int ownTab = 3;

} // namespace

Notifications::Notifications(AppState *state)
    : QObject(state)
    , m_state(state)
    , m_notifier(state->platform().notifier)
{
    if (m_notifier)
        m_notifier->onClicked([this](const QString &target) { open(target); });
}

// The notifier outlives the session (the host, or a test, made it first).
Notifications::~Notifications()
{
    if (m_notifier)
        m_notifier->onClicked({});
}

QCoro::Task<> Notifications::restore()
{
    const std::optional<QString> stored = co_await m_state->platform().store->read(storeKey);
    const bool enabled = stored != QLatin1String("0");
    if (enabled != m_enabled) {
        m_enabled = enabled;
        emit enabledChanged();
    }
}

void Notifications::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    // A failed write keeps the choice for this run; the next start has them on again.
    m_state->platform().store->write(storeKey, enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Notifications::notify(const QString &event, const QString &title, const QString &body, const QString &target)
{
    if (m_seen.contains(event))
        return false;
    m_seen.insert(event);
    // Without a platform that tracks activation, Qt follows the focus window: active while one of the
    // program's windows has the keyboard focus.
    if (!m_enabled || !m_notifier || QGuiApplication::applicationState() == Qt::ApplicationActive)
        return false;
    m_notifier->show(title, body, target);
    return true;
}

void Notifications::paymentEnded(const QString &order, bool paid, const QString &detail)
{
    const QString event = QStringLiteral("payment:") + order;
    notify(event, m_state->t(paid ? QStringLiteral("pay_note_paid") : QStringLiteral("pay_note_failed")), detail,
           paymentTarget);
}

void Notifications::open(const QString &target)
{
    m_state->setTabRequest(ownTab);
    emit opened(target);
}

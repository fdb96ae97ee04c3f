/*
 * Presents the session held by state() to the account page. Getters compute their value on every
 * call and keep no copy, so the page depends on the two signals that start() wires up to know when
 * to read again. start() uses the session unchecked and so needs it in place, while the getters
 * and setters also cope without one, giving fallback values or doing nothing. The one thing
 * remembered here is whether a logout is running.
 */
#include "ui/account_screen/account_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/web_page.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Shared by links() and openLink(), so the row's target and the test that keeps it from
// web_page::openSite() cannot drift apart.
const QString createRoomTarget = QStringLiteral("create_room");

} // namespace

void AccountScreen::start()
{
    connect(state(), &AppState::changed, this, &AccountScreen::changed);
    connect(&state()->notifications(), &Notifications::enabledChanged, this, &AccountScreen::notificationsChanged);
    // Values read before the session was there were fallbacks, so both signals are sent once by
    // hand instead of waiting for the next change.
    emit changed();
    emit notificationsChanged();
}

bool AccountScreen::notificationsOn() const
{
    return state() && state()->notifications().enabled();
}

void AccountScreen::setNotificationsOn(bool on)
{
    if (state())
        state()->notifications().setEnabled(on);
}

bool AccountScreen::signedIn() const
{
    return state() && state()->account().has_value();
}

QString AccountScreen::name() const
{
    // signedIn() must come first: account() is an optional and is dereferenced here.
    return signedIn() ? fields::text(state()->account()->value(QLatin1String("name"))) : QString();
}

QString AccountScreen::roleKey(const QString &type)
{
    if (type == QLatin1String("admin"))
        return QStringLiteral("organizer");
    if (type == QLatin1String("voter"))
        return QStringLiteral("voter");
    if (type == QLatin1String("sadmin"))
        return QStringLiteral("super_admin");
    return {};
}

QString AccountScreen::role() const
{
    if (!signedIn())
        return {};
    const QString key = roleKey(state()->type());
    return key.isEmpty() ? QString() : state()->t(key, {});
}

QString AccountScreen::roleLine() const
{
    if (!signedIn())
        return {};
    // Trimmed so that a phone of blanks counts as none: the role then stands alone, with no
    // separator after it.
    const QString phone = fields::text(state()->account()->value(QLatin1String("phone"))).trimmed();
    QStringList parts;
    if (const QString r = role(); !r.isEmpty())
        parts.append(r);
    if (!phone.isEmpty())
        parts.append(phone);
    // An account of an unknown type with a phone shows the phone alone, not " · 0712...".
    return parts.join(QStringLiteral(" · "));
}

QString AccountScreen::roomName() const
{
    if (!signedIn())
        return {};
    const std::optional<QJsonObject> room = state()->room();
    return room ? fields::text(room->value(QLatin1String("name"))) : QString();
}

QString AccountScreen::avatarIcon() const
{
    // Any type other than "voter", and a missing session too, gets the admin icon.
    return state() && state()->type() == QLatin1String("voter") ? QStringLiteral("how_to_vote")
                                                                : QStringLiteral("admin_panel_settings");
}

QString AccountScreen::lang() const
{
    return state() ? state()->lang() : QStringLiteral("sw");
}

QVariantList AccountScreen::links() const
{
    if (!state())
        return {};
    // Labels are translated while the list is built, so a list kept across a language change still
    // holds the old texts.
    const auto row = [this](const QString &key, const QString &icon, const QString &target) {
        return QVariantMap{{QStringLiteral("label"), state()->t(key, {})},
                           {QStringLiteral("icon"), icon},
                           {QStringLiteral("target"), target}};
    };
    return {row(QStringLiteral("join_election"), QStringLiteral("group_add"), QStringLiteral("join")),
            row(QStringLiteral("create_room"), QStringLiteral("add_box"), createRoomTarget),
            row(QStringLiteral("support"), QStringLiteral("support_agent"), QStringLiteral("support")),
            row(QStringLiteral("privacy"), QStringLiteral("privacy_tip"), QStringLiteral("privacy_policy")),
            row(QStringLiteral("terms"), QStringLiteral("gavel"), QStringLiteral("terms_conditions"))};
}

void AccountScreen::setLang(const QString &code)
{
    if (!state() || code == state()->lang())
        return;
    // The match is exact: "EN" is ignored and the current language stays.
    if (code != QLatin1String("sw") && code != QLatin1String("en"))
        return;
    state()->setLang(code);
}

void AccountScreen::openLink(const QString &target)
{
    if (!state() || target == createRoomTarget)
        return;
    web_page::openSite(*state(), target);
}

void AccountScreen::logout()
{
    if (m_loggingOut || !state())
        return;
    // The task is not awaited. A QCoro task runs at once up to its first suspension, so
    // m_loggingOut is already set when this returns and a second click stops at the check above.
    runLogout();
}

QCoro::Task<> AccountScreen::runLogout()
{
    // The screen may be destroyed while the logout is awaited; the pointer then turns null and no
    // member is touched afterwards.
    QPointer<AccountScreen> self(this);
    m_loggingOut = true;
    emit loggingOutChanged();
    co_await state()->logout();
    if (!self)
        co_return;
    m_loggingOut = false;
    emit loggingOutChanged();
}

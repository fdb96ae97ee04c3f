/*
 * Steers the tab shell from what the session reports: account changes, requests for a tab and
 * links to open. Each session change is reduced to an identity text, and only a different text
 * raises the generation. Tab requests and links wait in the session until the shell is shown, and
 * are removed from it before they are acted on. A link is parsed first; a room's code goes
 * straight to the view as a signal, while any other needs a look-up whose answer counts only if no
 * newer link has been taken meanwhile.
 */
#include "ui/shell/shell.h"

#include "core/app_links.h"
#include "core/app_state.h"
#include "core/fields.h"
#include "ui/shell/link_rules.h"

#include <QPointer>

namespace {

// A missing id, or one that is neither number nor string, becomes "null", so a guest without an
// account still gets a complete key such as "guest:null".
QString idText(const QJsonValue &id)
{
    if (id.isDouble())
        return i18n::valueText(id.toDouble());
    if (id.isString())
        return id.toString();
    return QStringLiteral("null");
}

QVariantMap tab(const QString &label, const QString &icon)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("icon"), icon}};
}

} // namespace

void Shell::start()
{
    // Recorded before the signals are connected, so the first change is compared with the identity
    // the shell began with, not with an empty text.
    m_identity = identity();
    connect(state(), &AppState::changed, this, &Shell::sessionChanged);
    connect(state(), &AppState::tabRequestChanged, this, &Shell::takeTabRequest);
    // takeLink empties the request, and an emptied request must not be announced as a waiting
    // link.
    connect(state(), &AppState::linkRequestChanged, this, [this] {
        if (!state()->linkRequest().isEmpty())
            emit linkWaiting();
    });
}

void Shell::sessionChanged()
{
    // Sent even when the identity is the same, because the name, the room or the site may have
    // changed without it.
    emit accountChanged();
    const QString now = identity();
    if (now == m_identity)
        return;
    // The new text and count are stored before the signal, so a handler that reads the generation
    // already gets the new one.
    m_identity = now;
    ++m_generation;
    emit identityChanged();
}

void Shell::setCurrent(int tab)
{
    if (tab < 0 || tab >= tabCount || tab == m_current)
        return;
    m_current = tab;
    emit currentChanged();
}

void Shell::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
    // A request that came while the shell was hidden was left in the session, and is served now.
    if (shown)
        takeTabRequest();
}

void Shell::takeTabRequest()
{
    if (!m_shown || !state())
        return;
    const std::optional<int> request = state()->tabRequest();
    if (!request)
        return;
    // Cleared before the tab is selected, so one request is served once. A number outside the tab
    // range is used up too, and setCurrent then ignores it.
    state()->setTabRequest(std::nullopt);
    setCurrent(*request);
}

QString Shell::identity() const
{
    if (!state())
        return {};
    const QJsonValue id = state()->account() ? state()->account()->value(QLatin1String("id")) : QJsonValue();
    // The language is part of the text, so going from "voter:a1:en" to "voter:a1:fr" counts as a
    // new identity although the account is the same.
    return state()->type() + QLatin1Char(':') + idText(id) + QLatin1Char(':') + state()->lang();
}

QString Shell::ownKey() const
{
    if (!state())
        return {};
    const QJsonValue id = state()->account() ? state()->account()->value(QLatin1String("id")) : QJsonValue();
    // Leaves the language out, unlike identity(), so a change of language alone keeps this key.
    return state()->type() + QLatin1Char(':') + idText(id);
}

Shell::OwnScreen Shell::ownScreen() const
{
    const QString type = state() ? state()->type() : QString();
    if (type == QLatin1String("admin"))
        return Organizer;
    if (type == QLatin1String("sadmin"))
        return SuperAdmin;
    if (type != QLatin1String("voter"))
        return Guest;
    const std::optional<QJsonObject> room = state()->room();
    // Both conditions are needed: a public room that names no award has no award page to show, and
    // its voter gets the ballot instead.
    if (room && room->value(QLatin1String("type")).toString() == QLatin1String("public") && !awardId().isEmpty())
        return AwardPage;
    return Ballot;
}

QString Shell::awardId() const
{
    const std::optional<QJsonObject> room = state() ? state()->room() : std::nullopt;
    if (!room)
        return {};
    return fields::text(*room, "award");
}

QVariantList Shell::tabs(bool wide) const
{
    if (!state())
        return {};
    const bool admin = state()->type() == QLatin1String("admin");
    const QString own =
        admin ? QStringLiteral("dashboard") : (wide ? QStringLiteral("my_election") : QStringLiteral("tab_election"));
    const AppState &s = *state();
    // The order is the tab numbering used by setCurrent, from 0 for home to 4 for account, so the
    // number of entries must stay equal to tabCount. Only the fourth entry depends on the account
    // type and the layout.
    return {tab(s.t(QStringLiteral("home"), {}), QStringLiteral("home")),
            tab(s.t(QStringLiteral("awards"), {}), QStringLiteral("emoji_events")),
            tab(s.t(QStringLiteral("vote"), {}), QStringLiteral("how_to_vote")),
            tab(s.t(own, {}), admin ? QStringLiteral("dashboard") : QStringLiteral("ballot")),
            tab(s.t(QStringLiteral("account"), {}), QStringLiteral("person"))};
}

QString Shell::accountName() const
{
    if (!state() || state()->type() == QLatin1String("guest") || !state()->account())
        return {};
    return state()->account()->value(QLatin1String("name")).toString().trimmed();
}

QString Shell::siteHost() const
{
    return state() ? QUrl(state()->site()).host() : QString();
}

void Shell::sideBarTapped(int tab)
{
    if (tab == m_current)
        emit backToFirst(tab);
    else
        setCurrent(tab);
}

void Shell::takeLink()
{
    if (!m_shown || !state() || state()->linkRequest().isEmpty())
        return;
    const QString text = state()->linkRequest();
    // Taken out before parsing, so a link that opens nothing is not tried again on the next call.
    state()->setLinkRequest(QString());
    // The service's voting addresses lie under its base address, or under the site it names.
    QList<QUrl> services{state()->api().baseUrl()};
    const QUrl site(state()->site());
    // The named site is added only when it differs from the base address and passes the
    // allowed-base check; otherwise links are matched against the base address alone.
    if (site != services.constFirst() && KelvoraApi::isAllowedBase(site))
        services.append(site);
    const std::optional<app_links::Link> link = app_links::parse(text, services, link_rules::isCode);
    // Raised before the outcome is known, so a room's link or an unusable one also outdates a
    // look-up that is still running.
    ++m_linkGeneration;
    if (!link) {
        toast(state()->t(QStringLiteral("link_opens_nothing"), {}), false);
        return;
    }
    if (link->kind == app_links::Kind::Room)
        emit roomAsked(link->code);
    else
        lookUp(*link);
}

QCoro::Task<> Shell::lookUp(app_links::Link link)
{
    // The shell may be destroyed while the request is under way; the pointer then turns null, and
    // no member may be touched after the wait until it has been checked.
    QPointer<Shell> self(this);
    const int generation = m_linkGeneration;
    const Params params{{QStringLiteral("code"), link.code}};
    try {
        const QJsonObject answer = co_await state()->api().get(QStringLiteral("find"), params);
        // The answer is dropped when the shell is gone or hidden, or when a newer link was taken:
        // a look-up begun at generation 3 does nothing once the counter reads 4.
        if (!self || generation != m_linkGeneration || !m_shown)
            co_return;
        if (fields::text(answer, "kind") == QLatin1String("award"))
            emit awardAsked(fields::text(answer, "id"), link.nominee);
        else // a members' election: the vote tab says how to take part
            emit roomAsked(link.code);
    } catch (const ApiException &error) {
        if (self && generation == m_linkGeneration)
            toast(error.message, false);
    }
}

void Shell::closePopups(QObject *stack) const
{
    if (!stack)
        return;
    // A page's popups are its children, not its items: they sit in the window's overlay.
    const QList<QObject *> children = stack->findChildren<QObject *>();
    for (QObject *child : children) {
        // Popups are recognised by class name and closed through the meta-object, so types derived
        // from QQuickPopup, such as dialogs and menus, match as well. The search covers children
        // at every depth.
        if (child->inherits("QQuickPopup") && child->property("opened").toBool())
            QMetaObject::invokeMethod(child, "close");
    }
}

QVariantMap Shell::nomineeIn(const QVariantMap &award, const QString &code) const
{
    return link_rules::nomineeIn(award, code);
}

/*
 * Gives QML one object through which to format values, apply layout rules and reach the app's
 * services. Most calls are thin: they convert QVariant arguments to plain types, add the current
 * language or app state, and hand over to formats, layout, web_page, date_pick or routes. The
 * card, pill and header calls instead build maps of ready text, with labels looked up through t.
 * Nothing is cached, so a result reflects the state and clock at the moment of the call.
 */
#include "ui/common/kit.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/date_pick.h"
#include "ui/common/formats.h"
#include "ui/common/layout.h"
#include "ui/common/routes.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/common/wide_scope.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

Kit::Kit(AppState *state, Toasts *toasts, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_toasts(toasts)
{
}

Kit *Kit::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine is the parent, so the object is destroyed with it.
    return new Kit(AppState::create(engine, engine), Toasts::create(engine, engine), engine);
}

QString Kit::t(const QString &key, const QVariant &n) const
{
    // Without a count the text is looked up with no parameters. A count may be a number or text
    // already formatted, such as "1,234".
    if (!n.isValid())
        return m_state->t(key, {});
    return m_state->t(key, {{QStringLiteral("n"), n}});
}

QString Kit::fmtNum(const QVariant &number) const
{
    return formats::fmtNum(number.toDouble());
}

QString Kit::dateTime(const QVariant &value) const
{
    return formats::dateTime(m_state->lang(), value);
}

QString Kit::timeLeft(const QVariant &value) const
{
    return formats::timeLeft(m_state->lang(), value, QDateTime::currentDateTime());
}

QVariantMap Kit::phasePill(const QVariant &phase) const
{
    // A missing phase is treated as upcoming. An unknown name keeps the default colour and no
    // icon, but its label is still looked up under its own name.
    const QString name = phase.isNull() || !phase.isValid() ? QStringLiteral("upcoming") : phase.toString();
    QColor colour(0x6C, 0x63, 0xFF);
    QString icon;
    if (name == QLatin1String("voting")) {
        colour = QColor(0x20, 0xB4, 0x86);
        icon = QStringLiteral("circle");
    } else if (name == QLatin1String("ended")) {
        colour = QColor(0x71, 0x80, 0x96);
    } else if (name == QLatin1String("nomination")) {
        colour = QColor(0xB2, 0x6A, 0x00);
    }
    return {{QStringLiteral("label"), t(QStringLiteral("phase_") + name)},
            {QStringLiteral("color"), colour},
            {QStringLiteral("icon"), icon}};
}

QString Kit::resultText(double percent, const QVariant &votes) const
{
    return formats::percentText(percent) + QStringLiteral("% · ") +
           t(QStringLiteral("votes_n"), formats::fmtNum(votes.toDouble()));
}

double Kit::barFill(double percent) const
{
    return layout::barFill(percent);
}

int Kit::gridColumns(double available, double minTile) const
{
    return layout::gridColumns(available, minTile);
}

double Kit::tileWidth(double available, int columns) const
{
    return layout::tileWidth(available, columns);
}

QVariantMap Kit::pagePad(double available, const QVariant &base, double maxWidth) const
{
    layout::Padding padding;
    // A map gives each side separately, and a side it leaves out counts as 0; a plain number is
    // used for all four sides.
    if (base.canConvert<QVariantMap>() && base.typeId() != QMetaType::Double) {
        const QVariantMap sides = base.toMap();
        padding = {sides.value(QStringLiteral("left")).toDouble(), sides.value(QStringLiteral("top")).toDouble(),
                   sides.value(QStringLiteral("right")).toDouble(), sides.value(QStringLiteral("bottom")).toDouble()};
    } else {
        const double all = base.toDouble();
        padding = {all, all, all, all};
    }
    const layout::Padding result = layout::pagePad(padding, available, maxWidth);
    return {{QStringLiteral("left"), result.left},
            {QStringLiteral("top"), result.top},
            {QStringLiteral("right"), result.right},
            {QStringLiteral("bottom"), result.bottom}};
}

void Kit::reveal(QQuickItem *item) const
{
    if (!item)
        return;
    // A view that does not scroll (a grid laid out whole inside the page) is passed by.
    QQuickItem *view = item->parentItem();
    // The search starts at the parent, so an item that scrolls itself is not its own view. The
    // type is matched by name and read through properties, which also covers list and grid views,
    // since they derive from Flickable.
    while (view && !(view->inherits("QQuickFlickable") && view->property("interactive").toBool()))
        view = view->parentItem();
    if (!view)
        return;
    auto *content = view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    // A list view's content may begin above or below 0 (its origin moves as the rows it makes differ from
    // its estimate), and its margins widen the range it scrolls through.
    const double start = view->property("originY").toDouble() - view->property("topMargin").toDouble();
    const double length = view->property("contentHeight").toDouble() + view->property("topMargin").toDouble() +
                          view->property("bottomMargin").toDouble();
    const QRectF area = item->mapRectToItem(content, item->boundingRect());
    // revealTop counts from 0, so positions are shifted by start on the way in and back
    // afterwards. With originY -40 and topMargin 10, start is -50, and a contentY of -50 goes in
    // as 0.
    const double top = layout::revealTop(view->property("contentY").toDouble() - start, view->height(), length,
                                         area.top() - start, area.bottom() - start, 12);
    view->setProperty("contentY", top + start);
}

bool Kit::isWide(QQuickItem *item) const
{
    if (!item)
        return false;
    // The enclosing scope is asked first, so its answer holds whatever the window's width; an item
    // in no window and no such scope is not wide.
    if (WideScope::encloses(item))
        return true;
    return item->window() && item->window()->width() >= layout::wideWidth;
}

QVariantMap Kit::liveCard(const QVariantMap &item) const
{
    // A kind other than "decision" is shown as an award.
    const bool decision = item.value(QStringLiteral("kind")).toString() == QLatin1String("decision");
    // Formatted before it is put into the sentence, so 1234 voters read as "1,234".
    const QString count = formats::fmtNum(item.value(QStringLiteral("count")).toDouble());
    return {{QStringLiteral("decision"), decision},
            {QStringLiteral("id"), fields::text(item.value(QStringLiteral("id")))},
            {QStringLiteral("title"), fields::text(item.value(QStringLiteral("title")))},
            {QStringLiteral("organization"), fields::text(item.value(QStringLiteral("organization")))},
            {QStringLiteral("logo"), fields::text(item.value(QStringLiteral("logo")))},
            {QStringLiteral("kind"), t(decision ? QStringLiteral("decision") : QStringLiteral("award"))},
            {QStringLiteral("count"), t(decision ? QStringLiteral("votes_n") : QStringLiteral("voters_n"), count)},
            {QStringLiteral("timeLeft"), timeLeft(item.value(QStringLiteral("ends_at")))}};
}

QVariantMap Kit::roomHeader(const QVariantMap &room) const
{
    const QString phase = fields::text(room.value(QStringLiteral("phase")));
    QString dates;
    const QVariant end = room.value(QStringLiteral("voting_end"));
    // The end date decides whether there is a line at all, even before voting, when the start is
    // the date shown.
    if (end.isValid() && !end.isNull()) {
        const bool before = phase == QLatin1String("upcoming") || phase == QLatin1String("nomination");
        dates = before ? t(QStringLiteral("voting_opens")) + QStringLiteral(": ") +
                             dateTime(room.value(QStringLiteral("voting_start")))
                       : t(QStringLiteral("voting_ends")) + QStringLiteral(": ") + dateTime(end);
    }
    return {{QStringLiteral("name"), fields::text(room.value(QStringLiteral("name")))},
            {QStringLiteral("codeLine"), t(QStringLiteral("code")) + QLatin1Char(' ') +
                                             fields::text(room.value(QStringLiteral("code"))) + QStringLiteral(" · ") +
                                             t(QStringLiteral("phase_") + phase)},
            {QStringLiteral("dates"), dates}};
}

QString Kit::whatsAppLink(const QString &text) const
{
    return web_page::whatsAppLink(text).toString(QUrl::FullyEncoded);
}

void Kit::open(const QString &url) const
{
    web_page::open(*m_state, QUrl(url));
}

void Kit::openSite(const QString &path) const
{
    web_page::openSite(*m_state, path);
}

void Kit::shareOnWhatsApp(const QString &text) const
{
    web_page::open(*m_state, web_page::whatsAppLink(text));
}

void Kit::openLoggedIn(QObject *context, const QString &path, const QJSValue &onClose) const
{
    // Left empty when no callable was passed. Otherwise the closure keeps its own handle on the
    // script function, so it can be called after this method has returned.
    std::function<void()> done;
    if (onClose.isCallable())
        done = [onClose]() mutable { onClose.call(); };
    web_page::openLoggedIn(m_state, context, m_toasts, path, done);
}

void Kit::toast(const QString &text, bool ok) const
{
    m_toasts->show(text, ok);
}

QString Kit::clipboardText() const
{
    // A platform may provide no clipboard; reading then gives empty text and copy does nothing.
    return m_state->platform().clipboard ? m_state->platform().clipboard->text() : QString();
}

void Kit::copy(const QString &text) const
{
    if (m_state->platform().clipboard)
        m_state->platform().clipboard->setText(text);
}

QString Kit::webTime(const QVariant &moment) const
{
    // Converted to local time first, as the form text carries no zone.
    const QDateTime value = moment.toDateTime();
    return value.isValid() ? date_pick::webTime(value.toLocalTime()) : QString();
}

QUrl Kit::route(const QString &name) const
{
    return routes::page(name);
}

bool Kit::routeAbove(const QString &name) const
{
    return routes::above(name);
}

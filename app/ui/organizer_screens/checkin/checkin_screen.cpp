/*
 * Keeps the ticket data in one JSON object, `m_data`, which the display getters read afresh on
 * each call. A load ends in `take`, which replaces that object. A check ends in `checkNow`, which
 * patches the answer's figures into it, so the counter moves without another load. Text from the
 * camera comes through `scanned`, which passes tickets to `check` and turns the rest into a note.
 * `start` creates the loader and the scanner, so it has to run before loading, scanning or opening
 * the settings.
 */
#include "ui/organizer_screens/checkin/checkin_screen.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/organizer_screens/checkin/checkin_rules.h"
#include "ui/organizer_screens/checkin/scan_rules.h"
#include "ui/organizer_screens/checkin/ticket_scanner.h"

#include <QGuiApplication>
#include <QPointer>

using namespace fields;

void CheckInScreen::start()
{
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &CheckInScreen::take);
    m_scanner = new TicketScanner(this);
    connect(m_scanner, &TicketScanner::textRead, this, &CheckInScreen::scanned);
    // `setBusy` signals directly, so the scanner is already paused when the request goes out.
    connect(this, &CheckInScreen::busyChanged, this, [this] { m_scanner->setPaused(m_busy); });
    // Back from the ticket settings in the browser: what was set up there shows.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        // The flag ties the reload to the first activation after `openSettings`; other returns to
        // the window load nothing.
        if (s == Qt::ApplicationActive && m_settingsOpened) {
            m_settingsOpened = false;
            m_loader->reload();
        }
    });
}

QCoro::Task<QVariant> CheckInScreen::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("tickets"));
    co_return QVariant(answer);
}

void CheckInScreen::take()
{
    // A change without a result leaves the data on show as it was.
    if (!m_loader->hasResult())
        return;
    const QJsonObject data = m_loader->result().toJsonObject();
    // Compared with the data as patched by checks: a reload that only confirms them emits nothing,
    // and the bound views are not rebuilt.
    if (data == m_data)
        return;
    m_data = data;
    emit dataChanged();
}

QString CheckInScreen::body() const
{
    // Also "noEvent" before the first load, when `m_data` is empty. `checkNow` makes the same test
    // before it sends a code.
    return m_data.value(QLatin1String("event")).isObject() ? QStringLiteral("event") : QStringLiteral("noEvent");
}

QString CheckInScreen::title() const
{
    return fields::text(object(m_data, "event"), "title");
}

QString CheckInScreen::eventLine() const
{
    return checkin_rules::eventLine(state()->lang(), object(m_data, "event"));
}

qint64 CheckInScreen::used() const
{
    return whole(object(m_data, "stats"), "used");
}

qint64 CheckInScreen::total() const
{
    return whole(object(m_data, "stats"), "total");
}

QString CheckInScreen::counter() const
{
    return state()->t(QStringLiteral("ck_in"), {{QStringLiteral("u"), formats::fmtNum(double(used()))},
                                                {QStringLiteral("t"), formats::fmtNum(double(total()))}});
}

double CheckInScreen::fill() const
{
    return checkin_rules::fill(used(), total());
}

QVariantList CheckInScreen::recent() const
{
    const auto t = [this](const QString &key) { return state()->t(key); };
    QVariantList out;
    const QJsonArray entries = m_data.value(QLatin1String("recent")).toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject e = entries.at(i).toObject();
        const QString kind = checkin_rules::tierText(e.value(QLatin1String("tier")), t);
        // The key is the row's position, "0" for the first, so it stands for a place in the list
        // and not for a ticket.
        out.append(QVariantMap{
            {QStringLiteral("key"), QString::number(i)},
            {QStringLiteral("name"), fields::text(e, "name")},
            {QStringLiteral("line"), fields::text(e, "code") + QStringLiteral(" · ") + kind},
            {QStringLiteral("time"), checkin_rules::timeOfDay(state()->lang(), e.value(QLatin1String("at")))}});
    }
    return out;
}

QVariantMap CheckInScreen::answer() const
{
    if (m_answer.isEmpty())
        return {};
    const auto t = [this](const QString &key) { return state()->t(key); };
    const QString s = checkin_rules::stateOf(m_answer);
    return {{QStringLiteral("state"), s},
            {QStringLiteral("heading"), state()->t(checkin_rules::headingKey(s))},
            {QStringLiteral("holder"), checkin_rules::holderLine(m_answer, t)},
            {QStringLiteral("message"), fields::text(m_answer, "message")}};
}

void CheckInScreen::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// The task is not awaited: it runs on by itself, and its outcome arrives through `answered`.
void CheckInScreen::check(const QString &code)
{
    checkNow(code);
}

QCoro::Task<QString> CheckInScreen::checkNow(QString code)
{
    code = code.trimmed();
    // A refused call returns an empty string and does not emit `answered`. Nothing suspends
    // between this test and `setBusy(true)`, so two calls in a row cannot both get through.
    if (code.isEmpty() || m_busy || !m_data.value(QLatin1String("event")).isObject())
        co_return QString();
    setBusy(true);
    const QString path = fields::text(m_data, "page");
    // A token that came with the loaded data goes first, even an empty string; the application's
    // own is used when the data hold none.
    const QString csrf =
        m_data.value(QLatin1String("csrf")).isString() ? fields::text(m_data, "csrf") : state()->csrf();
    const Params form = checkin_rules::checkFields(csrf, code);
    // The screen can be destroyed while the request runs. After the wait no member may be touched
    // until `self` has been tested.
    QPointer<CheckInScreen> self(this);
    QJsonObject answer;
    try {
        answer = co_await state()->api().form(path, form);
    } catch (const ApiException &error) {
        // A failed request becomes an answer too, so it takes the same way out: busy ends, the
        // panel is filled and `answered` is emitted.
        answer = checkin_rules::answerOfFailure(error);
    }
    if (!self)
        co_return QString();
    const QString s = checkin_rules::stateOf(answer);
    if (Haptics *haptics = state()->platform().haptics)
        haptics->impact();
    // Handlers of `busyChanged` run here and still see the previous answer; the new one is
    // announced by `answered`.
    setBusy(false);
    m_answer = answer;
    // With {used: 42, total: 120} in the answer, a counter at 41 shows 42 at once. An answer
    // without stats leaves the counter alone.
    if (answer.value(QLatin1String("stats")).isObject())
        m_data.insert(QStringLiteral("stats"), answer.value(QLatin1String("stats")));
    // Only an admission adds to the last ones in; a ticket that was already used changes no row.
    if (s == QLatin1String("valid"))
        m_data.insert(QStringLiteral("recent"),
                      checkin_rules::admitted(m_data.value(QLatin1String("recent")).toArray(), answer));
    // Both signals come after `m_answer` and `m_data` are updated, because the views read them
    // again as soon as they are told.
    emit dataChanged();
    emit answered(s);
    co_return s;
}

void CheckInScreen::openSettings()
{
    const QString page = fields::text(m_data, "page");
    if (!m_loader->hasResult())
        return;
    m_settingsOpened = true;
    const QPointer<CheckInScreen> self(this);
    const QPointer<QObject> context(this);
    // The callback may outlive the screen, so it holds a guarded pointer instead of a bare `this`.
    const std::function<void()> onClose = [self] {
        if (self)
            self->m_loader->reload();
    };
    web_page::openLoggedIn(state(), context, toasts(), page, onClose);
}

void CheckInScreen::scan()
{
    m_scanner->start();
}

void CheckInScreen::stopScan()
{
    m_scanner->stop();
    // Also forgets the scanned link, not just the note on show.
    setScanNote({});
}

void CheckInScreen::scanned(const QString &text)
{
    // The service's addresses: its base address, and the site it names.
    QList<QUrl> services{state()->api().baseUrl()};
    const QUrl site(state()->site());
    // The site is added only when it differs from the base address and passes the same rule as a
    // base address.
    if (site != services.constFirst() && KelvoraApi::isAllowedBase(site))
        services.append(site);
    const scan_rules::Read read = scan_rules::readOf(text, services);
    // A ticket clears the note left by an earlier read. An unknown text also drops the stored
    // link, so `openScannedLink` then does nothing.
    switch (read.kind) {
    case scan_rules::Kind::Ticket:
        setScanNote({});
        check(read.value);
        break;
    case scan_rules::Kind::Link:
        setScanNote(QStringLiteral("link"), read.value);
        break;
    case scan_rules::Kind::Unknown:
        setScanNote(QStringLiteral("unknown"));
        break;
    }
}

void CheckInScreen::setScanNote(const QString &kind, const QString &link)
{
    // The link is compared as well: a second, different link keeps the kind "link" but must
    // replace the stored address.
    if (kind == m_scanNote && link == m_scannedLink)
        return;
    m_scanNote = kind;
    m_scannedLink = link;
    emit scanNoteChanged();
}

QVariantMap CheckInScreen::scanNote() const
{
    if (m_scanNote.isEmpty())
        return {};
    const QString key =
        m_scanNote == QLatin1String("link") ? QStringLiteral("ck_qr_link") : QStringLiteral("qr_unknown");
    return {{QStringLiteral("kind"), m_scanNote}, {QStringLiteral("text"), state()->t(key)}};
}

void CheckInScreen::openScannedLink()
{
    if (m_scannedLink.isEmpty())
        return;
    // Copied first, since `stopScan` empties `m_scannedLink`.
    const QString link = m_scannedLink;
    stopScan();
    state()->setLinkRequest(link);
}

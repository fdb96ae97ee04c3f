/*
 * Loads the dashboard's answer and turns it into values the page can show as they are. `start`
 * makes the loader, `fetch` asks the service, and a change of the loader runs `loaded`, which
 * rebuilds the room card, counters and tools from one answer and signals once at the end. That
 * answer stays in `m_answer`, from which the sharing and TV actions read the room when they run.
 * `open` decides by a tool's key whether the page acts or the site is opened here.
 */
#include "ui/organizer_screens/organizer_home.h"

#include "core/app_state.h"
#include "core/fields.h"
#include "ui/common/formats.h"
#include "ui/common/loader.h"
#include "ui/common/routes.h"
#include "ui/common/toasts.h"
#include "ui/common/web_page.h"
#include "ui/organizer_screens/organizer_rules.h"
#include "ui/organizer_screens/tool_list.h"

using namespace fields;

namespace {
// Desktop platforms have no text scale of their own: the program's sizes are its own.
constexpr double textScale = 1.0;

bool isPublic(const QJsonObject &room)
{
    return text(room, "type") == QLatin1String("public");
}
} // namespace

OrganizerHome::OrganizerHome(QObject *parent)
    : Screen(parent)
    , m_tools(new ToolList(this))
{
}

void OrganizerHome::start()
{
    // Until this runs there is no loader: `loader()` gives null and `reload` does nothing.
    m_loader = makeLoader([this] { return fetch(); });
    connect(m_loader, &Loader::changed, this, &OrganizerHome::loaded);
}

QCoro::Task<QVariant> OrganizerHome::fetch()
{
    const QJsonObject answer = co_await state()->api().get(QStringLiteral("dashboard"));
    co_return QVariant(answer);
}

double OrganizerHome::counterRowHeight() const
{
    return organizer_rules::statRowHeight(textScale);
}

double OrganizerHome::toolRowHeight() const
{
    return organizer_rules::toolRowHeight(textScale);
}

int OrganizerHome::counterColumns(double width) const
{
    return organizer_rules::statColumns(width);
}

int OrganizerHome::toolColumns(double width) const
{
    return organizer_rules::toolColumns(width);
}

void OrganizerHome::reload()
{
    if (m_loader)
        m_loader->reload();
}

void OrganizerHome::loaded()
{
    if (!m_loader->hasResult())
        return;
    const QJsonObject answer = m_loader->result().toJsonObject();
    // An answer equal to the last one rebuilds nothing. `m_room` is empty only before the first
    // build, since the map below has its keys even without a room; without that test a first
    // answer that is an empty object would equal the initial `m_answer` and be skipped.
    if (answer == m_answer && !m_room.isEmpty())
        return;
    m_answer = answer;
    const QJsonObject room = object(answer, "room");
    // `room` is a QJsonObject either way, so whether there is a room is taken from the raw value.
    m_hasRoom = answer.value(QLatin1String("room")).isObject();
    const QString lang = state()->lang();
    auto t = [this](const QString &key) { return state()->t(key); };

    QString voting;
    if (const auto line = organizer_rules::votingLine(room))
        voting = t(line->labelKey) + QStringLiteral(": ") + formats::dateTime(lang, line->date.toVariant());
    const bool publicRoom = isPublic(room);
    // The phase is part of a translation key: "voting" looks up "phase_voting".
    m_room = QVariantMap{
        {QStringLiteral("kindIcon"), publicRoom ? QStringLiteral("emoji_events") : QStringLiteral("lock")},
        {QStringLiteral("kindLabel"), t(publicRoom ? QStringLiteral("award") : QStringLiteral("my_election"))},
        {QStringLiteral("name"), text(room, "name")},
        {QStringLiteral("codeLine"), t(QStringLiteral("code")) + QLatin1Char(' ') + text(room, "code") +
                                         QStringLiteral(" · ") + t(QStringLiteral("phase_") + text(room, "phase"))},
        {QStringLiteral("votingLine"), voting},
        {QStringLiteral("canShare"), organizer_rules::shareText(room).has_value()},
    };

    m_counters.clear();
    const QJsonObject numbers = object(answer, "numbers");
    for (const organizer_rules::Counter &counter : organizer_rules::counters(publicRoom)) {
        m_counters.append(QVariantMap{{QStringLiteral("label"), t(counter.labelKey)},
                                      {QStringLiteral("value"), formats::fmtNum(number(numbers, counter.field))}});
    }

    // Without a room this stays empty and is still handed over, so the tools of an earlier room go
    // away.
    QList<ToolList::Tool> tools;
    if (m_hasRoom) {
        for (const QJsonObject &tool : objects(answer, "tools")) {
            const QString key = text(tool, "key");
            tools.append({key, organizer_rules::twoLines(t(QStringLiteral("t_") + key)), organizer_rules::toolIcon(key),
                          text(tool, "page")});
        }
    }
    m_tools->setTools(tools);
    emit dashboardChanged();
}

QVariantMap OrganizerHome::open(int row)
{
    // A row the list does not have, as after a reload that brought fewer tools, gives an empty
    // map.
    if (row < 0 || row >= m_tools->count())
        return {};
    const ToolList::Tool tool = m_tools->at(row);
    // Tested before the route: the rules give "live" an empty route, so further down it would open
    // as a plain web page. Its page is kept for `openLive`, which takes no row.
    if (tool.key == QLatin1String("live")) {
        const QJsonObject room = object(m_answer, "room");
        m_livePage = tool.page;
        return {{QStringLiteral("kind"), QStringLiteral("live")},
                {QStringLiteral("tv"), QVariantMap{{QStringLiteral("liveLink"), text(room, "live_link")},
                                                   {QStringLiteral("roomName"), text(room, "name")},
                                                   {QStringLiteral("publicRoom"), isPublic(room)},
                                                   {QStringLiteral("present"), organizer_rules::presentation(room)}}}};
    }
    const QString route = organizer_rules::toolRoute(tool.key);
    // A route counts only when a page is known for it. "reports" has an empty route and goes to
    // the site, and so would "results" if its route had no page.
    if (!route.isEmpty() && !routes::page(route).isEmpty())
        return {{QStringLiteral("kind"), QStringLiteral("screen")}, {QStringLiteral("route"), route}};
    web_page::openLoggedIn(state(), this, toasts(), tool.page, [this] { reload(); });
    return {{QStringLiteral("kind"), QStringLiteral("web")}};
}

QVariantMap OrganizerHome::presentation() const
{
    return organizer_rules::presentation(object(m_answer, "room"));
}

// Uses the page that `open` kept when the live tool was chosen, so that call has to come first.
void OrganizerHome::openLive()
{
    web_page::openLoggedIn(state(), this, toasts(), m_livePage, {});
}

void OrganizerHome::copyLiveLink()
{
    if (state()->platform().clipboard)
        state()->platform().clipboard->setText(text(object(m_answer, "room"), "live_link"));
    toast(state()->t(QStringLiteral("link_copied")));
}

void OrganizerHome::shareLiveLink()
{
    const QJsonObject room = object(m_answer, "room");
    web_page::open(*state(), web_page::whatsAppLink(state()->t(QStringLiteral("t_live")) + QStringLiteral(": ") +
                                                    text(room, "name") + QLatin1Char('\n') + text(room, "live_link")));
}

// Does nothing for a room without a share text, the same test that sets `canShare`.
void OrganizerHome::share()
{
    if (const auto shared = organizer_rules::shareText(object(m_answer, "room")))
        web_page::open(*state(), web_page::whatsAppLink(*shared));
}

/*
 * Lists the pictures that can be taken, each with the demo account to sign in with and a step that
 * drives the running interface to the page and tells whether it got there. Steps find items by
 * object name in the item tree, call the pages' own functions and wait in the event loop for
 * stacks, sheets and loaders. Organizer pages are reached in a chain: tab, dashboard, tool, then a
 * sheet or further page. Each helper gives false or null at the first part that fails, and callers
 * pass that on. The demo data is shared between pictures, so steps that change it come late.
 */
#include "pages.h"

#include "core/app_state.h"
#include "page_harness.h"
#include "picture_source.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/awards_screens/awards_screen.h"
#include "ui/common/loader.h"
#include "ui/common/qr_code.h"
#include "ui/create_room_screen/create_room_screen.h"
#include "ui/organizer_screens/checkin/checkin_screen.h"
#include "ui/organizer_screens/checkin/ticket_scanner.h"
#include "ui/organizer_screens/meeting/meeting_rules.h"
#include "ui/organizer_screens/meeting/meeting_screen.h"
#include "ui/organizer_screens/members/paste_screen.h"
#include "ui/organizer_screens/organizer_home.h"
#include "ui/organizer_screens/plans/pay_sheet.h"
#include "ui/organizer_screens/plans/plan_order.h"
#include "ui/organizer_screens/plans/plans_screen.h"
#include "ui/organizer_screens/positions/positions_screen.h"
#include "ui/poster_screen/poster_screen.h"
#include "wait.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace {

using Step = std::function<bool(ShotContext &)>;

// Logins of the demo accounts, by phone or by e-mail. A page whose account is empty is drawn as a
// guest.
const QString member = QStringLiteral("0712345678");
const QString publicVoter = QStringLiteral("0713111222");
const QString organizer = QStringLiteral("mussa@example.com");
const QString twoAccounts = QStringLiteral("0754222333");
const QString publicOrganizer = QStringLiteral("sara@example.com");
const QString organizerWithoutRoom = QStringLiteral("joseph@example.com");

// Lists a parent before its children and earlier siblings before later ones. visibleStack() relies
// on this order to end up with the innermost stack.
void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    out.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        collect(child, out);
}

// Every shown item of the window, in the order of the item tree.
QList<QQuickItem *> shownItems(const ShotContext &c)
{
    QList<QQuickItem *> all;
    collect(c.window->contentItem(), all);
    // The filter runs on the flat list, after the walk, so PageHarness::shown() judges each item
    // by itself.
    all.removeIf([](QQuickItem *item) { return !PageHarness::shown(item); });
    return all;
}

QQuickItem *findShown(const ShotContext &c, const std::function<bool(QQuickItem *)> &match, int ms = 15000)
{
    // Stays null when the time runs out, which is how callers learn that nothing matched. The item
    // still belongs to the interface, so the pointer is good only while its page lives.
    QQuickItem *found = nullptr;
    c.waitFor(
        [&] {
            // The tree is read anew on each try, because pages and delegates are created while the
            // wait runs the event loop. A list taken once would miss them and could hold items
            // deleted since.
            for (QQuickItem *item : shownItems(c)) {
                if (match(item)) {
                    found = item;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

QQuickItem *named(const ShotContext &c, const QString &name)
{
    return findShown(c, [&](QQuickItem *item) { return item->objectName() == name; });
}

// The innermost navigation stack on screen (a tab's own in the wide layout) and the page on top of it.
QQuickItem *visibleStack(const ShotContext &c)
{
    // The loop below does not stop at the first match: a nested stack comes after the one around
    // it, so the last match is the inner one. With a shell stack that holds a tab's stack, the
    // tab's is returned. A stack with no page on it is passed over.
    QQuickItem *inner = nullptr;
    c.waitFor(
        [&] {
            for (QQuickItem *item : shownItems(c)) {
                if (item->property("navigationStack").toBool() && item->property("depth").toInt() > 0)
                    inner = item;
            }
            return inner != nullptr;
        },
        15000);
    return inner;
}

QQuickItem *topPage(const ShotContext &c)
{
    // Null when no stack showed up in time. The top page is asked for at the moment of the call,
    // so a pointer taken before a push is the page below afterwards.
    QQuickItem *stack = visibleStack(c);
    return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

// Runs a line of script with the item as its scope (methods C++ cannot call, such as a stack's push).
QVariant evaluate(QQuickItem *item, const QString &script)
{
    // The item is the scope object, so a script can name its properties and functions directly, as
    // in "openPicker()" or "screen.live".
    QQmlExpression expression(qmlContext(item), item, script);
    const QVariant result = expression.evaluate();
    // A script error is only logged, and the result is then an invalid value. Callers notice
    // because turning it into an object gives null, and into a bool gives false.
    if (expression.hasError())
        qWarning("%s", qPrintable(expression.error().toString()));
    return result;
}

QString literal(const QVariant &value)
{
    // A JSON document needs an object or array at its top, so the value is wrapped and the
    // wrapping cut off again. For the text a, the compact form is {"v":"a"}; mid(5) drops {"v":
    // and chopped(1) the last brace, which leaves "a" with its quotes. Quotes and backslashes
    // inside a text come out escaped, so the result can stand in a script.
    return QString::fromUtf8(
               QJsonDocument(QJsonObject{{"v", QJsonValue::fromVariant(value)}}).toJson(QJsonDocument::Compact))
        .mid(5)
        .chopped(1);
}

// Waits until the stack has `depth` pages and its transition has ended.
bool settledAt(const ShotContext &c, int depth)
{
    // The depth counts the tab's first page, so 2 means one page opened above it. Both conditions
    // are needed: the depth changes when a push begins, while `busy` stays true until its
    // animation is over, and a picture taken in between would show two pages.
    return c.waitFor(
        [&] {
            QQuickItem *stack = visibleStack(c);
            return stack && stack->property("depth").toInt() == depth && !stack->property("busy").toBool();
        },
        15000);
}

bool selectTab(ShotContext &c, int index)
{
    // The steps use 0 for home, 1 for awards, 2 for vote, 3 for the own tab and 4 for the account.
    // Setting the index is not enough, as the tab's stack may not be there yet, so a visible stack
    // is waited for.
    QObject *shell = c.window->property("shell").value<QObject *>();
    return shell && shell->setProperty("current", index) && c.waitFor([&] { return visibleStack(c) != nullptr; }, 5000);
}

Step tab(int index)
{
    return [index](ShotContext &c) { return selectTab(c, index); };
}

// Calls a function of the page (with no argument or one) and waits for the page it opens.
bool openFrom(ShotContext &c, QQuickItem *page, const char *method, const QVariant &argument = {})
{
    QQuickItem *stack = visibleStack(c);
    if (!page || !stack)
        return false;
    // Read before the call, since the call itself pushes the page. Read afterwards, the depth
    // would already count the new page and the wait would look for one too many.
    const int depth = stack->property("depth").toInt();
    QVariant opened;
    // Whether an argument is passed depends on the QVariant being valid, not on its value: row 0
    // is valid and is passed on, while the default argument is not. The page's function must take
    // exactly that number of arguments, or the call fails and false is returned.
    const bool called = argument.isValid() ? QMetaObject::invokeMethod(page, method, Q_RETURN_ARG(QVariant, opened),
                                                                       Q_ARG(QVariant, argument))
                                           : QMetaObject::invokeMethod(page, method, Q_RETURN_ARG(QVariant, opened));
    return called && settledAt(c, depth + 1);
}

// Pushes the page at `url` on the visible stack.
bool push(ShotContext &c, const QString &url, const QVariantMap &properties = {})
{
    QQuickItem *stack = visibleStack(c);
    if (!stack)
        return false;
    const int depth = stack->property("depth").toInt();
    // Both values go in as script literals. The two-argument arg() fills both places in one pass,
    // so a "%2" inside the address or the properties is not taken for a place to fill.
    evaluate(stack, QStringLiteral("push(%1, %2)").arg(literal(url), literal(properties)));
    return settledAt(c, depth + 1);
}

// Opens the first live card of the home tab of that kind (an award or a decision).
Step liveCard(bool decision)
{
    return [decision](ShotContext &c) {
        if (!selectTab(c, 0))
            return false;
        // Home shows cards of both kinds under one object name, so the card's own data decides.
        // For an award `decision` is false, and a card without that entry also reads as false.
        QQuickItem *card = findShown(c, [&](QQuickItem *item) {
            return item->objectName() == QLatin1String("liveCard") &&
                   item->property("info").toMap().value("decision").toBool() == decision;
        });
        if (!card)
            return false;
        QMetaObject::invokeMethod(card, "open");
        // The result of the call is not looked at: a card that did not open leaves the depth at 1,
        // and the wait then ends in false.
        return settledAt(c, 2);
    };
}

// The music award's page, opened from the home tab.
bool openAward(ShotContext &c)
{
    // The stack can have settled while the page has no content yet, so the award's name is waited
    // for as well. The callers read the award's data right after this.
    return liveCard(false)(c) && named(c, QStringLiteral("awardName"));
}

// The award page's content and its first category, as the service sent them.
struct FirstNominee
{
    QVariantMap award;
    QVariantMap category;
    QVariantMap nominee;
};

// Needs an award page whose loader has its result, which openAward() is run for first. The maps
// are copies, so a caller may change them without touching what the page shows.
FirstNominee firstNominee(QQuickItem *page)
{
    auto *screen = page->property("screen").value<AwardScreen *>();
    FirstNominee first;
    first.award = screen->loader()->result().toMap();
    // value(0) gives an empty value when the list is empty, so an award without categories or
    // nominees leads to empty maps instead of a read past the end.
    first.category = first.award.value("categories").toList().value(0).toMap();
    first.nominee = first.category.value("nominees").toList().value(0).toMap();
    return first;
}

// A poster of the award's first nominee, opened as the award page opens it.
Step poster(const QString &kind)
{
    return [kind](ShotContext &c) {
        if (!openAward(c))
            return false;
        QQuickItem *page = topPage(c);
        FirstNominee first = firstNominee(page);
        // The "voted" poster carries the award's link in place of the nominee's. It is put into
        // the nominee's map because posterArgs() takes that map; the campaign poster keeps the
        // nominee as it came.
        if (kind == QLatin1String("voted"))
            first.nominee.insert("link", first.award.value("link"));
        const QVariantMap args = page->property("screen").value<AwardScreen *>()->posterArgs(
            first.award, first.category.value("name").toString(), kind, first.nominee);
        QVariant pushed;
        QMetaObject::invokeMethod(page, "openPoster", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, args));
        // Home, award and poster make a depth of 3. The screen's ready() is waited for on top of
        // that, since the page can be in place before its poster has been made.
        return settledAt(c, 3) &&
               c.waitFor([&] { return topPage(c)->property("screen").value<PosterScreen *>()->ready(); }, 15000);
    };
}

bool voteSheet(ShotContext &c)
{
    if (!openAward(c))
        return false;
    QQuickItem *page = topPage(c);
    const FirstNominee first = firstNominee(page);
    QVariant sheet;
    // The sheet lies over the page and adds nothing to the stack, so the phone field inside it is
    // the sign that it is open, not the depth.
    QMetaObject::invokeMethod(page, "openVoteSheet", Q_RETURN_ARG(QVariant, sheet), Q_ARG(QVariant, first.award),
                              Q_ARG(QVariant, first.category), Q_ARG(QVariant, first.nominee));
    return named(c, QStringLiteral("phoneField"));
}

bool membersOnlyDialog(ShotContext &c)
{
    if (!selectTab(c, 2))
        return false;
    QQuickItem *field = named(c, QStringLiteral("codeField"));
    if (!field)
        return false;
    // The key events below are sent to the window, which gives them to the item with active focus.
    // Without this line the code would not reach the field.
    field->forceActiveFocus();
    for (const char key : QByteArrayLiteral("b7a2c9"))
        QTest::keyClick(c.window, key);
    QTest::keyClick(c.window, Qt::Key_Return);
    QQuickItem *page = named(c, QStringLiteral("VoteScreenPage"));
    // The dialog is not looked up by name: the page holds it as a property, and `opened` turns
    // true only once its opening animation has ended.
    return page &&
           c.waitFor([&] { return page->property("dialog").value<QObject *>()->property("opened").toBool(); }, 15000);
}

// The member's ballot (the own tab), or null.
QQuickItem *ballot(ShotContext &c)
{
    return selectTab(c, 3) ? named(c, QStringLiteral("VoterHomePage")) : nullptr;
}

// The first open decision of the member's ballot page.
bool memberDecision(ShotContext &c)
{
    QQuickItem *page = ballot(c);
    if (!page)
        return false;
    QQuickItem *card = findShown(c, [](QQuickItem *item) { return item->objectName().startsWith("decision_"); });
    // The object name carries the id: "decision_" has 9 characters, so mid(9) turns "decision_12"
    // into "12". The page's function takes that id, so the card itself is not clicked.
    return card && openFrom(c, page, "openDecision", card->objectName().mid(9));
}

bool chooseAccount(ShotContext &c)
{
    // The login of a phone with two accounts answers with the choice; nothing is signed in yet.
    const std::optional<QJsonArray> choices = await(c.state->login(twoAccounts, QStringLiteral("kura1234")));
    // No value means that the login gave no choice, and an empty list has nothing to show; both
    // end the step. The choices become a variant list because push() writes its properties into a
    // script as JSON.
    return choices && !choices->isEmpty() && selectTab(c, 4) &&
           push(c, QStringLiteral("qrc:/Kelvora/ui/auth_screens/ChooseAccountPage.qml"),
                {{"choices", choices->toVariantList()}});
}

// The organizer's dashboard (the own tab), once it has loaded, or null.
QQuickItem *dashboard(ShotContext &c)
{
    if (!selectTab(c, 3))
        return nullptr;
    QQuickItem *page = named(c, QStringLiteral("OrganizerHomePage"));
    auto *screen = page ? page->property("screen").value<OrganizerHome *>() : nullptr;
    // The page exists before the service has answered. The tools are read by the callers right
    // after this, so the result has to be there first.
    if (!screen || !c.waitFor([&] { return screen->loader()->hasResult(); }, 15000))
        return nullptr;
    return page;
}

// An organizer tool's page, opened from its dashboard tile (the first of `keys` the room has) as the
// organizer would, once its screen has loaded; or null.
QQuickItem *tool(ShotContext &c, const QStringList &keys, const QString &pageName)
{
    QQuickItem *page = dashboard(c);
    if (!page)
        return nullptr;
    auto *screen = page->property("screen").value<OrganizerHome *>();
    // Goes through the tiles in the dashboard's order and takes the first whose key is asked for.
    // If that one does not open or load, the search ends with null and no later tile is tried.
    for (int row = 0; row < screen->tools()->count(); ++row) {
        if (!keys.contains(screen->tools()->at(row).key))
            continue;
        // openTool takes the tile's row, not its key, so the row must come from the same list that
        // the page shows.
        if (!openFrom(c, page, "openTool", row))
            return nullptr;
        QQuickItem *opened = named(c, pageName);
        // This is the opened page's own screen, not the dashboard's. It has to offer a `loader`
        // property; without one the tool counts as not opened, even with its page on screen.
        QObject *toolScreen = opened ? opened->property("screen").value<QObject *>() : nullptr;
        auto *loader = toolScreen ? toolScreen->property("loader").value<Loader *>() : nullptr;
        if (!loader || !c.waitFor([&] { return loader->hasResult(); }, 15000))
            return nullptr;
        return opened;
    }
    return nullptr;
}

// The positions (or categories) screen, from the dashboard.
QQuickItem *positions(ShotContext &c)
{
    return tool(c, {QStringLiteral("positions"), QStringLiteral("categories")}, QStringLiteral("PositionsScreenPage"));
}

QQuickItem *decisions(ShotContext &c)
{
    return tool(c, {QStringLiteral("decisions")}, QStringLiteral("OrgDecisionsScreenPage"));
}

// A new decision's page, from the decisions list's button.
bool newDecision(ShotContext &c)
{
    QQuickItem *list = decisions(c);
    // The script has to return the page it opened. An error in it gives no object, so the step
    // ends here without waiting for the button.
    return list && evaluate(list, QStringLiteral("newDecision()")).value<QObject *>() &&
           named(c, QStringLiteral("createDecision"));
}

QQuickItem *nomineesTool(ShotContext &c)
{
    return tool(c, {QStringLiteral("nominees")}, QStringLiteral("NomineesScreenPage"));
}
QQuickItem *votersTool(ShotContext &c)
{
    return tool(c, {QStringLiteral("voters")}, QStringLiteral("AwardVotersScreenPage"));
}
QQuickItem *checkInTool(ShotContext &c)
{
    return tool(c, {QStringLiteral("tickets")}, QStringLiteral("CheckInScreenPage"));
}

// A sheet of an award tool's page, opened by one of the page's functions.
Step onAwardTool(QQuickItem *(*tool)(ShotContext &), const QString &script)
{
    // The tool is passed as a plain function and called only when the picture is taken, once for
    // each layout and language. The script must return the sheet itself, because its `opened`
    // property is what tells that the animation is over.
    return [tool, script](ShotContext &c) {
        QQuickItem *page = tool(c);
        if (!page)
            return false;
        QObject *opened = evaluate(page, script).value<QObject *>();
        return opened && c.waitFor([&] { return opened->property("opened").toBool(); }, 5000);
    };
}

// The door after one valid ticket and one used: the answer panel and the list.
bool checkInAnswered(ShotContext &c)
{
    QQuickItem *page = checkInTool(c);
    auto *screen = page ? page->property("screen").value<CheckInScreen *>() : nullptr;
    if (!screen)
        return false;
    // Any other answer than "used" fails the step, so the picture cannot show the panel of a
    // ticket that was let in or not found. A used ticket stays used, so the step can run again for
    // the next picture.
    return await(screen->checkNow(QStringLiteral("TM25-0003"))) == QLatin1String("used") &&
           named(c, QStringLiteral("answerPanel"));
}

// A poster's QR code as the camera sees it: the award's voting address of the stand-in, in a white box on
// the posters' violet.
QImage posterPicture(const QString &link)
{
    const qr::Matrix code = qr::encode(link);
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(QColor(0x5B, 0x54, 0xE8));
    QPainter painter(&picture);
    const int module = 6;
    // Four modules of white are left on each side of the code, the quiet zone that QR readers
    // expect. A code of 25 modules gives (25 + 8) * 6 = 198 pixels, so the box starts at (221,
    // 141) and the first module at (245, 165). Up to 72 modules fit the picture's height of 480.
    const int side = (code.size + 8) * module;
    const QPoint origin((640 - side) / 2, (480 - side) / 2);
    // Painted before the modules: only the dark ones are drawn below, and the light ones are this
    // white showing through.
    painter.fillRect(QRect(origin, QSize(side, side)), Qt::white);
    for (int y = 0; y < code.size; ++y) {
        for (int x = 0; x < code.size; ++x) {
            if (code.at(x, y))
                painter.fillRect(origin.x() + (x + 4) * module, origin.y() + (y + 4) * module, module, module,
                                 QColor(0x1A, 0x1A, 0x2E));
        }
    }
    return picture;
}

// The door's camera turned on by its button, pictures in the camera's place (or no camera at all), and
// one picture held up to it (a file of the tests, or the stand-in's poster when `picture` is "poster");
// done once `shown` is on screen.
Step checkInCamera(const QString &picture, const QString &shown)
{
    return [picture, shown](ShotContext &c) {
        QQuickItem *page = checkInTool(c);
        auto *screen = page ? page->property("screen").value<CheckInScreen *>() : nullptr;
        if (!screen)
            return false;
        // The maker is kept by the scanner and may be called after this function has gone on, so
        // the place it writes to is shared and not a local. The QPointer in it turns null when the
        // source is deleted.
        auto camera = std::make_shared<QPointer<PictureSource>>();
        screen->scanner()->setSourceMaker([camera, picture](QObject *parent) {
            auto *made = new PictureSource(parent);
            // An empty picture name stands for a door without a camera; the source is still made,
            // but reports that it has none.
            made->noCamera = picture.isEmpty();
            *camera = made;
            return made;
        });
        QMetaObject::invokeMethod(screen, "scan");
        if (!picture.isEmpty()) {
            // Null here means that scan() has not asked for a source by the time it returned, so
            // there is nothing to hold a picture up to.
            if (!*camera)
                return false;
            if (picture == QLatin1String("poster"))
                (*camera)->showImage(posterPicture(c.state->site() + QStringLiteral("vote/4CC1EF")),
                                     QVideoFrameFormat::Format_BGRA8888);
            else
                (*camera)->show(picture);
        }
        return named(c, shown) != nullptr;
    };
}

// A function of the positions page that opens a sheet or dialog, and the wait until it is open.
Step onPositions(const QString &script)
{
    return [script](ShotContext &c) {
        QQuickItem *page = positions(c);
        if (!page)
            return false;
        // The script must give back the sheet or dialog it opened. A function that opens something
        // but returns nothing would fail here, although the sheet is on screen.
        QObject *opened = evaluate(page, script).value<QObject *>();
        return opened && c.waitFor([&] { return opened->property("opened").toBool(); }, 5000);
    };
}

// A room with nothing yet: every position removed (the last page shown: the demo data stay changed), so
// that the ready-made lists are the body.
bool positionsToStart(ShotContext &c)
{
    QQuickItem *page = positions(c);
    auto *screen = page ? page->property("screen").value<PositionsScreen *>() : nullptr;
    if (!screen)
        return false;
    // A copy is taken first, since removing positions changes the list the screen holds while the
    // loop is running.
    const QList<QVariantMap> rows = screen->rows()->rows();
    for (const QVariantMap &row : rows) {
        // Stops at the first refusal, and the positions removed up to then stay removed. On a
        // later picture the list is empty from the start, so the loop does nothing and the step
        // still succeeds.
        if (!await(screen->removeNow(row.value(QStringLiteral("id")).toString())))
            return false;
    }
    // The empty list alone is not enough: a reload still on its way could change the body again,
    // so the loader has to be idle too.
    return c.waitFor([&] { return screen->body() == QLatin1String("templates") && !screen->loader()->inFlight(); },
                     15000) &&
           named(c, QStringLiteral("startGrid"));
}

// A call to the test endpoints of the shots' own stand-in; whether it answered 200.
bool sandboxCall(ShotContext &c, const QByteArray &method, const QString &path, const QJsonObject &body = {})
{
    QNetworkAccessManager net;
    // The path has no leading slash, so it is resolved below the API's base address. With one it
    // would start at the root of the host.
    QNetworkRequest request(c.state->api().baseUrl().resolved(QUrl(path)));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply *reply = net.sendCustomRequest(
        request, method, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
    // The wait runs the event loop, which the request needs in order to progress at all. After a
    // timeout the status is not read and the result is false; the reply then goes with its manager
    // at the end of this function.
    const bool done = c.waitFor([reply] { return reply->isFinished(); }, 10000);
    const bool ok = done && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    reply->deleteLater();
    return ok;
}

// The plans screen, opened from the dashboard's plans tool with the room's payments started over (every
// room on its free plan, no orders), and loaded; or null.
QQuickItem *plans(ShotContext &c)
{
    if (!sandboxCall(c, "DELETE", QStringLiteral("_sandbox/payment")))
        return nullptr;
    return tool(c, {QStringLiteral("subscriptions")}, QStringLiteral("PlansScreenPage"));
}

// The order sheet of the first plan that can be bought, open; or null.
QObject *orderSheet(ShotContext &c, QQuickItem *page)
{
    auto *screen = page ? page->property("screen").value<PlansScreen *>() : nullptr;
    if (!screen)
        return nullptr;
    // The index found here is used in the script as well, so the plan handed to choose() is the
    // page's own object and not a copy made in C++. Cards that cannot be bought are passed over.
    const QVariantList cards = screen->cards();
    for (int i = 0; i < cards.size(); ++i) {
        if (!cards.at(i).toMap().value(QStringLiteral("canBuy")).toBool())
            continue;
        // Only the first plan that can be bought is tried: if its sheet does not open in time the
        // result is null, even when further plans could be bought.
        QObject *sheet = evaluate(page, QStringLiteral("choose(screen.cards[%1].plan)").arg(i)).value<QObject *>();
        if (sheet && c.waitFor([&] { return sheet->property("opened").toBool(); }, 5000))
            return sheet;
        return nullptr;
    }
    return nullptr;
}

// The hall's window opened from a page's `presenter` control (`how` runs on the page first when given),
// drawn at a projector's size once `shown` is on it.
bool hallWindow(ShotContext &c, QQuickItem *page, const QString &how, const QString &shown)
{
    // A null page is allowed and gives false, so callers can pass the result of meetingTool() or
    // dashboard() without a check of their own.
    QObject *control = page ? page->property("presenter").value<QObject *>() : nullptr;
    if (!control)
        return false;
    evaluate(page, how.isEmpty() ? QStringLiteral("presenter.present()") : how);
    auto *window = qobject_cast<QQuickWindow *>(control->property("hall").value<QObject *>());
    if (!window)
        return false;
    // A full-screen or maximized window would not take the new size, so it is made a normal one
    // first. The size is the same for both layouts, as the hall does not follow the chair's
    // window.
    window->showNormal();
    window->resize(1920, 1080);
    // From here on the hall's window is the one that is drawn; without this the picture would show
    // the page that opened it.
    c.capture = window;
    return c.waitFor(
        [&] {
            // The other lookups read the items of `c.window` only, so this window is searched
            // directly, by object name among all its children. It is repeated because the content
            // is created while the window opens.
            auto *item = window->findChild<QQuickItem *>(shown);
            return item && item->isVisible();
        },
        10000);
}

// The chair's meeting, from the dashboard (the demo room's meeting runs: an open motion, a closed one
// and a draft).
QQuickItem *meetingTool(ShotContext &c)
{
    return tool(c, {QStringLiteral("meeting")}, QStringLiteral("MeetingScreenPage"));
}

// A page the meeting opens (attendance, proxies) once it is shown.
Step fromMeeting(const char *method, const QString &pageName)
{
    // The method's name is kept as a bare pointer and used long after this call, so it has to be a
    // string literal.
    return [method, pageName](ShotContext &c) {
        QQuickItem *page = meetingTool(c);
        return page && openFrom(c, page, method) && named(c, pageName) != nullptr;
    };
}

// A meeting action run through the screen, waited for (the screen is busy until the meeting is loaded
// again after it).
bool meetingAct(ShotContext &c, QQuickItem *page, const Params &fields)
{
    auto *screen = page ? page->property("screen").value<MeetingScreen *>() : nullptr;
    // A refused action ends the step at once. Reading the meeting straight after act() could still
    // give the state before it, so the second wait is needed.
    return screen && await(screen->act(fields)) && c.waitFor([&] { return !screen->busy(); }, 15000);
}

// The members screen, from the dashboard.
QQuickItem *members(ShotContext &c)
{
    return tool(c, {QStringLiteral("members")}, QStringLiteral("MembersScreenPage"));
}

// The payment sheet of a new order of the first plan that can be bought, brought to `step` as the
// organizer would: "wait" with a prompt the payer never answers, "done" and "failed" with one the
// service completes or refuses at its first check, "sent" after the transfer's details.
Step payStep(const QString &step)
{
    return [step](ShotContext &c) {
        QQuickItem *page = plans(c);
        const QString outcome = step == QLatin1String("wait")     ? QStringLiteral("never")
                                : step == QLatin1String("failed") ? QStringLiteral("failed")
                                                                  : QStringLiteral("completed");
        // Set only after plans() has run, because that starts the payments over and would wipe the
        // outcome.
        if (!page || !sandboxCall(c, "POST", QStringLiteral("_sandbox/payment"), {{"outcome", outcome}, {"after", 1}}))
            return false;
        QObject *sheet = orderSheet(c, page);
        auto *order = sheet ? sheet->property("order").value<PlanOrder *>() : nullptr;
        if (!order || !await(order->placeNow()))
            return false;
        PaySheet *pay = nullptr;
        // Placing the order leads to a second sheet on the same page. Its view is looked up anew
        // on each try, and its PaySheet is taken only when the view is fully open.
        c.waitFor(
            [&] {
                QObject *view = page->property("paySheet").value<QObject *>();
                pay = view && view->property("opened").toBool() ? view->property("pay").value<PaySheet *>() : nullptr;
                return pay != nullptr;
            },
            5000);
        if (!pay)
            return false;
        // For "wait" the next check is 600000 ms away, ten minutes, so the sheet stays as it is
        // while it is drawn. The others check every 200 ms and so reach their end well within the
        // 10 seconds allowed below.
        pay->setCheckInterval(step == QLatin1String("wait") ? 600000 : 200);
        if (step == QLatin1String("manual") || step == QLatin1String("sent")) {
            // The manual way needs no prompt, so both of its pictures end inside this block: one
            // with the form as it opens, the other after the details were sent.
            pay->chooseManual();
            if (step == QLatin1String("manual"))
                return true;
            pay->setTransactionId(QStringLiteral("QK7H2LM9"));
            return await(pay->sendManualNow());
        }
        if (step == QLatin1String("choose"))
            return true;
        pay->chooseAuto();
        if (step == QLatin1String("phone"))
            return true;
        // The phone number is not typed here; the sheet is used with what it holds when the
        // automatic way is chosen.
        if (!await(pay->sendPromptNow()))
            return false;
        // For these last three pictures the name asked for is also the name of the sheet's own
        // step, so the two can be compared directly. "wait" holds as soon as the prompt is out.
        return c.waitFor([&] { return pay->step() == step; }, 10000);
    };
}

// The pasted list, from the members screen's title bar; with a text, checked (nothing is added).
QQuickItem *pasteList(ShotContext &c, const QString &text = {})
{
    QQuickItem *list = members(c);
    // openPaste() must return the page it opened. The page is then looked up by name as well,
    // which waits until it is really shown.
    if (!list || !evaluate(list, QStringLiteral("openPaste()")).value<QObject *>())
        return nullptr;
    QQuickItem *page = named(c, QStringLiteral("PasteScreenPage"));
    auto *paste = page ? page->property("screen").value<PasteScreen *>() : nullptr;
    if (!paste)
        return nullptr;
    if (!text.isEmpty()) {
        paste->setText(text);
        paste->check();
        // The preview and the end of the work are both required: the picture would otherwise show
        // the list while it is still being checked.
        if (!c.waitFor([&] { return paste->hasPreview() && !paste->busy(); }, 15000))
            return nullptr;
    }
    return page;
}

// The TV sheet, opened from the dashboard's live tool.
bool tvSheet(ShotContext &c)
{
    QQuickItem *page = dashboard(c);
    if (!page)
        return false;
    auto *screen = page->property("screen").value<OrganizerHome *>();
    // tool() cannot be used here, since it waits for the stack to grow and this tile opens a sheet
    // over the dashboard. A room without a live tool gives false.
    for (int row = 0; row < screen->tools()->count(); ++row) {
        if (screen->tools()->at(row).key == QLatin1String("live")) {
            QVariant sheet;
            QMetaObject::invokeMethod(page, "openTool", Q_RETURN_ARG(QVariant, sheet), Q_ARG(QVariant, row));
            return named(c, QStringLiteral("tvHere")) &&
                   c.waitFor([&] { return sheet.value<QObject *>()->property("opened").toBool(); }, 5000);
        }
    }
    return false;
}

// The create-room wizard, opened from a guest's account tab, on the given step: 0 the kinds, 1 the
// details (typed), 2 the SMS code, 3 the ready page (the code read from the SMS log). Each run registers
// with a phone of its own: the service sends a number only so many codes an hour.
QQuickItem *wizardAt(ShotContext &c, int step, const QString &kind);

// The wizard on that step once its pages have stopped fading (the step shown whole, the others gone).
QQuickItem *wizard(ShotContext &c, int step, const QString &kind = QStringLiteral("private"))
{
    // Wizard steps are faded into each other, so reaching the right step does not mean that it is
    // fully drawn.
    QQuickItem *page = wizardAt(c, step, kind);
    const bool faded = page && c.waitFor(
                                   [&] {
                                       // All items are collected, not only the shown ones, because
                                       // the steps that went away have to be checked too. A
                                       // visible step must have an opacity of exactly 1 and a
                                       // hidden one of 0; a step halfway through a fade meets
                                       // neither.
                                       QList<QQuickItem *> all;
                                       collect(page, all);
                                       return std::all_of(all.begin(), all.end(), [](QQuickItem *item) {
                                           return item->objectName() != QLatin1String("wizardStep") ||
                                                  (item->isVisible() ? item->opacity() == 1 : item->opacity() == 0);
                                       });
                                   },
                                   5000);
    return faded ? page : nullptr;
}

QQuickItem *wizardAt(ShotContext &c, int step, const QString &kind)
{
    if (!selectTab(c, 4))
        return nullptr;
    QQuickItem *row = named(c, QStringLiteral("link_create_room"));
    // The row is triggered by name, without a mouse event, so its place on the page and any
    // scrolling do not matter. The wizard is then the second page of the tab's stack.
    if (!row || !QMetaObject::invokeMethod(row, "clicked") || !settledAt(c, 2))
        return nullptr;
    QQuickItem *page = named(c, QStringLiteral("CreateRoomScreenPage"));
    auto *screen = page ? page->property("screen").value<CreateRoomScreen *>() : nullptr;
    if (!screen || step == 0)
        return page;
    screen->chooseKind(kind);
    // Counts for as long as the program runs, across layouts and languages, and also for pictures
    // that never register. Run 7 gives the prefix 07860 followed by 00007, ten digits in all. A
    // new start of the program begins at 1 again.
    static int runs = 0;
    const QString phone = QStringLiteral("07860%1").arg(++runs, 5, 10, QLatin1Char('0'));
    const bool award = kind == QLatin1String("public");
    // The phone is given with a space after its fourth digit, as a person would type it, while the
    // code is later looked up by the number without the space.
    screen->setDetails(
        {kind, award ? QStringLiteral("Tuzo za Wasanii 2026") : QStringLiteral("Uchaguzi wa Kamati 2026"),
         QStringLiteral("Asha"), QStringLiteral("Mushi"), phone.left(4) + QLatin1Char(' ') + phone.mid(4),
         QStringLiteral("asha@example.com"), QStringLiteral("siri12345")});
    if (step == 1)
        return page;
    if (!await(screen->registerNow()))
        return nullptr;
    if (step == 2)
        return c.waitFor([&] { return named(c, QStringLiteral("codeField")) != nullptr; }, 5000) ? page : nullptr;
    // Nothing is submitted after this: the code alone is expected to take the wizard to its last
    // step. The ready card is waited for as well, since the step number can change before the page
    // is drawn.
    screen->setCode(c.smsCode(phone));
    return c.waitFor([&] { return screen->step() == 3; }, 20000) && named(c, QStringLiteral("readyCard")) ? page
                                                                                                          : nullptr;
}

} // namespace

// Names serve for --pages and for the file names, so two entries with one name would overwrite
// each other's pictures. An entry's step runs once per layout and language, four times by default,
// against the same demo data; a step that changes the data must therefore also succeed on data it
// has changed before. An empty account means a guest.
QList<ShotPage> shotPages()
{
    // Captured by value in the login entry, because the list is used after this function has
    // returned.
    const QString login = QStringLiteral("qrc:/Kelvora/ui/auth_screens/LoginPage.qml");
    return {
        {QStringLiteral("home"), QStringLiteral("the home tab, as a guest"), {}, tab(0)},
        {QStringLiteral("awards"), QStringLiteral("the awards tab"), {}, tab(1)},
        {QStringLiteral("awards-top"),
         QStringLiteral("the awards tab, filtered to the top awards"),
         {},
         [](ShotContext &c) {
             // The awards page has to be shown before its screen is asked for. The rank badge is
             // the sign that the filter has taken effect and its result is drawn.
             if (!selectTab(c, 1) || !named(c, QStringLiteral("AwardsScreenPage")))
                 return false;
             auto *screen = qobject_cast<AwardsScreen *>(
                 named(c, QStringLiteral("AwardsScreenPage"))->property("screen").value<QObject *>());
             if (!screen)
                 return false;
             screen->selectPhase(QStringLiteral("top"));
             return named(c, QStringLiteral("rankBadge")) != nullptr;
         }},
        {QStringLiteral("award"), QStringLiteral("an award open for voting, opened from home"), {}, openAward},
        {QStringLiteral("vote-sheet"), QStringLiteral("the vote sheet of the award's first nominee"), {}, voteSheet},
        {QStringLiteral("poster-campaign"),
         QStringLiteral("a campaign poster"),
         {},
         poster(QStringLiteral("campaign"))},
        {QStringLiteral("poster-voted"), QStringLiteral("an \"I voted\" poster"), {}, poster(QStringLiteral("voted"))},
        {QStringLiteral("decision-public"), QStringLiteral("a public decision, opened from home"), {}, liveCard(true)},
        {QStringLiteral("vote"), QStringLiteral("the vote tab"), {}, tab(2)},
        {QStringLiteral("vote-members-only"),
         QStringLiteral("the vote tab after a members' room code"),
         {},
         membersOnlyDialog},
        {QStringLiteral("vote-voter"), QStringLiteral("the vote tab of a public room's voter"), publicVoter, tab(2)},
        {QStringLiteral("own-guest"), QStringLiteral("the own tab of a guest: the log-in prompt"), {}, tab(3)},
        {QStringLiteral("login"),
         QStringLiteral("the login screen"),
         {},
         [login](ShotContext &c) { return selectTab(c, 4) && push(c, login); }},
        {QStringLiteral("choose-account"),
         QStringLiteral("the account choice of a phone with two accounts"),
         {},
         chooseAccount},
        {QStringLiteral("account"), QStringLiteral("the account tab of a guest"), {}, tab(4)},
        {QStringLiteral("account-member"), QStringLiteral("the account tab of a member"), member, tab(4)},
        {QStringLiteral("ballot"), QStringLiteral("a member's ballot (own tab)"), member,
         [](ShotContext &c) { return ballot(c) != nullptr; }},
        {QStringLiteral("meeting"), QStringLiteral("a member in the live meeting"), member,
         [](ShotContext &c) { return openFrom(c, ballot(c), "openMeeting"); }},
        {QStringLiteral("decision-member"), QStringLiteral("a members' decision, from the ballot"), member,
         memberDecision},
        {QStringLiteral("results"), QStringLiteral("the election results, from the ballot"), member,
         [](ShotContext &c) { return openFrom(c, ballot(c), "openResults"); }},
        {QStringLiteral("own-public-voter"), QStringLiteral("the own tab of a public room's voter: the award page"),
         publicVoter, tab(3)},
        {QStringLiteral("own-organizer"), QStringLiteral("the own tab of an organizer"), organizer, tab(3)},
        {QStringLiteral("dashboard-members"), QStringLiteral("the dashboard of a members' room's organizer"), organizer,
         [](ShotContext &c) { return dashboard(c) && named(c, QStringLiteral("toolsGrid")); }},
        {QStringLiteral("dashboard-public"), QStringLiteral("the dashboard of a public award room's organizer"),
         publicOrganizer, [](ShotContext &c) { return dashboard(c) && named(c, QStringLiteral("toolsGrid")); }},
        {QStringLiteral("dashboard-empty"), QStringLiteral("the dashboard of an organizer without a room"),
         organizerWithoutRoom, [](ShotContext &c) { return dashboard(c) && named(c, QStringLiteral("noRoom")); }},
        {QStringLiteral("tv-sheet"), QStringLiteral("the TV sheet of a public room, from the live tool"),
         publicOrganizer, tvSheet},
        {QStringLiteral("positions-members"), QStringLiteral("the positions of a members' room, from the dashboard"),
         organizer, [](ShotContext &c) { return positions(c) && named(c, QStringLiteral("positionsList")); }},
        {QStringLiteral("positions-public"), QStringLiteral("the categories of a public award, from the dashboard"),
         publicOrganizer, [](ShotContext &c) { return positions(c) && named(c, QStringLiteral("positionsList")); }},
        {QStringLiteral("positions-picker"), QStringLiteral("the ready-made lists, from the title bar"), organizer,
         onPositions(QStringLiteral("openPicker()"))},
        {QStringLiteral("positions-template"), QStringLiteral("one ready-made list's sheet"), organizer,
         onPositions(QStringLiteral("applyTemplate(screen.templates[0])"))},
        {QStringLiteral("dialog-confirm"), QStringLiteral("the organizer's confirmation: deleting a position"),
         organizer, onPositions(QStringLiteral("remove(screen.rows.get(0).id)"))},
        {QStringLiteral("dialog-text"), QStringLiteral("the organizer's text question: adding a position"), organizer,
         onPositions(QStringLiteral("add()"))},
        {QStringLiteral("dialog-date-time"), QStringLiteral("the organizer's date and time picker"), organizer,
         onPositions(QStringLiteral("Ask.pickDateTime(page, null, () => {})"))},
        {QStringLiteral("timeline-members"), QStringLiteral("the dates of a members' room, from the dashboard"),
         organizer,
         [](ShotContext &c) { return tool(c, {QStringLiteral("timeline")}, QStringLiteral("TimelineScreenPage")); }},
        {QStringLiteral("timeline-public"), QStringLiteral("the voting dates of a public award, from the dashboard"),
         publicOrganizer,
         [](ShotContext &c) { return tool(c, {QStringLiteral("timeline")}, QStringLiteral("TimelineScreenPage")); }},
        {QStringLiteral("decisions-members"), QStringLiteral("the decisions of a members' room, from the dashboard"),
         organizer, [](ShotContext &c) { return decisions(c) && named(c, QStringLiteral("decisionsList")); }},
        {QStringLiteral("decisions-public"), QStringLiteral("the decisions of a public room, from the dashboard"),
         publicOrganizer, [](ShotContext &c) { return decisions(c) != nullptr; }},
        {QStringLiteral("decision-new"), QStringLiteral("a new decision in a members' room"), organizer, newDecision},
        {QStringLiteral("decision-new-public"), QStringLiteral("a new decision in a public room: who may answer"),
         publicOrganizer, newDecision},
        {QStringLiteral("nominees"), QStringLiteral("the nominees of a public award, from the dashboard"),
         publicOrganizer, [](ShotContext &c) { return nomineesTool(c) && named(c, QStringLiteral("nomineesList")); }},
        {QStringLiteral("nominees-add"), QStringLiteral("the add-nominee sheet"), publicOrganizer,
         onAwardTool(nomineesTool, QStringLiteral("add()"))},
        {QStringLiteral("voters"), QStringLiteral("the voters of a public award, from the dashboard"), publicOrganizer,
         [](ShotContext &c) { return votersTool(c) && named(c, QStringLiteral("votersList")); }},
        {QStringLiteral("voters-add"), QStringLiteral("the add-voter sheet"), publicOrganizer,
         onAwardTool(votersTool, QStringLiteral("add()"))},
        {QStringLiteral("checkin"), QStringLiteral("ticket check-in, from the dashboard"), publicOrganizer,
         [](ShotContext &c) { return checkInTool(c) && named(c, QStringLiteral("eventCard")); }},
        {QStringLiteral("checkin-answer"), QStringLiteral("ticket check-in after a used ticket"), publicOrganizer,
         checkInAnswered},
        {QStringLiteral("checkin-camera"), QStringLiteral("ticket check-in: a ticket read by the camera"),
         publicOrganizer, checkInCamera(QStringLiteral("ticket.png"), QStringLiteral("answerPanel"))},
        {QStringLiteral("checkin-camera-link"), QStringLiteral("ticket check-in: the camera read a poster"),
         publicOrganizer, checkInCamera(QStringLiteral("poster"), QStringLiteral("openScannedLink"))},
        {QStringLiteral("checkin-camera-denied"), QStringLiteral("ticket check-in without a camera"), publicOrganizer,
         checkInCamera(QString(), QStringLiteral("cameraDenied"))},
        {QStringLiteral("plans-members"), QStringLiteral("the plans of a members' room, from the dashboard"), organizer,
         [](ShotContext &c) { return plans(c) && named(c, QStringLiteral("planCards")); }},
        {QStringLiteral("plans-public"), QStringLiteral("the plans of a public award room, from the dashboard"),
         publicOrganizer, [](ShotContext &c) { return plans(c) && named(c, QStringLiteral("planCards")); }},
        {QStringLiteral("plans-order"), QStringLiteral("the order sheet of a plan"), organizer,
         [](ShotContext &c) { return orderSheet(c, plans(c)) != nullptr; }},
        {QStringLiteral("pay-choose"), QStringLiteral("the payment sheet: how to pay"), organizer,
         payStep(QStringLiteral("choose"))},
        {QStringLiteral("pay-phone"), QStringLiteral("the payment sheet: the payer's phone"), organizer,
         payStep(QStringLiteral("phone"))},
        {QStringLiteral("pay-wait"), QStringLiteral("the payment sheet: waiting for the PIN"), organizer,
         payStep(QStringLiteral("wait"))},
        {QStringLiteral("pay-done"), QStringLiteral("the payment sheet: paid"), organizer,
         payStep(QStringLiteral("done"))},
        {QStringLiteral("pay-failed"), QStringLiteral("the payment sheet: refused by the provider"), publicOrganizer,
         payStep(QStringLiteral("failed"))},
        {QStringLiteral("pay-manual"), QStringLiteral("the payment sheet: the Lipa Number"), organizer,
         payStep(QStringLiteral("manual"))},
        {QStringLiteral("pay-sent"), QStringLiteral("the payment sheet: the transfer's details sent"), organizer,
         payStep(QStringLiteral("sent"))},
        {QStringLiteral("create-room-kind"),
         QStringLiteral("the create-room wizard: the kind of room"),
         {},
         [](ShotContext &c) { return wizard(c, 0) && named(c, QStringLiteral("kindPublic")); }},
        {QStringLiteral("create-room-details"),
         QStringLiteral("the create-room wizard: an award's details typed"),
         {},
         [](ShotContext &c) {
             return wizard(c, 1, QStringLiteral("public")) && named(c, QStringLiteral("passwordField"));
         }},
        {QStringLiteral("create-room-error"),
         QStringLiteral("the create-room wizard: details that fail the check"),
         {},
         [](ShotContext &c) {
             // Starts from details that are already filled in and replaces only the phone. The
             // step succeeds only if the submit ends in the error item, so a check that lets this
             // number pass fails the picture.
             QQuickItem *page = wizard(c, 1);
             auto *screen = page ? page->property("screen").value<CreateRoomScreen *>() : nullptr;
             if (!screen)
                 return false;
             screen->setProperty("phone", QStringLiteral("+255712345678"));
             screen->submit();
             return named(c, QStringLiteral("detailsError")) != nullptr;
         }},
        {QStringLiteral("create-room-code"),
         QStringLiteral("the create-room wizard: the SMS code"),
         {},
         [](ShotContext &c) { return wizard(c, 2) != nullptr; }},
        {QStringLiteral("create-room-leave"),
         QStringLiteral("the create-room wizard: leaving the code step"),
         {},
         [](ShotContext &c) {
             // Leaving is asked for but not confirmed: the step ends when the question is open,
             // and the wizard stays on the code step behind it.
             QQuickItem *page = wizard(c, 2);
             QVariant dialog;
             return page && QMetaObject::invokeMethod(page, "leave", Q_RETURN_ARG(QVariant, dialog)) &&
                    c.waitFor([&] { return dialog.value<QObject *>()->property("opened").toBool(); }, 5000);
         }},
        {QStringLiteral("create-room-ready"),
         QStringLiteral("the create-room wizard: a members' room is ready"),
         {},
         [](ShotContext &c) { return wizard(c, 3) != nullptr; }},
        {QStringLiteral("create-room-ready-public"),
         QStringLiteral("the create-room wizard: an award room is ready"),
         {},
         [](ShotContext &c) { return wizard(c, 3, QStringLiteral("public")) != nullptr; }},
        {QStringLiteral("members"), QStringLiteral("the members of an election, from the dashboard"), organizer,
         [](ShotContext &c) { return members(c) && named(c, QStringLiteral("membersList")); }},
        {QStringLiteral("members-add"), QStringLiteral("the sheet that adds one member"), organizer,
         [](ShotContext &c) {
             QQuickItem *page = members(c);
             QObject *sheet = page ? evaluate(page, QStringLiteral("openAdd()")).value<QObject *>() : nullptr;
             return sheet && c.waitFor([&] { return sheet->property("opened").toBool(); }, 5000);
         }},
        {QStringLiteral("members-paste"), QStringLiteral("the pasted list, from the members' title bar"), organizer,
         [](ShotContext &c) { return pasteList(c) != nullptr; }},
        {QStringLiteral("members-paste-preview"),
         QStringLiteral("a pasted list checked: some ready, one in already, one repeated, one bad number, an "
                        "organizer"),
         organizer,
         [](ShotContext &c) {
             // The lines are made to meet different answers: the fourth repeats the first one's
             // phone without its spaces, the third has the phone of the demo member, and the fifth
             // has a number of five digits only. The spaces, the comma and the country code of the
             // first two show that the form of a line may vary.
             return pasteList(c, QStringLiteral("Zawadi Mushi 0713 000 111\nYusuf Ali, +255 713 000 222\n"
                                                "Amina Juma 0712345678\nZawadi Mushi 0713000111\n"
                                                "Halima Said 07130\nMussa Kapinga 0715000111\n")) != nullptr;
         }},
        {QStringLiteral("meeting-live"),
         QStringLiteral("the chair's running meeting: the quorum, the open motion, a closed one and a draft"),
         organizer, [](ShotContext &c) { return meetingTool(c) && named(c, QStringLiteral("currentMotion")); }},
        {QStringLiteral("meeting-motion-sheet"), QStringLiteral("the sheet that adds a motion"), organizer,
         [](ShotContext &c) {
             QQuickItem *page = meetingTool(c);
             QObject *sheet = page ? evaluate(page, QStringLiteral("openMotionSheet()")).value<QObject *>() : nullptr;
             return sheet && c.waitFor([&] { return sheet->property("opened").toBool(); }, 5000);
         }},
        {QStringLiteral("meeting-hands"), QStringLiteral("closing the open motion: the hands counted"), organizer,
         [](ShotContext &c) {
             QQuickItem *page = meetingTool(c);
             // Only opens the dialog. The motion stays open, which the later pictures of the vote
             // and of its closing need.
             QObject *dialog =
                 page ? evaluate(page, QStringLiteral("askClose(screen.view.current.id)")).value<QObject *>() : nullptr;
             return dialog && c.waitFor([&] { return dialog->property("opened").toBool(); }, 5000);
         }},
        {QStringLiteral("presenter-voting"), QStringLiteral("the hall's window while a motion is voted on"), organizer,
         [](ShotContext &c) { return hallWindow(c, meetingTool(c), {}, QStringLiteral("votesReceived")); }},
        {QStringLiteral("presenter-chair"), QStringLiteral("the chair's meeting page while the hall's window is shown"),
         organizer,
         [](ShotContext &c) {
             // The hall's window is opened through the page's own function and `capture` is left
             // unset, so the picture is of the chair's page with its controls, not of the hall.
             QQuickItem *page = meetingTool(c);
             return page && evaluate(page, QStringLiteral("present()")).value<QObject *>() &&
                    named(c, QStringLiteral("presenterControls"));
         }},
        {QStringLiteral("meeting-attendance"), QStringLiteral("the roll call of the running meeting"), organizer,
         fromMeeting("openAttendance", QStringLiteral("attendanceList"))},
        {QStringLiteral("meeting-proxies"), QStringLiteral("the proxies of the running meeting"), organizer,
         fromMeeting("openProxies", QStringLiteral("proxyList"))},
        // These change the demo meeting: the open motion closed, then the meeting ended.
        {QStringLiteral("meeting-closed"), QStringLiteral("the motion on the floor closed with hands counted"),
         organizer,
         [](ShotContext &c) {
             // Each layout and language is drawn in turn: only the first closes the motion.
             QQuickItem *page = meetingTool(c);
             if (!page)
                 return false;
             // The first run finds the motion open and closes it. In the later ones the state is
             // no longer "open", so the action is skipped and only the result is waited for. A
             // second close of the same motion is never sent.
             const QVariantMap current = evaluate(page, QStringLiteral("screen.view.current")).toMap();
             const QString id = current.value(QStringLiteral("id")).toString();
             if (current.value(QStringLiteral("state")) == QLatin1String("open") &&
                 !meetingAct(c, page, meeting_rules::closeMotion(id, "3", "1", "0")))
                 return false;
             return named(c, QStringLiteral("resultBars")) != nullptr;
         }},
        {QStringLiteral("presenter-result"),
         QStringLiteral("the hall's window: the motion just closed beside the agenda"), organizer,
         [](ShotContext &c) { return hallWindow(c, meetingTool(c), {}, QStringLiteral("verdict")); }},
        {QStringLiteral("presenter-award"),
         QStringLiteral("the hall's window: an award's live results and its QR code"), publicOrganizer,
         [](ShotContext &c) {
             // The dashboard needs a script of its own, because it hands the presentation's
             // content to present(); the meeting page's default call takes no argument.
             return hallWindow(c, dashboard(c), QStringLiteral("present(screen.presentation())"), QStringLiteral("qr"));
         }},
        {QStringLiteral("meeting-start"), QStringLiteral("no meeting runs: the start form and the past meetings"),
         organizer,
         [](ShotContext &c) {
             // Ends the meeting only if one is live, so the first picture ends it and the next
             // ones find the start form already there. The presenter-result entry has to come
             // before this one, as it shows that meeting's closed motion.
             QQuickItem *page = meetingTool(c);
             if (!page ||
                 (evaluate(page, QStringLiteral("screen.live")).toBool() && !meetingAct(c, page, meeting_rules::end())))
                 return false;
             return named(c, QStringLiteral("startCard")) != nullptr;
         }},
        {QStringLiteral("presenter-agenda"),
         QStringLiteral("the hall's window of a new meeting: the quorum and the agenda"), organizer,
         [](ShotContext &c) {
             // After the meeting-start pictures no meeting is live, so the first run starts one
             // and the later runs find it going. When this page is drawn by itself, the demo
             // meeting is still running and is used as it is.
             QQuickItem *page = meetingTool(c);
             if (!page || (!evaluate(page, QStringLiteral("screen.live")).toBool() &&
                           !meetingAct(c, page, meeting_rules::start("Special General Meeting", "count", "2", "1"))))
                 return false;
             // Motions are added only to an agenda with none, or each further picture would list
             // the same two again. If the second one fails, the first stays, and the next run
             // takes the agenda as filled.
             if (evaluate(page, QStringLiteral("screen.motions.count")).toInt() == 0 &&
                 (!meetingAct(c, page, meeting_rules::addMotion("Approve the 2027 budget", "", "simple")) ||
                  !meetingAct(c, page, meeting_rules::addMotion("Elect two auditors", "", "simple"))))
                 return false;
             return hallWindow(c, page, {}, QStringLiteral("agenda"));
         }},
        // Last: it removes the demo room's positions.
        {QStringLiteral("positions-start"), QStringLiteral("a members' room without positions: the ready-made lists"),
         organizer, positionsToStart},
    };
}

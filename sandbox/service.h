#pragma once

#include "context.h"
#include "db.h"
#include "faults.h"
#include "http_server.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <functional>

// The stand-in voting service: the application API ("api/v1/app?action=..."), the web form
// endpoints, the plain web pages, and the sandbox-only control endpoints under "_sandbox/".
class Service
{
public:
    enum class Method { Get, Post };
    // A "json" form post answers the envelope; a "page" post answers a small web page and leaves its
    // outcome for the "flash" action (a refusal too, under status 200, so its reason reaches the
    // user). A browser, which asks for no JSON, always gets the page.
    enum class FormKind { Json, Page };
    // The kind of one post to a path that takes both, told by its fields (the program sends the same
    // headers for both kinds).
    using KindOf = std::function<FormKind(const QJsonObject &fields)>;
    using Action = std::function<QJsonObject(Ctx &)>;
    using Page = std::function<HttpResponse(Ctx &)>;

    explicit Service(Db &db);

    Db &db;
    QUrl base; // "http://127.0.0.1:<port>/", known once the server listens
    Faults faults;
    bool testEndpoints = false;   // "_sandbox/..." is served (else it is not found, as any unknown path)
    HttpServer *server = nullptr; // for the wire settings and figures of "_sandbox/wire"

    void addAction(const QString &name, Method method, Action handler, bool needsToken = true);
    void addForm(const QString &path, FormKind kind, bool checkCsrf, Action handler);
    void addForm(const QString &path, KindOf kind, bool checkCsrf, Action handler);
    // A GET page at `path` or below it ("media" serves "media/...").
    void addPage(const QString &path, Page handler);

    void handle(const HttpRequest &request, const Responder &responder);
    HttpResponse wireError(WireError error, const HttpRequest &request) const;

    // Stores the outcome of a form post for the device's next "flash".
    void setFlash(const QString &token, const QString &text, bool ok) const;

private:
    struct ActionRoute
    {
        Method method;
        Action handler;
        bool needsToken;
    };
    struct FormRoute
    {
        KindOf kind;
        bool checkCsrf;
        Action handler;
    };

    void dispatch(const HttpRequest &request, const Responder &responder);
    // Handles the request as usual and notes it; `answered` says whether the client gets the answer.
    HttpResponse carryOut(const HttpRequest &request, bool answered);
    HttpResponse appApi(const HttpRequest &request);
    HttpResponse formPost(const FormRoute &route, const HttpRequest &request);
    HttpResponse getPage(const HttpRequest &request);
    HttpResponse control(const HttpRequest &request);
    // `status` is what the client got (0: cut); `handled` what the service's handler answered (0: it never ran).
    void note(const HttpRequest &request, int status, qint64 ms, int handled = 0);

    QHash<QString, ActionRoute> m_actions;
    QHash<QString, FormRoute> m_forms;
    QList<QPair<QString, Page>> m_pages;
    struct Seen
    {
        QString method, path, action, at;
        int status;
        int handled;
    };
    QList<Seen> m_seen;
};

// Whether the client asked for JSON (the program always does; a browser does not).
bool wantsJson(const HttpRequest &request);
// The action of an application-API request, from the query or the JSON body.
QString actionOf(const HttpRequest &request);

// Each group of actions registers its routes.
void addAccountRoutes(Service &service);
void addAwardRoutes(Service &service);
void addPublicVoteRoutes(Service &service);
void addBallotRoutes(Service &service);
void addMeetingRoutes(Service &service);
void addDecisionRoutes(Service &service);
void addSitePages(Service &service);
void addDashboardRoutes(Service &service);
void addPositionRoutes(Service &service);
void addMemberRoutes(Service &service);
void addNomineeRoutes(Service &service);
void addAwardVoterRoutes(Service &service);
void addTicketRoutes(Service &service);
void addToolPages(Service &service);
void addTimelineRoutes(Service &service);
void addDecisionAdminRoutes(Service &service);
void addMeetingAdminRoutes(Service &service);
void addPlanRoutes(Service &service);
void addCreatorRoutes(Service &service);

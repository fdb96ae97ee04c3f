// Texts from the service are drawn as they were typed: markup in a name or a message stays characters,
// and the engine fetches nothing a text names. The engine's network reaches only the service and the
// pictures the service names.
#include "awards_fixtures.h"
#include "page_harness.h"
#include "ui/common/engine_network.h"
#include "ui/common/toasts.h"

#include <QDirIterator>
#include <QMutex>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTextDocument>

using Reply = ScriptedServer::Reply;

namespace {

const QString awardPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardScreenPage.qml");
const QString listPage = QStringLiteral("qrc:/Kelvora/ui/awards_screens/AwardsScreenPage.qml");

// A name as a hostile organizer might type it: a picture from elsewhere, bold, a colour, an entity.
const QString markup =
    QStringLiteral("<img src=\"http://127.0.0.1:9/trap.png\"><b>Jina</b> <font color=\"red\">Bonyeza</font> &amp;");

// Every address the engine asks for, from any of its threads, before the program's rule decides.
struct Recorder
{
    // Guards `asked`, which is appended to in createRequest and copied in taken(). Any new access
    // to the list has to take this lock too, because the engine may load pictures on a thread
    // other than the test's.
    QMutex lock;
    QList<QUrl> asked;

    // Hands out a copy made under the lock, so the test can search it or strike entries from it
    // while the engine goes on adding to the original.
    QList<QUrl> taken()
    {
        QMutexLocker locked(&lock);
        return asked;
    }
};

// Notes an address and then leaves the decision to the base class, so the tests watch the
// program's real network rule and not a substitute for it.
class RecordingManager : public engine_network::Manager
{
public:
    RecordingManager(const QUrl &service, Recorder *recorder, QObject *parent)
        : engine_network::Manager(service, parent)
        , m_recorder(recorder)
    {
    }

protected:
    // The address is noted before the base class is called, so a request that the rule then
    // refuses still counts as asked. That is what the text test needs: markup must not lead to a
    // request at all, even one that would be stopped later.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        {
            // The inner block ends the lock before the base class builds its reply; other threads
            // can then record without waiting for that work.
            QMutexLocker locked(&m_recorder->lock);
            m_recorder->asked.append(request.url());
        }
        return engine_network::Manager::createRequest(op, request, data);
    }

private:
    // Not owned. The recorder has to outlive the managers that were given it.
    Recorder *m_recorder;
};

class RecordingFactory : public QQmlNetworkAccessManagerFactory
{
public:
    RecordingFactory(const QUrl &service, Recorder *recorder)
        : m_service(service)
        , m_recorder(recorder)
    {
    }
    // The engine may call this from more than one of its threads and get a manager for each. They
    // share the one recorder, so `asked` gathers the requests of them all, and `m_service` is
    // const so that reading it here needs no lock.
    QNetworkAccessManager *create(QObject *parent) override
    {
        return new RecordingManager(m_service, m_recorder, parent);
    }

private:
    const QUrl m_service;
    Recorder *m_recorder;
};

// Whether Qt draws the item's text as markup rather than as its characters.
bool drawnAsMarkup(const QQuickItem *text)
{
    // The numbers are those of Qt's own text formats, read through the property because the type
    // of the Text item is not public. Auto is markup only if Qt's guess says so: `markup` opens
    // with an img tag and would be drawn as rich text, while a plain name would not. An item
    // without a `textFormat` property yields 0 and so counts as plain, which is why the caller
    // passes nothing but QQuickText items.
    enum { Plain = 0, Auto = 2 };
    const int format = text->property("textFormat").toInt();
    return format != Plain && (format != Auto || Qt::mightBeRichText(text->property("text").toString()));
}

QByteArray answer(const QJsonObject &body)
{
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

// Fetches `url` through `net`, marked as a picture or not; whether a connection reached `server`.
bool reaches(QNetworkAccessManager &net, QTcpServer &server, const QUrl &url, bool picture)
{
    // The mark has to be set before get(), since the manager judges the request as it is handed
    // over.
    QNetworkRequest request(url);
    if (picture)
        engine_network::markPicture(request);
    QNetworkReply *reply = net.get(request);
    bool connected = false;
    // The server never answers, so the reply is aborted as soon as a connection arrives; otherwise
    // the wait would run its full five seconds. The reply is also the context object, so the
    // connection to this lambda, which refers to local variables, goes when the reply does.
    QObject::connect(&server, &QTcpServer::newConnection, reply, [&] {
        connected = true;
        while (QTcpSocket *socket = server.nextPendingConnection())
            socket->deleteLater();
        reply->abort();
    });
    (void)QTest::qWaitFor([&] { return reply->isFinished(); }, 5000);
    // An abort ends the reply with OperationCanceledError, so the lambda's own abort is not
    // mistaken for a refusal. A refusal is reported as ContentAccessDenied and counts as not
    // reached.
    const bool refused = reply->error() == QNetworkReply::ContentAccessDenied;
    reply->deleteLater();
    return connected && !refused;
}

} // namespace

class TestDataText : public QObject
{
    Q_OBJECT

private slots:
    // If this fails, Qt Test runs none of the test functions.
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // Every text item of the program is the plain one (the multi-line field too); nothing asks for
    // another format.
    void noTextItemReadsMarkup()
    {
        // The lookbehind wants the type name to stand alone: `DataText {` does not match, because
        // its `Text` follows a letter. The second half matches a `textFormat:` followed by
        // anything but Text.PlainText or TextEdit.PlainText.
        const QRegularExpression richCapable(QStringLiteral(
            "(?<![\\w.])(Text|Label|TextEdit|TextArea)\\s*\\{|textFormat:(?!\\s*Text(Edit)?\\.PlainText)"));
        const QRegularExpression textArea(QStringLiteral("(?<![\\w.])TextArea\\s*\\{"));
        QStringList found;
        // KELVORA_SOURCE_DIR must be a string literal, as it is joined to "/app" at compile time.
        // The scan reads the QML sources on disk, not the resources built into the program.
        QDirIterator it(QStringLiteral(KELVORA_SOURCE_DIR "/app"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Skipped whole, so a bare Text item may stand in it.
            if (path.endsWith(QLatin1String("/common/DataText.qml")))
                continue;
            // The kit's one field of several lines is built on Qt's text area, set to plain text.
            const bool multiLine = path.endsWith(QLatin1String("/common/MultiLineField.qml"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i) {
                const QString &line = lines.at(i);
                // The exception covers single lines, not the whole file: in MultiLineField.qml a
                // `TextArea {` passes, but a `Text {` or another text format on a line of its own
                // is still reported.
                if (richCapable.match(line).hasMatch() && !(multiLine && textArea.match(line).hasMatch()))
                    found.append(QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed()));
            }
        }
        // Offending lines are gathered first and reported together with path and line number, so
        // one run shows the whole list.
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void dataTextsShowTheirCharacters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<int>("texts"); // how many texts show the name at least

        const QJsonObject nominee{{"id", 501}, {"name", markup}, {"votes", 3}, {"code", "TM01"}};
        const QJsonObject category{{"id", 31}, {"name", markup}, {"nominees", QJsonArray{nominee}}};
        // LOGO holds the place of an address that is not known yet: the server's port exists only
        // once the test has its harness, and the test puts the address in then.
        const QJsonObject award{{"id", 12},           {"name", markup},   {"organization", markup},
                                {"phase", "voting"},  {"code", "4CC1EF"}, {"live_results", true},
                                {"free_votes", true}, {"logo", "LOGO"},   {"categories", QJsonArray{category}}};
        // Four texts: the award's name, its organization, the category and the nominee carry the
        // same markup.
        QTest::newRow("award, organization, category, nominee")
            << awardPage << "award" << answer({{"success", true}, {"award", award}}) << false << 4;
        const QJsonObject card{{"id", 12},          {"name", markup},   {"organization", markup},
                               {"phase", "voting"}, {"code", "4CC1EF"}, {"logo", "LOGO"}};
        QTest::newRow("award card") << listPage << "awards" << answer({{"success", true}, {"awards", QJsonArray{card}}})
                                    << false << 2;
        // This body has no LOGO, so the test waits for no picture here and expects no request at
        // all.
        QTest::newRow("service's refusal")
            << awardPage << "award" << answer({{"success", false}, {"message", markup}}) << false << 1;
        QTest::newRow("toast") << awardPage << "award" << awardsFixture("award_voting.json") << true << 1;
    }

    void dataTextsShowTheirCharacters()
    {
        QFETCH(QString, page);
        QFETCH(QString, action);
        QFETCH(QByteArray, body);
        QFETCH(bool, toast);
        QFETCH(int, texts);

        PageHarness h;
        Recorder recorder;
        RecordingFactory factory(h.server.baseUrl(), &recorder);
        // Set before open() loads the page, so that the page's first requests already pass the
        // recorder.
        h.networkFactory = &factory;
        // The award's logo is a picture the service names: the one fetch expected, and the sign that the
        // recorder sees what the engine asks for.
        const QUrl logo = h.server.baseUrl().resolved(QUrl(QStringLiteral("logo.png")));
        body.replace("LOGO", logo.toEncoded());
        h.server.script(action, Reply::json(body));
        QVERIFY(h.open(page, 1280, 800, page == awardPage ? QVariantMap{{"awardId", "12"}} : QVariantMap()));
        if (toast) {
            QTRY_VERIFY(PageHarness::shown(h.find("awardName")));
            Toasts::of(h.page())->show(markup, false);
        }

        // Looks for a piece of the markup rather than the whole of it, so a text that puts words
        // around the name is found and its format checked too. The items are gathered anew at each
        // call, which lets the waiting check below see those created late.
        const auto marked = [&] {
            QList<QQuickItem *> out;
            for (QQuickItem *item : h.items()) {
                if (item->inherits("QQuickText") && PageHarness::shown(item) &&
                    item->property("text").toString().contains(QLatin1String("<b>Jina</b>")))
                    out.append(item);
            }
            return out;
        };
        QTRY_VERIFY(marked().size() >= texts);
        if (body.contains(logo.toEncoded()))
            QTRY_VERIFY(recorder.taken().contains(logo));
        // The addresses are read after this, not as soon as the texts appear, so a fetch set off
        // by drawing them has time to be recorded.
        QVERIFY(PageHarness::waitSettled(h.window.get()));

        // Only a text equal to the whole markup counts here; one that merely contains it has its
        // format checked but does not help to reach `texts`.
        int asTyped = 0;
        for (QQuickItem *text : marked()) {
            asTyped += text->property("text").toString() == markup;
            QVERIFY2(!drawnAsMarkup(text), qPrintable(text->property("text").toString()));
        }
        QVERIFY(asTyped >= texts);
        // The logo may have been asked for more than once, hence removeAll. Whatever remains, such
        // as the trap.png address, is a failure. value(0) gives an empty address for an empty
        // list, where at(0) would be out of range.
        QList<QUrl> asked = recorder.taken();
        asked.removeAll(logo);
        QVERIFY2(asked.isEmpty(), qPrintable(asked.value(0).toString()));
    }

    // The engine's own network: the service's origin, and pictures from anywhere; nothing else connects.
    void engineReachesTheServiceAndNamedPictures_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("reached");
        QTest::newRow("the service") << true << false << true;
        QTest::newRow("a picture the service named") << false << true << true;
        QTest::newRow("another address") << false << false << false;
    }

    void engineReachesTheServiceAndNamedPictures()
    {
        QFETCH(bool, sameOrigin);
        QFETCH(bool, picture);
        QFETCH(bool, reached);
        // Both servers listen on the same host and differ only in their port, which the system
        // picks. So the port alone makes `elsewhere` a different origin.
        QTcpServer service;
        QTcpServer elsewhere;
        QVERIFY(service.listen(QHostAddress::LocalHost));
        QVERIFY(elsewhere.listen(QHostAddress::LocalHost));
        const QUrl base(QStringLiteral("http://127.0.0.1:%1/").arg(service.serverPort()));
        engine_network::Factory factory(base, nullptr);
        // Made without a parent, so the pointer here owns the manager.
        std::unique_ptr<QNetworkAccessManager> net(factory.create(nullptr));
        QTcpServer &target = sameOrigin ? service : elsewhere;
        // The path is the same in every row. In the last one p.png is asked for without the mark
        // and must not connect: the mark makes a request a picture, not the ending of its name.
        const QUrl url(QStringLiteral("http://127.0.0.1:%1/p.png").arg(target.serverPort()));
        QCOMPARE(reaches(*net, target, url, picture), reached);
    }

    // The rule itself, where a connection cannot show it: scheme, host and port all count.
    void engineRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("service path") << "https://kura.example.tz/api/x" << false << true;
        // 443 is the port https uses when none is written, so this is the same origin as an
        // address without a port.
        QTest::newRow("service, port spelled") << "https://kura.example.tz:443/x" << false << true;
        // Differs from the service's host in a single letter and has the same length, so a
        // comparison that looks at less than the whole host would let it through.
        QTest::newRow("host of the same length") << "https://kura.exampla.tz/x" << false << false;
        QTest::newRow("other port") << "https://kura.example.tz:8443/x" << false << false;
        QTest::newRow("plain http") << "http://kura.example.tz/x" << false << false;
        QTest::newRow("file") << "file:///etc/passwd" << false << false;
        // The mark lifts the demand for the service's origin, not the one on the scheme: a marked
        // file address stays refused.
        QTest::newRow("file as picture") << "file:///etc/passwd" << true << false;
        QTest::newRow("picture elsewhere") << "https://cdn.example.org/a.png" << true << true;
    }

    void engineRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, picture);
        QFETCH(bool, allowed);
        // Braces, because `QNetworkRequest request(QUrl(url));` would declare a function and not
        // an object.
        QNetworkRequest request{QUrl(url)};
        if (picture)
            engine_network::markPicture(request);
        QCOMPARE(engine_network::allowed(request, QUrl(QStringLiteral("https://kura.example.tz/"))), allowed);
    }
};

// The pages need a GUI application object, which this main creates. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDataText)
#include "tst_data_text.moc"

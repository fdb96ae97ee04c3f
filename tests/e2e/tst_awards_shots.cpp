// The award, vote and poster pages on the demo data, in the narrow and wide layouts and in both
// languages: each page comes up in the window's language with its content and no error panel. With
// KELVORA_SHOTS_DIR set, each view is also saved there as <view>-<layout>-<lang>.png to be looked at.
#include "awards_fixtures.h"
#include "page_harness.h"
#include "sandbox_process.h"
#include "ui/awards_screens/award_screen.h"
#include "ui/common/loader.h"
#include "ui/poster_screen/poster_screen.h"
#include "wait.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// One page state to check: pages() opens the url, after signing in the account if there is one,
// runs prepare, then looks for the translated title.
struct View
{
    QString name;
    QString url;
    QString titleKey;
    QString account;                            // "" for a guest
    std::function<bool(PageHarness &)> prepare; // after the page is shown; false on failure
};

// Polls with the event loop running and gives false once the time is up. The helpers below return
// bool, so they use this where QTRY_VERIFY, which leaves its function without a value, would not
// compile.
bool waitFor(const std::function<bool()> &done, int ms = 15000)
{
    return QTest::qWaitFor(done, ms);
}

// Clicks the first item of that name that lies inside the window.
bool clickFirst(PageHarness &h, const QString &name)
{
    if (!waitFor([&] { return h.find(name) && PageHarness::shown(h.find(name)); }))
        return false;
    QTest::qWait(300); // grids place their tiles on the next frame
    for (QQuickItem *item : h.all(name)) {
        // The whole item must fit, since a click outside the window would not reach it: in the 420
        // wide layout, an item at x 380 that is 60 wide ends at 440 and is passed over.
        const QPointF at = item->mapToScene({0, 0});
        if (PageHarness::shown(item) && at.x() >= 0 && at.y() >= 0 && at.x() + item->width() <= h.window->width() &&
            at.y() + item->height() <= h.window->height()) {
            h.click(item);
            return true;
        }
    }
    return false;
}

// Opens the music award from the list.
bool openMusic(PageHarness &h)
{
    // Filled in by the lambda while it polls. The loop has no break, so of several matches the
    // last one shown is clicked.
    QQuickItem *card = nullptr;
    const bool found = waitFor([&] {
        for (QQuickItem *item : h.items()) {
            // Tests that the property exists, not that it is true. An item without info gives an
            // empty map and so does not match the name.
            if (item->property("tappable").isValid() &&
                item->property("info").toMap().value("name") == "Tuzo za Muziki Tanzania 2025" &&
                PageHarness::shown(item))
                card = item;
        }
        return card != nullptr;
    });
    if (!found)
        return false;
    QTest::qWait(300);
    h.click(card);
    return waitFor([&] { return h.depth() == 3 && h.find("awardName"); });
}

// A poster of the award page's first nominee, opened as the page opens it.
bool openPoster(PageHarness &h, const QString &kind)
{
    if (!openMusic(h))
        return false;
    QQuickItem *page = h.top();
    auto *screen = page->property("screen").value<AwardScreen *>();
    const QVariantMap award = screen->loader()->result().toMap();
    const QVariantMap category = award.value("categories").toList().value(0).toMap();
    QVariantMap nominee = category.value("nominees").toList().value(0).toMap();
    // The link goes into a local copy, so the loader's result stays as it was; a campaign poster
    // gets the nominee unchanged.
    if (kind == "voted")
        nominee.insert("link", award.value("link"));
    const QVariant args = screen->posterArgs(award, category.value("name").toString(), kind, nominee);
    QVariant pushed;
    // A QML function with untyped parameters takes and returns QVariant, so the argument and the
    // result are passed as such for the call to be matched.
    QMetaObject::invokeMethod(page, "openPoster", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, args));
    // The depth has to be tested first: until the push, top() is still the award page, whose
    // screen is no PosterScreen, and ready() would be called on a null pointer.
    return waitFor([&] { return h.depth() == 4 && h.top()->property("screen").value<PosterScreen *>()->ready(); });
}

// The vote sheet for the award page's first nominee, opened as its vote button opens it.
bool openVoteSheet(PageHarness &h)
{
    if (!openMusic(h))
        return false;
    QQuickItem *page = h.top();
    const QVariantMap award = page->property("screen").value<AwardScreen *>()->loader()->result().toMap();
    const QVariantMap category = award.value("categories").toList().value(0).toMap();
    const QVariantMap nominee = category.value("nominees").toList().value(0).toMap();
    QVariant sheet;
    QMetaObject::invokeMethod(page, "openVoteSheet", Q_RETURN_ARG(QVariant, sheet), Q_ARG(QVariant, award),
                              Q_ARG(QVariant, category), Q_ARG(QVariant, nominee));
    return waitFor([&] { return h.find("phoneField") && PageHarness::shown(h.find("phoneField")); });
}

// Built anew on each call but in the same order, since a test row carries only an index into it. A
// name starting with "poster" also makes pages() save the poster's picture on its own.
QList<View> views()
{
    const QString awards = "qrc:/Kelvora/ui/awards_screens/AwardsScreenPage.qml";
    const QString vote = "qrc:/Kelvora/ui/vote_screen/VoteScreenPage.qml";
    return {
        {"awards", awards, "awards", "", nullptr},
        {"awards-top", awards, "awards", "",
         [](PageHarness &h) {
             // The chips are scrolled to their end first because clickFirst passes over a chip
             // that lies outside the window.
             QMetaObject::invokeMethod(h.find("phaseChips"), "positionViewAtEnd");
             return clickFirst(h, "chip_top");
         }},
        {"award", awards, "award", "", openMusic},
        {"vote-sheet", awards, "award", "", openVoteSheet},
        {"poster-campaign", awards, "poster_campaign", "", [](PageHarness &h) { return openPoster(h, "campaign"); }},
        {"poster-voted", awards, "poster", "", [](PageHarness &h) { return openPoster(h, "voted"); }},
        {"vote", vote, "vote", "", nullptr},
        {"vote-voter", vote, "vote", "0713111222", nullptr},
        {"vote-members-only", vote, "vote", "",
         [](PageHarness &h) {
             QQuickItem *field = nullptr;
             if (!waitFor([&] { return (field = h.find("codeField")) && PageHarness::shown(field); }))
                 return false;
             field->forceActiveFocus();
             typeText(h.window.get(), "b7a2c9");
             QTest::keyClick(h.window.get(), Qt::Key_Return);
             return waitFor(
                 [&] { return h.page()->property("dialog").value<QObject *>()->property("opened").toBool(); });
         }},
    };
}

} // namespace

// One sandbox serves all rows; each row makes its own harness and session, so language and login
// do not carry over from the row before.
class TestAwardsShots : public QObject
{
    Q_OBJECT

    std::unique_ptr<SandboxProcess> m_sandbox;

private slots:
    void initTestCase()
    {
        for (const QString &font : QDir(":/assets/fonts").entryList({"*.ttf"}))
            QFontDatabase::addApplicationFont(":/assets/fonts/" + font);
        QGuiApplication::setFont(QFont("Poppins"));
        m_sandbox = std::make_unique<SandboxProcess>();
        QVERIFY2(m_sandbox->isReady(), qPrintable(m_sandbox->errorString()));
    }

    void pages_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("lang");
        const QList<View> all = views();
        for (int i = 0; i < all.size(); ++i) {
            // Nine views in two layouts and two languages make 36 rows. The tag, such as
            // awards-narrow-sw, is later the file name.
            for (const auto &[layout, size] :
                 {std::pair{QString("narrow"), QSize(420, 860)}, std::pair{QString("wide"), QSize(1280, 800)}}) {
                for (const QString lang : {"sw", "en"})
                    QTest::newRow(qPrintable(QString("%1-%2-%3").arg(all[i].name, layout, lang))) << i << size << lang;
            }
        }
    }
    void pages()
    {
        QFETCH(int, view);
        QFETCH(QSize, size);
        QFETCH(QString, lang);
        const View v = views().at(view);
        PageHarness h;
        // Has to be in the store before start(), so that the session comes up in the row's
        // language.
        h.fakes.store.values.insert("lang", lang);
        h.state = std::make_unique<AppState>(m_sandbox->baseUrl(), h.fakes.platform());
        await(h.state->start());
        QVERIFY(h.state->ready());
        if (!v.account.isEmpty()) {
            const auto choices = await(h.state->login(v.account, "kura1234"));
            QVERIFY(!choices.has_value());
        }
        QVERIFY(h.open(v.url, size.width(), size.height()));
        if (v.prepare)
            QVERIFY(v.prepare(h));
        // Without this pause the spinner check could pass before a load has shown its spinner. The
        // second pause lets the content settle before the picture is taken.
        QTest::qWait(500);
        QVERIFY(waitFor([&] { return !PageHarness::spinnerShown(h.window->contentItem()); }));
        QTest::qWait(300);

        const QString title = h.state->t(v.titleKey);
        QVERIFY2(h.visibleTexts().contains(title), qPrintable(title));
        QQuickItem *error = h.find("errorPanel");
        QVERIFY(!error || !PageHarness::shown(error));
        const QImage shot = h.window->grabWindow();
        // The grabbed image is in device pixels: at a ratio of 2 the 420 by 860 window gives 840
        // by 1720, which divides back to the size asked for.
        QCOMPARE(shot.size() / shot.devicePixelRatio(), size);

        const QString dir = qEnvironmentVariable("KELVORA_SHOTS_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QVERIFY(shot.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png")));
            if (v.name.startsWith("poster")) {
                // The window shot shows the whole page; this saves the poster item alone, as
                // PosterScreen itself captures it, under a "-picture" name.
                const QByteArray png = await(PosterScreen::capture(h.top()->property("picture").value<QQuickItem *>()));
                QFile file(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + "-picture.png"));
                QVERIFY(file.open(QIODevice::WriteOnly) && file.write(png) == png.size());
            }
        }
    }
};

QTEST_MAIN(TestAwardsShots)
#include "tst_awards_shots.moc"

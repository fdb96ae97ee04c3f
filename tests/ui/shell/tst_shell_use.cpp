#include "interface_harness.h"
#include "shell_probe.h"
#include "ui/shell/app_ui.h"
#include "ui/shell/shell.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>

#include <cmath>

// The shell as a person uses it: crossing the 980 width with pages open, the tab entries from the
// keyboard and a screen reader, the focus ring of the selected side-bar row, and the brand's colours on the toolkit's
// own controls.
class TestShellUse : public QObject
{
    Q_OBJECT

    // The contrast ratio of two colours, as the accessibility guidelines reckon it (1 to 21).
    static double contrast(const QColor &a, const QColor &b)
    {
        const auto luminance = [](const QColor &c) {
            const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
            return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
        };
        const double la = luminance(a);
        const double lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }

    static Shell *shellOf(const UiHarness &ui) { return qobject_cast<Shell *>(ui.rootObject("shell")); }
    static qsizetype loads(const UiHarness &ui, const QString &action) { return ui.server.requestsFor(action).size(); }

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // Crossing the 980 width keeps the tab screens (nothing loads again) and the pages opened on the
    // selected tab, with what was typed in them; each page is placed where the new layout puts pages:
    // over the whole window in the narrow layout, beside the side bar in the wide one.
    void crossingTheWidthKeepsScreensAndOpenPages()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(420, 860));
        ui.start();
        QTRY_VERIFY(ui.find("homePage"));
        QPointer<QQuickItem> home = ui.find("homePage");
        // Only the home tab is made at start; it reads "home".
        QTRY_COMPARE(loads(ui, "home"), 1);
        Shell *shell = shellOf(ui);
        shell->setCurrent(3);
        QTRY_VERIFY(ui.find("guestPage"));
        QPointer<QQuickItem> guest = ui.find("guestPage");
        pushPage(stackOf(guest), QStringLiteral("qrc:/Kelvora/ui/auth_screens/LoginPage.qml"));
        QTRY_VERIFY(ui.find("loginPage"));
        QPointer<QQuickItem> login = ui.find("loginPage");
        QVERIFY(settled(stackOf(login)));
        QTest::mouseClick(ui.window, Qt::LeftButton, {}, sceneRect(ui.find("identifier")).center().toPoint());
        typeText(ui.window, QStringLiteral("0712"));
        QCOMPARE(ui.find("identifierField")->property("text").toString(), QStringLiteral("0712"));
        QCOMPARE(sceneRect(login), QRectF(0, 0, 420, 860));
        QVERIFY(!ui.find("bottomBar"));

        ui.window->resize(1280, 860);
        QTRY_VERIFY(ui.find("sideBar"));
        QTRY_VERIFY(shown(login));
        QTRY_COMPARE(sceneRect(login), QRectF(260, 0, 1020, 860));
        QCOMPARE(ui.find("identifierField")->property("text").toString(), QStringLiteral("0712"));
        QCOMPARE(stackOf(login)->objectName(), QStringLiteral("tabStack3"));
        QCOMPARE(stackOf(login)->property("depth").toInt(), 2);
        // A page opened now goes on the tab's stack beside the side bar.
        pushPage(stackOf(login), QStringLiteral("qrc:/Kelvora/ui/shell/SuperAdminPage.qml"));
        QTRY_VERIFY(ui.find("superAdminPage"));
        QPointer<QQuickItem> second = ui.find("superAdminPage");
        QVERIFY(settled(stackOf(second)));
        QCOMPARE(sceneRect(second), QRectF(260, 0, 1020, 860));

        ui.window->resize(979, 860);
        QTRY_VERIFY(!ui.find("sideBar"));
        QTRY_VERIFY(shown(second));
        QTRY_COMPARE(sceneRect(second), QRectF(0, 0, 979, 860));
        QVERIFY(!ui.find("bottomBar"));
        // Back twice: the login page as it was, then the tab screen over the bottom bar.
        run(stackOf(second), QStringLiteral("pop()"));
        QVERIFY(settled(stackOf(login)));
        QTRY_VERIFY(shown(login));
        QCOMPARE(sceneRect(login), QRectF(0, 0, 979, 860));
        QCOMPARE(ui.find("identifierField")->property("text").toString(), QStringLiteral("0712"));
        run(stackOf(login), QStringLiteral("pop()"));
        QTRY_VERIFY(ui.find("bottomBar"));
        QVERIFY(shown(guest));
        QCOMPARE(shell->current(), 3);

        // The same screens all along: nothing was made again, nothing loaded again.
        QVERIFY(home);
        QVERIFY(guest);
        QCOMPARE(allNamed(ui, "homePage").size(), 1);
        QCOMPARE(loads(ui, "home"), 1);
    }

    // The side bar rows and the bottom bar tabs answer a screen reader's press action (which the
    // accessibility bus offers only when the entry lists it) and the keyboard's Enter, as a click does.
    void tabEntriesAnswerThePressActionAndEnter_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("way");
        for (const auto &[layout, width] : {std::pair{"narrow", 420}, std::pair{"wide", 1280}}) {
            for (const char *way : {"press action", "Return", "Enter"})
                QTest::addRow("%s, %s", layout, way) << width << QString::fromLatin1(way);
        }
    }
    void tabEntriesAnswerThePressActionAndEnter()
    {
        QFETCH(int, width);
        QFETCH(QString, way);
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(width, 800));
        ui.start();
        QTRY_VERIFY(tabEntry(ui, "Awards"));
        QQuickItem *entry = tabEntry(ui, "Awards");
        if (way == QLatin1String("press action")) {
            QAccessibleActionInterface *actions = QAccessible::queryAccessibleInterface(entry)->actionInterface();
            QVERIFY(actions);
            QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
            actions->doAction(QAccessibleActionInterface::pressAction());
        } else {
            entry->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(ui.window, way == QLatin1String("Return") ? Qt::Key_Return : Qt::Key_Enter);
        }
        QCOMPARE(shellOf(ui)->current(), 1);
    }

    // The keyboard focus on the selected side-bar row (a white row on the brand-coloured bar) is as
    // plain as on the others: the pixels its ring changes contrast 3:1 both with what they were and with
    // the bar around the row, so the ring does not melt into the bar.
    void selectedSideBarRowShowsItsFocus()
    {
        UiHarness ui;
        ui.scriptGuest();
        QVERIFY(ui.load(1280, 800));
        ui.start();
        QTRY_VERIFY(tabEntry(ui, "Home") && tabEntry(ui, "Awards"));
        QQuickItem *home = tabEntry(ui, "Home");
        QVERIFY(home->property("selected").toBool());
        const QRect bar = sceneRect(ui.find("sideBar")).toAlignedRect();
        const QRect area = sceneRect(home).toAlignedRect().adjusted(-5, -5, 5, 5) & bar;

        tabEntry(ui, "Awards")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!home->hasActiveFocus());
        const QImage before = ui.window->grabWindow();
        home->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(home->property("visualFocus").toBool());
        const auto ringPixels = [&] {
            const QImage after = ui.window->grabWindow();
            int ring = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const QColor barColour = before.pixelColor(bar.left() + 2, y);
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor was = before.pixelColor(x, y);
                    const QColor is = after.pixelColor(x, y);
                    if (contrast(was, is) >= 3 && contrast(is, barColour) >= 3)
                        ++ring;
                }
            }
            return ring;
        };
        // At least a line of one pixel all round the row.
        const int perimeter = 2 * (home->width() + home->height());
        QTRY_VERIFY2(ringPixels() >= perimeter, qPrintable(QString::number(ringPixels())));
    }

    // The controls that the kit does not draw itself (spinners, progress and scroll bars) take the
    // brand's colour from the window's palette, not the toolkit's grey.
    void spinnerIsInTheBrandColour()
    {
        UiHarness ui;
        ui.scriptGuest();
        ScriptedServer::Reply slow = ScriptedServer::Reply::json("{\"success\":true}");
        slow.delayMs = 60000;
        ui.server.script("home", slow);
        QVERIFY(ui.load(420, 860));
        ui.start();
        QTRY_VERIFY(ui.find("spinner"));
        QQuickItem *spinner = ui.find("spinner");
        QCOMPARE(spinner->property("palette").value<QObject *>()->property("dark").value<QColor>(), QColor("#6C63FF"));
        // What is drawn: the spinner's dots are brand-coloured (partly see-through over the page).
        QTRY_VERIFY([&] {
            const QImage image = ui.window->grabWindow();
            const QRect area = sceneRect(spinner).toAlignedRect();
            int brand = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c.blue() - c.red() > 40 && c.blue() - c.green() > 40)
                        ++brand;
                }
            }
            return brand > 20;
        }());
    }
};

QTEST_MAIN(TestShellUse)
#include "tst_shell_use.moc"

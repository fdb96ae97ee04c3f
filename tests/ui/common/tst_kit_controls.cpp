#include "core/app_state.h"
#include "fakes.h"
#include "page_harness.h"
#include "scripted_server.h"
#include "ui/common/gradient_box.h"
#include "ui/common/toasts.h"
#include "ui/shell/app_ui.h"

#include <QBuffer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// The kit's controls as a keyboard and a screen reader use them: Enter, Space and the screen reader's
// press action press every button, the confirmation shows where its focus is, and the cards answer the
// screen reader's press action; and the pictures of the avatars, kept at the size they are shown.
class TestKitControls : public QObject
{
    Q_OBJECT

    // A window holding `body` (QML with the Kelvora module imported), shown offscreen.
    struct Scene
    {
        ScriptedServer server;
        FakePlatform platform;
        AppState state{server.baseUrl(), platform.platform()};
        QQmlEngine engine;
        std::unique_ptr<QQuickWindow> window;

        explicit Scene(const QByteArray &body)
        {
            state.api().setLang(QStringLiteral("en"));
            app_ui::prepareEngine(engine, &state);
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Kelvora\n"
                              "Window {\n width: 420\n height: 600\n" +
                                  body + "\n}\n",
                              QUrl(QStringLiteral("qrc:/tests/scene.qml")));
            window.reset(qobject_cast<QQuickWindow *>(component.create()));
            if (!window) {
                qWarning().noquote() << component.errorString();
                return;
            }
            window->show();
            if (!QTest::qWaitForWindowExposed(window.get()))
                window.reset();
        }

        QQuickItem *find(const QString &name) const { return window ? window->findChild<QQuickItem *>(name) : nullptr; }
    };

private slots:
    void initTestCase() { QVERIFY(app_ui::prepareApplication()); }

    // Every pressable control of the kit takes Return, keypad Enter, Space and a screen reader's press
    // action, once each, and none of them while disabled.
    void everyButtonIsPressedByKeysAndTheScreenReader_data()
    {
        QTest::addColumn<QByteArray>("control");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key"); // 0: the screen reader's press action
        const QList<std::tuple<const char *, QByteArray, const char *>> controls{
            {"FilledButton", "FilledButton { objectName: \"button\"; text: \"Ingia\"; onClicked: presses++ }",
             "button"},
            {"TonalButton", "TonalButton { objectName: \"button\"; text: \"Ingia\"; onClicked: presses++ }", "button"},
            {"TextButton", "TextButton { objectName: \"button\"; text: \"Ingia\"; onClicked: presses++ }", "button"},
            {"OutlinedButton",
             "OutlinedButton { objectName: \"button\"; text: \"Copy link\"; iconName: \"content_copy\";"
             " onClicked: presses++ }",
             "button"},
            {"BusyButton", "BusyButton { objectName: \"button\"; text: \"Save\"; onClicked: presses++ }", "button"},
            {"IconButton",
             "IconButton { objectName: \"button\"; text: \"Results\"; iconName: \"bar_chart\"; onClicked: presses++ }",
             "button"},
            {"title bar's back", "TitleBar { width: 400; title: \"Results\"; canGoBack: true; onBack: presses++ }",
             "backButton"},
            {"ChoiceCard",
             "ChoiceCard { objectName: \"button\"; width: 400; label: \"Asha\"; tabStop: true; onClicked: presses++ }",
             "button"},
        };
        const QList<QPair<const char *, int>> ways{
            {"Return", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}, {"press action", 0}};
        for (const auto &[kind, control, target] : controls) {
            for (const auto &[way, key] : ways)
                QTest::addRow("%s, %s", kind, way) << control << QString::fromLatin1(target) << key;
        }
    }
    void everyButtonIsPressedByKeysAndTheScreenReader()
    {
        QFETCH(QByteArray, control);
        QFETCH(QString, target);
        QFETCH(int, key);
        Scene scene("property int presses: 0\n" + control);
        QVERIFY(scene.window);
        QQuickItem *item = scene.find(target);
        QVERIFY(item);
        const auto pressIt = [&] {
            if (key == 0)
                return PageHarness::pressAction(item);
            item->forceActiveFocus(Qt::TabFocusReason);
            QTest::keyClick(scene.window.get(), Qt::Key(key));
            return true;
        };
        if (key != 0) {
            item->forceActiveFocus(Qt::TabFocusReason);
            QVERIFY(item->hasActiveFocus());
        }
        QVERIFY2(pressIt(), "the press action is not offered");
        QCOMPARE(scene.window->property("presses").toInt(), 1);
        item->setEnabled(false);
        pressIt();
        QCOMPARE(scene.window->property("presses").toInt(), 1);
    }

    // A page that handles Enter on a button itself (the login's submit) is not pressed twice.
    void aButtonsOwnEnterHandlerRunsAlone()
    {
        Scene scene("FilledButton { objectName: \"button\"; text: \"Log in\"; property int submits: 0;"
                    " Keys.onReturnPressed: submits++; onClicked: submits++ }");
        QVERIFY(scene.window);
        QQuickItem *item = scene.find(QStringLiteral("button"));
        item->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(scene.window.get(), Qt::Key_Return);
        QCOMPARE(item->property("submits").toInt(), 1);
    }

    // The safe answer has the focus when the dialog opens, and shows it: Enter then refuses, in sight.
    void confirmationShowsTheFocusOnItsSafeAnswer()
    {
        Scene scene("property int refusals: 0\n property int confirmations: 0\n"
                    "ConfirmDialog { objectName: \"dialog\"; heading: \"Cancel the meeting vote?\";"
                    " confirmText: \"Yes\"; onRefused: refusals++; onConfirmed: confirmations++ }");
        QVERIFY(scene.window);
        auto *dialog = scene.window->findChild<QObject *>(QStringLiteral("dialog"));
        QVERIFY(dialog);
        QMetaObject::invokeMethod(dialog, "open");
        QTRY_VERIFY(dialog->property("opened").toBool());
        QQuickItem *cancel = dialog->findChild<QQuickItem *>(QStringLiteral("dialogCancel"));
        QVERIFY(cancel);
        QVERIFY(cancel->hasActiveFocus());
        QVERIFY(cancel->property("visualFocus").toBool());
        auto *ring = cancel->property("background").value<QQuickItem *>();
        QVERIFY(ring);
        QVERIFY(ring->property("border").value<QObject *>()->property("width").toReal() >= 2);

        QTest::keyClick(scene.window.get(), Qt::Key_Return);
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QCOMPARE(scene.window->property("refusals").toInt(), 1);
        QCOMPARE(scene.window->property("confirmations").toInt(), 0);
    }

    void cardsAnswerThePressAction()
    {
        Scene scene("NavStack {\n objectName: \"stack\"\n anchors.fill: parent\n"
                    " initialItem: Column {\n  width: 400\n  property int taps: 0\n"
                    "  TapCard { objectName: \"tapCard\"; width: 400; title: \"Meeting on now\"; onClicked: "
                    "parent.taps++ }\n"
                    "  LiveCard { objectName: \"liveCard\"; width: 400; item: ({ kind: \"award\", id: 12, title: "
                    "\"Tuzo za Muziki\" }) }\n"
                    " }\n}");
        QVERIFY(scene.window);
        QQuickItem *tap = scene.find(QStringLiteral("tapCard"));
        QVERIFY(tap);
        QVERIFY(PageHarness::pressAction(tap));
        QCOMPARE(tap->parentItem()->property("taps").toInt(), 1);

        QQuickItem *stack = scene.find(QStringLiteral("stack"));
        QQuickItem *live = scene.find(QStringLiteral("liveCard"));
        QVERIFY(live);
        QVERIFY(PageHarness::pressAction(live));
        QTRY_COMPARE(stack->property("depth").toInt(), 2);
        auto *opened = stack->property("currentItem").value<QQuickItem *>();
        QCOMPARE(opened->objectName(), QStringLiteral("AwardScreenPage"));
        QCOMPARE(opened->property("awardId").toString(), QStringLiteral("12"));
    }

    // A toast raised while a sheet or a dialog is open ("Link copied" from the TV sheet) is drawn above it
    // and its dimming, not under them.
    void toastsShowAbovePopups_data()
    {
        QTest::addColumn<QByteArray>("popup");
        QTest::newRow("sheet") << QByteArray(
            "Popup { objectName: \"popup\"; modal: true; width: 420; height: 360; y: 240;"
            " background: Rectangle { color: \"white\" } }");
        QTest::newRow("dialog") << QByteArray(
            "ConfirmDialog { objectName: \"popup\"; heading: \"Log out?\"; confirmText: \"Log out\" }");
    }
    void toastsShowAbovePopups()
    {
        QFETCH(QByteArray, popup);
        Scene scene(popup + "\nToastView {}");
        QVERIFY(scene.window);
        auto *sheet = scene.window->findChild<QObject *>(QStringLiteral("popup"));
        QVERIFY(sheet);
        QMetaObject::invokeMethod(sheet, "open");
        QTRY_VERIFY(sheet->property("opened").toBool());
        Toasts *toasts = Toasts::of(scene.window.get());
        QVERIFY(toasts);
        toasts->show(QStringLiteral("Link copied"), true);
        QQuickItem *toast = scene.find(QStringLiteral("toast"));
        QVERIFY(toast);
        QTRY_VERIFY(toast->isVisible());
        QVERIFY(sheet->property("visible").toBool());
        // Drawn: the toast's own colour at its corner, where no text or icon is.
        const QPoint corner = toast->mapToScene(QPointF(toast->width() - 4, toast->height() / 2)).toPoint();
        QTRY_COMPARE(scene.window->grabWindow().pixelColor(corner), QColor(QStringLiteral("#20B486")));
    }

    // An avatar keeps its picture at the size that covers the box (a list of thousands of rows would
    // otherwise hold and scale each whole picture); a picture smaller than the box is kept as sent, and
    // a source changed while the first picture was on its way shows only the second one.
    void avatarPictureIsKeptAtTheShownSize_data()
    {
        QTest::addColumn<QSize>("sent");
        QTest::addColumn<QSize>("kept");
        QTest::newRow("square, larger") << QSize(256, 256) << QSize(52, 52);
        QTest::newRow("wide, larger") << QSize(400, 200) << QSize(104, 52);
        QTest::newRow("tall, larger") << QSize(100, 300) << QSize(52, 156);
        QTest::newRow("smaller") << QSize(40, 30) << QSize(40, 30);
    }
    void avatarPictureIsKeptAtTheShownSize()
    {
        QFETCH(QSize, sent);
        QFETCH(QSize, kept);
        const auto png = [](QSize size, QColor colour) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(colour);
            QBuffer out;
            out.open(QIODevice::WriteOnly);
            image.save(&out, "PNG");
            ScriptedServer::Reply reply{200, out.data()};
            reply.contentType = "image/png";
            return reply;
        };
        Scene scene("Avatar { objectName: \"avatar\"; size: 52 }");
        QVERIFY(scene.window);
        scene.server.script("media/first.png", png(QSize(300, 300), Qt::red));
        scene.server.script("media/second.png", png(sent, Qt::blue));
        auto *avatar = qobject_cast<GradientBox *>(scene.find("avatar"));
        QVERIFY(avatar);
        avatar->setSource(scene.server.baseUrl().resolved(QUrl("media/first.png")));
        QTRY_COMPARE(scene.server.requestsFor("media/first.png").size(), 1);
        avatar->setSource(scene.server.baseUrl().resolved(QUrl("media/second.png")));
        QTRY_VERIFY(avatar->pictureShown());
        QCOMPARE(avatar->pictureSize(), kept);
        // Drawn: the second picture's colour fills the box's middle.
        const QImage drawn = scene.window->grabWindow();
        const QPointF middle = avatar->mapToScene(QPointF(26, 26));
        QCOMPARE(drawn.pixelColor(middle.toPoint()), QColor(Qt::blue));
    }
};

QTEST_MAIN(TestKitControls)
#include "tst_kit_controls.moc"

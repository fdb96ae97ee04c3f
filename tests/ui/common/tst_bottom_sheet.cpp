// The one bottom sheet: while its write runs nothing dismisses it (Escape, a click outside, the window's
// back actions), afterwards each does; and the keyboard focus goes back where it was when it closes.
#include "page_harness.h"

#include <QQmlComponent>

namespace {

// A window as the program's root view has it: the back shortcut and the mouse's back button, a button that
// opens a sheet.
const QByteArray window = "import QtQuick\n"
                          "import QtQuick.Controls.Basic\n"
                          "import Kelvora\n"
                          "Window {\n"
                          "    width: 420; height: 860\n"
                          "    property int backs: 0\n"
                          "    property alias sheet: sheet\n"
                          "    Shortcut { sequences: [\"Alt+Left\", \"Escape\", \"Back\"]; onActivated: backs++ }\n"
                          "    MouseArea { anchors.fill: parent; z: 999; acceptedButtons: Qt.BackButton;\n"
                          "                onClicked: backs++ }\n"
                          "    Button { objectName: \"opener\"; text: \"open\"; onClicked: sheet.open() }\n"
                          "    BottomSheet {\n"
                          "        id: sheet\n"
                          "        contentItem: Column { spacing: 8\n"
                          "            Button { objectName: \"inside\"; text: \"inside\" } }\n"
                          "        onOpened: contentItem.children[0].forceActiveFocus()\n"
                          "    }\n"
                          "}\n";

} // namespace

class TestBottomSheet : public QObject
{
    Q_OBJECT

private slots:
    void busyRefusesEveryDismissal()
    {
        PageHarness h; // the fonts and the session for the kit
        QQmlEngine engine;
        app_ui::prepareEngine(engine, h.state.get());
        QQmlComponent component(&engine);
        component.setData(window, QUrl(QStringLiteral("qrc:/tests/sheet.qml")));
        std::unique_ptr<QQuickWindow> win(qobject_cast<QQuickWindow *>(component.create()));
        QVERIFY2(win, qPrintable(component.errorString()));
        win->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.get()));
        QObject *sheet = win->property("sheet").value<QObject *>();
        auto *opener = win->findChild<QQuickItem *>(QStringLiteral("opener"));
        opener->forceActiveFocus(Qt::TabFocusReason);

        const auto openIt = [&] {
            QMetaObject::invokeMethod(sheet, "open");
            return QTest::qWaitFor([&] { return sheet->property("opened").toBool(); });
        };
        const auto isOpen = [&] { return sheet->property("visible").toBool(); };
        QVERIFY(openIt());
        sheet->setProperty("busy", true);
        QTest::keyClick(win.get(), Qt::Key_Escape);
        QTest::keyClick(win.get(), Qt::Key_Left, Qt::AltModifier);
        QTest::mouseClick(win.get(), Qt::LeftButton, {}, QPoint(200, 20));
        QTest::mouseClick(win.get(), Qt::BackButton, {}, QPoint(200, 20));
        QCoreApplication::processEvents();
        QVERIFY(isOpen());
        QCOMPARE(win->property("backs").toInt(), 0);

        // Done: Escape closes it, and the focus is back on the button that opened it.
        sheet->setProperty("busy", false);
        QTest::keyClick(win.get(), Qt::Key_Escape);
        QTRY_VERIFY(!isOpen());
        QTRY_COMPARE(win->activeFocusItem(), opener);
        QCOMPARE(win->property("backs").toInt(), 0);

        // A click outside closes it too.
        QVERIFY(openIt());
        QTest::mouseClick(win.get(), Qt::LeftButton, {}, QPoint(200, 20));
        QTRY_VERIFY(!isOpen());
    }
};

QTEST_MAIN(TestBottomSheet)
#include "tst_bottom_sheet.moc"

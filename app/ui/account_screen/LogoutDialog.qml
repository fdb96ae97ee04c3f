import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// Asks before logging out; only the filled "log out" logs out. Pressing outside or Escape dismisses it.
Dialog {
    id: dialog
    objectName: "logoutDialog"
    signal confirmed()

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, parent ? parent.width - 48 : 400)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 22
    topPadding: 22

    background: Rectangle {
        radius: 22
        color: KelvoraTheme.surface
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: ColumnLayout {
        spacing: 0
        Text {
            Layout.fillWidth: true
            text: AppState.t("logout")
            font.family: KelvoraTheme.font
            font.pixelSize: 19
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: AppState.t("logout_q")
            wrapMode: Text.Wrap
            font.family: KelvoraTheme.font
            font.pixelSize: 15
            color: KelvoraTheme.muted
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 20
            spacing: 8
            AuthTextButton {
                id: cancel
                objectName: "logoutCancel"
                text: AppState.t("cancel")
                onClicked: dialog.close()
            }
            FilledButton {
                id: confirm
                objectName: "logoutConfirm"
                implicitHeight: 44
                text: AppState.t("logout")
                Keys.onReturnPressed: confirm.clicked()
                Keys.onEnterPressed: confirm.clicked()
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
    // The safe answer has the focus, so that Enter alone does not log out.
    onOpened: cancel.forceActiveFocus()
}

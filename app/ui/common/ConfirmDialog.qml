import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// A question with a safe answer and a confirming one. The safe answer has the focus, so Enter alone
// confirms nothing; every way of closing other than the confirming button (the safe answer, Escape, a
// press beside the dialog) is a refusal. A `danger` question (a deletion) has a red confirming button.
// A `quietConfirm` question (leaving a task half done) turns the looks round: the confirming answer is
// the text button and the safe one the filled button, still with the focus.
Dialog {
    id: dialog
    property string heading
    property string text
    property string confirmText: AppState.t("delete")
    property string cancelText: AppState.t("cancel")
    property bool danger: false
    property bool quietConfirm: false
    signal confirmed()
    signal refused()

    property bool accepting: false

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 48 : 420)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 22

    background: Rectangle {
        radius: 22
        color: KelvoraTheme.surface
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.heading
        Accessible.description: dialog.text
        DataText {
            Layout.fillWidth: true
            visible: text.length > 0
            text: dialog.heading
            wrapMode: Text.Wrap
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: dialog.heading.length > 0 ? 12 : 0
            text: dialog.text
            wrapMode: Text.Wrap
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textLead
            color: KelvoraTheme.muted
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 20
            spacing: 8
            TextButton {
                id: quiet
                objectName: dialog.quietConfirm ? "dialogConfirm" : "dialogCancel"
                text: dialog.quietConfirm ? dialog.confirmText : dialog.cancelText
                onClicked: dialog.quietConfirm ? dialog.confirm() : dialog.close()
            }
            FilledButton {
                id: filled
                objectName: dialog.quietConfirm ? "dialogCancel" : "dialogConfirm"
                implicitHeight: 44
                tint: dialog.danger && !dialog.quietConfirm ? KelvoraTheme.error : KelvoraTheme.brand
                text: dialog.quietConfirm ? dialog.cancelText : dialog.confirmText
                onClicked: dialog.quietConfirm ? dialog.close() : dialog.confirm()
            }
        }
    }

    function confirm() {
        accepting = true
        close()
        confirmed()
    }

    onOpened: {
        accepting = false
        // As from the keyboard, so that the safe answer shows its focus ring: Enter presses what is seen.
        const safe = quietConfirm ? filled : quiet
        safe.forceActiveFocus(Qt.TabFocusReason)
    }
    onClosed: {
        if (!accepting)
            refused()
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// Asks for one line of text. `answered` carries the text without the spaces around it when the user
// pressed save, or null for every other way of closing. Enter in the field saves nothing by itself.
Dialog {
    id: dialog
    property string heading
    property string hint
    property string initial
    signal answered(var text)

    property var answer: null

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(440, parent ? parent.width - 48 : 440)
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
        DataText {
            Layout.fillWidth: true
            text: dialog.heading
            wrapMode: Text.Wrap
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        InputField {
            id: field
            objectName: "askTextField"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: dialog.initial
            placeholderText: dialog.hint
            Accessible.name: dialog.hint.length > 0 ? dialog.hint : dialog.heading
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 20
            spacing: 8
            TextButton {
                objectName: "dialogCancel"
                text: AppState.t("cancel")
                onClicked: dialog.close()
            }
            FilledButton {
                id: save
                objectName: "dialogSave"
                implicitHeight: 44
                text: AppState.t("save")
                Keys.onReturnPressed: save.clicked()
                Keys.onEnterPressed: save.clicked()
                onClicked: {
                    dialog.answer = field.text.trim()
                    dialog.close()
                }
            }
        }
    }

    onOpened: {
        answer = null
        field.forceActiveFocus()
    }
    onClosed: answered(answer)
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// Asks for a few whole numbers side by side (votes counted by hand). `answered` carries the texts of the
// fields in order, an emptied field as "0", when the confirming button was pressed; null for every other
// way of closing. The fields take digits only, at most `maxDigits` of them.
Dialog {
    id: dialog
    property string heading
    // Under the heading: what is counted (a motion's title), a bold line and a grey note.
    property string subject
    property string line
    property string note
    property var labels: []
    property int maxDigits: 5
    property string okText: AppState.t("save")
    signal answered(var counts)

    property var answer: null

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(480, parent ? parent.width - 48 : 480)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 22

    background: Rectangle {
        radius: 22
        color: KelvoraTheme.surface
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    function counts() {
        const out = []
        for (let i = 0; i < fields.count; ++i) {
            const text = fields.itemAt(i).text.trim()
            out.push(text.length > 0 ? text : "0")
        }
        return out
    }

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.heading
        DataText {
            Layout.fillWidth: true
            text: dialog.heading
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: text.length > 0
            text: dialog.subject
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.ink
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 14
            visible: text.length > 0
            text: dialog.line
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.Bold
            color: KelvoraTheme.ink
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 2
            visible: text.length > 0
            text: dialog.note
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 10
            Repeater {
                id: fields
                model: dialog.labels
                ColumnLayout {
                    id: cell
                    required property string modelData
                    required property int index
                    property alias text: field.text
                    function focusField() { field.forceActiveFocus() }
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: 4
                    DataText {
                        Layout.fillWidth: true
                        text: cell.modelData
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: KelvoraTheme.textSmall
                        font.weight: Font.DemiBold
                        color: KelvoraTheme.muted
                        elide: Text.ElideRight
                    }
                    InputField {
                        id: field
                        objectName: "count_" + cell.index
                        Layout.fillWidth: true
                        text: "0"
                        horizontalAlignment: TextInput.AlignHCenter
                        maximumLength: dialog.maxDigits
                        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
                        inputMethodHints: Qt.ImhDigitsOnly
                        Accessible.name: cell.modelData
                        onActiveFocusChanged: if (activeFocus) selectAll()
                    }
                }
            }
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
                id: ok
                objectName: "dialogSave"
                implicitHeight: 44
                text: dialog.okText
                Keys.onReturnPressed: ok.clicked()
                Keys.onEnterPressed: ok.clicked()
                onClicked: {
                    dialog.answer = dialog.counts()
                    dialog.close()
                }
            }
        }
    }

    onOpened: {
        answer = null
        if (fields.count > 0)
            fields.itemAt(0).focusField()
    }
    onClosed: answered(answer)
}

import QtQuick
import QtQuick.Layouts
import Kelvora

// A labelled text field with an icon at its start; `trailing` takes a button at its end.
ColumnLayout {
    id: box
    property string label
    property string iconName
    property alias field: input
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias fieldName: input.objectName
    signal textEdited()
    signal accepted()
    default property alias trailing: end.data

    spacing: 6

    DataText {
        Layout.fillWidth: true
        text: box.label
        font.family: KelvoraTheme.font
        font.pixelSize: KelvoraTheme.textSmall
        font.weight: Font.Medium
        color: KelvoraTheme.ink
        Accessible.ignored: true
    }
    InputField {
        id: input
        Layout.fillWidth: true
        leftPadding: KelvoraTheme.fieldPadX + 32
        rightPadding: KelvoraTheme.fieldPadX + end.width
        Accessible.name: box.label
        onTextEdited: box.textEdited()
        onAccepted: box.accepted()

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: KelvoraTheme.fieldPadX
            anchors.verticalCenter: parent.verticalCenter
            name: box.iconName
            size: 22
            color: input.activeFocus ? KelvoraTheme.brand : KelvoraTheme.muted
        }
        Row {
            id: end
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kelvora

// A labelled field of the add sheet, with an icon at its start.
ColumnLayout {
    id: box
    property string label
    property string iconName
    property alias field: input
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias inputMethodHints: input.inputMethodHints
    property alias fieldName: input.objectName
    signal textEdited()
    signal accepted()

    spacing: 6

    DataText {
        Layout.fillWidth: true
        text: box.label
        font.pixelSize: KelvoraTheme.textSmall
        font.weight: Font.Medium
        color: KelvoraTheme.ink
        Accessible.ignored: true
    }
    InputField {
        id: input
        Layout.fillWidth: true
        leftPadding: KelvoraTheme.fieldPadX + 32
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
    }
}

import QtQuick
import QtQuick.Layouts
import Kelvora

// A field of the details page: its label, the field (an icon at its start when it has one, a button at
// its end in `trailing`), and a help line under it. Typing stops at `maximumLength`; no counter.
ColumnLayout {
    id: box
    property string label
    property string hint
    property string help
    property string iconName
    property alias field: input
    property alias text: input.text
    property alias maximumLength: input.maximumLength
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    property alias fieldName: input.objectName
    signal edited(string text)
    signal accepted()
    default property alias trailing: end.data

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
        leftPadding: KelvoraTheme.fieldPadX + (box.iconName.length > 0 ? 32 : 0)
        rightPadding: KelvoraTheme.fieldPadX + end.width
        placeholderText: box.hint
        Accessible.name: box.label
        Accessible.description: box.help
        onTextEdited: box.edited(text)
        onAccepted: box.accepted()

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: KelvoraTheme.fieldPadX
            anchors.verticalCenter: parent.verticalCenter
            visible: box.iconName.length > 0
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
    DataText {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        visible: box.help.length > 0
        text: box.help
        wrapMode: Text.Wrap
        font.pixelSize: KelvoraTheme.textCaption
        color: KelvoraTheme.muted
        Accessible.ignored: true
    }
}

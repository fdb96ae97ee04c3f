import QtQuick
import QtQuick.Layouts
import Kelvora

// One field of a clock (the hour or the minutes): the two-digit value between an up and a down arrow.
// Up and Down step it round, digits type it; Enter picks the time.
FocusScope {
    id: field
    property int value
    property string label
    signal stepped(int step)
    signal typed(int digit)
    signal accepted()

    activeFocusOnTab: true
    implicitWidth: 92
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.SpinBox
    Accessible.name: label + " " + digits.text

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up) {
            field.stepped(1)
        } else if (event.key === Qt.Key_Down) {
            field.stepped(-1)
        } else if (event.key === Qt.Key_PageUp) {
            field.stepped(10)
        } else if (event.key === Qt.Key_PageDown) {
            field.stepped(-10)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            field.accepted()
        } else if (event.text.length === 1 && event.text >= "0" && event.text <= "9") {
            field.typed(Number(event.text))
        } else {
            return
        }
        event.accepted = true
    }
    WheelHandler {
        onWheel: event => field.stepped(event.angleDelta.y > 0 ? 1 : -1)
    }

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4
        Arrow { icon: "expand_less"; step: 1 }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 68
            radius: KelvoraTheme.fieldRadius
            color: field.activeFocus ? KelvoraTheme.brandTint : KelvoraTheme.background
            border.width: field.activeFocus ? KelvoraTheme.fieldFocusBorderWidth : KelvoraTheme.fieldBorderWidth
            border.color: field.activeFocus ? KelvoraTheme.brand : KelvoraTheme.fieldBorder
            DataText {
                id: digits
                anchors.centerIn: parent
                text: (field.value < 10 ? "0" : "") + field.value
                font.pixelSize: KelvoraTheme.textHeroWide
                font.weight: Font.DemiBold
                color: field.activeFocus ? KelvoraTheme.brand : KelvoraTheme.ink
            }
            MouseArea {
                anchors.fill: parent
                onClicked: field.forceActiveFocus()
            }
        }
        Arrow { icon: "expand_more"; step: -1 }
        DataText {
            Layout.alignment: Qt.AlignHCenter
            text: field.label
            font.pixelSize: KelvoraTheme.textCaption
            color: KelvoraTheme.muted
        }
    }

    component Arrow: Rectangle {
        property string icon
        property int step
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 40
        implicitHeight: 28
        radius: 14
        color: arrowArea.containsMouse ? KelvoraTheme.brandTint : "transparent"
        Icon {
            anchors.centerIn: parent
            name: parent.icon
            color: KelvoraTheme.muted
        }
        MouseArea {
            id: arrowArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                field.forceActiveFocus()
                field.stepped(parent.step)
            }
        }
    }
}

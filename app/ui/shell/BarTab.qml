import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// One tab of the bottom bar: its icon on a rounded highlight when selected, and its label.
AbstractButton {
    id: button
    property string label
    property string iconName
    property bool selected: false

    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    // Qt gives a screen reader's press action to the Accessible attached object (made by the role and
    // name above), which takes it and goes no further: without this handler the entry would ignore it.
    // Enter presses it as Space does.
    Accessible.onPressAction: button.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            button.clicked()
        }
    }

    contentItem: Item {
        Rectangle {
            id: highlight
            anchors.horizontalCenter: parent.horizontalCenter
            y: 8
            width: 50
            height: 30
            radius: 15
            color: button.selected ? KelvoraTheme.brandTint : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: KelvoraTheme.brand
            Icon {
                anchors.centerIn: parent
                name: button.iconName
                size: 24
                color: button.selected ? KelvoraTheme.brand : KelvoraTheme.muted
            }
        }
        DataText {
            anchors.top: highlight.bottom
            anchors.topMargin: 4
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, parent.width - 4)
            text: button.label
            font.pixelSize: KelvoraTheme.textCaption
            font.weight: button.selected ? Font.Bold : Font.Normal
            color: button.selected ? KelvoraTheme.brand : KelvoraTheme.ink
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 8
            horizontalAlignment: Text.AlignHCenter
        }
    }
    background: Item {}
}

import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The central vote button of the narrow layout, docked in the bar's notch.
AbstractButton {
    id: button
    objectName: "voteButton"
    property bool selected: false
    property string label

    width: 64
    height: 64
    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.clicked()
    // Enter presses it as Space does.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            button.clicked()
        }
    }

    background: Item {
        // A soft shadow, stronger when the vote tab is selected.
        Repeater {
            model: 3
            Rectangle {
                required property int index
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 4
                width: 64 + 4 * (index + 1)
                height: width
                radius: width / 2
                color: Qt.rgba(0.42, 0.39, 1, (button.selected ? 0.10 : 0.05) / (index + 1))
            }
        }
        GradientBox {
            anchors.fill: parent
            radius: 32
            from: KelvoraTheme.brand
            to: KelvoraTheme.accent
        }
        // The keyboard focus: a ring just outside the circle.
        Rectangle {
            anchors.centerIn: parent
            width: 72
            height: 72
            radius: 36
            color: "transparent"
            border.width: 2
            border.color: KelvoraTheme.brand
            visible: button.visualFocus
        }
    }
    // The icon is centred in an item that the button sizes: the button would place a content item whose
    // own size changes at its top-left corner.
    contentItem: Item {
        Icon {
            objectName: "voteIcon"
            anchors.centerIn: parent
            name: "how_to_vote"
            size: button.selected ? 32 : 30
            color: "white"
        }
    }
}

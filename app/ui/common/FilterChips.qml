import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A row of filter chips that scrolls sideways when it does not fit. `model` holds {key, label, icon,
// selected} per chip (the screen decides which is selected); a pick, by click, Enter or Space, tells
// `picked(key)`. Tab enters the row once; the arrow keys move between the chips.
ListView {
    id: chips
    signal picked(string key)

    implicitHeight: 48
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    activeFocusOnTab: true
    keyNavigationEnabled: true
    currentIndex: 0
    Accessible.role: Accessible.List
    delegate: FilterChip {
        required property var modelData
        required property int index
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        objectName: "chip_" + modelData.key
        text: modelData.label
        iconName: modelData.icon || ""
        selected: modelData.selected === true
        focus: ListView.isCurrentItem
        onClicked: {
            chips.currentIndex = index
            chips.picked(modelData.key)
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        Keys.onSpacePressed: clicked()
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One filter chip: its label, an optional icon in front, selected or not. `FilterChips` lays out a row
// of them.
Button {
    id: chip
    property string iconName
    property bool selected: false

    checkable: false
    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    font.pixelSize: KelvoraTheme.textSmall
    font.weight: selected ? Font.DemiBold : Font.Medium
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    contentItem: RowLayout {
        spacing: 6
        Icon {
            visible: chip.iconName.length > 0
            name: chip.iconName
            size: 16
            color: chip.selected ? KelvoraTheme.brand : KelvoraTheme.warning
        }
        DataText {
            text: chip.text
            font: chip.font
            color: chip.selected ? KelvoraTheme.brand : KelvoraTheme.ink
        }
    }
    background: Rectangle {
        radius: 18
        color: chip.selected ? KelvoraTheme.brandTint : KelvoraTheme.surface
        border.width: chip.visualFocus ? 2 : 1
        border.color: chip.selected || chip.visualFocus ? KelvoraTheme.brand : KelvoraTheme.fieldBorder
    }
}

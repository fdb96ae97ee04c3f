import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A text field: filled white, rounded, with a border that turns brand-coloured when focused.
TextField {
    id: field
    leftPadding: KelvoraTheme.fieldPadX
    rightPadding: KelvoraTheme.fieldPadX
    topPadding: KelvoraTheme.fieldPadY
    bottomPadding: KelvoraTheme.fieldPadY
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.textLead
    color: KelvoraTheme.ink
    placeholderTextColor: KelvoraTheme.muted
    selectionColor: KelvoraTheme.alpha(KelvoraTheme.brand, 0.3)
    selectedTextColor: KelvoraTheme.ink
    Accessible.name: placeholderText

    background: Rectangle {
        radius: KelvoraTheme.fieldRadius
        color: KelvoraTheme.surface
        border.width: field.activeFocus ? KelvoraTheme.fieldFocusBorderWidth : KelvoraTheme.fieldBorderWidth
        border.color: field.activeFocus ? KelvoraTheme.brand : KelvoraTheme.fieldBorder
    }
}

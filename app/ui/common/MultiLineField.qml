import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The program's multi-line text field: always plain (what is typed or pasted is characters, never
// markup), filled white and rounded like `InputField`, with a border that turns brand-coloured when
// focused. Put it in a ScrollView to let it scroll.
TextArea {
    id: field
    textFormat: Text.PlainText
    wrapMode: TextEdit.Wrap
    padding: 12
    font.family: KelvoraTheme.font
    font.pixelSize: KelvoraTheme.textBody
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

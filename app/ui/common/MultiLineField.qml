import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// A text field of several lines in the look of InputField: it grows from `minLines` to `maxLines` as
// text is typed, then scrolls. Plain text only: what is typed or pasted shows and is read as typed.
ScrollView {
    id: box
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias area: area
    // What a screen reader calls the field (the placeholder unless said).
    property string accessibleName: placeholderText
    property int minLines: 2
    property int maxLines: 4
    readonly property real padsY: area.topPadding + area.bottomPadding
    readonly property real lineHeight: metrics.lineSpacing

    implicitHeight: Math.min(Math.max(area.implicitHeight, minLines * lineHeight + padsY),
                             maxLines * lineHeight + padsY)
    clip: true
    activeFocusOnTab: false
    Accessible.ignored: true

    FontMetrics {
        id: metrics
        font: area.font
    }

    TextArea {
        id: area
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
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
        selectByMouse: true
        // Tab moves on to the next control; it is not typed into the text.
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: event => { nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason); event.accepted = true }
        Keys.onBacktabPressed: event => { nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason); event.accepted = true }
        Accessible.name: box.accessibleName
        background: null
    }

    background: Rectangle {
        radius: KelvoraTheme.fieldRadius
        color: KelvoraTheme.surface
        border.width: area.activeFocus ? KelvoraTheme.fieldFocusBorderWidth : KelvoraTheme.fieldBorderWidth
        border.color: area.activeFocus ? KelvoraTheme.brand : KelvoraTheme.fieldBorder
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Kelvora

// The one bottom sheet of the program: a modal panel that rises from the window's bottom edge, at most
// 620 wide, as tall as its content up to `maxHeightRatio` of the window (its content scrolls beyond).
// Escape, a click outside it and the program's back actions close it, except while `busy`: a sheet whose
// write is on its way cannot be dismissed (its outcome would come to a sheet nobody sees). When it closes,
// the keyboard focus goes back to the control that had it before it opened.
//
// A sheet sets its `contentItem` and takes the focus for its first control in `onOpened`; the order Tab
// follows is the order of the items in it, top to bottom, as the eye reads it.
Popup {
    id: sheet
    // While true the sheet stays open, whatever asks it to close.
    property bool busy: false
    // Whether a click outside the sheet closes it (a sheet that pays, for one, closes only on purpose).
    property bool closeOnPressOutside: true
    // How much of the window's height the sheet may take.
    property real maxHeightRatio: 1.0
    // The item that had the focus when the sheet opened.
    property Item returnFocus: null

    parent: T.Overlay.overlay
    modal: true
    focus: true
    closePolicy: busy ? Popup.NoAutoClose
                      : closeOnPressOutside ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape
    width: parent ? Math.min(parent.width, 620) : 420
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    // Bound, so that the sheet grows upwards with its content: once placed, a popup otherwise keeps the
    // height it opened with and new rows fall below the window's edge.
    height: parent ? Math.min(implicitHeight, parent.height * maxHeightRatio) : implicitHeight
    padding: 20
    topPadding: 22
    bottomPadding: 20 + Math.max(0, Qt.inputMethod.keyboardRectangle.height)

    onAboutToShow: {
        const window = sheet.parent ? sheet.parent.Window.window : null
        returnFocus = window ? window.activeFocusItem : null
    }
    onClosed: {
        const item = returnFocus
        returnFocus = null
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(Qt.PopupFocusReason)
    }

    background: Rectangle {
        radius: 24
        color: KelvoraTheme.surface
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 24
            color: KelvoraTheme.surface
        }
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
}

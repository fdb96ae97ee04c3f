import QtQuick
import Kelvora

// An icon button of a title bar (a page's `trailing`): its label is the tool tip and what a screen reader
// says; Enter and the press action work as on every kit button.
IconButton {
    property string label

    text: label
    showTip: true
    iconColor: enabled ? KelvoraTheme.ink : KelvoraTheme.muted
}

import QtQuick
import QtQuick.Controls.Basic

// A navigation stack that screens push their pages on (see Navigation).
StackView {
    readonly property bool navigationStack: true
}

import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// What every button of the kit does beyond a plain button: Enter (Return and keypad Enter) presses it as
// Space does, and so does a screen reader's press action. Qt hands that action to the `Accessible`
// attached object, which a button gets as soon as it names itself, and goes no further: without the
// handler below the button would ignore it. A page's own Keys.onReturnPressed on the button goes first
// and stops the Enter of this one.
Button {
    id: control

    Accessible.name: text
    Accessible.onPressAction: if (control.enabled) control.clicked()
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            control.clicked()
        }
    }
}

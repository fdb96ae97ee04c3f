import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The search field of a list: a search icon in front, the hint, and the keyboard's search action. It
// edits its screen's `SearchQuery` (`search`): typing sets its text, Enter submits it.
InputField {
    id: field
    required property SearchQuery search

    leftPadding: 44
    text: search.text
    inputMethodHints: Qt.ImhNoPredictiveText
    EnterKey.type: Qt.EnterKeySearch
    onTextEdited: search.text = text
    onAccepted: search.submit()

    Icon {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
        color: KelvoraTheme.muted
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The root view. Its interface is made anew when the language changes, so that every text follows at
// once; the rest of the session is followed by bindings. The selected tab lives here and survives that.
ApplicationWindow {
    id: window
    title: "Kelvora"
    x: 40
    y: 20
    width: 1280
    height: 720
    minimumWidth: 420
    minimumHeight: 640
    color: KelvoraTheme.background
    font.family: KelvoraTheme.font
    // The controls that the kit does not draw itself (spinners, progress bars, scroll bars, tool tips)
    // take the brand's colours instead of the toolkit's grey.
    palette {
        dark: KelvoraTheme.brand
        mid: KelvoraTheme.brandSoft
        midlight: KelvoraTheme.track
        highlight: KelvoraTheme.brand
        highlightedText: "white"
    }
    // The host shows the window once it is built.
    visible: false

    readonly property alias start: start
    readonly property alias shell: shell
    readonly property Item view: body.item

    Start { id: start }
    Shell {
        id: shell
        shown: start.face === Start.Running
    }

    property string builtLang: AppState.lang
    onBuiltLangChanged: {
        body.active = false
        body.active = true
    }

    Loader {
        id: body
        anchors.fill: parent
        sourceComponent: StartView {
            // Through the window: inside StartView the bare names mean its own properties.
            start: window.start
            shell: window.shell
        }
    }

    ToastView {}

    // The system's back action: Alt+Left, Escape and the mouse's back button.
    Shortcut {
        // StandardKey.Back is Alt+Left on Linux and Windows: listing both would make the shortcut ambiguous.
        sequences: ["Alt+Left", "Escape", "Back"]
        onActivated: if (body.item) body.item.back()
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: if (body.item) body.item.reloadVisible()
    }
    MouseArea {
        anchors.fill: parent
        z: 999
        acceptedButtons: Qt.BackButton
        onClicked: if (body.item) body.item.back()
    }
}

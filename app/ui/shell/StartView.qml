import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// One of: the update screen, the shell, the splash, or the start-failure panel.
Item {
    id: view
    required property Start start
    required property Shell shell

    readonly property Item shellView: shellHolder.item

    // Goes back one page on the visible stack, if it can.
    function back() {
        if (shellView && shellHolder.visible)
            shellView.back()
    }

    // Reloads the loading frame of the visible page, if it has one.
    function reloadVisible() {
        const frame = shellView && shellHolder.visible ? findFrame(shellView.visiblePage()) : null
        if (frame)
            frame.reload()
    }

    function findFrame(item) {
        if (!item || !item.visible)
            return null
        if (item.isLoadFrame === true)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findFrame(item.children[i])
            if (found)
                return found
        }
        return null
    }

    Rectangle {
        anchors.fill: parent
        color: "white"
        visible: view.start.face !== Start.Running
    }

    Message {
        objectName: "updateScreen"
        anchors.fill: parent
        visible: view.start.face === Start.Update
        icon: "system_update"
        text: AppState.t("update_text")
        actionLabel: AppState.t("open_website")
        onAction: Kit.openSite("download")
    }

    Column {
        objectName: "splash"
        anchors.centerIn: parent
        visible: view.start.face === Start.Splash
        spacing: 18
        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            source: "qrc:/assets/img/icons/256.png"
            sourceSize.height: 120
            height: 120
            fillMode: Image.PreserveAspectFit
            Accessible.name: "Kelvora"
        }
        // The spinner comes only when the start takes a while: a start of a fraction of a second shows
        // the mark alone, and the window is not drawn again and again while the session starts.
        BusyIndicator {
            id: spinner
            objectName: "splashSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            property bool slow: false
            running: parent.visible && slow
            Timer {
                interval: 600
                running: spinner.parent.visible && !spinner.slow
                onTriggered: spinner.slow = true
            }
        }
    }

    Message {
        objectName: "startFailure"
        anchors.fill: parent
        visible: view.start.face === Start.Failed
        icon: "wifi_off"
        text: AppState.startError || ""
        actionLabel: AppState.t("start_again")
        onAction: view.start.startAgain()
    }

    // The shell is made once the session is running and stays for the run. It is named by its address,
    // not as a component: a component here would make the engine compile the shell and every screen it
    // reaches before the splash can show. While the session starts (the keychain, the service's
    // greeting), the engine's loader thread compiles it, so that it is ready when the session runs. Both
    // ways in may run when the start view is made anew (a language change): the second finds the shell
    // there and makes no other.
    readonly property bool running: view.start !== null && view.start.face === Start.Running
    property Component compiling: null
    onRunningChanged: if (running) makeShell()
    Component.onCompleted: {
        if (running)
            makeShell()
        else
            compiling = Qt.createComponent(Qt.resolvedUrl("ShellView.qml"), Component.Asynchronous)
    }
    function makeShell() {
        if (shellHolder.status === Loader.Null)
            shellHolder.setSource(Qt.resolvedUrl("ShellView.qml"), {shell: view.shell})
        compiling = null
    }

    Loader {
        id: shellHolder
        anchors.fill: parent
        visible: view.running
    }
}

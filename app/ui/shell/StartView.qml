import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// One of: the update screen, the shell, the splash, or the start-failure panel.
Item {
    id: view
    required property Start start
    required property Shell shell

    // Goes back on the visible stack, if it can.
    function back() {
        if (stack.depth > 1)
            stack.pop()
        else if (stack.currentItem && stack.currentItem.back)
            stack.currentItem.back()
    }

    // Reloads the loading frame of the page on top, if it has one.
    function reloadVisible() {
        let page = stack.depth > 1 ? stack.currentItem : null
        if (!page && stack.currentItem && stack.currentItem.visiblePage)
            page = stack.currentItem.visiblePage()
        const frame = findFrame(page)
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
            source: "qrc:/assets/img/icon.png"
            sourceSize.height: 120
            height: 120
            fillMode: Image.PreserveAspectFit
            Accessible.name: "Kelvora"
        }
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 28
            height: 28
            running: parent.visible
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

    // The program's one navigation stack; in the narrow layout screens opened from a tab cover the shell.
    NavStack {
        id: stack
        objectName: "rootStack"
        anchors.fill: parent
        visible: view.start.face === Start.Running
    }

    Component {
        id: shellView
        ShellView { shell: view.shell }
    }

    // The shell is made once the session is running and stays.
    property bool running: start.face === Start.Running
    onRunningChanged: if (running && stack.depth === 0) stack.push(shellView)
    Component.onCompleted: if (running) stack.push(shellView, {}, StackView.Immediate)
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The accounts a login matched: one card each; a tap signs in to it. Closes with `closed(true)` once
// signed in; the back action closes it with `closed(false)`.
ScreenPage {
    id: page
    objectName: "chooseAccountPage"
    required property var choices
    property bool result: false
    property bool reported: false
    signal closed(bool result)

    title: AppState.t("choose_account")
    raised: !flick.atYBeginning

    function report() {
        if (reported)
            return
        reported = true
        closed(result)
    }

    StackView.onRemoved: report()
    Component.onDestruction: report()

    ChooseAccountScreen {
        id: screen
        choices: page.choices
        onChosen: {
            page.result = true
            const view = page.StackView.view
            if (view && page.StackView.index > 0)
                view.pop(view.get(page.StackView.index - 1))
        }
    }

    ProgressBar {
        objectName: "chooseProgress"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        z: 1
        height: 3
        visible: screen.busy
        indeterminate: true
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        readonly property var pad: Kit.pagePad(width, 16, 620)

        ColumnLayout {
            id: column
            x: flick.pad.left
            y: 16
            width: flick.width - flick.pad.left - flick.pad.right
            spacing: 10

            Repeater {
                model: screen.rows
                delegate: TapCard {
                    required property var modelData
                    required property int index
                    objectName: "choice" + index
                    Layout.fillWidth: true
                    title: modelData.label
                    subtitle: modelData.detail
                    accessibleName: modelData.label
                    Accessible.description: modelData.detail
                    iconName: modelData.icon
                    enabled: !screen.busy
                    onClicked: screen.pick(index)
                }
            }
        }
    }
}

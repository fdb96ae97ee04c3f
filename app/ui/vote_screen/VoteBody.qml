import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The Vote tab's content: the intro, the voter's own election, the code box and the open votes.
Flickable {
    id: body
    required property VoteScreen screen
    required property var votingNow

    readonly property var pad: Kit.pagePad(width, { left: 16, top: 16, right: 16, bottom: 60 }, 1100)

    contentWidth: width
    contentHeight: column.implicitHeight + pad.top + pad.bottom
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}

    Connections {
        target: body.screen
        function onLeaveField() {
            codeField.focus = false
        }
    }

    ColumnLayout {
        id: column
        x: body.pad.left
        y: body.pad.top
        width: body.width - body.pad.left - body.pad.right
        spacing: 14

        DataText {
            Layout.fillWidth: true
            text: AppState.t("vote_intro")
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }

        MineCard {
            objectName: "mineCard"
            Layout.fillWidth: true
            visible: body.screen.mine !== undefined && body.screen.mine !== null
            room: body.screen.mine || {}
            onTapped: body.screen.openMine()
        }

        Card {
            Layout.fillWidth: true
            implicitHeight: codeColumn.implicitHeight + 32
            ColumnLayout {
                id: codeColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                RowLayout {
                    spacing: 8
                    Icon {
                        name: "pin"
                        size: 20
                        color: KelvoraTheme.brand
                    }
                    DataText {
                        text: AppState.t("vote_code")
                        font.pixelSize: KelvoraTheme.textLead
                        font.weight: Font.Bold
                        color: KelvoraTheme.ink
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    InputField {
                        id: codeField
                        objectName: "codeField"
                        Layout.fillWidth: true
                        implicitHeight: 52
                        placeholderText: AppState.t("vote_code_hint")
                        Accessible.name: AppState.t("vote_code")
                        text: body.screen.code
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText | Qt.ImhPreferUppercase
                        EnterKey.type: Qt.EnterKeyGo
                        // Neither a click nor Tab gives it focus while the log-in dialog is up and just after.
                        activeFocusOnPress: body.screen.fieldFocusable
                        activeFocusOnTab: body.screen.fieldFocusable
                        // The text before the edit being handled (the input rules compare with it).
                        property string lastText
                        Component.onCompleted: lastText = text
                        onTextEdited: {
                            const edit = body.screen.editCode(lastText, text, cursorPosition)
                            if (edit.text !== text)
                                text = edit.text
                            cursorPosition = edit.cursor
                            lastText = text
                            body.screen.code = text
                        }
                        onAccepted: body.screen.find()
                        KeyNavigation.tab: openButton
                        // A code set from outside (a link) replaces the text: the binding above is gone
                        // after the first edit.
                        Connections {
                            target: body.screen
                            function onCodeChanged() {
                                if (codeField.text !== body.screen.code) {
                                    codeField.text = body.screen.code
                                    codeField.lastText = codeField.text
                                }
                            }
                        }
                    }
                    BusyButton {
                        id: openButton
                        objectName: "openCode"
                        implicitHeight: 52
                        text: AppState.t("open_code")
                        busy: body.screen.busy
                        spinnerOnly: true
                        enabled: !body.screen.busy
                        onClicked: body.screen.find()
                    }
                }
            }
        }

        SectionTitle {
            Layout.fillWidth: true
            title: AppState.t("voting_now")
            icon: "how_to_vote"
        }
        DataText {
            objectName: "nothingOpen"
            Layout.fillWidth: true
            visible: body.votingNow.length === 0
            text: AppState.t("nothing_open")
            font.pixelSize: KelvoraTheme.textBody
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        CardGrid {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            minTileWidth: 360
            gap: 10
            Repeater {
                model: body.votingNow
                LiveCard {
                    required property var modelData
                    item: modelData
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// Ticket check-in (CheckInScreen): the event card with its counter and bar, the answer panel, the camera,
// the code field with its button, and the last ones in. Door staff mostly use a scanner that types the
// code and presses Enter: the field keeps the focus after every check, and after an answer its text is
// selected, so the next scan replaces it. The camera is turned off when the page is covered or left.
ScreenPage {
    id: page
    objectName: "CheckInScreenPage"
    title: AppState.t("ck_title")
    readonly property alias screen: screen
    property Item codeField: null

    CheckInScreen { id: screen }

    onVisibleChanged: if (!visible) screen.stopScan()

    trailing: Component {
        TitleAction {
            objectName: "ticketSettings"
            iconName: "settings"
            label: AppState.t("ck_setup")
            enabled: screen.loader.hasResult
            onClicked: screen.openSettings()
        }
    }

    function check() {
        if (codeField && !screen.busy)
            screen.check(codeField.text)
    }

    Connections {
        target: screen
        function onAnswered(state) {
            if (!page.codeField)
                return
            if (state === "valid")
                page.codeField.clear()
            else
                page.codeField.selectAll()
            page.codeField.forceActiveFocus()
        }
    }

    LoadFrame {
        id: frame
        anchors.fill: parent
        loader: screen.loader
        content: screen.body === "event" ? eventBody : noEvent
    }

    Component {
        id: noEvent
        Message {
            objectName: "noTicketEvent"
            icon: "confirmation_number"
            text: AppState.t("ck_no_event")
            actionLabel: AppState.t("ck_setup")
            onAction: screen.openSettings()
        }
    }

    Component {
        id: eventBody
        Flickable {
            id: view
            objectName: "checkInBody"
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 8, right: 16, bottom: 32 }, 900)
            contentWidth: width
            contentHeight: column.implicitHeight + pad.top + pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: view.pad.left
                y: view.pad.top
                width: view.width - view.pad.left - view.pad.right
                spacing: 14

                GradientBox {
                    objectName: "eventCard"
                    Layout.fillWidth: true
                    implicitHeight: card.implicitHeight + 36
                    radius: KelvoraTheme.cardRadius
                    from: KelvoraTheme.brand
                    to: KelvoraTheme.accent
                    ColumnLayout {
                        id: card
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 6
                        DataText {
                            objectName: "eventTitle"
                            Layout.fillWidth: true
                            text: screen.title
                            font.pixelSize: KelvoraTheme.titleSize
                            font.weight: Font.Bold
                            color: "white"
                            wrapMode: Text.Wrap
                        }
                        DataText {
                            objectName: "eventLine"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: screen.eventLine
                            font.pixelSize: KelvoraTheme.textSmall
                            color: "white"
                            opacity: 0.9
                            wrapMode: Text.Wrap
                        }
                        DataText {
                            objectName: "eventCounter"
                            Layout.fillWidth: true
                            Layout.topMargin: 4
                            text: screen.counter
                            font.pixelSize: KelvoraTheme.textLead
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: 6
                            radius: 3
                            color: Qt.rgba(1, 1, 1, 0.3)
                            Rectangle {
                                objectName: "eventBar"
                                width: parent.width * screen.fill
                                height: parent.height
                                radius: 3
                                color: "white"
                            }
                        }
                    }
                }

                CheckAnswerPanel {
                    objectName: "answerPanel"
                    Layout.fillWidth: true
                    visible: screen.answer.state !== undefined
                    answer: screen.answer
                }

                TicketCameraSection {
                    Layout.fillWidth: true
                    screen: page.screen
                }

                DataText {
                    Layout.fillWidth: true
                    text: AppState.t("ck_code")
                    font.pixelSize: KelvoraTheme.textSmall
                    color: KelvoraTheme.muted
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 10
                    InputField {
                        id: code
                        objectName: "codeField"
                        Layout.fillWidth: true
                        implicitHeight: 52
                        placeholderText: "XXXX-XXXX"
                        Accessible.name: AppState.t("ck_code")
                        font.weight: Font.Bold
                        font.letterSpacing: 2
                        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                        EnterKey.type: Qt.EnterKeyDone
                        focus: true
                        Component.onCompleted: {
                            page.codeField = code
                            code.forceActiveFocus()
                        }
                        onTextEdited: {
                            const at = cursorPosition
                            const upper = text.toUpperCase()
                            if (upper !== text) {
                                text = upper
                                cursorPosition = at
                            }
                        }
                        onAccepted: page.check()
                    }
                    BusyButton {
                        objectName: "checkButton"
                        implicitHeight: 52
                        iconName: "how_to_reg"
                        text: AppState.t("ck_check")
                        busy: screen.busy
                        enabled: !screen.busy
                        focusPolicy: Qt.TabFocus
                        onClicked: page.check()
                    }
                }

                SectionTitle {
                    Layout.fillWidth: true
                    title: AppState.t("ck_recent")
                    icon: "how_to_reg"
                }
                DataText {
                    objectName: "noneIn"
                    Layout.fillWidth: true
                    visible: screen.recent.length === 0
                    text: AppState.t("ck_none")
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.muted
                }
                Repeater {
                    model: screen.recent
                    Card {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "recent_" + index
                        Layout.fillWidth: true
                        implicitHeight: 60
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 14
                            anchors.rightMargin: 14
                            spacing: 12
                            Icon { name: "check_circle"; color: KelvoraTheme.success }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                DataText {
                                    Layout.fillWidth: true
                                    text: entry.modelData.name
                                    font.pixelSize: KelvoraTheme.textBody
                                    font.weight: Font.Bold
                                    color: KelvoraTheme.ink
                                    elide: Text.ElideRight
                                }
                                DataText {
                                    Layout.fillWidth: true
                                    text: entry.modelData.line
                                    font.pixelSize: KelvoraTheme.textSmall
                                    color: KelvoraTheme.muted
                                    elide: Text.ElideRight
                                }
                            }
                            DataText {
                                objectName: "recentTime"
                                visible: text !== ""
                                text: entry.modelData.time
                                font.pixelSize: KelvoraTheme.textSmall
                                color: KelvoraTheme.muted
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kelvora

// Picks a local date and time in two steps: the day on a month's sheet, then the hour and minutes. The
// keyboard alone does it all: the arrows move the day (a week up and down), Page Up and Page Down the
// month, Enter picks; on the clock Up and Down step the field, digits type it, Tab or Left and Right change
// fields. `answered` carries the picked moment (seconds zero), or null when either step was cancelled.
Dialog {
    id: picker
    property var start: null
    signal answered(var moment)

    property bool timeStep: false
    property var answer: null
    readonly property alias pick: pick

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(400, parent ? parent.width - 24 : 400)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 20

    DateTimePick {
        id: pick
        lang: AppState.lang
    }

    function toTime() {
        timeStep = true
        hourField.forceActiveFocus()
    }
    function finish() {
        pick.endTyping()
        answer = pick.result()
        close()
    }

    onAboutToShow: {
        pick.begin(start)
        timeStep = false
        answer = null
    }
    onOpened: dayGrid.forceActiveFocus()
    onClosed: answered(answer)

    background: Rectangle {
        radius: 22
        color: KelvoraTheme.surface
    }
    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: heading.text

        DataText {
            id: heading
            Layout.fillWidth: true
            text: AppState.t(picker.timeStep ? "pick_time" : "pick_date")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.DemiBold
            color: KelvoraTheme.muted
        }
        DataText {
            objectName: "pickedDay"
            Layout.fillWidth: true
            Layout.topMargin: 2
            text: pick.selectedName
            wrapMode: Text.Wrap
            font.pixelSize: KelvoraTheme.textTitle
            font.weight: Font.Bold
            color: KelvoraTheme.ink
        }

        // The day.
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            visible: !picker.timeStep
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                MonthButton {
                    objectName: "prevMonth"
                    iconName: "chevron_left"
                    label: AppState.t("prev_month")
                    enabled: pick.canPrevMonth
                    onClicked: pick.moveMonths(-1)
                }
                DataText {
                    objectName: "monthTitle"
                    Layout.fillWidth: true
                    text: pick.monthTitle
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: KelvoraTheme.textLead
                    font.weight: Font.DemiBold
                    color: KelvoraTheme.ink
                }
                MonthButton {
                    objectName: "nextMonth"
                    iconName: "chevron_right"
                    label: AppState.t("next_month")
                    enabled: pick.canNextMonth
                    onClicked: pick.moveMonths(1)
                }
            }
            Grid {
                id: sheet
                readonly property real cell: Math.floor(width / 7)
                Layout.fillWidth: true
                columns: 7
                Repeater {
                    model: pick.weekdays
                    DataText {
                        required property string modelData
                        width: sheet.cell
                        height: 28
                        text: modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: KelvoraTheme.textCaption
                        font.weight: Font.DemiBold
                        color: KelvoraTheme.muted
                    }
                }
            }
            FocusScope {
                id: dayGrid
                objectName: "dayGrid"
                Layout.fillWidth: true
                implicitHeight: days.implicitHeight
                activeFocusOnTab: true
                Accessible.role: Accessible.Table
                Accessible.name: pick.monthTitle + ", " + pick.selectedName

                Keys.onPressed: event => {
                    switch (event.key) {
                    case Qt.Key_Left: pick.moveDays(-1); break
                    case Qt.Key_Right: pick.moveDays(1); break
                    case Qt.Key_Up: pick.moveDays(-7); break
                    case Qt.Key_Down: pick.moveDays(7); break
                    case Qt.Key_PageUp: pick.moveMonths(-1); break
                    case Qt.Key_PageDown: pick.moveMonths(1); break
                    case Qt.Key_Return:
                    case Qt.Key_Enter: picker.toTime(); break
                    default: return
                    }
                    event.accepted = true
                }

                Grid {
                    id: days
                    width: parent.width
                    columns: 7
                    Repeater {
                        model: pick.cells
                        Item {
                            id: day
                            required property var modelData
                            width: sheet.cell
                            height: 40
                            Rectangle {
                                anchors.centerIn: parent
                                width: 36
                                height: 36
                                radius: 18
                                color: day.modelData.selected ? KelvoraTheme.brand
                                                              : dayArea.containsMouse && day.modelData.enabled
                                                                ? KelvoraTheme.brandTint : "transparent"
                                border.width: day.modelData.today && !day.modelData.selected ? 1.5
                                              : day.modelData.selected && dayGrid.activeFocus ? 2 : 0
                                border.color: day.modelData.selected ? KelvoraTheme.ink : KelvoraTheme.brand
                            }
                            DataText {
                                anchors.centerIn: parent
                                text: day.modelData.day
                                font.pixelSize: KelvoraTheme.textBody
                                font.weight: day.modelData.selected ? Font.Bold : Font.Normal
                                color: day.modelData.selected ? "white"
                                       : !day.modelData.enabled ? KelvoraTheme.alpha(KelvoraTheme.muted, 0.35)
                                       : day.modelData.inMonth ? KelvoraTheme.ink : KelvoraTheme.alpha(KelvoraTheme.muted, 0.7)
                            }
                            MouseArea {
                                id: dayArea
                                anchors.fill: parent
                                hoverEnabled: true
                                enabled: day.modelData.enabled
                                onClicked: {
                                    pick.select(day.modelData.iso)
                                    dayGrid.forceActiveFocus()
                                }
                                onDoubleClicked: picker.toTime()
                            }
                        }
                    }
                }
            }
        }

        // The time.
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 16
            visible: picker.timeStep
            spacing: 10
            TimeField {
                id: hourField
                objectName: "hourField"
                label: AppState.t("hour")
                value: pick.hour
                onStepped: step => pick.stepHour(step)
                onTyped: digit => pick.typeHour(digit)
                onAccepted: picker.finish()
                onActiveFocusChanged: pick.endTyping()
                Keys.onRightPressed: minuteField.forceActiveFocus()
            }
            DataText {
                Layout.alignment: Qt.AlignVCenter
                Layout.bottomMargin: 16
                text: ":"
                font.pixelSize: KelvoraTheme.textHeroWide
                font.weight: Font.DemiBold
                color: KelvoraTheme.ink
            }
            TimeField {
                id: minuteField
                objectName: "minuteField"
                label: AppState.t("minutes")
                value: pick.minute
                onStepped: step => pick.stepMinute(step)
                onTyped: digit => pick.typeMinute(digit)
                onAccepted: picker.finish()
                onActiveFocusChanged: pick.endTyping()
                Keys.onLeftPressed: hourField.forceActiveFocus()
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 16
            spacing: 8
            TextButton {
                objectName: "dialogCancel"
                text: AppState.t("cancel")
                onClicked: picker.close()
            }
            FilledButton {
                id: ok
                objectName: "dialogOk"
                implicitHeight: 44
                text: AppState.t("ok")
                Keys.onReturnPressed: ok.clicked()
                Keys.onEnterPressed: ok.clicked()
                onClicked: picker.timeStep ? picker.finish() : picker.toTime()
            }
        }
    }

    component MonthButton: AbstractButton {
        id: button
        property string iconName
        property string label
        implicitWidth: 40
        implicitHeight: 40
        hoverEnabled: true
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: label
        Accessible.onPressAction: clicked()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        opacity: enabled ? 1 : 0.3
        background: Rectangle {
            radius: 20
            color: button.hovered || button.visualFocus ? KelvoraTheme.brandTint : "transparent"
            border.width: button.visualFocus ? 2 : 0
            border.color: KelvoraTheme.brand
        }
        contentItem: Icon {
            name: button.iconName
            color: KelvoraTheme.ink
        }
    }
}

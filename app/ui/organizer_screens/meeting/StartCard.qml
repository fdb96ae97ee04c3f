import QtQuick
import QtQuick.Layouts
import Kelvora

// The form that starts a meeting: its name, the quorum rule and the proxy limit. The form checks nothing
// itself; what the service refuses comes back as a toast. A change of the quorum's type puts that type's
// usual value in the value field.
Card {
    id: card
    required property MeetingScreen screen
    readonly property alias titleField: nameField
    property string quorumType: "percent"
    property string proxyMax: "1"

    implicitHeight: column.implicitHeight + 40

    function chooseType(type) {
        quorumType = type
        valueField.text = screen.quorumDefault(type)
    }
    function submit() {
        if (!screen.busy)
            screen.start(nameField.text.trim(), quorumType, valueField.text.trim(), proxyMax)
    }

    ColumnLayout {
        id: column
        x: 20
        y: 20
        width: card.width - 40
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Icon { name: "groups"; size: 26; color: KelvoraTheme.brand }
            DataText {
                Layout.fillWidth: true
                text: AppState.t("mt_start")
                font.pixelSize: KelvoraTheme.textTitle
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
        DataText {
            objectName: "membersTotal"
            Layout.fillWidth: true
            text: AppState.t("mt_members_total", { n: Kit.fmtNum(card.screen.view.membersTotal || 0) })
            font.pixelSize: KelvoraTheme.textSmall
            color: KelvoraTheme.muted
            wrapMode: Text.Wrap
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t("mt_title")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.Medium
            color: KelvoraTheme.ink
            Accessible.ignored: true
        }
        InputField {
            id: nameField
            objectName: "meetingName"
            Layout.fillWidth: true
            placeholderText: AppState.t("mt_title_hint")
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.name: AppState.t("mt_title")
            // Sentence capitals: the first letter of the name.
            onTextEdited: {
                const fixed = text.replace(/^(\s*)(\S)/, (all, space, letter) => space + letter.toUpperCase())
                if (fixed !== text) {
                    const at = cursorPosition
                    text = fixed
                    cursorPosition = at
                }
            }
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: AppState.t("mt_quorum")
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.Bold
            color: KelvoraTheme.ink
        }
        SegmentedChoice {
            objectName: "quorumType"
            Layout.fillWidth: true
            options: [{ value: "percent", label: AppState.t("mt_q_percent") },
                      { value: "count", label: AppState.t("mt_q_count") }]
            value: card.quorumType
            onChosen: value => card.chooseType(value)
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t(card.quorumType === "count" ? "mt_q_value_count" : "mt_q_value_percent")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.Medium
            color: KelvoraTheme.ink
            Accessible.ignored: true
        }
        InputField {
            id: valueField
            objectName: "quorumValue"
            Layout.fillWidth: true
            text: "50"
            maximumLength: 6
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            inputMethodHints: Qt.ImhDigitsOnly
            Accessible.name: AppState.t(card.quorumType === "count" ? "mt_q_value_count" : "mt_q_value_percent")
        }
        DropDown {
            objectName: "proxyMax"
            Layout.fillWidth: true
            Layout.topMargin: 4
            label: AppState.t("pr_start")
            note: AppState.t("pr_intro")
            noteLines: 3
            options: [{ value: "0", label: AppState.t("pr_max_0") }, { value: "1", label: "1" },
                      { value: "2", label: "2" }, { value: "3", label: "3" }]
            value: card.proxyMax
            onChosen: value => card.proxyMax = value
        }
        BusyButton {
            objectName: "startMeeting"
            Layout.fillWidth: true
            Layout.topMargin: 8
            iconName: "play_arrow"
            text: AppState.t("mt_start")
            busy: card.screen.busy
            enabled: !card.screen.busy
            onClicked: card.submit()
        }
    }
}

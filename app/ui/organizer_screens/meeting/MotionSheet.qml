import QtQuick
import QtQuick.Layouts
import Kelvora

// A new motion: its text, details and the majority it needs. The button does nothing while the motion's
// text is empty; otherwise the sheet closes and hands the motion over (`chosen`). Dismissed any other
// way, it hands over nothing.
BottomSheet {
    id: sheet
    signal chosen(string title, string details, string majority)

    property string majority: "simple"

    onOpened: motionField.area.forceActiveFocus()
    // A new sheet each time.
    function reset() {
        motionField.text = ""
        detailsField.text = ""
        majority = "simple"
    }
    function submit() {
        const title = motionField.text.trim()
        if (title.length === 0)
            return
        const details = detailsField.text.trim()
        const chosenMajority = majority
        sheet.close()
        reset()
        chosen(title, details, chosenMajority)
    }

    contentItem: ColumnLayout {
        spacing: 10
        DataText {
            Layout.fillWidth: true
            text: AppState.t("mt_add_motion")
            font.pixelSize: KelvoraTheme.titleSize
            font.weight: Font.Bold
            color: KelvoraTheme.ink
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t("mt_motion")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.Medium
            color: KelvoraTheme.ink
            Accessible.ignored: true
        }
        MultiLineField {
            id: motionField
            objectName: "motionField"
            Layout.fillWidth: true
            minLines: 1
            maxLines: 2
            placeholderText: AppState.t("mt_motion_hint")
            accessibleName: AppState.t("mt_motion")
            // At most 255 characters, with a capital letter first.
            onTextChanged: {
                const fixed = text.slice(0, 255).replace(/^(\s*)(\S)/, (all, space, letter) => space + letter.toUpperCase())
                if (fixed !== text) {
                    const at = Math.min(area.cursorPosition, fixed.length)
                    text = fixed
                    area.cursorPosition = at
                }
            }
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t("mt_details")
            font.pixelSize: KelvoraTheme.textSmall
            font.weight: Font.Medium
            color: KelvoraTheme.ink
            Accessible.ignored: true
        }
        MultiLineField {
            id: detailsField
            objectName: "detailsField"
            Layout.fillWidth: true
            minLines: 1
            maxLines: 3
            accessibleName: AppState.t("mt_details")
        }
        DataText {
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: AppState.t("mt_majority")
            font.pixelSize: KelvoraTheme.textBody
            font.weight: Font.Bold
            color: KelvoraTheme.ink
        }
        SegmentedChoice {
            objectName: "majority"
            Layout.fillWidth: true
            options: [{ value: "simple", label: AppState.t("mt_majority_simple") },
                      { value: "two_thirds", label: AppState.t("mt_majority_two_thirds") }]
            value: sheet.majority
            onChosen: value => sheet.majority = value
        }
        BusyButton {
            objectName: "addMotionSubmit"
            Layout.fillWidth: true
            Layout.topMargin: 8
            iconName: "add"
            text: AppState.t("mt_add_motion")
            onClicked: sheet.submit()
        }
    }
}

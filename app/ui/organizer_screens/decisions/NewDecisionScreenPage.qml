import QtQuick
import QtQuick.Layouts
import Kelvora

// A new decision (NewDecisionScreen): question, explanation, answers one per line, closing time, who may
// answer (a public room only) and when results show. The page closes once the service took it; while it
// is being sent the page cannot be left, so the list that opened it reloads only after the answer.
ScreenPage {
    id: page
    objectName: "NewDecisionScreenPage"
    title: AppState.t("new_decision")
    holdBack: screen.busy
    property alias csrf: screen.csrf
    readonly property alias screen: screen

    NewDecisionScreen {
        id: screen
        onCreated: page.leave()
    }

    function pickClosing() {
        if (screen.busy)
            return null
        return Ask.pickDateTime(page, screen.closesAt, moment => {
            if (moment)
                screen.setClosesAt(moment)
        })
    }

    component Caption: DataText {
        Layout.fillWidth: true
        Layout.topMargin: 4
        font.pixelSize: KelvoraTheme.textSmall
        font.weight: Font.DemiBold
        color: KelvoraTheme.muted
        wrapMode: Text.Wrap
    }

    Flickable {
        id: view
        anchors.fill: parent
        contentWidth: width
        contentHeight: body.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        PageBody {
            id: body
            width: view.width
            enabled: !screen.busy

            Caption { text: AppState.t("question") }
            InputField {
                objectName: "questionField"
                Layout.fillWidth: true
                placeholderText: AppState.t("question")
                maximumLength: 255
                text: screen.question
                onTextEdited: screen.question = text
            }
            Caption { text: AppState.t("explanation_optional") }
            MultiLineField {
                objectName: "detailsField"
                Layout.fillWidth: true
                placeholderText: AppState.t("explanation_optional")
                minLines: 2
                maxLines: 3
                text: screen.details
                onTextChanged: screen.details = text
            }
            Caption { text: AppState.t("answers_one_per_line") }
            MultiLineField {
                objectName: "answersField"
                Layout.fillWidth: true
                placeholderText: AppState.t("answers_one_per_line")
                minLines: 3
                maxLines: 8
                text: screen.answers
                onTextChanged: screen.answers = text
            }
            TapCard {
                objectName: "closesCard"
                Layout.fillWidth: true
                Layout.topMargin: 6
                iconName: "event"
                title: AppState.t("voting_ends")
                subtitle: screen.closesText
                endIcon: "edit_calendar"
                onClicked: page.pickClosing()
            }
            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: screen.publicRoom
                title: AppState.t("who_can_vote")
            }
            SegmentedChoice {
                objectName: "audienceChoice"
                Layout.fillWidth: true
                visible: screen.publicRoom
                value: screen.audience
                options: [
                    { value: "public", label: AppState.t("anyone"), icon: "public" },
                    { value: "members", label: AppState.t("my_voters_only"), icon: "lock" }
                ]
                onChosen: value => screen.audience = value
            }
            SectionTitle {
                Layout.fillWidth: true
                Layout.topMargin: 8
                title: AppState.t("results")
            }
            SegmentedChoice {
                objectName: "resultsChoice"
                Layout.fillWidth: true
                value: screen.results
                options: [
                    { value: "live", label: AppState.t("show_live"), icon: "bar_chart" },
                    { value: "after", label: AppState.t("after_closing"), icon: "visibility_off" }
                ]
                onChosen: value => screen.results = value
            }
            BusyButton {
                objectName: "createDecision"
                Layout.fillWidth: true
                Layout.topMargin: 10
                text: AppState.t("create_decision")
                iconName: "check"
                busy: screen.busy
                onClicked: screen.create()
            }
        }
    }
}

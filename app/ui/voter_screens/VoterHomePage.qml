import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The member's ballot (VoterHome): the room, a live meeting to join, open decisions and the ballot.
ScreenPage {
    id: page
    objectName: "VoterHomePage"
    title: AppState.t("my_election")
    readonly property alias screen: screen

    VoterHome { id: screen }

    trailing: Component {
        IconButton {
            objectName: "resultsAction"
            text: AppState.t("results")
            iconName: "bar_chart"
            showTip: true
            onClicked: page.openResults()
        }
    }

    // What the ballot opens. When the meeting or a decision closes, the ballot loads again; the results
    // change nothing on it.
    function openMeeting() {
        meetingPage = screen.reloadWhenClosed(Navigation.open(page, "memberMeeting", {}))
        return meetingPage
    }
    // The meeting page while it is open (it clears itself when the page goes).
    property Item meetingPage: null
    // A click on a notification about the meeting brings the member to it (the shell shows this tab).
    Connections {
        target: AppState.notifications
        function onOpened(target) {
            if (target === "memberMeeting" && !page.meetingPage)
                page.openMeeting()
        }
    }
    function openDecision(decisionId) {
        return screen.reloadWhenClosed(Navigation.open(page, "decision", { decisionId: decisionId }))
    }
    function openResults() { return Navigation.open(page, "results") }

    LoadFrame {
        anchors.fill: parent
        loader: screen.loader
        content: Component {
            PageBody {
                id: body
                readonly property var ballot: screen.ballot
                readonly property var shown: screen.shownChoices

                RoomHeader {
                    Layout.fillWidth: true
                    room: body.ballot.room
                }

                TapCard {
                    objectName: "meetingBanner"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    visible: body.ballot.hasMeeting
                    tinted: true
                    tint: KelvoraTheme.success
                    tintTo: KelvoraTheme.successLight
                    iconName: "groups"
                    overline: AppState.t("mm_banner")
                    title: body.ballot.meetingTitle
                    subtitle: AppState.t("mm_join")
                    onClicked: page.openMeeting()
                }

                SectionTitle {
                    Layout.fillWidth: true
                    visible: body.ballot.decisions.length > 0
                    title: AppState.t("open_decisions")
                    icon: "balance"
                }
                Repeater {
                    model: body.ballot.decisions
                    TapCard {
                        required property var modelData
                        objectName: "decision_" + modelData.id
                        Layout.fillWidth: true
                        tint: KelvoraTheme.success
                        tintTo: KelvoraTheme.successLight
                        iconName: "balance"
                        title: modelData.question
                        subtitle: modelData.timeLeft
                        onClicked: page.openDecision(modelData.id)
                    }
                }

                SectionTitle {
                    Layout.fillWidth: true
                    title: AppState.t("ballot")
                    icon: "how_to_vote"
                }
                Notice {
                    objectName: "changeVotes"
                    Layout.fillWidth: true
                    visible: body.ballot.showChangeVotes
                    text: AppState.t("change_votes")
                    icon: "check_circle"
                    tint: KelvoraTheme.success
                }
                DataText {
                    objectName: "noPositions"
                    Layout.fillWidth: true
                    visible: body.ballot.showNoPositions
                    text: AppState.t("no_positions")
                    color: KelvoraTheme.muted
                    font.pixelSize: KelvoraTheme.textBody
                    wrapMode: Text.Wrap
                }

                Repeater {
                    model: body.ballot.positions
                    ColumnLayout {
                        id: position
                        required property var modelData
                        readonly property var choice: body.shown[modelData.key]
                        objectName: "position_" + modelData.key
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        spacing: 8
                        Accessible.role: Accessible.Grouping
                        Accessible.name: modelData.name

                        DataText {
                            Layout.fillWidth: true
                            text: position.modelData.name
                            font.pixelSize: KelvoraTheme.textSubhead
                            font.weight: Font.Bold
                            color: KelvoraTheme.ink
                            wrapMode: Text.Wrap
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                        }
                        DataText {
                            Layout.fillWidth: true
                            visible: position.modelData.candidates.length === 0
                            text: AppState.t("no_candidates")
                            color: KelvoraTheme.muted
                            font.pixelSize: KelvoraTheme.textBody
                        }
                        Repeater {
                            id: cards
                            model: position.modelData.candidates
                            ChoiceCard {
                                required property var modelData
                                required property int index
                                objectName: "candidate_" + modelData.id
                                Layout.fillWidth: true
                                label: modelData.name
                                accessibleLabel: modelData.accessibleName
                                showAvatar: true
                                picture: modelData.photo
                                checked: position.choice === modelData.id
                                tabStop: checked || (position.choice === undefined && index === 0)
                                enabled: body.ballot.voting
                                onClicked: screen.choose(position.modelData.id, modelData.id)
                                onNext: position.move(index + 1)
                                onPrevious: position.move(index - 1)
                            }
                        }
                        // The arrow keys move the choice, round the group.
                        function move(to) {
                            const count = modelData.candidates.length
                            if (count === 0)
                                return
                            const i = (to + count) % count
                            // Focus first: the card losing the choice stops being a Tab stop.
                            cards.itemAt(i).forceActiveFocus(Qt.TabFocusReason)
                            screen.choose(modelData.id, modelData.candidates[i].id)
                        }
                    }
                }

                FilledButton {
                    id: submit
                    objectName: "submitVotes"
                    Layout.fillWidth: true
                    Layout.topMargin: 14
                    visible: body.ballot.showSubmit
                    enabled: !screen.busy
                    text: AppState.t("submit_votes")
                    onClicked: screen.submit()
                    contentItem: RowLayout {
                        spacing: 10
                        Item { Layout.fillWidth: true }
                        BusyIndicator {
                            visible: screen.busy
                            running: screen.busy
                            implicitWidth: 22
                            implicitHeight: 22
                            palette.dark: "white"
                        }
                        Icon {
                            visible: !screen.busy
                            name: "how_to_vote"
                            size: 20
                            color: "white"
                        }
                        DataText {
                            text: submit.text
                            font: submit.font
                            color: "white"
                            elide: Text.ElideRight
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }
    }
}

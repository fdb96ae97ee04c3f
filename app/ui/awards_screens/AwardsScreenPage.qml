import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The Awards tab: search, phase chips and the list of awards (a grid in the wide layout).
ScreenPage {
    id: page
    objectName: "AwardsScreenPage"
    readonly property alias screen: awardsScreen

    title: AppState.t("awards")

    AwardsScreen {
        id: awardsScreen
    }

    Component {
        id: awardPage
        AwardScreenPage {}
    }

    function openAward(id) {
        Navigation.push(page, awardPage, { awardId: id })
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: top
            Layout.fillWidth: true
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 12, right: 16, bottom: 0 }, 1200)
            implicitHeight: search.implicitHeight + 12

            InputField {
                id: search
                objectName: "searchField"
                x: top.pad.left
                y: top.pad.top
                width: top.width - top.pad.left - top.pad.right
                leftPadding: 44
                placeholderText: AppState.t("search_awards")
                text: awardsScreen.searchText
                inputMethodHints: Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeySearch
                focus: true
                onTextEdited: awardsScreen.searchText = text
                onAccepted: awardsScreen.search(text)
                KeyNavigation.tab: chips

                Icon {
                    x: 14
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    color: KelvoraTheme.muted
                }
            }
        }

        ListView {
            id: chips
            objectName: "phaseChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            orientation: ListView.Horizontal
            spacing: 8
            leftMargin: top.pad.left
            rightMargin: top.pad.right
            clip: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            model: awardsScreen.chips
            currentIndex: 0
            delegate: PhaseChip {
                required property var modelData
                required property int index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                objectName: "chip_" + modelData.key
                text: modelData.label
                iconName: modelData.icon
                selected: modelData.selected
                focus: ListView.isCurrentItem
                onClicked: {
                    chips.currentIndex = index
                    awardsScreen.selectPhase(modelData.key)
                }
                Keys.onReturnPressed: clicked()
                Keys.onSpacePressed: clicked()
            }
        }

        LoadFrame {
            id: frame
            objectName: "awardsFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            loader: awardsScreen.loader
            readonly property var awards: awardsScreen.loader.result || []
            // Re-read whenever the size changes: the wide layout depends on the window.
            readonly property bool wide: width > 0 && Kit.isWide(frame)
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 4, right: 16, bottom: 60 }, 1200)
            content: awards.length === 0 ? empty : wide ? grid : list
        }
    }

    Component {
        id: empty
        Message {
            objectName: "noAwards"
            icon: "emoji_events"
            text: AppState.t("no_awards")
        }
    }

    Component {
        id: list
        ListView {
            objectName: "awardList"
            model: frame.awards
            spacing: 10
            topMargin: frame.pad.top
            bottomMargin: frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            ScrollBar.vertical: ScrollBar {}
            delegate: AwardCard {
                required property var modelData
                required property int index
                x: frame.pad.left
                width: ListView.view.width - frame.pad.left - frame.pad.right
                info: awardsScreen.card(modelData, index)
                onOpened: id => page.openAward(id)
            }
        }
    }

    Component {
        id: grid
        Flickable {
            objectName: "awardGrid"
            contentWidth: width
            contentHeight: cards.implicitHeight + frame.pad.top + frame.pad.bottom
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}
            CardGrid {
                id: cards
                x: frame.pad.left
                y: frame.pad.top
                width: parent.width - frame.pad.left - frame.pad.right
                minTileWidth: 360
                gap: 10
                Repeater {
                    model: frame.awards
                    AwardCard {
                        required property var modelData
                        required property int index
                        info: awardsScreen.card(modelData, index)
                        onOpened: id => page.openAward(id)
                    }
                }
            }
        }
    }
}

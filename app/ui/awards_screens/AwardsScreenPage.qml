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
            implicitHeight: searchField.implicitHeight + 12

            SearchField {
                id: searchField
                objectName: "searchField"
                x: top.pad.left
                y: top.pad.top
                width: top.width - top.pad.left - top.pad.right
                search: awardsScreen.search
                placeholderText: AppState.t("search_awards")
                focus: true
                KeyNavigation.tab: chips
            }
        }

        FilterChips {
            id: chips
            objectName: "phaseChips"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            leftMargin: top.pad.left
            rightMargin: top.pad.right
            model: awardsScreen.chips
            onPicked: key => awardsScreen.selectPhase(key)
        }

        LoadFrame {
            id: frame
            objectName: "awardsFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            loader: awardsScreen.loader
            // Re-read whenever the size changes: the wide layout depends on the window.
            readonly property bool wide: width > 0 && Kit.isWide(frame)
            readonly property var pad: Kit.pagePad(width, { left: 16, top: 4, right: 16, bottom: 60 }, 1200)
            readonly property real contentWidth: width - pad.left - pad.right
            content: awardsScreen.rows.count === 0 ? empty : list
        }
    }

    // A list in the narrow layout, a grid of tiles at least 360 wide in the wide one.
    Binding {
        target: awardsScreen
        property: "columns"
        value: frame.wide ? Kit.gridColumns(frame.contentWidth, 360) : 1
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
            model: awardsScreen.rows
            spacing: 10
            topMargin: frame.pad.top
            // A grid's last row keeps its gap below it.
            bottomMargin: frame.pad.bottom + (awardsScreen.columns > 1 ? spacing : 0)
            boundsBehavior: Flickable.DragOverBounds
            clip: true
            activeFocusOnTab: false
            ScrollBar.vertical: ScrollBar {}
            delegate: ListRow {
                id: line
                required property var cells
                x: frame.pad.left
                width: frame.contentWidth
                implicitHeight: cards.implicitHeight
                CardRow {
                    id: cards
                    width: parent.width
                    cells: line.cells
                    columns: awardsScreen.columns
                    AwardCard {
                        required property int index
                        objectName: "awardCard"
                        x: cards.cellX(index)
                        width: cards.tileWidth
                        info: cards.cells[index] || ({})
                        onOpened: id => page.openAward(id)
                    }
                }
            }
        }
    }
}

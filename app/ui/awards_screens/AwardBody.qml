import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// The loaded award as one list: the header, then each category's title and its nominees in rows of
// cards (AwardScreen.rows). Only the rows in sight are made.
ListView {
    id: body
    objectName: "awardRows"
    required property var award
    required property AwardScreen screen
    signal posterAsked(string category, var nominee)
    signal voteAsked(var category, var nominee)

    readonly property var pad: Kit.pagePad(width, { left: 16, top: 16, right: 16, bottom: 60 }, 1200)
    readonly property real innerWidth: width - pad.left - pad.right

    model: screen.rows
    topMargin: pad.top
    bottomMargin: pad.bottom
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    activeFocusOnTab: false
    ScrollBar.vertical: ScrollBar {}

    // Nominee tiles at least 380 wide.
    Binding {
        target: body.screen
        property: "columns"
        value: Kit.gridColumns(body.innerWidth, 380)
    }

    delegate: ListRow {
        id: line
        required property var row
        required property string kind
        x: body.pad.left
        width: body.innerWidth
        implicitHeight: part.implicitHeight

        Loader {
            id: part
            width: parent.width
            sourceComponent: line.kind === "head" ? head : line.kind === "category" ? category : nominees
        }

        Component {
            id: head
            AwardHeader {
                header: line.row
                onShareAsked: body.screen.share(body.award)
            }
        }

        // 8 above, as between the header's lines.
        Component {
            id: category
            Column {
                topPadding: 8
                SectionTitle {
                    width: parent.width
                    title: line.row.title
                    icon: "label"
                }
                DataText {
                    objectName: "noCandidates"
                    visible: line.row.empty
                    text: AppState.t("no_candidates")
                    font.pixelSize: KelvoraTheme.textBody
                    color: KelvoraTheme.muted
                    bottomPadding: 8
                }
            }
        }

        // A row of nominee cards, 8 below.
        Component {
            id: nominees
            Item {
                implicitHeight: cards.implicitHeight + 8
                CardRow {
                    id: cards
                    width: parent.width
                    cells: line.row.cells
                    columns: body.screen.columns
                    NomineeCard {
                        required property int index
                        // Empty for a moment when the row loses cards.
                        readonly property var cell: cards.cells[index] || ({ nominee: {}, votesText: "" })
                        objectName: "nomineeCard"
                        x: cards.cellX(index)
                        width: cards.tileWidth
                        nominee: cell.nominee
                        votesText: cell.votesText
                        canVote: line.row.canVote
                        onPosterAsked: body.posterAsked(line.row.category.name, cell.nominee)
                        onVoteAsked: body.voteAsked(line.row.category, cell.nominee)
                    }
                }
            }
        }
    }
}

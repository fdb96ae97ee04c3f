import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The ready-made lists as cards, 3 in a row from a width of 520, else 2, 10 apart both ways. A card shows
// the list's icon, title, description and its first names; a tap, Enter or Space tells `picked`.
Item {
    id: root
    property var templates: []
    // The width the choice of columns follows (the screen's).
    property real screenWidth: width
    readonly property alias columns: grid.columns
    signal picked(var template)

    implicitHeight: grid.implicitHeight

    // Puts the keyboard focus on the first card.
    function focusFirst() {
        const first = cards.itemAt(0)
        if (first)
            first.forceActiveFocus()
    }

    GridLayout {
        id: grid
        width: root.width
        columns: root.screenWidth >= 520 ? 3 : 2
        columnSpacing: 10
        rowSpacing: 10
        readonly property real cardWidth: (width - (columns - 1) * columnSpacing) / columns

        Repeater {
            id: cards
            model: root.templates
            AbstractButton {
                id: card
                required property var modelData
                objectName: "template_" + modelData.index
                // Equal widths, and the cards of a row as tall as its tallest.
                Layout.preferredWidth: grid.cardWidth
                Layout.maximumWidth: grid.cardWidth
                Layout.fillHeight: true
                Layout.alignment: Qt.AlignTop
                implicitHeight: column.implicitHeight + 28
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: [modelData.title, modelData.description, modelData.namesLine]
                                     .filter(s => s.length > 0).join(", ")
                Accessible.onPressAction: if (card.enabled) card.clicked()
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.picked(modelData)

                background: Rectangle {
                    radius: KelvoraTheme.cardRadius
                    color: card.hovered && card.enabled ? Qt.lighter(KelvoraTheme.brandTint, 1.6) : KelvoraTheme.surface
                    border.width: card.visualFocus ? 2 : 1
                    border.color: card.visualFocus ? KelvoraTheme.brand : KelvoraTheme.cardBorder
                }
                contentItem: Item {}

                ColumnLayout {
                    id: column
                    x: 14
                    y: 14
                    width: card.width - 28
                    spacing: 6
                    opacity: card.enabled ? 1 : 0.55
                    GradientBox {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 12
                        from: KelvoraTheme.brand
                        to: KelvoraTheme.accent
                        Icon {
                            anchors.centerIn: parent
                            name: card.modelData.icon
                            size: 22
                            color: "white"
                        }
                    }
                    DataText {
                        Layout.fillWidth: true
                        text: card.modelData.title
                        font.pixelSize: KelvoraTheme.textBody
                        font.weight: Font.Bold
                        color: KelvoraTheme.ink
                        wrapMode: Text.Wrap
                    }
                    DataText {
                        Layout.fillWidth: true
                        visible: text.length > 0
                        text: card.modelData.description
                        font.pixelSize: KelvoraTheme.textSmall
                        color: KelvoraTheme.muted
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    DataText {
                        objectName: "templateNames"
                        Layout.fillWidth: true
                        text: card.modelData.namesLine
                        font.pixelSize: KelvoraTheme.textCaption
                        font.weight: Font.DemiBold
                        color: KelvoraTheme.brand
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// One answer of a radio group drawn as a card: the radio mark, an optional avatar and the label. The
// chosen card has a thicker brand-coloured border. As in any radio group, Tab enters at the chosen card
// (the first one when none is chosen) and the arrow keys move the choice through the group. The screen
// decides what is chosen: a click asks it, and `checked` follows what it says.
RadioButton {
    id: card
    property string label
    property string accessibleLabel: label
    property bool showAvatar: false
    property string picture
    // Whether this card takes the group's place in the Tab order.
    property bool tabStop: checked
    signal next()
    signal previous()

    checkable: false
    autoExclusive: false
    hoverEnabled: true
    indicator: null
    focusPolicy: tabStop ? Qt.StrongFocus : Qt.ClickFocus
    padding: 12
    leftPadding: 14
    rightPadding: 14
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding

    Accessible.name: accessibleLabel
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: if (card.enabled) card.clicked()
    Accessible.onToggleAction: if (card.enabled) card.clicked()

    Keys.onDownPressed: next()
    Keys.onRightPressed: next()
    Keys.onUpPressed: previous()
    Keys.onLeftPressed: previous()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 14
        color: card.hovered && card.enabled ? Qt.lighter(KelvoraTheme.brandTint, 1.6) : KelvoraTheme.surface
        border.width: card.checked ? 2 : 1
        border.color: card.checked ? KelvoraTheme.brand : KelvoraTheme.cardBorder
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 17
            color: "transparent"
            border.width: 2
            border.color: KelvoraTheme.alpha(KelvoraTheme.brand, 0.5)
            visible: card.visualFocus
        }
    }

    contentItem: RowLayout {
        spacing: 12
        Rectangle {
            objectName: "radioMark"
            implicitWidth: 20
            implicitHeight: 20
            radius: 10
            color: "transparent"
            border.width: 2
            border.color: !card.enabled ? KelvoraTheme.alpha(KelvoraTheme.muted, 0.5)
                          : card.checked ? KelvoraTheme.brand : KelvoraTheme.muted
            Rectangle {
                anchors.centerIn: parent
                width: 10
                height: 10
                radius: 5
                visible: card.checked
                color: card.enabled ? KelvoraTheme.brand : KelvoraTheme.alpha(KelvoraTheme.brand, 0.55)
            }
        }
        Avatar {
            visible: card.showAvatar
            size: 40
            picture: card.picture
            icon: "person"
        }
        DataText {
            Layout.fillWidth: true
            text: card.label
            font.pixelSize: KelvoraTheme.textLead
            font.weight: card.checked ? Font.DemiBold : Font.Normal
            color: KelvoraTheme.ink
            wrapMode: Text.Wrap
        }
    }
}

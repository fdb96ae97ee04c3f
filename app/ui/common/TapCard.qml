import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kelvora

// The one clickable card of the program: an avatar, a title with lines around it, and a chevron. Enter,
// Space and a screen reader's press action open it too.
AbstractButton {
    id: card
    property string title
    property string overline
    property string subtitle
    property string iconName: "info"
    property color tint: KelvoraTheme.brand
    property color tintTo: KelvoraTheme.accent
    // A card tinted with its colour instead of white.
    property bool tinted: false
    // The subtitle's lines at most, cut with an ellipsis after them; 0 shows it whole.
    property int subtitleLines: 2
    // The icon at the end: the chevron of a card that opens something, or what the card does instead
    // ("edit_calendar" for a card that picks a date).
    property string endIcon: "chevron_right"
    property real avatarSize: 46

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    padding: 14
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.role: Accessible.Button
    // What a screen reader says: the lines of the card, unless the page names it otherwise.
    property string accessibleName: [overline, title, subtitle].filter(s => s.length > 0).join(", ")
    Accessible.name: accessibleName
    Accessible.onPressAction: if (card.enabled) card.clicked()
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: KelvoraTheme.cardRadius
        color: card.tinted ? KelvoraTheme.alpha(card.tint, card.hovered ? 0.16 : 0.1)
                           : card.hovered ? Qt.lighter(KelvoraTheme.brandTint, 1.6) : KelvoraTheme.surface
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? KelvoraTheme.brand
                                       : card.tinted ? KelvoraTheme.alpha(card.tint, 0.35) : KelvoraTheme.cardBorder
    }

    contentItem: RowLayout {
        spacing: 12
        opacity: card.enabled ? 1 : 0.6
        Avatar {
            size: card.avatarSize
            icon: card.iconName
            from: card.tint
            to: card.tintTo
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            DataText {
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.overline
                font.pixelSize: KelvoraTheme.textSmall
                font.weight: Font.DemiBold
                color: card.tint
                elide: Text.ElideRight
            }
            DataText {
                Layout.fillWidth: true
                text: card.title
                font.pixelSize: KelvoraTheme.textLead
                font.weight: Font.Bold
                color: KelvoraTheme.ink
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
            }
            DataText {
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.subtitle
                font.pixelSize: KelvoraTheme.textSmall
                color: card.tinted ? card.tint : KelvoraTheme.muted
                wrapMode: Text.Wrap
                maximumLineCount: card.subtitleLines > 0 ? card.subtitleLines : 1000
                elide: Text.ElideRight
            }
        }
        Icon {
            name: card.endIcon
            color: card.tinted ? card.tint : KelvoraTheme.muted
        }
    }
}

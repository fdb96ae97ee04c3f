import QtQuick
import QtQuick.Layouts
import Kelvora

// The banner at the top of the home tab: what the program is for, why votes are confirmed by SMS, and a
// ballot box. Larger in the wide layout.
GradientBox {
    id: hero
    property bool wide: false
    readonly property real inset: wide ? 36 : 20

    objectName: "hero"
    radius: 22
    from: KelvoraTheme.brand
    to: KelvoraTheme.accent
    implicitHeight: row.implicitHeight + 2 * inset

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: hero.inset
        spacing: hero.wide ? 24 : 10

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: hero.wide ? 12 : 6
            DataText {
                objectName: "tagline"
                Layout.fillWidth: true
                text: AppState.t("tagline")
                wrapMode: Text.Wrap
                color: "white"
                font.family: KelvoraTheme.font
                font.weight: Font.ExtraBold
                font.pixelSize: hero.wide ? KelvoraTheme.textHeroWide : KelvoraTheme.textTitle
                lineHeight: 1.25
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            DataText {
                Layout.fillWidth: true
                text: AppState.t("sms_note")
                wrapMode: Text.Wrap
                color: Qt.rgba(1, 1, 1, 0.9)
                font.family: KelvoraTheme.font
                font.pixelSize: hero.wide ? KelvoraTheme.textLead : KelvoraTheme.textSmall
            }
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: "how_to_vote"
            size: hero.wide ? 110 : 54
            color: "white"
        }
    }
}

import QtQuick
import Kelvora

// The rank of an award on the "top" list: a circle 38 across reading "#1"; gold, silver and bronze for the
// first three, pale lavender with purple text after them.
GradientBox {
    id: badge
    required property var info

    width: 38
    height: 38
    implicitWidth: 38
    implicitHeight: 38
    radius: 19
    from: info.rankFrom
    to: info.rankTo
    Accessible.role: Accessible.StaticText
    Accessible.name: info.rankText

    DataText {
        anchors.centerIn: parent
        text: badge.info.rankText
        color: badge.info.rankColor
        font.pixelSize: KelvoraTheme.textSmall
        font.weight: Font.ExtraBold
    }
}

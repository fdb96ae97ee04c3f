import QtQuick
import Kelvora

// A rounded square on a gradient showing a picture from an address, or the icon when there is none or it
// does not load.
GradientBox {
    id: avatar
    property string picture
    property string icon: "person"
    property real size: 48

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    radius: size * 0.27
    from: KelvoraTheme.brand
    to: KelvoraTheme.accent
    source: picture

    Icon {
        anchors.centerIn: parent
        name: avatar.icon
        size: avatar.size / 2
        color: "white"
        visible: !avatar.pictureShown
    }
}

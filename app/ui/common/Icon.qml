import QtQuick
import Kelvora

// A Material icon by its name ("home", "how_to_vote"); the font draws the name as one glyph.
DataText {
    property string name
    property real size: 24

    text: name
    font.family: KelvoraTheme.iconFont
    font.pixelSize: size
    color: KelvoraTheme.ink
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
    visible: name.length > 0
    Accessible.ignored: true
}

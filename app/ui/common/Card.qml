import QtQuick
import Kelvora

// A white card with a thin border and no shadow.
Rectangle {
    color: KelvoraTheme.surface
    radius: KelvoraTheme.cardRadius
    border.width: KelvoraTheme.cardBorderWidth
    border.color: KelvoraTheme.cardBorder
}

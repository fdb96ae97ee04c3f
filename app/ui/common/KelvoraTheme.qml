pragma Singleton
import QtQuick

// The one theme of the program: every colour, radius, border, size and font the screens use.
QtObject {
    readonly property color brand: "#6C63FF"
    readonly property color brandDeep: "#554FD8"
    readonly property color accent: "#FF6584"
    readonly property color success: "#20B486"
    readonly property color successLight: "#36D399"
    readonly property color error: "#D64545"
    readonly property color warning: "#B26A00"
    readonly property color muted: "#718096"
    readonly property color ink: "#1A1A2E"
    readonly property color surface: "#FFFFFF"
    readonly property color background: "#F8F9FF"

    readonly property color cardBorder: "#ECEAFF"
    readonly property color fieldBorder: "#E6E6F0"
    readonly property color errorBox: "#FDECEC"
    readonly property color errorText: "#9B2C2C"
    readonly property color track: "#F1EFFF"
    // The brand colour at 45% on white: scroll bar handles.
    readonly property color brandSoft: "#BDB9FF"
    // The brand colour at 14%: selection highlights.
    readonly property color brandTint: Qt.rgba(brand.r, brand.g, brand.b, 0.14)

    readonly property string font: "Poppins"
    readonly property string iconFont: "Material Icons"

    readonly property int cardRadius: 18
    readonly property real cardBorderWidth: 1
    readonly property int fieldRadius: 14
    readonly property int fieldPadX: 16
    readonly property int fieldPadY: 14
    readonly property real fieldBorderWidth: 1.5
    readonly property real fieldFocusBorderWidth: 1.8
    readonly property int buttonHeight: 50
    readonly property int buttonRadius: 14
    readonly property int buttonTextSize: 15
    readonly property int titleSize: 18
    readonly property int barHeight: 56
    readonly property int navLabelSize: 12

    // The type scale: every text of the screens takes its size from here.
    readonly property int textCaption: 12
    readonly property int textSmall: 13
    readonly property int textBody: 14
    readonly property int textLead: 15
    readonly property int textSubhead: 16
    readonly property int textEmphasis: 17
    readonly property int textTitle: 19
    readonly property int textHeadline: 21
    readonly property int textDisplay: 24
    readonly property int textHero: 26
    readonly property int textHeroWide: 30

    // The poster is drawn at 1080 by 1920, one pixel per unit: its own sizes.
    readonly property int posterAwardSize: 42
    readonly property int posterHeadlineSize: 128
    readonly property int posterInitialsSize: 170
    readonly property int posterCategorySize: 42
    readonly property int posterBadgeSize: 38
    readonly property int posterScanSize: 46
    readonly property int posterLinkSize: 32
    readonly property int posterBrandSize: 44
    readonly property int animationMs: 200

    function alpha(c, a) { return Qt.rgba(c.r, c.g, c.b, a) }
}

import QtQuick
import QtQuick.Shapes
import Kelvora

// The program's mark and its name painted with the brand gradient: the home tab's narrow title bar.
Row {
    id: brand
    spacing: 8
    Accessible.role: Accessible.TitleBar
    Accessible.name: "Kelvora"

    Image {
        anchors.verticalCenter: parent.verticalCenter
        source: "qrc:/assets/img/mark.png"
        height: 30
        fillMode: Image.PreserveAspectFit
        sourceSize.height: 60
        smooth: true
    }

    // Text cannot take a gradient fill in this Qt; a shape's path text can.
    Shape {
        anchors.verticalCenter: parent.verticalCenter
        width: metrics.advanceWidth
        // The path text is placed by the top of its glyphs, so the shape is as high as the glyphs are.
        height: metrics.tightBoundingRect.height
        TextMetrics {
            id: metrics
            text: "Kelvora"
            font: name.font
        }
        ShapePath {
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0; y1: 0
                x2: metrics.advanceWidth; y2: metrics.tightBoundingRect.height
                GradientStop { position: 0; color: KelvoraTheme.brand }
                GradientStop { position: 1; color: KelvoraTheme.accent }
            }
            PathText {
                id: name
                x: 0
                y: 0
                text: "Kelvora"
                font.family: KelvoraTheme.font
                font.weight: Font.ExtraBold
                font.pixelSize: KelvoraTheme.textDisplay
            }
        }
    }
}

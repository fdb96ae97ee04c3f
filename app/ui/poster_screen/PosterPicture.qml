import QtQuick
import QtQuick.Layouts
import Kelvora

// The poster itself, laid out in poster units: 1080 by 1920, one unit per pixel of the shared picture.
Item {
    id: picture
    required property PosterScreen screen

    width: 1080
    height: 1920
    Accessible.ignored: true

    PosterBackdrop {
        anchors.fill: parent
    }

    ColumnLayout {
        x: 60
        y: 90
        width: 960
        height: picture.height - 90 - 50
        spacing: 0

        Rectangle {
            objectName: "posterLogo"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 26
            visible: !logoImage.empty
            implicitWidth: 160
            implicitHeight: 160
            radius: 36
            color: "white"
            PosterImage {
                id: logoImage
                anchors.fill: parent
                anchors.margins: 10
                radius: 26
                crop: false
                image: picture.screen.logoImage
            }
        }
        DataText {
            objectName: "posterAward"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 900
            Layout.bottomMargin: 20
            text: picture.screen.awardLine
            color: Qt.rgba(1, 1, 1, 0.92)
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.posterAwardSize
            font.weight: Font.Bold
            font.letterSpacing: 1
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        DataText {
            objectName: "posterHeadline"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 960
            Layout.preferredHeight: 150
            text: picture.screen.headline
            color: "white"
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.posterHeadlineSize
            font.weight: Font.ExtraBold
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 24
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        Item { Layout.fillHeight: true }

        // The portrait: a translucent ring, a white border and the photo or the initials.
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 456
            implicitHeight: 456
            radius: 228
            color: Qt.rgba(1, 1, 1, 0.35)
            Rectangle {
                anchors.fill: parent
                anchors.margins: 10
                radius: width / 2
                color: "white"
                GradientBox {
                    objectName: "posterInitials"
                    anchors.fill: parent
                    anchors.margins: 8
                    radius: width / 2
                    from: KelvoraTheme.brand
                    to: KelvoraTheme.accent
                    visible: photo.empty
                    DataText {
                        anchors.centerIn: parent
                        text: picture.screen.initials
                        color: "white"
                        font.family: KelvoraTheme.font
                        font.pixelSize: KelvoraTheme.posterInitialsSize
                        font.weight: Font.ExtraBold
                    }
                }
                PosterImage {
                    id: photo
                    objectName: "posterPhoto"
                    anchors.fill: parent
                    anchors.margins: 8
                    radius: width / 2
                    crop: true
                    image: picture.screen.photoImage
                    visible: !empty
                }
            }
        }

        DataText {
            objectName: "posterName"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 940
            Layout.topMargin: 44
            text: picture.screen.name
            color: "white"
            font.family: KelvoraTheme.font
            font.pixelSize: picture.screen.nameSize
            font.weight: Font.ExtraBold
            lineHeight: 1.12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        DataText {
            objectName: "posterCategory"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 900
            Layout.topMargin: 12
            text: picture.screen.category
            color: Qt.rgba(1, 1, 1, 0.9)
            font.family: KelvoraTheme.font
            font.pixelSize: KelvoraTheme.posterCategorySize
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Rectangle {
            objectName: "posterBadge"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 26
            visible: picture.screen.badge.length > 0
            implicitWidth: Math.min(badgeMetrics.advanceWidth + 90, 940)
            implicitHeight: badgeText.implicitHeight + 32
            radius: 42
            color: "white"
            TextMetrics {
                id: badgeMetrics
                font: badgeText.font
                text: badgeText.text
            }
            DataText {
                id: badgeText
                anchors.fill: parent
                anchors.leftMargin: 45
                anchors.rightMargin: 45
                anchors.topMargin: 16
                anchors.bottomMargin: 16
                text: picture.screen.badge
                color: "#5B54E8"
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.posterBadgeSize
                font.weight: Font.Bold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }

        Item { Layout.fillHeight: true }

        // The QR panel: the code that leads to the voting page, and the short link beside it.
        Rectangle {
            objectName: "posterQrPanel"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 25 + 200 + 40 + lines.width + 25
            implicitHeight: 250
            radius: 40
            color: "white"
            QrCode {
                objectName: "posterQr"
                x: 25
                y: 25
                width: 200
                height: 200
                text: picture.screen.link
                color: "#1A1A2E"
            }
            Column {
                id: lines
                x: 25 + 200 + 40
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(Math.max(scanMetrics.advanceWidth, linkMetrics.advanceWidth) + 2, 650)
                spacing: 14
                TextMetrics { id: scanMetrics; font: scanText.font; text: scanText.text }
                TextMetrics { id: linkMetrics; font: linkText.font; text: linkText.text }
                DataText {
                    id: scanText
                    width: parent.width
                    height: 64
                    text: picture.screen.scan
                    color: "#1A1A2E"
                    font.family: KelvoraTheme.font
                    font.pixelSize: KelvoraTheme.posterScanSize
                    font.weight: Font.ExtraBold
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 12
                    verticalAlignment: Text.AlignVCenter
                }
                DataText {
                    id: linkText
                    objectName: "posterShortLink"
                    width: parent.width
                    height: 46
                    text: picture.screen.shortLink
                    color: "#6B7280"
                    font.family: KelvoraTheme.font
                    font.pixelSize: KelvoraTheme.posterLinkSize
                    font.weight: Font.Medium
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }

        Row {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 36
            spacing: 14
            PosterImage {
                // The mark is square; it is fitted whole all the same.
                height: 56
                width: 56
                crop: false
                image: picture.screen.markImage
            }
            DataText {
                anchors.verticalCenter: parent.verticalCenter
                text: "Kelvora"
                color: Qt.rgba(1, 1, 1, 0.95)
                font.family: KelvoraTheme.font
                font.pixelSize: KelvoraTheme.posterBrandSize
                font.weight: Font.ExtraBold
            }
        }
    }
}

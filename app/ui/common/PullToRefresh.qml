import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// Pull-to-refresh over a scrolling view: pulling it down past its top, or turning the mouse wheel (or
// swiping the touchpad) up while it is at its top, asks for a refresh. The spinner shows until
// `refreshing` goes false.
Item {
    id: pull
    property Flickable target
    property bool refreshing: false
    signal refresh()

    readonly property real threshold: 72
    readonly property real dragged: target ? Math.max(0, -target.verticalOvershoot) : 0
    property real wheeled: 0
    property bool armed: false
    readonly property real progress: Math.min(1, Math.max(dragged, wheeled) / threshold)

    Connections {
        target: pull.target
        function onVerticalOvershootChanged() {
            if (pull.target.dragging && pull.dragged >= pull.threshold)
                pull.armed = true
        }
        function onDraggingChanged() {
            if (!pull.target.dragging && pull.armed) {
                pull.armed = false
                if (!pull.refreshing)
                    pull.refresh()
            }
        }
    }

    // Takes wheel turns only while the view is at its top and they go up; every other turn scrolls the
    // view as usual.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const up = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 2
            if (!pull.target || !pull.target.atYBeginning || up <= 0 || pull.refreshing) {
                pull.wheeled = 0
                wheel.accepted = false
                return
            }
            wheel.accepted = true
            settle.restart()
            pull.wheeled += up
            if (pull.wheeled >= pull.threshold) {
                pull.wheeled = 0
                pull.refresh()
            }
        }
    }
    Timer {
        id: settle
        interval: 500
        onTriggered: pull.wheeled = 0
    }

    Rectangle {
        id: bubble
        objectName: "refreshIndicator"
        width: 40
        height: 40
        radius: 20
        anchors.horizontalCenter: parent.horizontalCenter
        y: pull.refreshing ? 16 : -44 + 60 * pull.progress
        visible: pull.refreshing || pull.progress > 0
        color: KelvoraTheme.surface
        border.color: KelvoraTheme.cardBorder
        BusyIndicator {
            anchors.fill: parent
            anchors.margins: 6
            running: pull.refreshing
            visible: pull.refreshing
        }
        Icon {
            anchors.centerIn: parent
            visible: !pull.refreshing
            name: "refresh"
            size: 22
            color: KelvoraTheme.brand
            rotation: 270 * pull.progress
            opacity: 0.4 + 0.6 * pull.progress
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Kelvora

// Shows a screen's loading state: a spinner, then the content built by `content`, or the error with a
// retry button when nothing was loaded yet. The content can be pulled down to reload. A content that is
// not a scrolling view of its own is put in one.
Item {
    id: frame
    required property var loader
    property Component content
    readonly property bool isLoadFrame: true
    readonly property Flickable flickable: body.item instanceof Flickable ? body.item : scroller

    function reload() { loader.reload() }

    Component.onCompleted: loader.begin()

    BusyIndicator {
        objectName: "spinner"
        anchors.centerIn: parent
        running: frame.loader.loading
        visible: frame.loader.loading
    }

    Message {
        objectName: "errorPanel"
        anchors.fill: parent
        visible: !frame.loader.loading && !frame.loader.hasResult && frame.loader.error !== undefined
        icon: "wifi_off"
        text: frame.loader.error || ""
        actionLabel: AppState.t("retry")
        onAction: frame.loader.retry()
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: body.item !== null && !(body.item instanceof Flickable)
        contentWidth: width
        contentHeight: body.item ? Math.max(body.item.implicitHeight, height) : 0
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
    }

    Loader {
        id: body
        active: !frame.loader.loading && frame.loader.hasResult
        sourceComponent: frame.content
        onLoaded: {
            if (item instanceof Flickable) {
                parent = frame
                // The frame may go before its content when a whole stack is torn down.
                width = Qt.binding(() => frame ? frame.width : 0)
                height = Qt.binding(() => frame ? frame.height : 0)
            } else {
                parent = scroller.contentItem
                width = Qt.binding(() => scroller ? scroller.width : 0)
                height = Qt.binding(() => item ? item.implicitHeight : 0)
            }
        }
    }

    PullToRefresh {
        anchors.fill: parent
        enabled: body.item !== null
        target: frame.flickable
        refreshing: frame.loader.reloading
        onRefresh: frame.loader.reload()
    }
}

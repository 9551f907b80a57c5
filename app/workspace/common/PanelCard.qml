import QtQuick
import Corvanta.App

// The workspace's white panel: thin border, rounded corners, 20 points of padding.
Rectangle {
    default property alias content: inner.data

    color: Theme.surface
    radius: 10
    border.width: 1
    border.color: Theme.line

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 20
    }
}

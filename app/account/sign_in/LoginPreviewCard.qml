import QtQuick
import Corvanta.App

// A light card of the showcase's product preview.
Rectangle {
    default property alias content: inner.data

    color: Theme.subtleSurface
    border.width: 1
    border.color: Theme.line
    radius: Theme.radiusControl
    clip: true

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 12
    }
}

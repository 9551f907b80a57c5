import QtQuick
import Corvanta.App

// A light card of the showcase's product preview.
Rectangle {
    default property alias content: inner.data

    color: "#FBFCFD"
    border.width: 1
    border.color: Theme.line
    radius: 8
    clip: true

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 12
    }
}

import QtQuick
import Corvanta.App

// The mind-map picture in a pan-and-zoom viewer, or the decoding failure.
Item {
    id: tab
    property string imageText
    // Inside a rounded frame: the picture's background keeps off its corners.
    property real frameRadius: 0
    property real imagePadding: 14

    Rectangle {
        anchors.fill: parent
        anchors.margins: tab.frameRadius > 0 ? 1 : 0
        radius: Math.max(0, tab.frameRadius - 1)
        visible: viewer.decoded
        color: Theme.subtleSurface
    }

    MindMapViewer {
        id: viewer
        objectName: "mindMapViewer"
        anchors.fill: parent
        anchors.margins: tab.frameRadius > 0 ? 1 : 0
        visible: decoded
        padding: tab.imagePadding
        imageText: tab.imageText
    }

    MindMapDecodeFailedState {
        anchors.fill: parent
        visible: !viewer.decoded
    }
}

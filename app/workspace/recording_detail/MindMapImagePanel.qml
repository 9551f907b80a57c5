import QtQuick
import Corvanta.App

// The enlarged view's mind map: the picture in a 420-high framed viewer, or a 260-high empty or
// failure state.
Item {
    id: panel
    property string imageText
    readonly property bool blank: imageText.trim() === ""
    readonly property bool shown: !blank && viewer.decoded

    implicitHeight: shown ? 420 : 260

    Rectangle {
        anchors.fill: parent
        visible: panel.shown
        radius: Theme.radiusControl
        color: Theme.surface
        border.width: 1
        border.color: Theme.line
    }
    MindMapViewer {
        id: viewer
        objectName: "enlargedMindMapViewer"
        anchors.fill: parent
        anchors.margins: 1
        visible: panel.shown
        padding: 18
        imageText: panel.imageText
    }
    MindMapEmptyState {
        anchors.fill: parent
        visible: panel.blank
    }
    MindMapDecodeFailedState {
        anchors.fill: parent
        visible: !panel.blank && !viewer.decoded
    }
}

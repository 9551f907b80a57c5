import QtQuick
import Corvanta.App

// The middle column: the selected recording's box, with the hint while none is selected.
Rectangle {
    id: column
    property RecordingsPaneState paneState

    objectName: "recordingDetailColumn"
    color: "#FFFFFF"
    radius: 10
    border.width: 1
    border.color: Theme.line

    RecordingDetailPlaceholder {
        anchors.fill: parent
        visible: !column.paneState.hasSelectedRecording
    }
}

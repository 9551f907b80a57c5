pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// Every cloud recording, newest day first, as selectable rows.
PanelCard {
    id: panel
    property RecordingsPaneState paneState

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelTitle { title: "최근 녹음" }

        EmptyHint {
            objectName: "recentHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.paneState.recentHint !== ""
            message: panel.paneState.recentHint
        }

        ListView {
            objectName: "recentList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            visible: panel.paneState.recentHint === ""
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.paneState.recentRows
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                required property string recordingId
                required property string title
                required property string subtitle
                required property bool selected

                objectName: "recentRow"
                width: ListView.view.width
                height: tile.height + 10

                RecordingListTile {
                    id: tile
                    objectName: "recordingTile"
                    width: parent.width
                    title: parent.title
                    subtitle: parent.subtitle
                    selected: parent.selected
                    onClicked: panel.paneState.selectRecording(parent.recordingId)
                    onDeleteRequested: panel.paneState.deleteRecording(parent.recordingId)
                }
            }
        }
    }
}

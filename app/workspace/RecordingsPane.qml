import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The recordings section: the recent list, the selected recording and the month calendar,
// kept in step by the pane's state.
Item {
    id: pane
    property alias homeScreen: paneState.homeScreen
    property real cornerRadius: 0

    RecordingsPaneState {
        id: paneState
        objectName: "recordingsPaneState"
    }

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.workspaceBackground
        cornerRadius: pane.cornerRadius
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 34
        spacing: 0

        SectionHeader {
            Layout.fillWidth: true
            title: "녹음함"
            description: "모바일 앱에서 업로드한 코르반타 녹음 파일과 AI 노트를 한 화면에서 관리합니다."
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 24
            spacing: 18

            RecentRecordingsList {
                Layout.preferredWidth: 330
                Layout.fillHeight: true
                paneState: paneState
            }

            RecordingDetailPane {
                Layout.fillWidth: true
                Layout.fillHeight: true
                recordingsPane: paneState
            }

            RecordingCalendar {
                Layout.preferredWidth: 320
                Layout.fillHeight: true
                paneState: paneState
            }
        }
    }
}

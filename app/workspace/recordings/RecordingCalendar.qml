pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The month calendar with the recordings of the selected day under it.
PanelCard {
    id: panel
    property RecordingsPaneState paneState

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            PanelTitle {
                objectName: "calendarMonthTitle"
                Layout.fillWidth: true
                title: panel.paneState.monthTitle
            }

            CalendarNavButton {
                objectName: "calendarPreviousMonth"
                glyph: "\ue5cb"
                onClicked: panel.paneState.changeMonth(-1)
            }

            CalendarNavButton {
                objectName: "calendarNextMonth"
                Layout.leftMargin: 6
                glyph: "\ue5cc"
                onClicked: panel.paneState.changeMonth(1)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 18
            spacing: 0

            Repeater {
                model: ["일", "월", "화", "수", "목", "금", "토"]

                PlainText {
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    text: modelData
                    color: Theme.mutedText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Theme.weightBlack
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }

        CalendarMonthGrid {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.preferredHeight: 258
            cells: panel.paneState.calendarCells
            onDaySelected: (index) => panel.paneState.selectDayAt(index)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 18
            implicitHeight: 1
            color: Theme.line
        }

        PlainText {
            objectName: "calendarDayHeading"
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: panel.paneState.dayHeading
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Theme.weightBlack
        }

        PlainText {
            objectName: "calendarDayCount"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: panel.paneState.dayCountText
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightExtraBold
        }

        EmptyHint {
            objectName: "dayHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            visible: panel.paneState.dayHint !== ""
            message: panel.paneState.dayHint
        }

        ListView {
            objectName: "dayList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 12
            visible: panel.paneState.dayHint === ""
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.paneState.dayRows
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                required property string recordingId
                required property string title
                required property string subtitle
                required property bool selected

                width: ListView.view.width
                height: tile.height + 8

                CalendarRecordingTile {
                    id: tile
                    objectName: "calendarRecordingTile"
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

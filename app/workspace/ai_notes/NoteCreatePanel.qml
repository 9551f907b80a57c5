pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The right-hand column of the AI notes page: period, mode, the AI-complete recordings to draw
// on and the button that makes the note. Every value and action is the page's.
PanelCard {
    id: panel
    property AiNotesScreenState page

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PanelTitle { title: "새 AI 노트 만들기" }

        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: 14
            implicitHeight: notice.implicitHeight + 26
            radius: Theme.radiusControl
            color: "#F0F3F7"

            PlainText {
                id: notice
                x: 13
                y: 13
                width: parent.width - 26
                text: "대상은 AI 완료된 녹음만 사용합니다. 음성만 있는 녹음은 먼저 AI 작업을 완료해야 포함됩니다."
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: 12 * 1.55
                wrapMode: Text.Wrap
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 16
            spacing: 8

            NoteFieldLabel {
                Layout.alignment: Qt.AlignBaseline
                text: "기간"
            }
            PlainText {
                objectName: "periodLabel"
                Layout.alignment: Qt.AlignBaseline
                Layout.fillWidth: true
                text: panel.page.periodLabel
                color: Theme.noteAccent
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Theme.weightExtraBold
                elide: Text.ElideRight
            }
        }

        ChoiceChipGroup {
            Layout.fillWidth: true
            chipPrefix: "periodChip"
            labels: panel.page.periodLabels
            selectedIndex: panel.page.periodIndex
            onPicked: (index) => panel.page.pickPeriodAt(index)
        }

        NoteFieldLabel {
            Layout.topMargin: 14
            text: "분석 방식"
        }

        ChoiceChipGroup {
            Layout.fillWidth: true
            chipPrefix: "modeChip"
            labels: panel.page.modeLabels
            selectedIndex: panel.page.modeIndex
            onPicked: (index) => panel.page.selectModeAt(index)
        }

        PlainText {
            objectName: "candidateCount"
            Layout.topMargin: 14
            text: panel.page.candidateCountText
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightBlack
        }

        PlainText {
            objectName: "noCandidatesHint"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 9
            visible: candidateList.count === 0
            text: "AI 완료된 녹음이 없습니다."
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 13 * 1.5
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }

        ListView {
            id: candidateList
            objectName: "candidateList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 9
            visible: count > 0
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: panel.page.candidateRows
            ScrollBar.vertical: ScrollBar {}

            delegate: Item {
                required property string recordingId
                required property string title
                required property string line
                required property bool selected

                width: ListView.view.width
                height: tile.height + 8

                NoteSourceRecordingTile {
                    id: tile
                    objectName: "sourceTile"
                    width: parent.width
                    title: parent.title
                    line: parent.line
                    selected: parent.selected
                    onClicked: panel.page.toggleRecordingById(parent.recordingId)
                }
            }
        }

        PrimaryButton {
            objectName: "generateNoteButton"
            Layout.fillWidth: true
            Layout.topMargin: 10
            Layout.preferredHeight: 44
            font.pixelSize: 14
            text: panel.page.generateLabel
            enabled: panel.page.canGenerate
            onClicked: panel.page.requestGenerate()
        }
    }
}

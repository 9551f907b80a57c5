import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The shown AI note as a document: title, summary, themes, mind map, decisions and source
// recordings, with its actions underneath; a hint when there is no note.
PanelCard {
    id: panel
    property NoteDetailState detail

    signal enlargeRequested()

    EmptyHint {
        objectName: "noteDetailHint"
        anchors.fill: parent
        visible: !panel.detail.hasNote
        message: "오른쪽에서 AI 완료 녹음을 선택해 새 AI 노트를 만들어보세요."
    }

    ColumnLayout {
        anchors.fill: parent
        visible: panel.detail.hasNote
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                spacing: 7

                PlainText {
                    objectName: "noteDetailTitle"
                    Layout.fillWidth: true
                    text: DisplayText.line(panel.detail.title)
                    color: Theme.heading
                    font.family: Theme.fontFamily
                    font.pixelSize: 24
                    font.weight: Theme.weightBlack
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 24 * 1.2
                    wrapMode: Text.Wrap
                }

                PlainText {
                    objectName: "noteDetailSourceLine"
                    Layout.fillWidth: true
                    text: DisplayText.block(panel.detail.sourceLine)
                    color: Theme.mutedText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Theme.weightExtraBold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 13 * 1.45
                    wrapMode: Text.Wrap
                }
            }

            ShareableBadge { Layout.alignment: Qt.AlignTop }

            NoteEnlargeButton {
                Layout.alignment: Qt.AlignTop
                Layout.leftMargin: 8
                onClicked: panel.enlargeRequested()
            }
        }

        Flickable {
            objectName: "noteDetailScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            contentHeight: cards.implicitHeight
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: cards
                width: parent.width
                spacing: 12
                bottomPadding: 12

                NoteSummaryCard { width: parent.width; title: "종합 요약"; body: panel.detail.summary }
                RecurringTopicsCard { width: parent.width; themes: panel.detail.themes }
                NoteMindMapCard {
                    width: parent.width
                    center: panel.detail.mindMapCenter
                    branches: panel.detail.mindMapBranches
                }
                NoteSummaryCard { width: parent.width; title: "결정사항"; body: panel.detail.decisions }
                RelatedRecordingsCard { width: parent.width; recordings: panel.detail.relatedRecordings }
            }
        }

        Row {
            Layout.topMargin: 10
            spacing: 8

            NotePill {
                objectName: "notePdfButton"
                text: "PDF 저장"
                onClicked: panel.detail.requestPdf()
            }
            NotePill {
                objectName: "noteShareButton"
                text: "공유"
                onClicked: panel.detail.requestShare()
            }
            // Laid out and enabled like the others; it starts nothing.
            NotePill {
                objectName: "noteRegenerateButton"
                text: "다시 생성"
            }
        }
    }
}

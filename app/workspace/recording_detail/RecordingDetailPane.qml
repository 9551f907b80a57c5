import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The recordings section's middle column: the selected recording with its player, file
// information, AI results and actions; the hint while none is selected.
Rectangle {
    id: pane
    property RecordingsPaneState recordingsPane

    objectName: "recordingDetailPane"
    color: Theme.surface
    radius: 10
    border.width: 1
    border.color: Theme.line

    RecordingDetailPaneState {
        id: detail
        objectName: "recordingDetailPaneState"
        recordingsPane: pane.recordingsPane
        onPdfResultDialogRequested: (request) => Dialogs.open(pdfResultDialog, pane, request)
    }

    RecordingDetailPlaceholder {
        anchors.fill: parent
        visible: !detail.hasRecording
    }

    ColumnLayout {
        anchors.fill: parent
        visible: detail.hasRecording
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 20
            Layout.rightMargin: 20
            spacing: 0

            PlainText {
                objectName: "detailTitle"
                Layout.fillWidth: true
                text: DisplayText.line(detail.title)
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 22
                font.weight: Theme.weightBlack
                lineHeightMode: Text.FixedHeight
                lineHeight: 22 * 1.25
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            DetailBadge {
                Layout.leftMargin: 12
                label: detail.statusLabel
            }
            EnlargeButton {
                objectName: "enlargeButton"
                Layout.leftMargin: 8
                onClicked: (enlargedDialog.createObject(pane, { detail: detail }) as RecordingEnlargedDialog).open()
            }
        }

        AudioPlayerBar {
            objectName: "paneAudioPlayerBar"
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            audioLoading: detail.audioLoading
            isPlaying: detail.isPlaying
            positionText: detail.positionText
            durationText: detail.durationText
            progress: detail.progress
            seed: detail.waveformSeed
            onToggle: detail.togglePlayback()
            onSeekFraction: (fraction) => detail.seekToFraction(fraction)
        }

        RecordingInfoCard {
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            fileName: detail.title
            recordedText: detail.recordedText
            uploadedText: detail.uploadedText
            sizeText: detail.sizeText
        }

        ResultTabBar {
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            selectedTab: detail.selectedTab
            onSelect: (index) => detail.selectTab(index)
        }

        ResultTabView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 10
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            detail: detail
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.topMargin: 14
            Layout.rightMargin: 20
            Layout.bottomMargin: 20
            spacing: 0

            PdfSaveButton {
                objectName: "pdfSaveButton"
                Layout.rightMargin: 10
                visible: detail.recordingHasAiResult
                exporting: detail.pdfExporting
                onClicked: detail.startPdfExport()
            }
            SecondaryButton {
                objectName: "shareButton"
                text: "공유"
                onClicked: detail.shareRecording()
            }
            Item { Layout.fillWidth: true }
            SecondaryButton {
                objectName: "detailDeleteButton"
                text: "삭제"
                onClicked: detail.deleteRecording()
            }
        }
    }

    Component {
        id: pdfResultDialog
        PdfResultDialog {}
    }

    Component {
        id: enlargedDialog
        RecordingEnlargedDialog {}
    }
}

import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The enlarged view's left half: the player and the transcript following playback.
Item {
    id: panel
    property RecordingDetailPaneState detail

    PartlyRoundedBackground {
        anchors.fill: parent
        color: Theme.surface
        radius: 12
        roundedTop: false
        roundedRight: false
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 30
        anchors.rightMargin: 30
        anchors.topMargin: 26
        anchors.bottomMargin: 26
        spacing: 0

        PanelHeading {
            Layout.fillWidth: true
            title: "재생과 전사"
            subtitle: "재생 위치에 맞춰 전사 문장이 강조됩니다."
        }

        AudioPlayerBar {
            objectName: "enlargedAudioPlayerBar"
            Layout.fillWidth: true
            Layout.topMargin: 18
            audioLoading: panel.detail.audioLoading
            isPlaying: panel.detail.isPlaying
            positionText: panel.detail.positionText
            durationText: panel.detail.durationText
            progress: panel.detail.progress
            seed: panel.detail.waveformSeed
            onToggle: panel.detail.togglePlayback()
            onSeekFraction: (fraction) => panel.detail.seekToFraction(fraction)
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 16
            radius: Theme.radiusControl
            color: Theme.surface
            border.width: 1
            border.color: Theme.line

            ProgressRing {
                anchors.centerIn: parent
                visible: panel.detail.aiLoading
            }
            TranscriptEmptyState {
                anchors.fill: parent
                visible: !panel.detail.aiLoading && !panel.detail.hasTranscript
            }
            TranscriptList {
                objectName: "enlargedTranscriptList"
                anchors.fill: parent
                anchors.margins: 1
                visible: !panel.detail.aiLoading && panel.detail.hasTranscript
                model: panel.detail.transcriptRows
                activeIndex: panel.detail.activeSegmentIndex
                onSeek: (startMs) => panel.detail.seekToMs(startMs)
            }
        }
    }
}

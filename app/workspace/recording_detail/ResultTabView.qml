import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The selected result: the transcript, the summary or the mind map, each with its empty state.
// All three stay built while hidden, so the transcript keeps its scroll position across tabs.
Rectangle {
    id: view
    property RecordingDetailPaneState detail

    color: Theme.surface
    radius: Theme.radiusControl
    border.width: 1
    border.color: Theme.line

    ProgressRing {
        anchors.centerIn: parent
        visible: view.detail.aiLoading
    }

    StackLayout {
        anchors.fill: parent
        visible: !view.detail.aiLoading
        currentIndex: view.detail.selectedTab

        Item {
            TranscriptList {
                objectName: "paneTranscriptList"
                anchors.fill: parent
                anchors.margins: 1
                visible: view.detail.hasTranscript
                model: view.detail.transcriptRows
                activeIndex: view.detail.activeSegmentIndex
                onSeek: (startMs) => view.detail.seekToMs(startMs)
            }
            TranscriptEmptyState {
                anchors.fill: parent
                visible: !view.detail.hasTranscript
            }
        }

        Item {
            SummaryTab {
                objectName: "paneSummaryList"
                anchors.fill: parent
                anchors.margins: 1
                visible: view.detail.hasSummary
                model: view.detail.summaryRows
            }
            SummaryEmptyState {
                anchors.fill: parent
                visible: !view.detail.hasSummary
            }
        }

        Item {
            MindMapTab {
                anchors.fill: parent
                visible: view.detail.hasMindMap
                frameRadius: view.radius
                imageText: view.detail.mindMapImageText
            }
            MindMapEmptyState {
                anchors.fill: parent
                visible: !view.detail.hasMindMap
            }
        }
    }
}

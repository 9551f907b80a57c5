import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The recording's enlarged view over the window: playback with the transcript beside the
// summary and the mind map. It follows the pane it was opened from, whose controls it uses.
EnlargedViewFrame {
    id: dialog
    property RecordingDetailPaneState detail

    objectName: "recordingEnlargedDialog"

    contentItem: Item {
        PartlyRoundedBackground {
            anchors.fill: parent
            color: "#F5F6F8"
            radius: 12
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Item {
                Layout.fillWidth: true
                Layout.preferredHeight: 56

                PartlyRoundedBackground {
                    anchors.fill: parent
                    color: Theme.surface
                    radius: 12
                    roundedBottom: false
                }
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 1
                    color: Theme.line
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 22
                    anchors.rightMargin: 22
                    spacing: 0

                    PlainText {
                        objectName: "enlargedTitle"
                        Layout.fillWidth: true
                        text: DisplayText.line(dialog.detail.title)
                        color: Theme.heading
                        font.family: Theme.fontFamily
                        font.pixelSize: 18
                        font.weight: Theme.weightBlack
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                    DetailBadge {
                        label: dialog.detail.statusLabel
                    }
                    DialogIconButton {
                        objectName: "enlargedCloseButton"
                        Layout.leftMargin: 8
                        glyph: "\ue5cd"
                        glyphSize: 24
                        tip: "닫기"
                        onClicked: dialog.close()
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: 0

                PlaybackTranscriptPanel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    detail: dialog.detail
                }
                Rectangle {
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    color: Theme.line
                }
                SummaryMindMapPanel {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: 1
                    detail: dialog.detail
                }
            }
        }
    }

    onClosed: destroy()
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The enlarged view's right half: the summary cards over the mind map, in one scrolling column.
Item {
    id: panel
    property RecordingDetailPaneState detail

    PartlyRoundedBackground {
        anchors.fill: parent
        color: "#F8FAFC"
        radius: 12
        roundedTop: false
        roundedLeft: false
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
            title: "요약과 마인드맵"
            subtitle: "AI 결과를 큰 화면에서 함께 확인합니다."
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 18

            ProgressRing {
                anchors.centerIn: parent
                visible: panel.detail.aiLoading
            }

            Flickable {
                objectName: "enlargedResultList"
                anchors.fill: parent
                visible: !panel.detail.aiLoading
                clip: true
                contentHeight: results.implicitHeight
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: results
                    width: parent.width

                    SummaryEmptyState {
                        width: results.width
                        height: 220
                        visible: !panel.detail.hasSummary
                    }
                    Repeater {
                        model: panel.detail.summaryRows
                        Item {
                            required property string title
                            required property string text
                            width: results.width
                            height: card.implicitHeight + 12
                            SummaryBlockCard {
                                id: card
                                objectName: "enlargedSummaryCard"
                                width: parent.width
                                title: parent.title
                                text: parent.text
                            }
                        }
                    }
                    Item { width: 1; height: 4 }
                    MindMapImagePanel {
                        width: results.width
                        height: implicitHeight
                        imageText: panel.detail.mindMapImageText
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The custom period's calendar: a month with paging, two taps for a range, and "적용". Closing
// it any other way answers nothing.
ModalCard {
    id: dialog
    property NoteDateRangeDialogState dialogState

    objectName: "noteDateRangeDialog"
    cornerRadius: 16
    width: Math.min(360, parent ? parent.width - 80 : 360)

    contentItem: ColumnLayout {
        id: body
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 18
            spacing: 0

            PlainText {
                objectName: "rangeMonthTitle"
                Layout.fillWidth: true
                text: dialog.dialogState.monthTitle
                color: "#1F2430"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Theme.weightBlack
            }
            NoteRangeNavButton {
                objectName: "rangePreviousMonth"
                text: "‹"
                onClicked: dialog.dialogState.showPreviousMonth()
            }
            NoteRangeNavButton {
                objectName: "rangeNextMonth"
                Layout.leftMargin: 7
                text: "›"
                onClicked: dialog.dialogState.showNextMonth()
            }
            NoteRangeNavButton {
                objectName: "rangeCloseButton"
                Layout.leftMargin: 8
                text: "✕"
                onClicked: dialog.close()
            }
        }

        Row {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12

            Repeater {
                model: ["일", "월", "화", "수", "목", "금", "토"]

                DesignSizeText {
                    required property string modelData
                    width: (dialog.width - 36) / 7
                    horizontalAlignment: Text.AlignHCenter
                    text: modelData
                    color: "#9AA0AD"
                    size: 11.5
                    weight: Theme.weightExtraBold
                }
            }
        }

        Grid {
            objectName: "rangeGrid"
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 4
            columns: 7

            Repeater {
                model: dialog.dialogState.cells

                Item {
                    required property int index
                    required property int dayNumber
                    required property bool inMonth
                    required property bool hasRecording
                    required property bool edge
                    required property bool inRange

                    width: (dialog.width - 36) / 7
                    height: cell.implicitHeight

                    NoteRangeDayCell {
                        id: cell
                        objectName: "rangeDay" + parent.index
                        anchors.fill: parent
                        dayNumber: parent.dayNumber
                        inMonth: parent.inMonth
                        hasRecording: parent.hasRecording
                        edge: parent.edge
                        inRange: parent.inRange
                        onClicked: dialog.dialogState.tapDay(parent.index)
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            implicitHeight: 1
            color: "#F0F1F4"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 18
            Layout.rightMargin: 18
            Layout.topMargin: 12
            Layout.bottomMargin: 18
            spacing: 0

            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 5
                implicitHeight: 5
                radius: 2.5
                color: Theme.noteAccent
            }
            DesignSizeText {
                objectName: "rangeFooter"
                Layout.fillWidth: true
                Layout.leftMargin: 6
                text: dialog.dialogState.footerText
                color: "#3A4150"
                size: 12.5
                weight: Theme.weightExtraBold
                elide: Text.ElideRight
            }
            AbstractButton {
                id: applyButton
                objectName: "rangeApplyButton"
                enabled: dialog.dialogState.canApply
                leftPadding: 18
                rightPadding: 18
                topPadding: 9
                bottomPadding: 9
                hoverEnabled: true
                text: "적용"
                background: Rectangle {
                    radius: 10
                    color: applyButton.enabled ? "#171A21" : "#C9CDD4"
                    StateLayer { control: applyButton; tint: Theme.textOnInk }
                }
                contentItem: PlainText {
                    text: applyButton.text
                    color: Theme.textOnInk
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Theme.weightBlack
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: {
                    dialog.dialogState.apply()
                    dialog.close()
                }
            }
        }
    }

    onClosed: dialogState.dismiss()
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// A note read at full window size: its text on the left, its mind map on the right.
EnlargedViewFrame {
    id: dialog
    property NoteDetailState detail
    property bool destroyOnClose: false
    readonly property color mindMapSide: "#F8FAFC"

    objectName: "noteEnlargedDialog"

    // Rounded corners drawn by the pieces themselves: the software renderer clips to rectangles.
    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "#F5F6F8"
        }

        // The header bar, its top corners rounded.
        Rectangle {
            id: header
            width: parent.width
            height: 56
            radius: 12
            color: Theme.surface

            Rectangle {
                y: 12
                width: parent.width
                height: parent.height - 12
                color: Theme.surface
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.line
            }

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 22
                anchors.rightMargin: 22
                anchors.bottomMargin: 1
                spacing: 8

                PlainText {
                    objectName: "enlargedHeaderTitle"
                    Layout.fillWidth: true
                    text: DisplayText.line(dialog.detail ? dialog.detail.title : "")
                    color: Theme.heading
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.weight: Theme.weightBlack
                    elide: Text.ElideRight
                }

                ToolButton {
                    id: closeButton
                    objectName: "enlargedCloseButton"
                    implicitWidth: 40
                    implicitHeight: 40
                    padding: 0
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: "닫기"
                    background: Rectangle {
                        radius: width / 2
                        color: "transparent"
                        StateLayer { control: closeButton; tint: Theme.secondaryText }
                    }
                    contentItem: MaterialIcon { glyph: "\ue5cd"; size: 24; color: Theme.secondaryText }
                    onClicked: dialog.close()
                }
            }
        }

        // The two halves; their outer bottom corners follow the dialog's.
        Item {
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true

            Rectangle {
                y: -12
                width: parent.width / 2
                height: parent.height + 12
                radius: 12
                color: Theme.surface
            }
            Rectangle {
                x: parent.width / 2 - 12
                width: 12
                height: parent.height
                color: Theme.surface
            }
            Rectangle {
                x: parent.width / 2
                y: -12
                width: parent.width / 2
                height: parent.height + 12
                radius: 12
                color: dialog.mindMapSide
            }
            Rectangle {
                x: parent.width / 2
                width: 12
                height: parent.height
                color: dialog.mindMapSide
            }

            NoteSummaryColumn {
                width: Math.floor((parent.width - 1) / 2)
                height: parent.height
                detail: dialog.detail
            }
            Rectangle {
                x: Math.floor((parent.width - 1) / 2)
                width: 1
                height: parent.height
                color: Theme.line
            }
            NoteMindMapColumn {
                x: Math.floor((parent.width - 1) / 2) + 1
                width: parent.width - x
                height: parent.height
                detail: dialog.detail
            }
        }
    }

    onClosed: if (destroyOnClose) dialog.destroy()
}

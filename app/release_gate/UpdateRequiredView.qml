import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// Replaces the whole application when the built-in version is no longer supported; its only
// action opens the download address.
Rectangle {
    id: view
    property var gate
    property string message
    signal downloadRequested()

    color: Theme.pageBackground

    Item {
        id: box
        anchors.centerIn: parent
        width: Math.min(460, view.width)
        height: card.height + 64

        BoxShadow {
            anchors.fill: card
            offsetY: 22
            color: Qt.rgba(0, 0, 0, 0.12)
            radius: card.radius
            blurRadius: 50
            boxOpaque: true
        }

        Rectangle {
            id: card
            objectName: "updateCard"
            x: 32
            y: 32
            width: box.width - 64
            height: column.implicitHeight + 36 + 30
            radius: 18
            color: Theme.surface

            Column {
                id: column
                x: 34
                y: 36
                width: card.width - 68

                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 60
                    height: 60
                    radius: 16
                    color: Theme.iconBadge
                    PlainText {
                        anchors.centerIn: parent
                        text: "\ue8d7"
                        font.family: Theme.iconFontFamily
                        font.pixelSize: 30
                        color: Theme.ink
                    }
                }
                Item { width: 1; height: 20 }
                PlainText {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "업데이트가 필요합니다"
                    color: Theme.heading
                    font.family: Theme.fontFamily
                    font.pixelSize: 22
                    font.weight: Theme.weightBlack
                }
                Item { width: 1; height: 12 }
                PlainText {
                    objectName: "updateMessage"
                    width: parent.width
                    text: DisplayText.block(view.message)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Theme.weightBold
                    lineHeight: 1.6
                }
                Item { width: 1; height: 24 }
                Button {
                    id: downloadButton
                    objectName: "downloadButton"
                    width: parent.width
                    height: 50
                    text: "최신 버전 다운로드"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.buttonTextSize
                    font.weight: Theme.weightBlack
                    background: Rectangle {
                        radius: Theme.radiusCard
                        color: Theme.ink
                        StateLayer { control: downloadButton; tint: Theme.textOnInk }
                    }
                    contentItem: PlainText {
                        text: downloadButton.text
                        font: downloadButton.font
                        color: Theme.textOnInk
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: view.downloadRequested()
                }
                Item { width: 1; height: 12 }
                PlainText {
                    objectName: "downloadAddress"
                    width: parent.width
                    text: DisplayText.block(view.gate ? view.gate.downloadUrl : "")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.mutedText
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Theme.weightBold
                }
            }
        }
    }
}

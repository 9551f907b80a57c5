pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Corvanta.App

// The summary's blocks as cards, in order.
ListView {
    id: list

    clip: true
    topMargin: 14
    bottomMargin: 14
    leftMargin: 14
    rightMargin: 14
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    delegate: Item {
        id: block
        required property string title
        required property string text

        width: list.width - list.leftMargin - list.rightMargin
        height: card.height + 12

        Rectangle {
            id: card
            width: parent.width
            height: column.implicitHeight + 30
            radius: Theme.radiusControl
            color: Theme.subtleSurface
            border.width: 1
            border.color: Theme.line

            ColumnLayout {
                id: column
                anchors.fill: parent
                anchors.margins: 15
                spacing: 8

                PlainText {
                    objectName: "summaryBlockTitle"
                    Layout.fillWidth: true
                    text: DisplayText.line(block.title)
                    color: Theme.heading
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Theme.weightBlack
                    wrapMode: Text.Wrap
                }
                PlainText {
                    objectName: "summaryBlockText"
                    Layout.fillWidth: true
                    text: DisplayText.block(block.text)
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Theme.weightBold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 13 * 1.55
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

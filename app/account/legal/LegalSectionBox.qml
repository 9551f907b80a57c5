import QtQuick
import Corvanta.App

// One clause of the terms or one section of the privacy policy: its title and paragraphs.
Rectangle {
    id: box
    property string title
    property var paragraphs: []

    implicitHeight: column.implicitHeight + 32
    radius: Theme.radiusControl
    color: Theme.fieldFill
    border.width: 1
    border.color: "#E4E8EE"

    Column {
        id: column
        x: 16
        y: 16
        width: box.width - 32
        spacing: 8

        PlainText {
            objectName: "legalSectionTitle"
            width: parent.width
            text: box.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(15 * 1.35)
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width
            spacing: 7

            Repeater {
                model: box.paragraphs
                PlainText {
                    required property string modelData
                    width: parent.width
                    text: modelData
                    color: Theme.secondaryText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Theme.weightBold
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(13 * 1.6)
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

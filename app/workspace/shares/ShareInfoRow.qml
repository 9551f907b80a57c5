import QtQuick
import QtQuick.Layouts
import Corvanta.App

// A titled box of short lines in the share detail.
Rectangle {
    id: box
    property string title
    property var lines: []

    implicitHeight: content.implicitHeight + 32
    radius: Theme.radiusControl
    color: Theme.noteCardSurface
    border.width: 1
    border.color: Theme.line

    ColumnLayout {
        id: content
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        PlainText {
            Layout.fillWidth: true
            Layout.bottomMargin: 10
            text: box.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }

        Repeater {
            model: box.lines

            PlainText {
                required property string modelData
                objectName: "shareInfoLine"
                Layout.fillWidth: true
                Layout.bottomMargin: 6
                text: DisplayText.block(modelData)
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.45)
                wrapMode: Text.WrapAnywhere
            }
        }
    }
}

import QtQuick
import Corvanta.App

// One of the showcase's three key figures: a value over its caption.
Rectangle {
    id: chip
    property string value
    property string caption

    implicitHeight: column.implicitHeight + 24
    radius: Theme.radiusControl
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    Column {
        id: column
        x: 12
        y: 12
        width: chip.width - 24
        spacing: 5

        PlainText {
            width: parent.width
            text: chip.value
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Theme.weightExtraBold
            wrapMode: Text.Wrap
        }

        PlainText {
            width: parent.width
            text: chip.caption
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 13 * 1.4
            wrapMode: Text.Wrap
        }
    }
}

import QtQuick
import Corvanta.App

// One source recording of a note: its title and when it was made.
Rectangle {
    id: row
    property string title
    property string line

    width: 138
    implicitHeight: column.implicitHeight + 20
    color: Theme.surface
    radius: Theme.radiusControl
    border.width: 1
    border.color: Theme.line

    Column {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 5

        PlainText {
            width: parent.width
            text: DisplayText.line(row.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
        }

        PlainText {
            width: parent.width
            text: DisplayText.line(row.line)
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 11 * 1.3
            wrapMode: Text.Wrap
        }
    }
}

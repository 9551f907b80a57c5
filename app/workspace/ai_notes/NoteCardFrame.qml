import QtQuick
import Corvanta.App

// The frame the note's cards share: a pale box with a thin border, its heading, then its body
// after `bodyGap`.
Rectangle {
    id: frame
    property string heading
    property real padding: 16
    property real bodyGap: 9
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 2 * padding
    color: Theme.noteCardSurface
    radius: Theme.radiusControl
    border.width: 1
    border.color: Theme.line

    Column {
        id: column
        x: frame.padding
        y: frame.padding
        width: parent.width - 2 * frame.padding

        PlainText {
            width: parent.width
            text: frame.heading
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }

        Column {
            id: body
            width: parent.width
            topPadding: frame.bodyGap
        }
    }
}

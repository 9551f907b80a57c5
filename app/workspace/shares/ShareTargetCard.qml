import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The item waiting for a new link: its kind, title and display line.
Rectangle {
    id: card
    property string kind
    property string title
    property string subtitle

    implicitHeight: content.implicitHeight + 28
    radius: Theme.radiusControl
    color: "#F3F6F9"

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 0

        PlainText {
            Layout.fillWidth: true
            text: card.kind
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightBlack
        }

        PlainText {
            objectName: "shareTargetTitle"
            Layout.fillWidth: true
            Layout.topMargin: 8
            text: DisplayText.line(card.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }

        PlainText {
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: DisplayText.line(card.subtitle)
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightExtraBold
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(font.pixelSize * 1.45)
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}

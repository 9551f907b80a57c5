import QtQuick
import QtQuick.Layouts
import Corvanta.App

// One summary block of the enlarged view.
Rectangle {
    id: card
    property string title
    property string text

    implicitHeight: column.implicitHeight + 34
    radius: Theme.radiusControl
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 17
        spacing: 10

        PlainText {
            Layout.fillWidth: true
            text: DisplayText.line(card.title)
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Theme.weightBlack
            wrapMode: Text.Wrap
        }
        PlainText {
            Layout.fillWidth: true
            text: DisplayText.block(card.text)
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 14 * 1.65
            wrapMode: Text.Wrap
        }
    }
}

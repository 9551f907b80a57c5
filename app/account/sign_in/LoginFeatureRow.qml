import QtQuick
import Corvanta.App

// One line of the showcase's AI note preview: a title over a short description.
Rectangle {
    id: row
    property string title
    property string description

    height: 58
    radius: Theme.radiusControl
    color: Theme.surface
    border.width: 1
    border.color: Theme.line

    Column {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        anchors.topMargin: 7
        anchors.bottomMargin: 7
        spacing: 3

        PlainText {
            width: parent.width
            text: row.title
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Theme.weightBlack
            elide: Text.ElideRight
        }

        PlainText {
            objectName: "featureDescription"
            width: parent.width
            text: row.description
            color: Theme.secondaryText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Theme.weightBold
            lineHeightMode: Text.FixedHeight
            lineHeight: 11 * 1.25
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }
}

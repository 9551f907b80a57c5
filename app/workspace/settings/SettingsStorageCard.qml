import QtQuick
import QtQuick.Layouts
import Corvanta.App

// Cloud storage use: "used / total" and a bar filled to the ratio.
ColumnLayout {
    id: card
    property string usageText
    property real ratio: 0

    spacing: 10

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        PlainText {
            Layout.fillWidth: true
            text: "클라우드 저장공간"
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
        }
        PlainText {
            objectName: "storageUsageText"
            Layout.minimumWidth: implicitWidth
            text: card.usageText
            color: Theme.heading
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Theme.weightBlack
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 8
        radius: 4
        color: "#E2E6EC"

        Rectangle {
            objectName: "storageBarFill"
            width: parent.width * Math.max(0, Math.min(1, card.ratio))
            height: parent.height
            radius: 4
            color: Theme.ink
        }
    }
}

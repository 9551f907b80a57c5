import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The registered recorder: its picture, name and serial, owned.
Rectangle {
    id: card
    property string productName
    property string serialLine

    implicitHeight: content.implicitHeight + 28
    radius: Theme.radiusControl
    color: Theme.subtleSurface
    border.width: 1
    border.color: Theme.line

    RowLayout {
        id: content
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 16

        CircleImage {
            objectName: "productImage"
            Layout.preferredWidth: 112
            Layout.preferredHeight: 74
            source: "qrc:/assets/quillon-render.jpg"
            cornerRadius: Theme.radiusControl
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            PlainText {
                objectName: "productName"
                Layout.fillWidth: true
                text: DisplayText.line(card.productName)
                color: Theme.heading
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Theme.weightBlack
                elide: Text.ElideRight
            }
            PlainText {
                objectName: "productSerial"
                Layout.fillWidth: true
                text: DisplayText.block(card.serialLine)
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightExtraBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(13 * 1.35)
                wrapMode: Text.Wrap
            }
        }
        SettingsChip {
            label: "소유 중"
            highlighted: true
        }
    }
}

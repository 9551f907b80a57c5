import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The title and the description at the top of a workspace section. The settings page draws
// both a little larger.
ColumnLayout {
    id: header
    property string title
    property string description
    property int titleSize: 34
    property real titleLineHeight: 1.15
    property int descriptionSize: 15
    property int descriptionWeight: Theme.weightBold
    property real descriptionLineHeight: 1.5
    // Between the title and the description.
    property real gap: 8

    spacing: 0

    PlainText {
        objectName: "sectionTitle"
        Layout.fillWidth: true
        text: header.title
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: header.titleSize
        font.weight: Theme.weightBlack
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(header.titleSize * header.titleLineHeight)
    }

    PlainText {
        Layout.fillWidth: true
        Layout.topMargin: header.gap
        text: header.description
        color: Theme.secondaryText
        font.family: Theme.fontFamily
        font.pixelSize: header.descriptionSize
        font.weight: header.descriptionWeight
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(header.descriptionSize * header.descriptionLineHeight)
        wrapMode: Text.Wrap
    }
}

import QtQuick
import QtQuick.Layouts
import Corvanta.App

// The large title and grey line over each half of the enlarged view.
ColumnLayout {
    property string title
    property string subtitle

    spacing: 8

    PlainText {
        Layout.fillWidth: true
        text: parent.title
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 30
        font.weight: Theme.weightBlack
        lineHeightMode: Text.FixedHeight
        lineHeight: 30 * 1.2
    }
    PlainText {
        Layout.fillWidth: true
        text: parent.subtitle
        color: Theme.mutedText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: Theme.weightExtraBold
        lineHeightMode: Text.FixedHeight
        lineHeight: 14 * 1.5
        wrapMode: Text.Wrap
    }
}

import QtQuick
import Corvanta.App

// The one error line of an account dialog; takes no room without a text.
Item {
    id: line
    property string text

    visible: text.length > 0
    implicitHeight: visible ? 12 + Math.max(icon.implicitHeight, message.implicitHeight) : 0

    PlainText {
        id: icon
        y: 12
        text: "\ue001"
        font.family: Theme.iconFontFamily
        font.pixelSize: 16
        color: Theme.error
    }

    DesignSizeText {
        id: message
        objectName: "dialogErrorText"
        x: icon.implicitWidth + 6
        y: 12
        width: parent.width - x
        text: DisplayText.block(line.text)
        color: Theme.error
        size: 12.5
        weight: Theme.weightBold
        lineHeight: size * 1.4
        wrapMode: Text.Wrap
    }
}

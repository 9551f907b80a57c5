import QtQuick
import Corvanta.App

// The brand mark: logo image and product name side by side.
Row {
    id: logo
    property bool onDark: false

    spacing: 12

    Image {
        objectName: "brandLogoImage"
        anchors.verticalCenter: parent.verticalCenter
        width: 54
        height: 54
        source: "qrc:/assets/logo-transparent.png"
        fillMode: Image.PreserveAspectFit
        // Decoded larger than drawn: the canvas may be scaled up to fit the window.
        sourceSize.width: 216
        sourceSize.height: 216
        smooth: true
        mipmap: true
    }

    PlainText {
        objectName: "brandLogoTitle"
        anchors.verticalCenter: parent.verticalCenter
        text: "CORVANTA AI"
        color: logo.onDark ? Theme.textOnInk : Theme.ink
        font.family: Theme.fontFamily
        font.pixelSize: 24
        font.weight: Theme.weightBlack
    }
}

import QtQuick
import Corvanta.App

// The profile picture in a 92 × 92 circle; a person glyph when there is none or it does not load.
Rectangle {
    id: avatar
    property string avatarUrl

    implicitWidth: 92
    implicitHeight: 92
    radius: width / 2
    color: Theme.pageBackground
    antialiasing: true

    CircleImage {
        id: picture
        objectName: "profileAvatarImage"
        anchors.fill: parent
        source: avatar.avatarUrl
        visible: status === "ready"
    }

    PlainText {
        objectName: "profileAvatarPlaceholder"
        anchors.centerIn: parent
        visible: picture.status !== "ready"
        text: "\ue7fd"
        font.family: Theme.iconFontFamily
        font.pixelSize: 48
        color: "#7D8794"
    }
}

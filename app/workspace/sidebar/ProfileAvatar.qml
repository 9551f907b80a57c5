import QtQuick
import Corvanta.App

// The user's round picture, or the person icon without one (or while it cannot be loaded).
Rectangle {
    id: avatar
    property string avatarUrl

    implicitWidth: 42
    implicitHeight: 42
    radius: width / 2
    color: "#24FFFFFF"

    CircleImage {
        id: picture
        objectName: "avatarImage"
        anchors.fill: parent
        source: avatar.avatarUrl
        visible: status === "ready"
    }

    MaterialIcon {
        objectName: "avatarFallback"
        anchors.centerIn: parent
        visible: picture.status !== "ready"
        glyph: "\ue7fd"
        size: 24
        color: Theme.sidebarText
    }
}

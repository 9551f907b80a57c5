import QtQuick
import Corvanta.App

// The signed-in home page: for now a plain canvas with the user's e-mail.
Rectangle {
    // The auth service's user object.
    property var user: ({})

    color: Theme.pageBackground

    Text {
        objectName: "homeUserEmail"
        anchors.centerIn: parent
        text: user && user.email ? user.email : ""
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Theme.weightBold
    }
}

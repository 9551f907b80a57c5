import QtQuick
import Corvanta.App

// Sign-in page; shows the application's title until the sign-in form exists.
Rectangle {
    color: Theme.pageBackground

    Text {
        anchors.centerIn: parent
        text: "CORVANTA AI"
        font: Theme.displaySmall
        color: Theme.displaySmallColor
    }
}

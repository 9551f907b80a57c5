import QtQuick
import Corvanta.App

// The signed-out page: the 1450 x 890 frame, scaled uniformly to fit the window and centred.
Rectangle {
    id: page
    readonly property real canvasScale: Math.min(width / 1450, height / 890)

    color: Theme.pageBackground

    Item {
        id: canvas
        objectName: "loginCanvas"
        width: 1450
        height: 890
        x: (page.width - width * page.canvasScale) / 2
        y: (page.height - height * page.canvasScale) / 2
        scale: page.canvasScale
        transformOrigin: Item.TopLeft

        BoxShadow {
            anchors.fill: parent
            offsetY: 28
            color: "#29000000"
            radius: 10
            blurRadius: 80
            boxOpaque: true
        }

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "#FFFFFF"
            antialiasing: true
        }

        LoginLayout {
            anchors.fill: parent
            cornerRadius: 10
        }

        // The border on top, so that nothing inside covers it.
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: "transparent"
            border.width: 1
            border.color: "#CFD5DD"
            antialiasing: true
        }
    }
}

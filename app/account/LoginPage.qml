import QtQuick
import Corvanta.App

// The signed-out page: the 1450 x 890 frame, scaled uniformly to fit the window and centred.
Rectangle {
    id: page
    readonly property real canvasScale: Math.min(width / Theme.canvasWidth, height / Theme.canvasHeight)

    color: Theme.pageBackground

    Item {
        id: canvas
        objectName: "loginCanvas"
        width: Theme.canvasWidth
        height: Theme.canvasHeight
        x: (page.width - width * page.canvasScale) / 2
        y: (page.height - height * page.canvasScale) / 2
        scale: page.canvasScale
        transformOrigin: Item.TopLeft

        BoxShadow {
            id: shadow
            x: -margin
            y: 28 - margin
            width: canvas.width + 2 * margin
            height: canvas.height + 2 * margin
            color: "#29000000"
            radius: Theme.radiusCard
            blurRadius: 80
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusCard
            color: Theme.surface
            antialiasing: true
        }

        LoginLayout {
            anchors.fill: parent
            cornerRadius: Theme.radiusCard
        }

        // The border on top, so that nothing inside covers it.
        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusCard
            color: "transparent"
            border.width: 1
            border.color: "#CFD5DD"
            antialiasing: true
        }
    }
}

import QtQuick
import Corvanta.App

// The fixed 1450 x 890 canvas of the signed-out page and the workspace: white, rounded, with a
// soft shadow and a thin border, scaled uniformly to fit the window and centred on the page
// background. Its children are laid out in canvas points.
Rectangle {
    id: page
    default property alias content: contentHolder.data
    property alias canvasObjectName: canvas.objectName
    readonly property real cornerRadius: Theme.radiusCard
    readonly property real canvasScale: Math.min(width / Theme.canvasWidth, height / Theme.canvasHeight)

    color: Theme.pageBackground

    Item {
        id: canvas
        width: Theme.canvasWidth
        height: Theme.canvasHeight
        x: (page.width - width * page.canvasScale) / 2
        y: (page.height - height * page.canvasScale) / 2
        scale: page.canvasScale
        transformOrigin: Item.TopLeft

        BoxShadow {
            anchors.fill: parent
            offsetY: 28
            color: "#29000000"
            radius: page.cornerRadius
            blurRadius: 80
            boxOpaque: true
        }

        Rectangle {
            anchors.fill: parent
            radius: page.cornerRadius
            color: Theme.surface
            antialiasing: true
        }

        Item {
            id: contentHolder
            anchors.fill: parent
        }

        // The border on top, so that nothing inside covers it.
        Rectangle {
            anchors.fill: parent
            radius: page.cornerRadius
            color: "transparent"
            border.width: 1
            border.color: "#CFD5DD"
            antialiasing: true
        }
    }
}

import QtQuick
import Corvanta.App

// The fixed 1450 x 890 canvas of the signed-out page and the workspace: white, rounded, with a
// soft shadow and a thin border, scaled uniformly to fit the window and centred on the page
// background. Its children are laid out in canvas points.
Rectangle {
    id: page
    default property alias content: contentHolder.data
    property alias canvasObjectName: canvas.objectName
    readonly property real cornerRadius: 10
    readonly property real canvasScale: Math.min(width / 1450, height / 890)

    color: Theme.pageBackground

    Item {
        id: canvas
        width: 1450
        height: 890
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
            radius: page.cornerRadius
            blurRadius: 80
        }

        Rectangle {
            anchors.fill: parent
            radius: page.cornerRadius
            color: "#FFFFFF"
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

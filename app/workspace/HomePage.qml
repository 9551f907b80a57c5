import QtQuick
import Corvanta.App

// The signed-in page: the workspace on the shared canvas.
CanvasFrame {
    id: page
    objectName: "homePage"
    // The auth service's user object.
    property var user: ({})

    canvasObjectName: "homeCanvas"

    HomeScreen {
        anchors.fill: parent
        user: page.user
        cornerRadius: page.cornerRadius
    }
}

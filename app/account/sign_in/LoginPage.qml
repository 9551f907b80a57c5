import QtQuick
import Corvanta.App

// The signed-out page: the sign-in form and the showcase on the shared canvas.
CanvasFrame {
    id: page
    canvasObjectName: "loginCanvas"

    LoginLayout {
        anchors.fill: parent
        cornerRadius: page.cornerRadius
    }
}

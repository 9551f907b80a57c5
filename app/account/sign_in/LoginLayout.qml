import QtQuick
import Corvanta.App

// The frame's content: the sign-in form's 640-wide column, the showcase beside it.
Item {
    id: layout
    // The frame's corner radius, which the showcase's right corners follow.
    property real cornerRadius: 0

    LoginForm {
        id: form
        width: 640
        anchors.verticalCenter: parent.verticalCenter
    }

    LoginShowcase {
        anchors.left: form.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        cornerRadius: layout.cornerRadius
    }
}

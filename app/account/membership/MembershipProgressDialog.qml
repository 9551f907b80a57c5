import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The ring that blocks the window while a membership action runs; nothing closes it but the
// action's end.
ModalCard {
    objectName: "membershipProgress"
    dismissible: false
    background: null

    contentItem: Item {
        implicitWidth: 46
        implicitHeight: 46

        ProgressRing {
            objectName: "membershipProgressRing"
            anchors.fill: parent
            strokeWidth: 3
        }
    }
}

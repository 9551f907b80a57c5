import QtQuick
import Corvanta.App

// Shown while the release check runs: an empty page with a small progress ring.
Rectangle {
    color: Theme.pageBackground

    ProgressRing {
        anchors.centerIn: parent
        width: 26
        height: 26
        color: Theme.primary
        strokeWidth: 2.4
    }
}

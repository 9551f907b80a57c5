import QtQuick
import Corvanta.App

// An indeterminate progress ring: the arc is painted once and turned, only while shown.
ProgressArc {
    id: ring
    color: Theme.primary
    strokeWidth: 2
    implicitWidth: 20
    implicitHeight: 20

    RotationAnimation on rotation {
        from: 0
        to: 360
        duration: 1333
        loops: Animation.Infinite
        running: ring.visible
    }
}

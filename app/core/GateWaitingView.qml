import QtQuick
import QtQuick.Shapes
import Corvanta.App

// Shown while the release check runs: an empty page with a small progress ring.
Rectangle {
    color: Theme.pageBackground

    Item {
        anchors.centerIn: parent
        width: 26
        height: 26

        Shape {
            id: ring
            anchors.fill: parent
            ShapePath {
                strokeColor: Theme.primary
                strokeWidth: 2.4
                fillColor: "transparent"
                capStyle: ShapePath.FlatCap
                PathAngleArc {
                    centerX: 13; centerY: 13
                    radiusX: 11.8; radiusY: 11.8
                    startAngle: -90
                    sweepAngle: 270
                }
            }
            RotationAnimation on rotation {
                from: 0; to: 360
                duration: 1333
                loops: Animation.Infinite
            }
        }
    }
}

import QtQuick
import QtQuick.Shapes
import Corvanta.App

// An indeterminate progress ring; it turns only while shown.
Item {
    id: ring
    property color color: Theme.primary
    property real strokeWidth: 2

    implicitWidth: 20
    implicitHeight: 20

    Shape {
        id: arc
        anchors.fill: parent
        ShapePath {
            strokeColor: ring.color
            strokeWidth: ring.strokeWidth
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap
            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: (ring.width - ring.strokeWidth) / 2
                radiusY: (ring.height - ring.strokeWidth) / 2
                startAngle: -90
                sweepAngle: 270
            }
        }
        RotationAnimation on rotation {
            from: 0
            to: 360
            duration: 1333
            loops: Animation.Infinite
            running: ring.visible
        }
    }
}

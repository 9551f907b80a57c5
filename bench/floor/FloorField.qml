import QtQuick
import QtQuick.Controls.Basic

Rectangle {
    color: "#E9EDF2"

    TextField {
        objectName: "floorField"
        x: 78
        y: 460
        width: 484
        height: 56
    }
}

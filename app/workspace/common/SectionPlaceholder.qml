import QtQuick
import Corvanta.App

// The body of a section whose page is not there yet: its title alone.
Item {
    id: placeholder
    property string title
    property real cornerRadius: 0

    RoundedEndBackground {
        anchors.fill: parent
        color: Theme.workspaceBackground
        cornerRadius: placeholder.cornerRadius
    }

    PlainText {
        objectName: "sectionTitle"
        x: 34
        y: 34
        text: placeholder.title
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 34
        font.weight: Theme.weightBlack
    }
}

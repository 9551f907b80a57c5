import QtQuick
import Corvanta.App

// The label above a field of the sign-up form.
Item {
    property alias text: label.text

    implicitHeight: 14 + label.implicitHeight + 7

    PlainText {
        id: label
        x: 2
        y: 14
        width: parent.width - 2
        color: Theme.fieldLabel
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.weight: Theme.weightExtraBold
    }
}

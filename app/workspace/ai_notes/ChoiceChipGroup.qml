pragma ComponentBehavior: Bound
import QtQuick
import Corvanta.App

// A wrapping row of chips, one per label; the chip at `selectedIndex` is chosen. Tapping any
// chip, the chosen one too, reports its index.
Flow {
    id: group
    property var labels: []
    property int selectedIndex: -1
    // Names the chips "<chipPrefix><index>" for tests.
    property string chipPrefix

    signal picked(int index)

    spacing: 7

    Repeater {
        model: group.labels

        ChoiceChipButton {
            required property int index
            required property string modelData
            objectName: group.chipPrefix + index
            text: modelData
            selected: index === group.selectedIndex
            onClicked: group.picked(index)
        }
    }
}

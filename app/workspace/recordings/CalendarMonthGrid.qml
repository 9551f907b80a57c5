pragma ComponentBehavior: Bound
import QtQuick
import Corvanta.App

// Six weeks of square day cells, Sunday first, 6 points apart.
Item {
    id: grid
    property RowListModel cells
    readonly property real cellSize: (width - 6 * 6) / 7

    signal daySelected(int index)

    Grid {
        columns: 7
        spacing: 6

        Repeater {
            model: grid.cells

            CalendarDayCell {
                objectName: "calendarDay"
                required property int index
                required property int dayNumber
                required property bool inMonth
                required property bool selected
                required property bool hasRecording

                width: grid.cellSize
                height: grid.cellSize
                day: dayNumber
                dayInMonth: inMonth
                daySelected: selected
                dayHasRecording: hasRecording
                onClicked: grid.daySelected(index)
            }
        }
    }
}

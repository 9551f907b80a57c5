import QtQuick
import Corvanta.App

// A recording row of the calendar's day list: the list row, smaller.
RecordingListTile {
    padding: 12
    titleSize: 13
    subtitleSize: 11
    subtitleLineHeight: 1.35
    lineGap: 5
    singleLineTitle: true
}

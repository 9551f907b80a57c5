import QtQuick
import Corvanta.App

// The Apple logo in front of the "Apple" label: the icon font's glyph at size 21.
AppleMarkPainter {
    implicitWidth: 21
    implicitHeight: 21
    width: 21
    height: 21
    color: Theme.ink
}

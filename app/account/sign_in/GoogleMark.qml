import QtQuick
import Corvanta.App

// The Google mark in front of the "Google" label.
GoogleMarkPainter {
    implicitWidth: 19
    implicitHeight: 19
    width: 19
    height: 19
}

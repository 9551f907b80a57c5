import QtQuick
import Corvanta.App

// The two-line title of a password reset step.
DialogHeading {
    font.pixelSize: 22
    lineHeightFactor: 1.32
}

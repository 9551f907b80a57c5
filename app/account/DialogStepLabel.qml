import QtQuick
import Corvanta.App

// "STEP n / m" above a dialog's heading.
PlainText {
    horizontalAlignment: Text.AlignHCenter
    color: Theme.stepLabel
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.weight: Theme.weightExtraBold
    font.letterSpacing: 0.4
}

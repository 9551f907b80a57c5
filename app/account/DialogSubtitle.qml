import QtQuick
import Corvanta.App

// The centred explanation under a dialog's heading.
DesignSizeText {
    horizontalAlignment: Text.AlignHCenter
    color: Theme.secondaryText
    size: 13
    weight: Theme.weightSemiBold
    lineHeight: size * 1.6
    wrapMode: Text.Wrap
}

import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The frame the sign-up and password reset dialogs share: a white card at most 420 wide with
// a soft shadow, at least 24 from the window's edges, whose column scrolls when it does not fit.
// Children go into that column and set their own width.
ModalCard {
    id: frame
    property real columnTopPadding: 22
    property real columnBottomPadding: 24
    default property alias columnData: column.data

    cornerRadius: 16
    width: Math.min(420, (parent ? parent.width : 468) - 48)
    height: Math.min(column.implicitHeight + columnTopPadding + columnBottomPadding,
                     (parent ? parent.height : 0) - 48)

    background: Item {
        BoxShadow {
            anchors.fill: parent
            offsetY: 22
            color: Theme.dialogShadow
            radius: frame.cornerRadius
            blurRadius: 48
            boxOpaque: true
        }
        Rectangle {
            anchors.fill: parent
            radius: frame.cornerRadius
            color: Theme.surface
        }
    }

    contentItem: Flickable {
        id: flick
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + frame.columnTopPadding + frame.columnBottomPadding
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: column
            x: 28
            y: frame.columnTopPadding
            width: flick.width - 56
        }
    }
}

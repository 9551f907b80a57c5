import QtQuick
import Corvanta.App

// The shares section: the links, the one selected, and a new link for the handed-over item.
Item {
    id: screen
    property alias homeScreen: pageState.homeScreen
    property real cornerRadius: 0

    ShareLinksScreenState {
        id: pageState
        objectName: "shareLinksScreenState"
    }

    ShareLinksBody {
        anchors.fill: parent
        pageState: pageState
        cornerRadius: screen.cornerRadius
    }
}

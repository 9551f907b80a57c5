import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The root of the application: one page stack whose home is the release gate. The stack
// follows the Navigator: the home page of a signed-in user on top, or nothing above the gate.
Item {
    id: root
    readonly property string title: "CORVANTA AI"
    readonly property color pageBackground: Theme.pageBackground
    anchors.fill: parent

    function showNavigatorPage() {
        if (Navigator.page === Navigator.Home) {
            if (pageStack.depth > 1)
                pageStack.replace(homePage, { user: Navigator.user })
            else
                pageStack.push(homePage, { user: Navigator.user })
        } else {
            pageStack.pop(null)
        }
    }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: ReleaseGateScreen {
            child: Component { LoginPage {} }
        }
    }

    Component { id: homePage; HomePage {} }

    Connections {
        target: Navigator
        function onPageChanged() { root.showNavigatorPage() }
    }
}

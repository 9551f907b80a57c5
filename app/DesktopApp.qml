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
                pageStack.replace(root.homePage, { user: Navigator.user })
            else
                pageStack.push(root.homePage, { user: Navigator.user })
        } else {
            pageStack.pop(null)
        }
    }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: ReleaseGateScreen {
            // Loaded in the background while the gate draws its first frame.
            child: Qt.createComponent("account/sign_in/LoginPage.qml", Component.Asynchronous)
        }
    }

    // Loaded from its file when a user first signs in, not at start.
    readonly property url homePage: Qt.resolvedUrl("workspace/HomePage.qml")

    Connections {
        target: Navigator
        function onPageChanged() { root.showNavigatorPage() }
    }
}

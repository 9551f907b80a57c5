import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The root of the application: one navigation stack whose home is the release gate.
Item {
    id: root
    readonly property string title: "CORVANTA AI"
    readonly property color pageBackground: Theme.pageBackground
    anchors.fill: parent

    StackView {
        id: navigator
        objectName: "navigator"
        anchors.fill: parent
        initialItem: ReleaseGateScreen {
            // Loaded in the background while the gate draws its first frame.
            child: Qt.createComponent("../account/LoginPage.qml", Component.Asynchronous)
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One consent of the sign-up form: a check box, "[필수] " or "[선택] ", the label and, for a
// required consent, "보기". A click anywhere but on "보기" flips the consent.
Item {
    id: row
    property string label
    property bool required: false
    property bool checked: false

    signal toggled()
    signal viewRequested()

    implicitHeight: 5 + content.height + 5

    StateLayer {
        radius: Theme.radiusControl
        tint: Theme.ink
        hovered: area.containsMouse
        pressed: area.pressed
        hoverOpacity: 0.04
        pressOpacity: 0.08
    }

    MouseArea {
        id: area
        objectName: "consentRowArea"
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: row.toggled()
    }

    Item {
        id: content
        y: 5
        width: parent.width
        height: Math.max(box.height, label.implicitHeight, view.implicitHeight)

        Rectangle {
            id: box
            objectName: "consentBox"
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            radius: 5
            color: row.checked ? Theme.ink : Theme.surface
            border.width: 1.5
            border.color: row.checked ? Theme.ink : "#CBD0D8"

            PlainText {
                anchors.centerIn: parent
                visible: row.checked
                text: "\ue5ca"
                font.family: Theme.iconFontFamily
                font.pixelSize: 14
                color: Theme.textOnInk
            }
        }

        DesignSizeText {
            id: prefix
            anchors.left: box.right
            anchors.leftMargin: 9
            anchors.verticalCenter: parent.verticalCenter
            text: row.required ? "[필수] " : "[선택] "
            color: row.required ? Theme.ink : Theme.mutedText
            size: 12.5
            weight: Theme.weightBlack
        }

        DesignSizeText {
            id: label
            anchors.left: prefix.right
            anchors.right: view.visible ? view.left : parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            color: "#3A4150"
            size: 12.5
            weight: Theme.weightBold
            wrapMode: Text.Wrap
        }

        PlainText {
            id: view
            objectName: "consentView"
            visible: row.required
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: "보기"
            color: Theme.mutedText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Theme.weightExtraBold
            font.underline: true

            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                cursorShape: Qt.PointingHandCursor
                onClicked: row.viewRequested()
            }
        }
    }
}

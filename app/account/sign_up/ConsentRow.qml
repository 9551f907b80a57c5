import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One consent of the sign-up form: a check box, "[필수] " or "[선택] ", the label and, for a
// required consent, "보기". A click anywhere but on "보기" flips the consent (`clicked`); the
// keyboard reaches the row and its "보기" one after the other. `checked` shows the consent.
AbstractButton {
    id: row
    property string label
    property bool required: false

    signal viewRequested()

    hoverEnabled: true
    padding: 0
    topPadding: 5
    bottomPadding: 5
    implicitHeight: topPadding + content.height + bottomPadding

    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: StateLayer {
        control: row
        radius: Theme.radiusControl
        tint: Theme.ink
        hoverOpacity: 0.04
        pressOpacity: 0.08
        // The box and "보기" reach the row's sides; the consent box around has room.
        focusRingOutset: 4
    }

    contentItem: Item {
        id: content
        height: Math.max(box.height, label.implicitHeight, viewText.implicitHeight)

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
            anchors.rightMargin: view.visible ? -view.leftPadding : 0
            anchors.verticalCenter: parent.verticalCenter
            text: row.label
            color: "#3A4150"
            size: 12.5
            weight: Theme.weightBold
            wrapMode: Text.Wrap
        }

        // Its padding is the room around the word that takes clicks too.
        AbstractButton {
            id: view
            objectName: "consentView"
            visible: row.required
            anchors.right: parent.right
            anchors.rightMargin: -padding
            anchors.verticalCenter: parent.verticalCenter
            padding: 4
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: FocusRing { control: view; radius: 4 }
            contentItem: PlainText {
                id: viewText
                text: "보기"
                color: Theme.mutedText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Theme.weightExtraBold
                font.underline: true
            }
            onClicked: row.viewRequested()
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// The input field of the account dialogs: a leading glyph, optionally an eye button that
// shows or hides the text, a firmer border while focused.
AppTextField {
    id: field
    property string prefixGlyph
    // Shows the eye button; `obscureText` is then what it flips through `eyeToggled`.
    property bool eyeToggle: false
    property real verticalPadding: 15

    signal eyeToggled()

    implicitHeight: Math.max(48, Math.ceil(contentHeight) + topPadding + bottomPadding)
    height: implicitHeight
    leftPadding: 48
    rightPadding: eyeToggle ? 48 : 14
    topPadding: verticalPadding
    bottomPadding: verticalPadding
    placeholderTextColor: Theme.fieldHint

    background: Rectangle {
        radius: Theme.radiusControl
        color: Theme.fieldFill
        border.width: field.activeFocus ? 1.4 : 1
        border.color: field.activeFocus ? Theme.ink : Theme.line
    }

    PlainText {
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        text: field.prefixGlyph
        font.family: Theme.iconFontFamily
        font.pixelSize: 20
        color: Theme.fieldIcon
    }

    ToolButton {
        id: eye
        objectName: "eyeToggle"
        visible: field.eyeToggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 48
        height: 48
        padding: 0
        // Tab reaches it after its field; a click leaves the focus in the field.
        focusPolicy: Qt.TabFocus
        background: Item {
            FocusRing {
                anchors.margins: 6
                control: eye
                radius: width / 2
            }
        }
        contentItem: PlainText {
            // Crossed-out eye while the text is hidden.
            text: field.obscureText ? "\ue8f5" : "\ue8f4"
            font.family: Theme.iconFontFamily
            font.pixelSize: 19
            color: Theme.fieldIcon
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: field.eyeToggled()
    }
}

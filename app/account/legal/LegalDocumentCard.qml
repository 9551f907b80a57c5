pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Corvanta.App

// One document of the terms view: its title over a column of sections that scrolls on its own.
// The soft shadow falls toward the other document; its outer bottom corner follows the rounded
// card that holds both documents.
Item {
    id: card
    property string title
    property string intro
    // Sections as {title, paragraphs}.
    property var sections: []
    property bool shadowTowardRight: false
    property bool shadowTowardLeft: false

    BoxShadow {
        visible: card.shadowTowardRight || card.shadowTowardLeft
        anchors.fill: parent
        offsetX: card.shadowTowardRight ? 18 : -18
        color: "#09000000"
        blurRadius: 34
        spreadRadius: -12
    }

    // White with one rounded corner: the bottom-left one for the left document.
    Rectangle {
        anchors.fill: parent
        radius: 10
        color: Theme.surface
    }
    Rectangle {
        width: parent.width
        height: parent.height / 2
        color: Theme.surface
    }
    Rectangle {
        x: card.shadowTowardRight ? parent.width / 2 : 0
        y: parent.height / 2
        width: parent.width / 2
        height: parent.height / 2
        color: Theme.surface
    }

    PlainText {
        id: heading
        x: 30
        y: 24
        width: card.width - 60
        text: card.title
        color: Theme.heading
        font.family: Theme.fontFamily
        font.pixelSize: 24
        font.weight: Theme.weightBlack
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.round(24 * 1.15)
        elide: Text.ElideRight
    }

    Flickable {
        id: scroller
        objectName: "legalScroller"
        anchors.top: heading.bottom
        anchors.topMargin: 14
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        contentWidth: width
        contentHeight: body.implicitHeight + 28
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

        Column {
            id: body
            x: 30
            width: scroller.width - 60

            PlainText {
                visible: card.intro.length > 0
                width: parent.width
                text: card.intro
                color: Theme.secondaryText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Theme.weightBold
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(13 * 1.6)
                wrapMode: Text.Wrap
            }
            Item { visible: card.intro.length > 0; width: 1; height: 16 }

            Repeater {
                model: card.sections
                Column {
                    id: section
                    required property var modelData
                    width: body.width

                    LegalSectionBox {
                        width: parent.width
                        title: section.modelData.title
                        paragraphs: section.modelData.paragraphs
                    }
                    Item { width: 1; height: 14 }
                }
            }
        }
    }
}

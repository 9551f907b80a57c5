import QtQuick

Rectangle {
    color: "#E9EDF2"
}

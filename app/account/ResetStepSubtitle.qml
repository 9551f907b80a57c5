import QtQuick

// The two-line explanation of a password reset step.
DialogSubtitle {
    font.pixelSize: 14
}

import QtQuick
import Corvanta.App

// The two-line explanation of a password reset step.
DialogSubtitle {
    size: 13.5
}

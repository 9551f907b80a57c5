import QtQuick

// Text drawn exactly as it is given. Names, transcripts and messages come from the cloud and
// from users and may look like markup: read as rich text, "<b>" would turn bold, line breaks
// would be lost and an "<img>" address would be fetched. Every text of the views is one of
// these; rich text only where our own code writes the markup and escapes the data in it
// (UsageFootnote).
Text {
    textFormat: Text.PlainText
    // The layout's alignment: left to itself, a label follows its text's direction, and a
    // Hebrew or Arabic name would move to the right edge of its row.
    horizontalAlignment: Text.AlignLeft
}

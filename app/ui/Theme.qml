pragma Singleton
import QtQuick
import Corvanta.App

// The light theme's values and every colour, size and weight that more than one view uses.
// Views take them from here; a value only one view uses may stay in that view.
QtObject {
    readonly property string fontFamily: "Segoe UI"
    readonly property string iconFontFamily: "Material Icons"

    // Colours
    readonly property color ink: "#171A20"
    // Text, marks and their hover layers on an `ink` fill or another strong one (the sidebar
    // and its cards, a selected row or day, a checked box, a selection, a met rule's badge).
    readonly property color textOnInk: "#FFFFFF"
    readonly property color pageBackground: "#E9EDF2"
    readonly property color heading: "#222831"
    readonly property color secondaryText: "#68707D"
    readonly property color mutedText: "#8A909A"
    readonly property color line: "#DFE3E8"
    readonly property color error: "#D24444"
    // Cards, dialogs and unselected rows.
    readonly property color surface: "#FFFFFF"
    // Input fields and the lightest cards.
    readonly property color subtleSurface: "#FBFCFD"
    // Text and icons of outlined buttons.
    readonly property color secondaryInk: "#3F4651"
    // Primary colour of the scheme generated from the seed `ink` (progress rings, text buttons).
    readonly property color primary: "#4A5C92"
    // Behind modal dialogs: black at 54 %.
    readonly property color barrier: "#8A000000"
    readonly property color iconBadge: "#EFF1F4"
    // The scheme's on-surface colour: default text of fields.
    readonly property color fieldText: "#1A1C1E"
    // The toolkit's disabled look of buttons: on-surface at 12 % (fills, borders) and 38 % (content).
    readonly property color disabledContainer: "#1F1A1C1E"
    readonly property color disabledContent: "#611A1C1E"
    // The keyboard focus mark: an ink ring with a white one just inside it, so that one of the
    // two stands out on any fill, light or dark.
    readonly property color focusRing: ink
    readonly property color focusRingInner: surface

    // Sizes
    // The fixed frame of the signed-out page and the workspace, scaled to fit the window.
    readonly property int canvasWidth: 1450
    readonly property int canvasHeight: 890
    // Buttons, fields, tiles and the cards inside a panel.
    readonly property int radiusControl: 8
    // Dialogs, frames and large cards.
    readonly property int radiusCard: 10
    // Each of the focus mark's two rings.
    readonly property int focusRingWidth: 2
    readonly property int buttonHeight: 54
    readonly property int buttonTextSize: 15
    readonly property int dialogPadding: 24
    readonly property int dialogButtonHeight: 40
    readonly property int dialogButtonTextSize: 14

    // Weights as drawn: a weight the font lacks is matched as CSS does (600 draws as 700).
    readonly property int weightMedium: FontWeights.resolve(fontFamily, 500)
    readonly property int weightSemiBold: FontWeights.resolve(fontFamily, 600)
    readonly property int weightBold: FontWeights.resolve(fontFamily, 700)
    readonly property int weightExtraBold: FontWeights.resolve(fontFamily, 800)
    readonly property int weightBlack: FontWeights.resolve(fontFamily, 900)

    // Text styles: display small, title medium, body medium, label medium.
    readonly property font displaySmall: Qt.font({ family: fontFamily, pixelSize: 40, weight: weightExtraBold, letterSpacing: 0 })
    readonly property color displaySmallColor: heading
    readonly property real displaySmallLineHeight: 1.18

    readonly property font titleMedium: Qt.font({ family: fontFamily, pixelSize: 22, weight: weightExtraBold })
    readonly property color titleMediumColor: heading
    readonly property real titleMediumLineHeight: 1.3

    readonly property font bodyMedium: Qt.font({ family: fontFamily, pixelSize: 16, weight: weightSemiBold })
    readonly property color bodyMediumColor: secondaryText
    readonly property real bodyMediumLineHeight: 1.65

    readonly property font labelMedium: Qt.font({ family: fontFamily, pixelSize: 14, weight: weightExtraBold })
    readonly property color labelMediumColor: secondaryText
    readonly property real labelMediumLineHeight: 1.35

    // ---- Account dialogs ----
    readonly property color success: "#15A05F"
    readonly property color stepLabel: "#A7AEB8"
    readonly property color fieldLabel: "#5A6270"
    readonly property color fieldFill: "#FBFCFD"
    readonly property color fieldIcon: "#8B929D"
    readonly property color fieldHint: "#9AA0AA"
    readonly property color dialogTextButton: "#5D6470"
    readonly property color noteBox: "#F7F8FA"
    // The account dialogs' card shadow: black at 22 %.
    readonly property color dialogShadow: "#38000000"

    // ---- Workspace ----
    readonly property color workspaceBackground: "#F6F7F9"
    // Text and icons on the dark sidebar.
    readonly property color sidebarText: "#CED4DD"
    readonly property color meterText: "#8793A5"
    readonly property color usageAccent: "#55D6D2"
    readonly property color storageAccent: "#16C7C8"
    readonly property color membershipHighlight: "#9B4DFF"
    readonly property color freeBenefitText: "#9AA1AD"
    // Second lines of selected rows.
    readonly property color mutedTextOnDark: "#C8D0DA"
    // The played part of the waveform and the transcript sentence being played.
    readonly property color playbackAccent: "#58D2BD"

    // ---- AI notes ----
    // The chosen period: its text, the calendar's range ends and recording dots.
    readonly property color noteAccent: "#14B8A6"
    // The pale cards of a note and the recordings offered for a new one.
    readonly property color noteCardSurface: "#FCFDFE"

    // ---- Membership dialog (dark) ----
    readonly property color membershipSurface: "#111827"
    // Cards, tiles and the consents block on the dark surface.
    readonly property color membershipCard: "#172236"
    readonly property color membershipBorder: "#334155"
    readonly property color membershipLine: "#263244"
    readonly property color membershipAccent: "#55D6D2"
    readonly property color membershipLabel: "#8A95A6"
    readonly property color membershipNote: "#7F8B9D"
    readonly property color membershipSoftText: "#CBD5E1"
    readonly property color membershipBrightText: "#E5E7EB"
    // The outlined manage button, on the dark dialog and on the settings card.
    readonly property color manageBorder: "#E6A2A2"
    // A paid plan's chip and badge.
    readonly property color paidChipFill: "#E8F5EE"
    readonly property color paidChipText: "#157347"

    // ---- Settings page ----
    readonly property color settingsBackground: "#F4F6F8"
    // Lines under section headers and rows.
    readonly property color settingsDivider: "#ECEFF3"
}

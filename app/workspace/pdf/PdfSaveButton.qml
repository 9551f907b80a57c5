import Corvanta.App

// "PDF 저장"; while its export runs, "PDF 준비 중" and disabled.
SecondaryButton {
    property bool exporting: false

    text: exporting ? "PDF 준비 중" : "PDF 저장"
    enabled: !exporting
}

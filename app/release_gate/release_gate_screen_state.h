#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "app_release_gate.h"
#include "ui/dialog_request.h"

// Which start-up dialog the gate opens over the sign-in page, and its texts.
struct GateDialog {
    enum class Kind { None, Notice, UpdateAvailable };
    Kind kind = Kind::None;
    QString title;
    QString content;
};

// At most one dialog: an active notice with a title or a body (tested untrimmed) wins;
// otherwise an update offer when a newer version exists.
GateDialog gateDialogFor(const AppReleaseGate &gate);

// The two-line message of the update-required view.
QString updateRequiredMessage(const AppReleaseGate &gate);

// State of the start-up release gate. The check starts when the QML view has created it;
// once it has finished the view shows the update-required page (blocked) or its child, and
// after the next drawn frame asks for showGateDialogs, which asks the view for the one dialog.
class ReleaseGateScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool gateChecked READ gateChecked NOTIFY changed)
    Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
    Q_PROPERTY(bool hasGate READ hasGate NOTIFY changed)
    Q_PROPERTY(AppReleaseGate gate READ gateValue NOTIFY changed)
    Q_PROPERTY(QString updateRequiredMessage READ updateRequiredText NOTIFY changed)
    Q_PROPERTY(bool dialogsScheduled READ dialogsScheduled NOTIFY changed)

public:
    explicit ReleaseGateScreenState(QObject *parent = nullptr);

    bool gateChecked() const { return gateChecked_; }
    bool blocked() const { return blocked_; }
    bool hasGate() const { return gate_.has_value(); }
    const std::optional<AppReleaseGate> &gate() const { return gate_; }
    AppReleaseGate gateValue() const { return gate_.value_or(AppReleaseGate{}); }
    QString updateRequiredText() const;
    bool dialogsScheduled() const { return dialogsScheduled_; }

    // Fetches the gate once and decides blocked; schedules the dialogs when not blocked.
    // Does nothing more when this state is gone by the time the answer arrives.
    QCoro::Task<> checkReleaseGate();

    // Run by the view after the first frame that shows the child: asks for the one dialog the
    // gate calls for. Only the first call after a check does anything.
    Q_INVOKABLE void showGateDialogs();
    // "최신 버전 다운로드" of the update-required view: opens the download address; a press while
    // the opener still runs does nothing, so a double click opens one page.
    Q_INVOKABLE void downloadLatest();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    // The backend's notice, title and message given; any answer once closed.
    void noticeDialogRequested(DialogRequest *request);
    // The update offer, title and message given; answer true for "지금 받기", which then opens
    // the download address without waiting.
    void updateAvailableDialogRequested(DialogRequest *request);

private:
    QCoro::Task<> showGateDialog(GateDialog dialog);
    QCoro::Task<> runDownload();

    bool gateChecked_ = false;
    bool blocked_ = false;
    std::optional<AppReleaseGate> gate_;
    bool checkStarted_ = false;
    bool dialogsScheduled_ = false;
    bool downloading_ = false;
};

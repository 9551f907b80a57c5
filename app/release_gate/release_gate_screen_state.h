#pragma once

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

#include "app_release_gate.h"

// Which start-up dialog the gate opens over the sign-in page, and its texts.
struct GateDialog {
    enum class Kind { None, Notice, UpdateAvailable };
    Kind kind = Kind::None;
    QString title;
    QString content;

    bool operator==(const GateDialog &) const = default;
};

// At most one dialog: an active notice with a title or a body (tested untrimmed) wins;
// otherwise an update offer when a newer version exists.
GateDialog gateDialogFor(const AppReleaseGate &gate);

// The two-line message of the update-required view.
QString updateRequiredMessage(const AppReleaseGate &gate);

// State of the start-up release gate. The check starts when the QML view has created it;
// once it has finished the view shows the update-required page (blocked) or its child, and
// after the next drawn frame asks for showGateDialogs.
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
    Q_PROPERTY(DialogKind dialog READ dialog NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogTitle READ dialogTitle NOTIFY dialogChanged)
    Q_PROPERTY(QString dialogContent READ dialogContent NOTIFY dialogChanged)

public:
    enum class DialogKind { None, Notice, UpdateAvailable };
    Q_ENUM(DialogKind)

    explicit ReleaseGateScreenState(QObject *parent = nullptr);

    bool gateChecked() const { return gateChecked_; }
    bool blocked() const { return blocked_; }
    bool hasGate() const { return gate_.has_value(); }
    const std::optional<AppReleaseGate> &gate() const { return gate_; }
    AppReleaseGate gateValue() const { return gate_.value_or(AppReleaseGate{}); }
    QString updateRequiredText() const;
    bool dialogsScheduled() const { return dialogsScheduled_; }
    DialogKind dialog() const { return static_cast<DialogKind>(dialog_.kind); }
    QString dialogTitle() const { return dialog_.title; }
    QString dialogContent() const { return dialog_.content; }

    // Fetches the gate once and decides blocked; schedules the dialogs when not blocked.
    // Does nothing more when this state is gone by the time the answer arrives.
    QCoro::Task<> checkReleaseGate();

    // Run by the view after the first frame that shows the child: opens the one dialog the
    // gate calls for. Only the first call after a check does anything.
    Q_INVOKABLE void showGateDialogs();
    // The open dialog was closed ("확인", "나중에" or a click outside).
    Q_INVOKABLE void closeDialog();
    // "지금 받기": closes the dialog, then opens the download address without waiting.
    Q_INVOKABLE void acceptUpdate();
    // "최신 버전 다운로드" of the update-required view.
    Q_INVOKABLE void downloadLatest();

    void classBegin() override {}
    void componentComplete() override;

signals:
    void changed();
    void dialogChanged();

private:
    void setDialog(const GateDialog &dialog);

    bool gateChecked_ = false;
    bool blocked_ = false;
    std::optional<AppReleaseGate> gate_;
    bool checkStarted_ = false;
    bool dialogsScheduled_ = false;
    GateDialog dialog_;
};

#include "release_gate_screen_state.h"

#include <QPointer>

#include "ui/display_text.h"

namespace {
const QString kNoticeFallbackTitle = QStringLiteral("공지");
const QString kUpdateTitle = QStringLiteral("새 버전이 있어요");
} // namespace

GateDialog gateDialogFor(const AppReleaseGate &gate)
{
    const bool hasTitle = gate.noticeTitle && !gate.noticeTitle->isEmpty();
    const bool hasBody = gate.noticeBody && !gate.noticeBody->isEmpty();
    if (gate.noticeActive && (hasTitle || hasBody))
        return {GateDialog::Kind::Notice, hasTitle ? *gate.noticeTitle : kNoticeFallbackTitle,
                gate.noticeBody.value_or(QString())};
    if (compareAppVersion(gate.latestVersion) == -1)
        return {GateDialog::Kind::UpdateAvailable, kUpdateTitle,
                QStringLiteral("최신 버전 ") + display_text::isolate(gate.latestVersion)
                    + QStringLiteral(" 이(가) 나왔습니다. 지금 받아 업데이트할 수 있어요. (현재 ") + appVersion
                    + QStringLiteral(")")};
    return {};
}

QString updateRequiredMessage(const AppReleaseGate &gate)
{
    return QStringLiteral("현재 버전(") + appVersion + QStringLiteral(")은 더 이상 사용할 수 없습니다.\n최신 버전 ")
        + display_text::isolate(gate.latestVersion) + QStringLiteral("을(를) 받아 다시 실행해주세요.");
}

ReleaseGateScreenState::ReleaseGateScreenState(QObject *parent) : QObject(parent) {}

QString ReleaseGateScreenState::updateRequiredText() const
{
    return updateRequiredMessage(gateValue());
}

void ReleaseGateScreenState::componentComplete()
{
    if (checkStarted_)
        return;
    checkStarted_ = true;
    checkReleaseGate();
}

QCoro::Task<> ReleaseGateScreenState::checkReleaseGate()
{
    QPointer<ReleaseGateScreenState> self(this);
    std::optional<AppReleaseGate> gate = co_await fetchAppReleaseGate();
    if (!self)
        co_return;
    gate_ = std::move(gate);
    blocked_ = gate_ && compareAppVersion(gate_->minSupportedVersion) == -1;
    gateChecked_ = true;
    dialogsScheduled_ = !blocked_ && gate_.has_value();
    emit changed();
}

void ReleaseGateScreenState::showGateDialogs()
{
    if (!dialogsScheduled_)
        return;
    dialogsScheduled_ = false;
    emit changed();
    showGateDialog(gateDialogFor(*gate_));
}

QCoro::Task<> ReleaseGateScreenState::showGateDialog(GateDialog dialog)
{
    if (dialog.kind == GateDialog::Kind::None)
        co_return;
    const bool offer = dialog.kind == GateDialog::Kind::UpdateAvailable;
    const QString address = gateValue().downloadUrl;
    auto asking = askDialog(this, offer ? &ReleaseGateScreenState::updateAvailableDialogRequested
                                        : &ReleaseGateScreenState::noticeDialogRequested,
                            dialog.title, dialog.content);
    const QVariant answer = co_await std::move(asking);
    if (offer && DialogRequest::isYes(answer))
        openDownloadUrl(address);
}

void ReleaseGateScreenState::downloadLatest()
{
    if (!downloading_)
        runDownload();
}

QCoro::Task<> ReleaseGateScreenState::runDownload()
{
    QPointer<ReleaseGateScreenState> self(this);
    downloading_ = true;
    auto opening = openDownloadUrl(gateValue().downloadUrl);
    co_await std::move(opening);
    if (self)
        self->downloading_ = false;
}

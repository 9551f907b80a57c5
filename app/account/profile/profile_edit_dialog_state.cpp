#include "profile_edit_dialog_state.h"

#include <QPointer>

#include "base/failure_log.h"
#include "base/log_categories.h"

ProfileEditDialogState::ProfileEditDialogState(std::shared_ptr<AccountBackend> backend, UserProfile profile,
                                               QObject *parent)
    : QObject(parent), backend_(std::move(backend)), profile_(std::move(profile)), name_(profile_.displayName),
      avatarUrl_(profile_.avatarUrl)
{
}

void ProfileEditDialogState::setName(const QString &name)
{
    if (name_ == name)
        return;
    name_ = name;
    emit nameChanged();
}

QString ProfileEditDialogState::saveLabel() const
{
    return saving_ ? QStringLiteral("저장 중...") : QStringLiteral("저장");
}

void ProfileEditDialogState::setSaving(bool saving)
{
    if (saving_ == saving)
        return;
    saving_ = saving;
    emit savingChanged();
}

void ProfileEditDialogState::setPicking(bool picking)
{
    if (picking_ == picking)
        return;
    picking_ = picking;
    emit pickingChanged();
}

void ProfileEditDialogState::setErrorText(std::optional<QString> text)
{
    if (errorText_ == text)
        return;
    errorText_ = std::move(text);
    emit errorTextChanged();
}

void ProfileEditDialogState::cancel()
{
    if (saving_)
        return;
    answer_.reset();
    emit closeRequested();
}

QCoro::Task<> ProfileEditDialogState::runSave()
{
    // A save while the picture is still uploading would store the old address and lose the
    // new one; a second save would send the row twice.
    if (saving_ || picking_)
        co_return;
    const QString name = name_.trimmed();
    if (name.isEmpty()) {
        setErrorText(QStringLiteral("이름을 입력해주세요."));
        co_return;
    }
    QPointer<ProfileEditDialogState> self(this);
    auto backend = backend_;
    const std::optional<QString> avatarUrl = avatarUrl_;
    setSaving(true);
    setErrorText(std::nullopt);
    bool saved = false;
    try {
        auto saving = backend->upsertUserProfile(name, avatarUrl);
        co_await std::move(saving);
        saved = true;
    } catch (...) {
        qCWarning(lcUi) << "profile save failed:" << describeFailure(std::current_exception());
    }
    if (!self)
        co_return;
    if (!saved) {
        setErrorText(QStringLiteral("프로필을 저장하지 못했습니다."));
        setSaving(false);
        co_return;
    }
    answer_ = UserProfile{name, profile_.signInLabel, avatarUrl ? avatarUrl : profile_.avatarUrl};
    emit closeRequested();
}

QCoro::Task<> ProfileEditDialogState::runPickAvatar()
{
    if (saving_ || picking_)
        co_return;
    QPointer<ProfileEditDialogState> self(this);
    auto backend = backend_;
    setErrorText(std::nullopt);
    setPicking(true);
    std::optional<QString> uploaded;
    bool failed = false;
    try {
        auto picking = backend->pickAndUploadProfileImage();
        uploaded = co_await std::move(picking);
    } catch (...) {
        qCWarning(lcUi) << "profile picture upload failed:" << describeFailure(std::current_exception());
        failed = true;
    }
    if (!self)
        co_return;
    setPicking(false);
    if (failed) {
        setErrorText(QStringLiteral("프로필 사진을 업로드하지 못했습니다."));
        co_return;
    }
    if (!uploaded || uploaded->isEmpty())
        co_return;
    avatarUrl_ = uploaded;
    emit avatarUrlChanged();
}

QVariant ProfileEditDialogState::answerForRequest() const
{
    if (!answer_)
        return {};
    return QVariantMap{
        {QStringLiteral("displayName"), answer_->displayName},
        {QStringLiteral("signInLabel"), answer_->signInLabel},
        {QStringLiteral("avatarUrl"), answer_->avatarUrl ? QVariant(*answer_->avatarUrl) : QVariant()},
    };
}

std::optional<UserProfile> ProfileEditDialogState::profileFromAnswer(const QVariant &answer)
{
    if (answer.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap saved = answer.toMap();
    const QVariant avatar = saved.value(QStringLiteral("avatarUrl"));
    return UserProfile{saved.value(QStringLiteral("displayName")).toString(),
                       saved.value(QStringLiteral("signInLabel")).toString(),
                       avatar.isNull() ? std::nullopt : std::optional(avatar.toString())};
}

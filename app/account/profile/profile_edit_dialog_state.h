#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

#include "account/account_backend.h"
#include "cloud/models/user_profile.h"

// State of the profile editor: the name field, the picture (uploaded as soon as it is picked,
// part of the profile only once saved) and the save. Closing leaves as a signal for the view;
// a continuation that finds this object gone does nothing.
class ProfileEditDialogState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the workspace with the profile it edits")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The picture shown and saved; empty when there is none.
    Q_PROPERTY(QString avatarUrl READ avatarUrlText NOTIFY avatarUrlChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // A picture is being chosen or uploaded: saving waits for it.
    Q_PROPERTY(bool picking READ picking NOTIFY pickingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString saveLabel READ saveLabel NOTIFY savingChanged)

public:
    ProfileEditDialogState(std::shared_ptr<AccountBackend> backend, UserProfile profile, QObject *parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString &name);
    QString avatarUrlText() const { return avatarUrl_.value_or(QString()); }
    bool saving() const { return saving_; }
    bool picking() const { return picking_; }
    QString errorText() const { return errorText_.value_or(QString()); }
    QString saveLabel() const;

    // "저장".
    Q_INVOKABLE void save() { runSave(); }
    // The picture badge and "사진 변경".
    Q_INVOKABLE void pickAvatar() { runPickAvatar(); }
    // "취소": close with no answer.
    Q_INVOKABLE void cancel();

    // What the dialog hands back: the saved profile, nothing after "취소".
    std::optional<UserProfile> answer() const { return answer_; }
    // The same for the dialog's request: {displayName, signInLabel, avatarUrl}, or nothing.
    Q_INVOKABLE QVariant answerForRequest() const;
    // The saved profile a request was answered with, read back; nothing for any other answer.
    static std::optional<UserProfile> profileFromAnswer(const QVariant &answer);

    QCoro::Task<> runSave();
    QCoro::Task<> runPickAvatar();

signals:
    void nameChanged();
    void avatarUrlChanged();
    void savingChanged();
    void pickingChanged();
    void errorTextChanged();
    // The dialog should close; answer() holds what it hands back.
    void closeRequested();

private:
    void setSaving(bool saving);
    void setPicking(bool picking);
    void setErrorText(std::optional<QString> text);

    std::shared_ptr<AccountBackend> backend_;
    UserProfile profile_;
    QString name_;
    std::optional<QString> avatarUrl_;
    bool saving_ = false;
    bool picking_ = false;
    std::optional<QString> errorText_;
    std::optional<UserProfile> answer_;
};

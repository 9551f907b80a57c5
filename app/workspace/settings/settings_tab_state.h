#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include "ui/dialog_request.h"
#include "workspace/home_screen/home_screen_state.h"

// The settings page over the home screen's data: what its sections show, worked out at every
// change of that data, and its own actions: the password notices and the account deletion
// request, which ends in signing out. It keeps no data of its own.
class SettingsTabState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenState *homeScreen READ homeScreen WRITE setHomeScreen NOTIFY homeScreenChanged)
    Q_PROPERTY(QString signInLabel READ signInLabel NOTIFY changed)
    // "이름 · d***@corvanta.test".
    Q_PROPERTY(QString profileText READ profileText NOTIFY changed)
    // "찾기" and "재설정" work only for e-mail accounts.
    Q_PROPERTY(bool emailSignIn READ emailSignIn NOTIFY changed)
    Q_PROPERTY(QString planChip READ planChip NOTIFY changed)
    Q_PROPERTY(bool planChipHighlighted READ planChipHighlighted NOTIFY changed)
    // "1.5MB / 100MB".
    Q_PROPERTY(QString storageText READ storageText NOTIFY changed)
    Q_PROPERTY(double storageRatio READ storageRatio NOTIFY changed)
    Q_PROPERTY(bool deviceLoading READ deviceLoading NOTIFY changed)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY changed)
    Q_PROPERTY(QString productName READ productName NOTIFY changed)
    Q_PROPERTY(QString serialLine READ serialLine NOTIFY changed)
    // The deletion request runs: its button is disabled meanwhile.
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged)

public:
    explicit SettingsTabState(QObject *parent = nullptr);

    HomeScreenState *homeScreen() const { return homeScreen_; }
    void setHomeScreen(HomeScreenState *homeScreen);

    QString signInLabel() const { return view_.signInLabel; }
    QString profileText() const { return view_.profileText; }
    bool emailSignIn() const { return view_.emailSignIn; }
    QString planChip() const { return view_.planChip; }
    bool planChipHighlighted() const { return view_.planChipHighlighted; }
    QString storageText() const { return view_.storageText; }
    double storageRatio() const { return view_.storageRatio; }
    bool deviceLoading() const { return view_.deviceLoading; }
    bool hasDevice() const { return view_.hasDevice; }
    QString productName() const { return view_.productName; }
    QString serialLine() const { return view_.serialLine; }
    bool deleting() const { return deleting_; }

    Q_INVOKABLE void editProfile();
    Q_INVOKABLE void showTerms();
    // "찾기" and "재설정": the notice that only e-mail accounts have a password here.
    Q_INVOKABLE void showPasswordNotice(const QString &title);
    // "삭제 요청".
    Q_INVOKABLE void requestAccountDeletion() { runAccountDeletion(); }

    // Confirm, ask the cloud, report; on success sign out and close the workspace
    // (closeRequested), also when the sign-out ended the local session but could not reach
    // the cloud. Completes when all of that is over.
    QCoro::Task<> runAccountDeletion();
    // A modal notice with one "확인"; completes once closed.
    QCoro::Task<> showInfoDialog(QString message, QString title);

signals:
    void homeScreenChanged();
    void changed();
    void deletingChanged();
    // The workspace should close: the account signed out.
    void closeRequested();
    // Title and message given; answer true to request the deletion.
    void deletionConfirmationRequested(DialogRequest *request);
    // Title and message given; any answer once closed.
    void infoRequested(DialogRequest *request);

private:
    struct View {
        QString signInLabel;
        QString profileText;
        bool emailSignIn = false;
        QString planChip;
        bool planChipHighlighted = false;
        QString storageText;
        double storageRatio = 0;
        bool deviceLoading = true;
        bool hasDevice = false;
        QString productName;
        QString serialLine;

        bool operator==(const View &) const = default;
    };

    void refresh();
    void setDeleting(bool deleting);
    std::optional<QString> userEmail() const;

    QPointer<HomeScreenState> homeScreen_;
    View view_;
    bool deleting_ = false;
};

#pragma once

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <stdexcept>

#include "base/app_exception.h"
#include "fake_workspace.h"
#include "workspace/shares/clipboard_writer.h"
#include "ui/dialog_request.h"
#include "workspace/shares/share_links_backend.h"

// Test doubles of the share links page's seams: a cloud that keeps links like the real one,
// a clipboard that records or refuses, and a stand-in for the view's dialogs.

namespace fake_share_links {

using fake_workspace::Gate;
using fake_workspace::NextTurn;

inline ShareLink makeLink(const QString &id, DesktopShareSourceType type, DesktopShareScope scope,
                          const QString &status, std::optional<QDateTime> expiresAt, const QDateTime &createdAt,
                          const QString &title = QString())
{
    ShareLink link;
    link.id = id;
    link.sourceType = type;
    link.sourceId = QStringLiteral("source-") + id;
    link.title = title.isEmpty() ? QStringLiteral("제목 ") + id : title;
    link.shareScope = scope;
    link.shareUrl = QStringLiteral("https://share.test/s/") + id;
    link.status = status;
    link.expiresAt = std::move(expiresAt);
    link.createdAt = createdAt;
    return link;
}

inline ShareTarget makeTarget(DesktopShareSourceType type, const QString &sourceId, bool hasAiResult,
                              const QString &title = QStringLiteral("주간 회의"))
{
    return ShareTarget{type, sourceId, title, QStringLiteral("2025.03.13 10:00 · 1.5MB · AI 완료"), hasAiResult};
}

// Keeps its links newest first; `fail` names the calls that throw ("list", "create",
// "revoke", "delete"); a closed gate holds the call.
class FakeShareLinksBackend : public ShareLinksBackend {
public:
    struct Creation {
        ShareTarget target;
        DesktopShareScope scope;
        std::optional<QDateTime> expiresAt;
    };

    QList<ShareLink> stored;
    QStringList calls;
    QStringList fail;
    QList<Creation> creations;
    Gate listGate;
    Gate createGate;
    Gate revokeGate;
    QDateTime createdAt = QDateTime(QDate(2025, 3, 14), QTime(9, 0));
    int made = 0;

    QCoro::Task<QList<ShareLink>> listShareLinks() override
    {
        auto entering = enter(QStringLiteral("list"));
        co_await std::move(entering);
        co_await listGate;
        co_return QList<ShareLink>(stored);
    }

    QCoro::Task<ShareLink> createShareLink(ShareTarget target, DesktopShareScope scope,
                                           std::optional<QDateTime> expiresAt) override
    {
        creations.append({target, scope, expiresAt});
        auto entering = enter(QStringLiteral("create"));
        co_await std::move(entering);
        co_await createGate;
        ShareLink link;
        link.id = QStringLiteral("new-%1").arg(++made);
        link.sourceType = target.sourceType;
        link.sourceId = target.sourceId;
        link.title = target.title;
        link.shareScope = scope;
        link.shareUrl = QStringLiteral("https://share.test/s/") + link.id;
        link.status = QStringLiteral("active");
        link.expiresAt = expiresAt;
        link.createdAt = createdAt;
        stored.prepend(link);
        co_return link;
    }

    QCoro::Task<> revokeShareLink(QString linkId) override
    {
        auto entering = enter(QStringLiteral("revoke"));
        co_await std::move(entering);
        co_await revokeGate;
        for (ShareLink &link : stored) {
            if (link.id == linkId)
                link.status = QStringLiteral("revoked");
        }
    }

    QCoro::Task<> deleteShareLink(QString linkId) override
    {
        auto entering = enter(QStringLiteral("delete"));
        co_await std::move(entering);
        stored.removeIf([&](const ShareLink &link) { return link.id == linkId; });
    }

private:
    QCoro::Task<> enter(QString call)
    {
        calls << call;
        co_await NextTurn{};
        if (fail.contains(call))
            throw AppException(QStringLiteral("서버 메시지: ") + call);
    }
};

class FakeClipboard : public ClipboardWriter {
public:
    QStringList texts;
    bool refuse = false;

    QCoro::Task<> writeText(QString text) override
    {
        co_await NextTurn{};
        if (refuse)
            throw std::runtime_error("the clipboard did not take the text");
        texts << text;
    }
};

// Answers the page's dialogs as a person would: notices are closed at once unless held,
// confirmations get `confirm`.
class DialogAnswerer : public QObject {
public:
    struct Shown {
        QString title;
        QString message;
    };

    QList<Shown> notices;
    QList<Shown> confirmations;
    QVariant confirm = true;
    bool holdNotices = false;
    QList<QPointer<DialogRequest>> held;

    void onNotice(DialogRequest *request)
    {
        notices.append({request->title(), request->message()});
        if (holdNotices)
            held.append(request);
        else
            request->answer();
    }

    void onConfirmation(DialogRequest *request)
    {
        confirmations.append({request->title(), request->message()});
        request->answer(confirm);
    }

    void closeHeld()
    {
        for (const auto &request : std::exchange(held, {})) {
            if (request)
                request->answer();
        }
    }
};

} // namespace fake_share_links

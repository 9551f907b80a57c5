// The share links page end to end: the real window, channels, application library, keyring
// and the suite's local cloud. A demo recording is handed over, a link made
// with a chosen scope and expiry lands on the clipboard and its public page shows exactly
// that scope; stopping, sharing again and deleting reach the public page too; the demo's
// expired and stopped links read as such; failed calls leave the list as it was.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "main_flutter_window.h"
#include "await.h"
#include "cloud/cloud_repository.h"
#include "signin_harness.h"
#include "workspace/home_screen/home_screen_state.h"
#include "workspace/common/recording_texts.h"
#include "workspace/shares/share_links_screen_state.h"
#include "workspace_probe.h"

namespace {

const QString recordingFunction = QStringLiteral("/functions/v1/cloud-recording-upload");

struct PageAnswer {
    int status = 0;
    QString body;
};

// A browser's visit to a link's address.
PageAnswer visit(const QString &address)
{
    QNetworkAccessManager network;
    QNetworkReply *reply = network.get(QNetworkRequest(QUrl(address)));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, 10000))
        reply->abort();
    PageAnswer answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                      QString::fromUtf8(reply->readAll())};
    reply->deleteLater();
    return answer;
}

// The target the recording detail's "공유" hands to the shell.
ShareTarget shareTargetOf(const CloudRecording &recording)
{
    return ShareTarget{DesktopShareSourceType::recording, recording.id, recordingDisplayTitle(recording),
                       formatDateTime(recording.recordedAt) + QStringLiteral(" · ") +
                           formatStorageBytes(recording.sizeBytes) + QStringLiteral(" · ") +
                           recordingStatusLabel(recording),
                       recording.hasAiResult};
}

QStringList idsOf(const QList<ShareLink> &links)
{
    QStringList ids;
    for (const ShareLink &link : links)
        ids << link.id;
    return ids;
}

} // namespace

class TestE2eShares : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    std::unique_ptr<SignInHarness> app_;
    std::unique_ptr<WorkspaceProbe> workspace_;
    CloudRecording shared_;
    // The workspace's 15-second refresh, seen in the cloud's log: it alone reads the profile.
    QTimer refreshWatch_;
    int profileReads_ = -1;
    QElapsedTimer sinceRefresh_;

    QQuickItem *item(const QString &objectName) const { return app_->visibleItem(objectName); }
    bool control(const QString &path, const QJsonObject &body) const { return e2e_cloud::control(path, body); }

    HomeScreenState *shell() const { return qobject_cast<HomeScreenState *>(workspace_->shell()); }
    ShareLinksScreenState *page() const { return qobject_cast<ShareLinksScreenState *>(workspace_->sharePage()); }
    QStringList pageLinkIds() const { return page() ? idsOf(page()->links()) : QStringList(); }
    QString clipboardText() const { return QGuiApplication::clipboard()->text(); }

    QString describe() const
    {
        QString state = app_->describe();
        if (ShareLinksScreenState *p = page())
            state += QStringLiteral("; links %1, busy %2, pending %3, shown %4")
                         .arg(pageLinkIds().join(QLatin1Char(',')))
                         .arg(p->busy())
                         .arg(p->hasPendingTarget())
                         .arg(p->shownLinkId());
        return state;
    }

    // Every visible item of that name, top to bottom.
    QList<QQuickItem *> visibleItems(const QString &name) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending{app_->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            if (!next->isVisible())
                continue;
            if (next->objectName() == name)
                found << next;
            pending << next->childItems();
        }
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QQuickItem *chip(const QString &name, const QString &label) const
    {
        for (QQuickItem *candidate : visibleItems(name)) {
            if (candidate->property("text").toString() == label)
                return candidate;
        }
        return nullptr;
    }

    // Waits, when the workspace's refresh may come within `spanMs`, until it has passed: the
    // refresh redraws the page (a handed-over item comes back, replacing a selection) and calls
    // the same cloud function whose next call a test makes fail.
    void keepClearOfTheRefresh(int spanMs = 4000)
    {
        // A second for the timer's drift and for the log to show the refresh.
        const qint64 quietFor = HomeScreenState::refreshInterval.count() - 1000;
        if (sinceRefresh_.elapsed() + spanMs < quietFor)
            return;
        const int seen = profileReads_;
        if (!QTest::qWaitFor([&] { return profileReads_ != seen; }, 20000))
            qWarning("no refresh of the workspace seen");
        // Until its loads have landed.
        QTest::qWait(800);
    }

    // Selects the listed link with a click on its row.
    bool selectRow(const QString &linkId)
    {
        keepClearOfTheRefresh();
        const int index = int(pageLinkIds().indexOf(linkId));
        QQuickItem *list = item(QStringLiteral("shareLinkList"));
        if (index < 0 || !list)
            return false;
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Beginning */));
        QTest::qWait(100);
        for (QQuickItem *tile : visibleItems(QStringLiteral("shareLinkTile"))) {
            if (tile->property("title").toString() != listed(linkId).title)
                continue;
            app_->click(tile);
            if (page()->shownLinkId() == linkId)
                return true;
        }
        return false;
    }

    ShareLink listed(const QString &linkId) const
    {
        for (const ShareLink &link : page()->links()) {
            if (link.id == linkId)
                return link;
        }
        return {};
    }

    // Clicks the item of that name once a frame shows it where it now lies (a row of buttons
    // places them anew when the selection changes); false when there is none.
    bool press(const QString &objectName)
    {
        if (!app_->waitUntilDrawn(objectName, 3000))
            return false;
        QQuickItem *target = item(objectName);
        if (!target)
            return false;
        app_->click(target);
        return true;
    }

    // The open notice's title, once there is one.
    QString waitForNotice()
    {
        if (!app_->waitForDialog(10000))
            return QString();
        return app_->dialogs().first().title;
    }

    bool closeNotice()
    {
        const auto open = app_->dialogs();
        if (open.isEmpty())
            return false;
        app_->click(open.first().confirm);
        return QTest::qWaitFor([this] { return app_->dialogs().isEmpty(); }, 5000);
    }

    // The next request to the recordings function fails with a 500.
    bool failNextCall()
    {
        return control(QStringLiteral("/__control/route"),
                       {{"path", recordingFunction}, {"failStatus", 500}, {"times", 1}});
    }

    // Hands the recording over as its detail pane's "공유" does; true once it waits for a link.
    bool handOver(const CloudRecording &recording)
    {
        shell()->openShareFor(shareTargetOf(recording));
        return QTest::qWaitFor(
            [this] {
                QQuickItem *create = item(QStringLiteral("shareCreateButton"));
                return page() && !page()->loading() && page()->hasPendingTarget() && create && create->isEnabled();
            },
            10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        e2e_keyring::clearSession();

        app_ = std::make_unique<SignInHarness>();
        workspace_ = std::make_unique<WorkspaceProbe>(*app_);
        QVERIFY2(app_->start(&error), qPrintable(error));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000));
        // Watching from before the sign-in, whose loads start the refresh's cycle.
        sinceRefresh_.start();
        connect(&refreshWatch_, &QTimer::timeout, this, [this] {
            const int reads = e2e_cloud::logCount(QStringLiteral("GET /rest/v1/user_profiles"));
            if (reads != profileReads_) {
                profileReads_ = reads;
                sinceRefresh_.restart();
            }
        });
        refreshWatch_.start(100);
        QVERIFY2(signInAsDemo(*app_), qPrintable(describe()));
        QVERIFY(QTest::qWaitFor([this] { return shell() && !shell()->recordings().isEmpty(); }, 10000));

        // A demo recording with an AI result, as the other suites may have changed the demo.
        for (const CloudRecording &recording : shell()->recordings()) {
            if (recording.hasAiResult) {
                shared_ = recording;
                break;
            }
        }
        QVERIFY(!shared_.id.isEmpty());
    }

    void cleanupTestCase()
    {
        refreshWatch_.stop();
        workspace_.reset();
        app_.reset();
        e2e_keyring::clearSession();
    }

    // A failed step leaves no dialog in the way of the next one.
    void cleanup()
    {
        if (!app_)
            return;
        for (int i = 0; i < 3 && !app_->dialogs().isEmpty(); ++i) {
            QTest::keyClick(app_->window(), Qt::Key_Escape);
            QTest::qWait(300);
        }
    }

    void aHandedOverRecordingBecomesALinkWithTheChosenScope()
    {
        QVERIFY2(handOver(shared_), qPrintable(describe()));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("pendingShareCard"), 5000));
        QCOMPARE(workspace_->text(QStringLiteral("pendingShareTitle")), recordingDisplayTitle(shared_));
        QQuickItem *firstScope = chip(QStringLiteral("scopeChip"), QStringLiteral("전사+요약"));
        QVERIFY(firstScope);
        QVERIFY(firstScope->property("selected").toBool());
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-shares-pending.png")));

        const QStringList before = pageLinkIds();
        const QString countBefore = workspace_->navCount(QStringLiteral("nav-shares"));
        QCOMPARE(countBefore, QString::number(before.size()));
        QQuickItem *summaryChip = chip(QStringLiteral("scopeChip"), QStringLiteral("요약만"));
        QQuickItem *dayChip = chip(QStringLiteral("expiryChip"), QStringLiteral("24시간"));
        QVERIFY(summaryChip && dayChip);
        app_->click(summaryChip);
        app_->click(dayChip);
        QCOMPARE(page()->scope(), DesktopShareScope::summary);
        QCOMPARE(page()->expiry(), DesktopShareExpiry::oneDay);
        QVERIFY2(press(QStringLiteral("shareCreateButton")), qPrintable(describe()));
        QCOMPARE(waitForNotice(), QStringLiteral("공유 링크를 만들었습니다."));
        QCOMPARE(app_->dialogs().first().message, QStringLiteral("링크를 클립보드에 복사했습니다."));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-shares-created.png")));
        QVERIFY(closeNotice());

        const ShareLink made = page()->links().first();
        QVERIFY(!before.contains(made.id));
        QCOMPARE(clipboardText(), made.shareUrl);
        QVERIFY2(made.shareUrl.startsWith(e2e_cloud::baseUrl() + QStringLiteral("/s/")), qPrintable(made.shareUrl));
        QCOMPARE(made.shareScope, DesktopShareScope::summary);
        QVERIFY(made.expiresAt);
        QVERIFY(qAbs(made.createdAt.secsTo(*made.expiresAt) - 24 * 3600) < 120);
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-shares")), QString::number(before.size() + 1));

        // The public page shows the summary and nothing the scope leaves out.
        const PageAnswer answer = visit(clipboardText());
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.contains(QStringLiteral("<h1>") + recordingDisplayTitle(shared_)));
        QVERIFY(answer.body.contains(QStringLiteral("<h2>요약</h2>")));
        QVERIFY(!answer.body.contains(QStringLiteral("<h2>전사</h2>")));
        QVERIFY(!answer.body.contains(QStringLiteral("<audio")));
        QVERIFY(!answer.body.contains(QStringLiteral("마인드맵")));
    }

    void stoppingSharingAgainAndDeletingReachThePublicPage()
    {
        const ShareLink made = page()->links().first();
        QVERIFY2(selectRow(made.id), qPrintable(describe()));
        QVERIFY2(press(QStringLiteral("shareRevokeButton")), qPrintable(describe()));
        QTRY_COMPARE(listed(made.id).status, QStringLiteral("revoked"));
        QVERIFY(app_->dialogs().isEmpty());
        QTRY_VERIFY(item(QStringLiteral("shareReshareButton")));
        QCOMPARE(page()->shownLinkId(), made.id);
        QCOMPARE(page()->shownLinkStatus(), QStringLiteral("중지됨"));
        QVERIFY(!item(QStringLiteral("shareCopyButton")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-shares-revoked.png")));
        PageAnswer answer = visit(made.shareUrl);
        QCOMPARE(answer.status, 410);
        QVERIFY(answer.body.contains(QStringLiteral("공유가 중지된 링크입니다")));

        QVERIFY2(press(QStringLiteral("shareReshareButton")), qPrintable(describe()));
        QCOMPARE(waitForNotice(), QStringLiteral("다시 공유했습니다."));
        QCOMPARE(app_->dialogs().first().message, QStringLiteral("새 링크를 클립보드에 복사했습니다."));
        QVERIFY(closeNotice());
        const ShareLink again = page()->links().first();
        QVERIFY(again.id != made.id);
        QCOMPARE(clipboardText(), again.shareUrl);
        QVERIFY(again.shareUrl != made.shareUrl);
        QCOMPARE(again.shareScope, DesktopShareScope::summary);
        QVERIFY(again.expiresAt && qAbs(again.createdAt.secsTo(*again.expiresAt) - 7 * 24 * 3600) < 120);
        QCOMPARE(listed(made.id).status, QStringLiteral("revoked"));
        answer = visit(again.shareUrl);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.contains(QStringLiteral("<h2>요약</h2>")));
        QVERIFY(!answer.body.contains(QStringLiteral("<h2>전사</h2>")));

        const int countBefore = int(pageLinkIds().size());
        QVERIFY2(selectRow(again.id), qPrintable(describe()));
        QVERIFY2(press(QStringLiteral("shareDeleteButton")), qPrintable(describe()));
        QCOMPARE(waitForNotice(), QStringLiteral("공유 링크 삭제"));
        QCOMPARE(app_->dialogs().first().message, again.title + QStringLiteral(" 공유 링크를 삭제할까요?"));
        app_->click(app_->dialogs().first().confirm);
        QTRY_VERIFY(!pageLinkIds().contains(again.id));
        QTRY_COMPARE(workspace_->navCount(QStringLiteral("nav-shares")), QString::number(countBefore - 1));
        QCOMPARE(visit(again.shareUrl).status, 404);
        const QList<ShareLink> inCloud = await(CloudRepository::listShareLinks());
        QVERIFY(!idsOf(inCloud).contains(again.id));
        QVERIFY(idsOf(inCloud).contains(made.id));
    }

    void theDemosExpiredAndStoppedLinksReadAsSuch()
    {
        std::optional<ShareLink> expired;
        std::optional<ShareLink> revoked;
        const QDateTime now = QDateTime::currentDateTime();
        for (const ShareLink &link : page()->links()) {
            if (!expired && link.status == QStringLiteral("active") && link.expiresAt && *link.expiresAt < now)
                expired = link;
            if (!revoked && link.status == QStringLiteral("revoked"))
                revoked = link;
        }
        QVERIFY2(expired && revoked, qPrintable(describe()));

        QVERIFY2(selectRow(expired->id), qPrintable(describe()));
        QCOMPARE(page()->shownLinkStatus(), QStringLiteral("만료됨"));
        QVERIFY(item(QStringLiteral("shareReshareButton")));
        QVERIFY(!item(QStringLiteral("shareCopyButton")));
        QVERIFY(!item(QStringLiteral("shareRevokeButton")));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-shares-expired.png")));
        const PageAnswer answer = visit(expired->shareUrl);
        QCOMPARE(answer.status, 410);
        QVERIFY(answer.body.contains(QStringLiteral("만료된 링크입니다")));

        QVERIFY2(selectRow(revoked->id), qPrintable(describe()));
        QCOMPARE(page()->shownLinkStatus(), QStringLiteral("중지됨"));
        QCOMPARE(visit(revoked->shareUrl).status, 410);
    }

    void aHandedOverNoteIsSharedWhole()
    {
        const QList<AiNote> notes = await(CloudRepository::listAiNotes());
        QVERIFY(!notes.isEmpty());
        const AiNote &note = notes.first();
        QVERIFY(!note.id.isEmpty());
        keepClearOfTheRefresh(8000);
        // As the note detail's "공유" hands it over; the display line never leaves the page.
        shell()->openShareFor(ShareTarget{DesktopShareSourceType::aiNote, note.id, note.content.title,
                                          QStringLiteral("AI 완료 녹음 %1개").arg(note.sourceCount), true});
        QVERIFY2(QTest::qWaitFor([&] { return page() && page()->pendingTitle() == note.content.title; }, 5000),
                 qPrintable(describe()));
        QCOMPARE(page()->scope(), DesktopShareScope::full);
        QCOMPARE(page()->pendingKind(), QStringLiteral("AI 노트"));

        QVERIFY2(press(QStringLiteral("shareCreateButton")), qPrintable(describe()));
        QCOMPARE(waitForNotice(), QStringLiteral("공유 링크를 만들었습니다."));
        QVERIFY(closeNotice());
        const ShareLink made = page()->links().first();
        QCOMPARE(made.sourceType, DesktopShareSourceType::aiNote);
        QCOMPARE(made.sourceId, note.id);
        QCOMPARE(clipboardText(), made.shareUrl);

        const PageAnswer answer = visit(made.shareUrl);
        QCOMPARE(answer.status, 200);
        QVERIFY(answer.body.contains(QStringLiteral("<h2>종합 요약</h2>")));
        QCOMPARE(answer.body.contains(QStringLiteral("<h2>마인드맵</h2>")), note.content.mindMap.has_value());
    }

    void failedCallsShowTheirNoticeAndKeepTheList_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("notice");
        QTest::newRow("create") << "create" << "공유 링크를 만들지 못했습니다.";
        QTest::newRow("re-share") << "reshare" << "다시 공유하지 못했습니다.";
        QTest::newRow("revoke") << "revoke" << "공유를 중지하지 못했습니다.";
        QTest::newRow("delete") << "delete" << "공유 링크를 삭제하지 못했습니다.";
    }
    void failedCallsShowTheirNoticeAndKeepTheList()
    {
        QFETCH(QString, action);
        QFETCH(QString, notice);
        const QDateTime now = QDateTime::currentDateTime();
        std::optional<ShareLink> active;
        std::optional<ShareLink> inactive;
        for (const ShareLink &link : page()->links()) {
            const bool isActive = link.status == QStringLiteral("active") && (!link.expiresAt || *link.expiresAt >= now);
            if (isActive && !active)
                active = link;
            if (!isActive && !inactive)
                inactive = link;
        }
        QVERIFY(active && inactive);

        keepClearOfTheRefresh(8000);
        if (action == QStringLiteral("create")) {
            QVERIFY2(handOver(shared_), qPrintable(describe()));
        } else {
            QVERIFY2(selectRow(action == QStringLiteral("reshare") ? inactive->id : active->id), qPrintable(describe()));
        }
        if (action == QStringLiteral("delete")) {
            QVERIFY2(press(QStringLiteral("shareDeleteButton")), qPrintable(describe()));
            QCOMPARE(waitForNotice(), QStringLiteral("공유 링크 삭제"));
        }
        const QList<ShareLink> before = page()->links();
        const QString countBefore = workspace_->navCount(QStringLiteral("nav-shares"));
        const QString clipboardBefore = clipboardText();

        QVERIFY(failNextCall());
        if (action == QStringLiteral("create"))
            QVERIFY2(press(QStringLiteral("shareCreateButton")), qPrintable(describe()));
        else if (action == QStringLiteral("reshare"))
            QVERIFY2(press(QStringLiteral("shareReshareButton")), qPrintable(describe()));
        else if (action == QStringLiteral("revoke"))
            QVERIFY2(press(QStringLiteral("shareRevokeButton")), qPrintable(describe()));
        else
            app_->click(app_->dialogs().first().confirm);

        QVERIFY(QTest::qWaitFor([&] { return !app_->dialogs().isEmpty() && app_->dialogs().first().title == notice; },
                                10000));
        QCOMPARE(app_->dialogs().first().message, QStringLiteral("잠시 후 다시 시도해 주세요."));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-shares-failed-%1.png").arg(action)));
        QVERIFY(closeNotice());
        QCOMPARE(page()->links(), before);
        QCOMPARE(clipboardText(), clipboardBefore);
        QCOMPARE(workspace_->navCount(QStringLiteral("nav-shares")), countBefore);
        QVERIFY(!page()->busy());
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eShares test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_shares.moc"

// The AI notes section through the real window, channels, application library, keyring and
// local cloud: the demo notes, a note made from two recordings of a chosen period and deleted
// again, the used-up free allowance, and a note saved as a PDF on the desktop.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "main_flutter_window.h"
#include "poppler.h"
#include "signin_harness.h"
#include "workspace/recordings/recordings_pane_state.h"

namespace {

const QString notesFunction = QStringLiteral("POST /functions/v1/cloud-recording-upload");

struct DemoNote {
    QString title;
    QString summary;
    QStringList mindMapItems;
};

// The demo notes as the local cloud was seeded with them, newest first.
QList<DemoNote> demoNotes()
{
    QFile file(QStringLiteral(E2E_DEMO_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<DemoNote> notes;
    for (const QJsonValue &value : QJsonDocument::fromJson(file.readAll()).object().value("aiNotes").toArray()) {
        const QJsonObject note = value.toObject().value("note").toObject();
        DemoNote demo{note.value("title").toString(), note.value("summary").toString(), {}};
        for (const QJsonValue &branch : note.value("mindmap").toObject().value("branches").toArray()) {
            for (const QJsonValue &item : branch.toObject().value("items").toArray())
                demo.mindMapItems << item.toString();
        }
        notes << demo;
    }
    return notes;
}

QString withoutSpaces(QString text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return text.remove(space);
}

} // namespace

class TestE2eAiNotes : public QObject {
    Q_OBJECT

    QTemporaryDir runtimeDir_;
    QTemporaryDir configHome_;
    std::unique_ptr<SignInHarness> app_;

    QQuickItem *item(const QString &objectName) const { return app_->visibleItem(objectName); }

    QObject *pageState() const
    {
        QQuickItem *section = item(QStringLiteral("sectionTitle"));
        for (QQuickItem *p = section; p; p = p->parentItem()) {
            if (QObject *state = p->findChild<QObject *>(QStringLiteral("aiNotesScreenState"),
                                                         Qt::FindDirectChildrenOnly))
                return state;
        }
        return nullptr;
    }

    QObject *detailState() const
    {
        QObject *page = pageState();
        return page ? page->property("detail").value<QObject *>() : nullptr;
    }

    // The visible items of that name, top to bottom.
    QList<QQuickItem *> itemsNamed(const QString &objectName) const
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending{app_->window()->contentItem()};
        while (!pending.isEmpty()) {
            QQuickItem *next = pending.takeFirst();
            if (next->objectName() == objectName && next->isVisible())
                found << next;
            pending << next->childItems();
        }
        std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        return found;
    }

    QStringList noteTitles() const
    {
        QStringList titles;
        for (QQuickItem *tile : itemsNamed(QStringLiteral("noteTile")))
            titles << tile->property("title").toString();
        return titles;
    }

    QString navCount(const QString &entry) const
    {
        QQuickItem *nav = item(entry);
        QQuickItem *count = nav ? nav->findChild<QQuickItem *>(QStringLiteral("navCount")) : nullptr;
        return count && count->isVisible() ? count->property("text").toString() : QString();
    }

    bool control(const QString &path, const QJsonObject &body) const { return e2e_cloud::control(path, body); }

    // Leaves the section and comes back: the page starts afresh and reads the cloud's notes.
    bool reopenSection()
    {
        app_->click(item(QStringLiteral("nav-recordings")));
        if (!app_->waitUntilDrawn(QStringLiteral("recentList"), 5000))
            return false;
        app_->click(item(QStringLiteral("nav-aiNotes")));
        return app_->waitUntilDrawn(QStringLiteral("noteList"), 5000);
    }

    // Pages the open date range dialog to a month whose grid shows that day and taps it.
    bool tapRangeDay(QDate day)
    {
        for (int step = 0; step < 3; ++step) {
            const QString title = item(QStringLiteral("rangeMonthTitle"))->property("text").toString();
            const QRegularExpressionMatch shown = QRegularExpression(QStringLiteral("(\\d+)년 (\\d+)월")).match(title);
            const QDate month(shown.captured(1).toInt(), shown.captured(2).toInt(), 1);
            const qsizetype index = RecordingsPaneState::monthGridDays(month).indexOf(day);
            if (index >= 0) {
                app_->click(item(QStringLiteral("rangeDay%1").arg(index)));
                return true;
            }
            app_->click(item(day < month ? QStringLiteral("rangePreviousMonth") : QStringLiteral("rangeNextMonth")));
        }
        return false;
    }

    QString describe() const
    {
        return app_->describe() + QStringLiteral("; notes: ") + noteTitles().join(QStringLiteral(", "));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(runtimeDir_.isValid() && configHome_.isValid());
        qputenv("XDG_RUNTIME_DIR", runtimeDir_.path().toUtf8());
        // The desktop the PDFs go to: a folder of this run, through the user-dirs setting.
        QFile dirs(configHome_.filePath(QStringLiteral("user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"" + configHome_.filePath(QStringLiteral("Desktop")).toUtf8() + "\"\n");
        dirs.close();
        qputenv("XDG_CONFIG_HOME", configHome_.path().toUtf8());

        QString error;
        QVERIFY2(e2e_cloud::start(&error), qPrintable(error));
        QVERIFY(control(QStringLiteral("/__control/usage"),
                        {{"email", demoEmail}, {"freeNoteTotalCount", 10}, {"freeNoteUsedCount", 0}}));
        e2e_keyring::clearSession();
        QCOMPARE(demoNotes().size(), 4);

        app_ = std::make_unique<SignInHarness>();
        QVERIFY2(app_->start(&error), qPrintable(error));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("signInButton"), 15000));
        QVERIFY(signInAsDemo(*app_));
    }

    void cleanupTestCase()
    {
        app_.reset();
        e2e_keyring::clearSession();
    }

    // A failed step leaves no dialog in the way of the next one.
    void cleanup()
    {
        for (int i = 0; i < 3 && app_; ++i)
            QTest::keyClick(app_->window(), Qt::Key_Escape);
        QTest::qWait(200);
    }

    void theSectionListsTheDemoNotesNewestFirst()
    {
        app_->click(item(QStringLiteral("nav-aiNotes")));
        QVERIFY2(app_->waitUntilDrawn(QStringLiteral("noteList"), 10000), qPrintable(describe()));
        QStringList expected;
        for (const DemoNote &note : demoNotes())
            expected << note.title;
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles(), expected, 10000);
        QCOMPARE(item(QStringLiteral("noteDetailTitle"))->property("text").toString(), expected.first());
        QTRY_COMPARE(navCount(QStringLiteral("nav-aiNotes")), QStringLiteral("4"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-ai-notes.png")));
    }

    void aNoteSavedAsPdfHoldsItsTitleSummaryAndMindMap()
    {
        const DemoNote note = demoNotes().first();
        app_->click(item(QStringLiteral("notePdfButton")));
        QVERIFY2(app_->waitForDialog(15000), qPrintable(describe()));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.first().title, QStringLiteral("PDF를 저장했습니다."));
        const QString path = dialogs.first().message;
        QCOMPARE(path, configHome_.filePath(QStringLiteral("Desktop/")) + note.title + QStringLiteral(".pdf"));
        QVERIFY(QFile::exists(path));
        app_->click(dialogs.first().confirm);

        QVERIFY(!poppler::renderPage(path, 1, 72, QStringLiteral("e2e-ai-note-pdf.png")).isNull());
        const QString text = withoutSpaces(poppler::pageTexts(path).join(QString()));
        QVERIFY2(text.contains(withoutSpaces(note.title)), qPrintable(text.left(400)));
        QVERIFY(text.contains(withoutSpaces(note.summary)));
        QVERIFY(!note.mindMapItems.isEmpty());
        for (const QString &mindMapItem : note.mindMapItems)
            QVERIFY2(text.contains(withoutSpaces(QStringLiteral("- ") + mindMapItem)), qPrintable(mindMapItem));
    }

    void aNoteMadeFromTwoRecordingsAppearsAndIsDeletedInTheCloud()
    {
        // The custom period from five to three days ago holds two AI-complete demo recordings.
        app_->click(item(QStringLiteral("periodChip3")));
        QVERIFY(app_->waitUntilDrawn(QStringLiteral("rangeMonthTitle"), 5000));
        const QDate today = QDate::currentDate();
        QVERIFY(tapRangeDay(today.addDays(-5)));
        QVERIFY(tapRangeDay(today.addDays(-3)));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-ai-notes-date-range.png")));
        app_->click(item(QStringLiteral("rangeApplyButton")));
        QTRY_VERIFY(!item(QStringLiteral("rangeMonthTitle")));
        QObject *page = pageState();
        QVERIFY(page);
        QTRY_COMPARE(page->property("candidateCountText").toString(), QStringLiteral("포함할 AI 완료 녹음 2개"));

        // Both are chosen; one is taken out and put back by hand. The list lets go of the rows
        // that left when it next lays itself out.
        QTRY_COMPARE(itemsNamed(QStringLiteral("sourceTile")).size(), 2);
        QList<QQuickItem *> tiles = itemsNamed(QStringLiteral("sourceTile"));
        app_->click(tiles[0]);
        QTRY_VERIFY(!itemsNamed(QStringLiteral("sourceTile"))[0]->property("selected").toBool());
        app_->click(itemsNamed(QStringLiteral("sourceTile"))[0]);
        QTRY_VERIFY(itemsNamed(QStringLiteral("sourceTile"))[0]->property("selected").toBool());
        tiles = itemsNamed(QStringLiteral("sourceTile"));
        QVERIFY(tiles[1]->property("selected").toBool());
        QStringList chosen{tiles[0]->property("title").toString(), tiles[1]->property("title").toString()};
        QTRY_COMPARE(page->property("canGenerate").toBool(), true);
        const int requestsBefore = e2e_cloud::logCount(notesFunction);
        app_->click(item(QStringLiteral("generateNoteButton")));
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles().size(), 5, 15000);
        QCOMPARE(noteTitles().first(), QStringLiteral("선택 기간 종합 정리"));
        QVERIFY(e2e_cloud::logCount(notesFunction) > requestsBefore);

        QObject *detail = detailState();
        QCOMPARE(detail->property("title").toString(), QStringLiteral("선택 기간 종합 정리"));
        QVERIFY(!detail->property("summary").toString().isEmpty());
        QVERIFY(!detail->property("themes").toStringList().isEmpty());
        // The server's own mind map: its centre is the note's title.
        QCOMPARE(detail->property("mindMapCenter").toString(), QStringLiteral("선택 기간 종합 정리"));
        QVERIFY(detail->property("subtitle").toString().startsWith(QStringLiteral("녹음 2개 · ")));
        QVERIFY(detail->property("subtitle").toString().endsWith(QStringLiteral(" · 종합 정리")));
        QStringList related;
        for (const QVariant &row : detail->property("relatedRecordings").toList())
            related << row.toMap().value("title").toString();
        std::sort(related.begin(), related.end());
        std::sort(chosen.begin(), chosen.end());
        QCOMPARE(related, chosen);
        QTRY_COMPARE(navCount(QStringLiteral("nav-aiNotes")), QStringLiteral("5"));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-ai-notes-created.png")));

        // Read back from the cloud, the same note carries its creation date instead of its range.
        const QString summary = detail->property("summary").toString();
        const QStringList themes = detail->property("themes").toStringList();
        QVERIFY(reopenSection());
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles().size(), 5, 10000);
        QCOMPARE(noteTitles().first(), QStringLiteral("선택 기간 종합 정리"));
        detail = detailState();
        QCOMPARE(detail->property("summary").toString(), summary);
        QCOMPARE(detail->property("themes").toStringList(), themes);
        QCOMPARE(detail->property("subtitle").toString(),
                 QStringLiteral("녹음 2개 · ") + today.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" · 종합 정리"));

        // Deleted through the row's button and the confirmation.
        const QList<QQuickItem *> deleteButtons = itemsNamed(QStringLiteral("noteDeleteButton"));
        QVERIFY(!deleteButtons.isEmpty());
        app_->click(deleteButtons.first());
        QVERIFY(app_->waitForDialog(5000));
        QCOMPARE(app_->dialogs().first().title, QStringLiteral("AI 노트를 삭제할까요?"));
        QCOMPARE(app_->dialogs().first().message,
                 QStringLiteral("선택 기간 종합 정리\n\n삭제하면 클라우드에 저장된 AI 노트도 함께 삭제됩니다."));
        app_->click(app_->dialogs().first().confirm);
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles().size(), 4, 10000);
        QVERIFY(!noteTitles().contains(QStringLiteral("선택 기간 종합 정리")));
        QTRY_COMPARE(navCount(QStringLiteral("nav-aiNotes")), QStringLiteral("4"));

        // What the cloud holds: a fresh page reads it.
        QVERIFY(reopenSection());
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles().size(), 4, 10000);
        QVERIFY(!noteTitles().contains(QStringLiteral("선택 기간 종합 정리")));
    }

    void withTheFreeAllowanceUsedUpTheQuotaMessageAndNothingCreated()
    {
        QVERIFY(control(QStringLiteral("/__control/usage"),
                        {{"email", demoEmail}, {"freeNoteTotalCount", 3}, {"freeNoteUsedCount", 3}}));
        QVERIFY(item(QStringLiteral("generateNoteButton"))->isEnabled());
        app_->click(item(QStringLiteral("generateNoteButton")));
        QVERIFY2(app_->waitForDialog(10000), qPrintable(describe()));
        const auto dialogs = app_->dialogs();
        QCOMPARE(dialogs.first().title, QStringLiteral("AI 노트를 생성하지 못했습니다."));
        QCOMPARE(dialogs.first().message,
                 QStringLiteral("무료 AI 노트 생성 횟수를 모두 사용했습니다.\n맴버쉽 전환 후 계속 이용할 수 있습니다."));
        QVERIFY(app_->saveScreenshot(QStringLiteral("e2e-ai-notes-quota.png")));
        app_->click(dialogs.first().confirm);
        QTRY_VERIFY(item(QStringLiteral("generateNoteButton"))->isEnabled());
        QCOMPARE(noteTitles().size(), 4);

        QVERIFY(reopenSection());
        QTRY_COMPARE_WITH_TIMEOUT(noteTitles().size(), 4, 10000);
        QTRY_COMPARE(navCount(QStringLiteral("nav-aiNotes")), QStringLiteral("4"));
    }
};

int main(int argc, char *argv[])
{
    useVirtualScreen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("CORVANTA AI"));
    TestE2eAiNotes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_e2e_ai_notes.moc"

// The AI notes' text rules: bullets, the mind map built from a note, the note's dates and
// lines, what sharing hands over and what its PDF holds.
#include <QTest>

#include "workspace/ai_notes/note_detail_state.h"
#include "workspace/ai_notes/note_digest.h"
#include "workspace/ai_notes/note_pdf_export.h"
#include "workspace/ai_notes/note_texts.h"
#include "workspace_fixtures.h"

namespace {

CloudRecording aiRecording(const QString &id, const QString &fileName, const QDateTime &recordedAt)
{
    return makeRecording(id, fileName, recordedAt, 1048576, true);
}

NoteItem noteWith(const QStringList &themes, const QString &decisions, const QList<CloudRecording> &recordings)
{
    NoteItem note;
    note.id = QStringLiteral("n1");
    note.title = QStringLiteral("이번 주 회의록");
    note.subtitle = QStringLiteral("녹음 3개 · 2025.03.07 · 회의록");
    note.sourceCount = 3;
    note.themes = themes;
    note.decisions = decisions;
    note.recordings = recordings;
    return note;
}

MindMapBranch branch(const QString &title, const QStringList &items)
{
    return MindMapBranch{title, items};
}

} // namespace

class TestNoteRules : public QObject {
    Q_OBJECT

private slots:
    void bulletsSplitAtLineBreaksDotsAndHyphens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("hyphen lines") << "- 예산 확정\n- 일정 조정" << QStringList{"예산 확정", "일정 조정"};
        QTest::newRow("bullet and middle dot") << "• 첫째 · 둘째" << QStringList{"첫째", "둘째"};
        QTest::newRow("hyphens only") << "- - ---" << QStringList{};
        QTest::newRow("hyphen inside a word") << "2025-03-07 회의" << QStringList{"2025", "03", "07 회의"};
        QTest::newRow("carriage returns and blank lines") << "\r\n  가  \r\n\r\n나\r" << QStringList{"가", "나"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("other dashes stay") << "가 – 나 — 다" << QStringList{"가 – 나 — 다"};
        QTest::newRow("one item, spaces around") << "  단일 항목  " << QStringList{"단일 항목"};
    }

    void bulletsSplitAtLineBreaksDotsAndHyphens()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(splitNoteBullets(text), items);
    }

    void aStoredMindMapWithBranchesIsShownAsSent()
    {
        NoteItem note = noteWith({"A"}, "- 결정", {});
        note.mindMap = MindMap{QStringLiteral("서버 중심"), {branch("출시", {"베타", "회귀 테스트", "문서"})}};
        QCOMPARE(noteMindMapBranches(note), *note.mindMap);
    }

    void theFallbackIsBuiltAroundTheTitle_data()
    {
        QTest::addColumn<std::optional<MindMap>>("stored");
        QTest::addColumn<QStringList>("themes");
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<int>("recordingCount");
        QTest::addColumn<QList<MindMapBranch>>("branches");

        const QStringList three{"주간 회의", "고객 인터뷰", "2025.03.07 09:30"};
        QTest::newRow("themes, decisions, recordings")
            << std::optional<MindMap>() << QStringList{"A", "B", "C", "D", "E"} << "- 예산 확정\n- 일정 조정" << 3
            << QList<MindMapBranch>{branch("반복 주제", {"A", "B", "C", "D"}), branch("결정사항", {"예산 확정", "일정 조정"}),
                                    branch("관련 녹음", three)};
        QTest::newRow("stored centre without branches")
            << std::optional(MindMap{QStringLiteral("서버 중심"), {}}) << QStringList{"A"} << "" << 0
            << QList<MindMapBranch>{branch("반복 주제", {"A"})};
        QTest::newRow("decisions of separators only")
            << std::optional<MindMap>() << QStringList{} << " - · - " << 1
            << QList<MindMapBranch>{branch("관련 녹음", {"주간 회의"})};
        QTest::newRow("six decisions, eight recordings")
            << std::optional<MindMap>() << QStringList{} << "1\n2\n3\n4\n5\n6" << 8
            << QList<MindMapBranch>{branch("결정사항", {"1", "2", "3", "4"}),
                                    branch("관련 녹음", three + QStringList{"녹음 4"})};
        QTest::newRow("nothing at all") << std::optional<MindMap>() << QStringList{} << "   " << 0
                                        << QList<MindMapBranch>{};
    }

    void theFallbackIsBuiltAroundTheTitle()
    {
        QFETCH(std::optional<MindMap>, stored);
        QFETCH(QStringList, themes);
        QFETCH(QString, decisions);
        QFETCH(int, recordingCount);
        QFETCH(QList<MindMapBranch>, branches);
        const QStringList fileNames{"주간 회의.wav", "고객 인터뷰.m4a", "20250307093000.wav"};
        QList<CloudRecording> recordings;
        for (int i = 0; i < recordingCount; ++i)
            recordings << aiRecording(QStringLiteral("r%1").arg(i),
                                      i < fileNames.size() ? fileNames[i] : QStringLiteral("녹음 %1.wav").arg(i + 1),
                                      at(2025, 3, 1 + i, 9));
        NoteItem note = noteWith(themes, decisions, recordings);
        note.mindMap = stored;

        const MindMap shown = noteMindMapBranches(note);
        QCOMPARE(shown.center, note.title);
        QCOMPARE(shown.branches, branches);
    }

    void noteDatesAndRanges()
    {
        QCOMPARE(formatNoteDate(at(2025, 3, 7, 9, 5)), QStringLiteral("2025.03.07"));
        QCOMPARE(noteRangeText({}), QString());
        QCOMPARE(noteRangeText({aiRecording("a", "a.wav", at(2025, 3, 1, 9)), aiRecording("b", "b.wav", at(2025, 3, 1, 18))}),
                 QStringLiteral("2025.03.01"));
        QCOMPARE(noteRangeText({aiRecording("a", "a.wav", at(2025, 3, 1, 9)), aiRecording("b", "b.wav", at(2025, 3, 15))}),
                 QStringLiteral("2025.03.01-2025.03.15"));
    }

    void periodLabels_data()
    {
        QTest::addColumn<std::optional<NoteRange>>("range");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << std::optional<NoteRange>() << "날짜 선택 안 됨";
        QTest::newRow("one day") << std::optional(NoteRange{at(2025, 3, 5), at(2025, 3, 5, 23, 59)}) << "3월 5일";
        QTest::newRow("a week") << std::optional(NoteRange{at(2025, 3, 3), at(2025, 3, 9, 23, 59)})
                                << "3월 3일 ~ 3월 9일";
        QTest::newRow("over the new year") << std::optional(NoteRange{at(2024, 12, 30), at(2025, 1, 2)})
                                           << "12월 30일 ~ 1월 2일";
    }

    void periodLabels()
    {
        QFETCH(std::optional<NoteRange>, range);
        QFETCH(QString, label);
        QCOMPARE(notePeriodLabel(range), label);
    }

    void sourceLinesSayWhatARecordingHas_data()
    {
        QTest::addColumn<int>("transcripts");
        QTest::addColumn<int>("summaries");
        QTest::addColumn<bool>("mindMap");
        QTest::addColumn<QString>("line");
        QTest::newRow("all three") << 12 << 2 << true << "03.07 09:05 · 전사/요약/마인드맵";
        QTest::newRow("nothing counted") << 0 << 0 << false << "03.07 09:05 · AI";
        QTest::newRow("mind map only") << 0 << 0 << true << "03.07 09:05 · AI/마인드맵";
        QTest::newRow("summary without transcript") << 0 << 1 << false << "03.07 09:05 · AI/요약";
    }

    void sourceLinesSayWhatARecordingHas()
    {
        QFETCH(int, transcripts);
        QFETCH(int, summaries);
        QFETCH(bool, mindMap);
        QFETCH(QString, line);
        CloudRecording recording = aiRecording("r", "r.wav", at(2025, 3, 7, 9, 5));
        recording.transcriptCount = transcripts;
        recording.summaryCount = summaries;
        recording.hasMindmap = mindMap;
        QCOMPARE(noteSourceLine(recording), line);
    }

    void sharingNeedsAnIdAndRepeatsTheCount()
    {
        NoteItem note = noteWith({}, {}, {});
        note.subtitle = QStringLiteral("녹음 3개 · 2025.03.07 · 종합 정리");
        const std::optional<ShareTarget> target = noteShareTarget(note);
        QVERIFY(target);
        QCOMPARE(target->sourceType, DesktopShareSourceType::aiNote);
        QCOMPARE(target->sourceId, QStringLiteral("n1"));
        QCOMPARE(target->title, QStringLiteral("이번 주 회의록"));
        QCOMPARE(target->subtitle, QStringLiteral("AI 완료 녹음 3개 · 녹음 3개 · 2025.03.07 · 종합 정리"));
        QVERIFY(target->hasAiResult);

        note.id = QString();
        QCOMPARE(noteShareTarget(note), std::nullopt);
        note.id.reset();
        QCOMPARE(noteShareTarget(note), std::nullopt);
    }

    void thePdfHoldsSixSectionsInOrder()
    {
        NoteItem note = noteWith({"베타 출시", "고객 피드백"}, "- 신규 기능 중단\n- 메일 시제품", {});
        note.summary = QStringLiteral("이번 주에는 출시 준비를 논의했습니다.");
        note.recordings = {aiRecording("r1", "주간 회의.wav", at(2025, 3, 3, 10, 0)),
                           makeRecording("r2", "20250305140500.wav", at(2025, 3, 5, 14, 5))};
        note.mindMap = MindMap{QStringLiteral("이번 주 회의"),
                               {branch("출시", {"베타", "회귀 테스트"}), branch("신제품", {"회의록 메일"})}};

        const QList<PdfSection> sections = notePdfSections(note);
        const QList<PdfSection> expected{
            {"노트 정보", "제목: 이번 주 회의록\n범위: 녹음 3개 · 2025.03.07 · 회의록\n관련 녹음: 3개", std::nullopt},
            {"종합 요약", "이번 주에는 출시 준비를 논의했습니다.", std::nullopt},
            {"반복해서 나온 주제", "베타 출시\n고객 피드백", std::nullopt},
            {"결정사항", "- 신규 기능 중단\n- 메일 시제품", std::nullopt},
            {"마인드맵", "이번 주 회의\n\n출시\n- 베타\n- 회귀 테스트\n\n신제품\n- 회의록 메일", std::nullopt},
            {"관련 녹음", "주간 회의 · 03.03 10:00 · AI 완료\n2025.03.05 14:05 · 03.05 14:05 · 음성", std::nullopt},
        };
        QCOMPARE(sections.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(sections[i], expected[i]);
    }

    void anEmptyNoteStillHasEverySectionAndItsFallbackMindMap()
    {
        NoteItem note = noteWith({}, {}, {aiRecording("r1", "주간 회의.wav", at(2025, 3, 3, 10, 0))});
        note.title = QStringLiteral("회의/정리");
        const QList<PdfSection> sections = notePdfSections(note);
        QStringList titles;
        for (const PdfSection &section : sections)
            titles << section.title;
        QCOMPARE(titles, (QStringList{"노트 정보", "종합 요약", "반복해서 나온 주제", "결정사항", "마인드맵", "관련 녹음"}));
        QCOMPARE(sections[1].body, QString());
        QCOMPARE(sections[2].body, QString());
        QCOMPARE(sections[3].body, QString());
        QCOMPARE(sections[4].body, QStringLiteral("회의/정리\n\n관련 녹음\n- 주간 회의"));
        // The host cleans the file name; the app sends the title as it is.
        QCOMPARE(notePdfTitle(note), QStringLiteral("회의/정리"));
        QCOMPARE(notePdfFileName(note), QStringLiteral("회의/정리.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestNoteRules)
#include "test_note_rules.moc"

#include <QtTest>

#include "cloud/models/ai_note.h"
#include "json_literal.h"
#include "scoped_time_zone.h"
#include "cloud/models/share_enums.h"
#include "cloud/models/share_link.h"

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(DesktopShareSourceType)
Q_DECLARE_METATYPE(DesktopShareScope)
Q_DECLARE_METATYPE(DesktopShareExpiry)

class TestNoteShareModels : public QObject {
    Q_OBJECT

private slots:
    void aiNote()
    {
        ScopedTimeZone zone("KST-9");
        const auto note = AiNote::fromJson(jsonLiteral(
            "{'id': 'n1', 'period': 'week', 'mode': 'meeting', 'sourceCount': '3',"
            " 'sourceRecordingIds': ['r1', 2, '  ', null, ' r3 '],"
            " 'createdAt': '2025-03-07T01:00:00Z',"
            " 'note': {'id': 'c1', 'title': '주간 회의', 'summary': '요약', 'themes': ['예산', ''],"
            "          'decisions': '- 승인\\n- 보류',"
            "          'mindmap': {'center': '회의', 'branches': [{'title': '예산', 'items': ['증액', 5]}]}}}"));
        QCOMPARE(note.id, "n1");
        QCOMPARE(note.sourceRecordingIds, (QStringList{"r1", "2", " r3 "}));
        QCOMPARE(note.sourceCount, 3);
        QCOMPARE(note.mode, "meeting");
        QCOMPARE(note.createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(note.createdAt.toString(Qt::ISODate), "2025-03-07T10:00:00");
        QCOMPARE(note.content.id, std::optional<QString>("c1"));
        QCOMPARE(note.content.title, "주간 회의");
        QCOMPARE(note.content.summary, "요약");
        QCOMPARE(note.content.themes, QStringList{"예산"});
        QCOMPARE(note.content.decisions, "- 승인\n- 보류");
        QVERIFY(note.content.mindMap.has_value());
        QCOMPARE(note.content.mindMap->center, "회의");
        QCOMPARE(note.content.mindMap->branches,
                 (QList<MindMapBranch>{MindMapBranch{"예산", QStringList{"증액", "5"}}}));
    }

    void aiNoteDefaults_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("no note") << "{'id': 'n1'}";
        QTest::newRow("note is text") << "{'id': 'n1', 'note': 'hello', 'createdAt': 'later'}";
        QTest::newRow("note is list") << "{'id': 'n1', 'note': [1], 'sourceRecordingIds': 'r1', 'mode': null}";
    }
    void aiNoteDefaults()
    {
        QFETCH(QString, reply);
        const QDateTime before = QDateTime::currentDateTime();
        const auto note = AiNote::fromJson(jsonLiteral(reply));
        const AiNoteContent empty = AiNoteContent::fromJson(supabase::Json::object());
        QCOMPARE(note.content, empty);
        QVERIFY(!empty.id.has_value());
        QCOMPARE(empty.title, "AI 노트");
        QCOMPARE(empty.summary, "");
        QVERIFY(empty.themes.isEmpty());
        QCOMPARE(empty.decisions, "");
        QVERIFY(!empty.mindMap.has_value());
        QVERIFY(note.sourceRecordingIds.isEmpty());
        QCOMPARE(note.sourceCount, 0);
        QCOMPARE(note.mode, "digest");
        QVERIFY(note.createdAt >= before && note.createdAt <= QDateTime::currentDateTime());
    }

    void noteContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("id"); // "<none>" for no id
        QTest::addColumn<QString>("decisions");
        QTest::addColumn<bool>("hasMindMap");
        QTest::newRow("id wins over noteId") << "{'id': 'a', 'noteId': 'b'}" << "a" << "" << false;
        QTest::newRow("noteId when id is missing") << "{'noteId': 'b'}" << "b" << "" << false;
        QTest::newRow("noteId when id is null") << "{'id': null, 'noteId': 7}" << "7" << "" << false;
        QTest::newRow("empty id is kept") << "{'id': '', 'noteId': 'b'}" << "" << "" << false;
        QTest::newRow("neither") << "{}" << "<none>" << "" << false;
        QTest::newRow("decisions as list become its text form")
            << "{'decisions': ['승인', '보류']}" << "<none>" << "[승인, 보류]" << false;
        QTest::newRow("mind map must be an object") << "{'mindmap': ['a']}" << "<none>" << "" << false;
        QTest::newRow("empty mind map object") << "{'mindmap': {}}" << "<none>" << "" << true;
    }
    void noteContent()
    {
        QFETCH(QString, content);
        QFETCH(QString, id);
        QFETCH(QString, decisions);
        QFETCH(bool, hasMindMap);
        const auto read = AiNoteContent::fromJson(jsonLiteral(content));
        QCOMPARE(read.id.value_or("<none>"), id);
        QCOMPARE(read.decisions, decisions);
        QCOMPARE(read.mindMap.has_value(), hasMindMap);
    }

    void mindMap()
    {
        const auto map = MindMap::fromJson(jsonLiteral(
            "{'branches': [{'title': '   ', 'items': ['x']}, {'title': '일정'}, 'branch', null,"
            " {'items': ['y']}, {'title': 3, 'items': {'a': 1}}, {'title': ' 예산 ', 'items': [' ', 'a']}]}"));
        QCOMPARE(map.center, "AI 노트");
        QCOMPARE(map.branches, (QList<MindMapBranch>{MindMapBranch{"일정", {}}, MindMapBranch{"3", {}},
                                                     MindMapBranch{" 예산 ", QStringList{"a"}}}));
        QVERIFY(MindMap::fromJson(jsonLiteral("{'branches': {'title': 'a'}}")).branches.isEmpty());
    }

    void shareLink()
    {
        ScopedTimeZone zone("KST-9");
        const auto link = ShareLink::fromJson(jsonLiteral(
            "{'id': 'l1', 'sourceType': 'ai_note', 'sourceId': 'n1', 'title': '주간 회의.M4A',"
            " 'shareScope': 'transcript_summary', 'shareUrl': 'https://example.test/s/abc', 'status': 'revoked',"
            " 'expiresAt': '2025-03-08T02:00:00Z', 'createdAt': '2025-03-01T02:00:00.500Z'}"));
        QCOMPARE(link.id, "l1");
        QCOMPARE(link.sourceType, DesktopShareSourceType::aiNote);
        QCOMPARE(link.sourceId, "n1");
        QCOMPARE(link.title, "주간 회의");
        QCOMPARE(link.shareScope, DesktopShareScope::transcriptSummary);
        QCOMPARE(link.shareUrl, "https://example.test/s/abc");
        QCOMPARE(link.status, "revoked");
        QVERIFY(link.expiresAt.has_value());
        QCOMPARE(link.expiresAt->timeSpec(), Qt::LocalTime);
        QCOMPARE(link.expiresAt->toString(Qt::ISODate), "2025-03-08T11:00:00");
        QCOMPARE(link.createdAt.toString(Qt::ISODateWithMs), "2025-03-01T11:00:00.500");
    }

    void shareLinkDefaults_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty") << "{}";
        QTest::newRow("nulls") << "{'sourceType': null, 'shareScope': null, 'expiresAt': null, 'createdAt': null}";
        QTest::newRow("ill-typed")
            << "{'sourceType': 1, 'shareScope': ['full'], 'expiresAt': 'never', 'createdAt': false}";
    }
    void shareLinkDefaults()
    {
        QFETCH(QString, reply);
        const QDateTime before = QDateTime::currentDateTime();
        const auto link = ShareLink::fromJson(jsonLiteral(reply));
        QCOMPARE(link.id, "");
        QCOMPARE(link.sourceType, DesktopShareSourceType::recording);
        QCOMPARE(link.sourceId, "");
        QCOMPARE(link.title, "공유 링크");
        QCOMPARE(link.shareScope, DesktopShareScope::summary);
        QCOMPARE(link.shareUrl, "");
        QCOMPARE(link.status, "active");
        QVERIFY(!link.expiresAt.has_value()); // never expires
        QVERIFY(link.createdAt >= before && link.createdAt <= QDateTime::currentDateTime());
    }

    void stripAudioExtension_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("mp3") << "회의.mp3" << "회의";
        QTest::newRow("capital M4A") << "회의.M4A" << "회의";
        QTest::newRow("mixed case wav") << "회의.WaV" << "회의";
        QTest::newRow("only the last of two") << "회의.mp3.mp3" << "회의.mp3";
        QTest::newRow("other extension") << "회의.ogg" << "회의.ogg";
        QTest::newRow("not at the end") << "회의.mp3 사본" << "회의.mp3 사본";
        QTest::newRow("no dot") << "회의mp3" << "회의mp3";
        QTest::newRow("trailing newline is not the end") << "회의.mp3\n" << "회의.mp3\n";
        QTest::newRow("extension alone") << ".wav" << "";
        QTest::newRow("empty") << "" << "";
    }
    void stripAudioExtension()
    {
        QFETCH(QString, title);
        QFETCH(QString, stripped);
        QCOMPARE(::stripAudioExtension(title), stripped);
    }

    void parseShareScope_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<DesktopShareScope>("scope");
        QTest::newRow("summary") << "summary" << DesktopShareScope::summary;
        QTest::newRow("transcript_summary") << "transcript_summary" << DesktopShareScope::transcriptSummary;
        QTest::newRow("full") << "full" << DesktopShareScope::full;
        QTest::newRow("the name is no wire value") << "transcriptSummary" << DesktopShareScope::summary;
        QTest::newRow("case matters") << "FULL" << DesktopShareScope::summary;
        QTest::newRow("spaces matter") << " full" << DesktopShareScope::summary;
        QTest::newRow("empty") << "" << DesktopShareScope::summary;
    }
    void parseShareScope()
    {
        QFETCH(QString, wire);
        QFETCH(DesktopShareScope, scope);
        QCOMPARE(::parseShareScope(wire), scope);
    }

    void parseShareSourceType_data()
    {
        QTest::addColumn<QString>("wire");
        QTest::addColumn<DesktopShareSourceType>("type");
        QTest::newRow("ai_note") << "ai_note" << DesktopShareSourceType::aiNote;
        QTest::newRow("recording") << "recording" << DesktopShareSourceType::recording;
        QTest::newRow("the name is no wire value") << "aiNote" << DesktopShareSourceType::recording;
        QTest::newRow("empty") << "" << DesktopShareSourceType::recording;
    }
    void parseShareSourceType()
    {
        QFETCH(QString, wire);
        QFETCH(DesktopShareSourceType, type);
        QCOMPARE(::parseShareSourceType(wire), type);
    }

    void sourceTypeValues_data()
    {
        QTest::addColumn<DesktopShareSourceType>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");
        QTest::newRow("recording") << DesktopShareSourceType::recording << 0
                                   << "DesktopShareSourceType.recording" << "recording" << "녹음";
        QTest::newRow("aiNote") << DesktopShareSourceType::aiNote << 1 << "DesktopShareSourceType.aiNote"
                                << "ai_note" << "AI 노트";
    }
    void sourceTypeValues()
    {
        QFETCH(DesktopShareSourceType, value);
        QFETCH(int, index);
        QFETCH(QString, textForm);
        QFETCH(QString, wire);
        QFETCH(QString, label);
        QCOMPARE(shareSourceTypeValues[size_t(index)], value);
        QCOMPARE(shareTextForm(value), textForm);
        QCOMPARE(shareWireValue(value), wire);
        QCOMPARE(shareLabel(value), label);
        QCOMPARE(::parseShareSourceType(wire), value);
    }

    void scopeValues_data()
    {
        QTest::addColumn<DesktopShareScope>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("label");
        QTest::newRow("summary") << DesktopShareScope::summary << 0 << "DesktopShareScope.summary" << "summary"
                                 << "요약만";
        QTest::newRow("transcriptSummary") << DesktopShareScope::transcriptSummary << 1
                                           << "DesktopShareScope.transcriptSummary" << "transcript_summary"
                                           << "전사+요약";
        QTest::newRow("full") << DesktopShareScope::full << 2 << "DesktopShareScope.full" << "full" << "전체";
    }
    void scopeValues()
    {
        QFETCH(DesktopShareScope, value);
        QFETCH(int, index);
        QFETCH(QString, textForm);
        QFETCH(QString, wire);
        QFETCH(QString, label);
        QCOMPARE(shareScopeValues[size_t(index)], value);
        QCOMPARE(shareTextForm(value), textForm);
        QCOMPARE(shareWireValue(value), wire);
        QCOMPARE(shareLabel(value), label);
        QCOMPARE(::parseShareScope(wire), value);
    }

    void expiryValues_data()
    {
        QTest::addColumn<DesktopShareExpiry>("value");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("textForm");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("hours"); // -1: never expires
        QTest::newRow("oneDay") << DesktopShareExpiry::oneDay << 0 << "DesktopShareExpiry.oneDay" << "24시간" << 24;
        QTest::newRow("sevenDays") << DesktopShareExpiry::sevenDays << 1 << "DesktopShareExpiry.sevenDays" << "7일"
                                   << 7 * 24;
        QTest::newRow("thirtyDays") << DesktopShareExpiry::thirtyDays << 2 << "DesktopShareExpiry.thirtyDays"
                                    << "30일" << 30 * 24;
        QTest::newRow("unlimited") << DesktopShareExpiry::unlimited << 3 << "DesktopShareExpiry.unlimited"
                                   << "무기한" << -1;
    }
    void expiryValues()
    {
        QFETCH(DesktopShareExpiry, value);
        QFETCH(int, index);
        QFETCH(QString, textForm);
        QFETCH(QString, label);
        QFETCH(int, hours);
        QCOMPARE(shareExpiryValues[size_t(index)], value);
        QCOMPARE(shareTextForm(value), textForm);
        QCOMPARE(shareLabel(value), label);
        const auto duration = shareExpiryDuration(value);
        QCOMPARE(duration.has_value(), hours >= 0);
        if (duration)
            QCOMPARE(duration->count(), hours);
    }
};

QTEST_GUILESS_MAIN(TestNoteShareModels)
#include "test_note_share_models.moc"

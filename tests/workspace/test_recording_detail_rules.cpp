// The detail pane's pure rules: clamping and progress, the sentence under a position, the
// mind-map decoding, the waveform's bars, the PDF's lines and sections and the transcript's
// scroll target.
#include <QBuffer>
#include <QTest>

#include "workspace/recording_detail/mind_map_image.h"
#include "workspace/recording_detail/playback_rules.h"
#include "workspace/recording_detail/recording_pdf.h"
#include "workspace/recording_detail/transcript_list_state.h"
#include "workspace/recording_detail/waveform_painter.h"
#include "workspace_fixtures.h"

using namespace std::chrono_literals;
using std::chrono::milliseconds;

Q_DECLARE_METATYPE(QList<qint64>)

namespace {

QList<TranscriptSegment> segmentsAt(const QList<qint64> &starts)
{
    QList<TranscriptSegment> segments;
    for (qint64 start : starts)
        segments.append({QStringLiteral("화자"), QStringLiteral("말"), milliseconds(start)});
    return segments;
}

QStringList titlesOf(const QList<PdfSection> &sections)
{
    QStringList titles;
    for (const PdfSection &section : sections)
        titles << section.title;
    return titles;
}

} // namespace

class TestRecordingDetailRules : public QObject {
    Q_OBJECT

private slots:
    void clampAndProgress()
    {
        QCOMPARE(clampToDuration(-1ms, 60000ms), 0ms);
        QCOMPARE(clampToDuration(70000ms, 60000ms), 60000ms);
        QCOMPARE(clampToDuration(70000ms, 0ms), 70000ms); // unknown duration: as given
        QCOMPARE(clampToDuration(30000ms, 60000ms), 30000ms);
        QCOMPARE(playbackProgress(30000ms, 60000ms), 0.5);
        QCOMPARE(playbackProgress(90000ms, 60000ms), 1.0);
        QCOMPARE(playbackProgress(-5ms, 60000ms), 0.0);
        QCOMPARE(playbackProgress(5000ms, 0ms), 0.0);
        QCOMPARE(seekFractionTarget(std::nan(""), 60000ms), std::optional(0ms));
    }

    void activeSegmentIndexAt_data()
    {
        QTest::addColumn<QList<qint64>>("starts");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<int>("index");
        QTest::newRow("no transcript") << QList<qint64>{} << 2000LL << -1;
        QTest::newRow("before the first start counts as the first") << QList<qint64>{5000, 9000} << 2000LL << 0;
        QTest::newRow("exactly at a start") << QList<qint64>{0, 4000, 9000} << 4000LL << 1;
        QTest::newRow("between starts") << QList<qint64>{0, 4000, 9000} << 8999LL << 1;
        QTest::newRow("after the last") << QList<qint64>{0, 4000, 9000} << 600000LL << 2;
        QTest::newRow("equal starts: the last of them") << QList<qint64>{0, 5000, 5000, 9000} << 5000LL << 2;
        // Out of order: the last in list order whose start is at or before the position.
        QTest::newRow("unsorted: walked from the end") << QList<qint64>{0, 10000, 5000} << 7000LL << 2;
        QTest::newRow("unsorted: later list entry wins") << QList<qint64>{0, 10000, 5000} << 12000LL << 2;
        QTest::newRow("unsorted: none at or before") << QList<qint64>{8000, 3000} << 1000LL << 0;
    }

    void activeSegmentIndexAt()
    {
        QFETCH(QList<qint64>, starts);
        QFETCH(qint64, position);
        QFETCH(int, index);
        QCOMPARE(SegmentTimeline(segmentsAt(starts)).indexAt(milliseconds(position)), index);
    }

    void aLongTranscriptIsSearchedByHalving()
    {
        QList<qint64> starts;
        for (qint64 i = 0; i < 10000; ++i)
            starts << i * 700;
        const SegmentTimeline timeline(segmentsAt(starts));
        QCOMPARE(timeline.indexAt(699ms), 0);
        QCOMPARE(timeline.indexAt(700ms), 1);
        QCOMPARE(timeline.indexAt(milliseconds(9999 * 700 - 1)), 9998);
        QCOMPARE(timeline.indexAt(milliseconds(9999 * 700)), 9999);
    }

    void decodeMindMapImage_data()
    {
        const QByteArray png("\x89PNG\r\n", 6);
        const QString plain = QString::fromLatin1(png.toBase64());
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        QTest::newRow("plain") << plain << false << png << true;
        QTest::newRow("data URL prefix") << "data:image/png;base64," + plain << false << png << true;
        QTest::newRow("several commas: after the last") << "a,b,c, " + plain + " " << false << png << true;
        QTest::newRow("surrounding space") << "\n  " + plain + "\t" << false << png << true;
        QTest::newRow("spaces only are blank") << "   " << true << QByteArray() << false;
        QTest::newRow("empty") << "" << true << QByteArray() << false;
        QTest::newRow("outside the alphabet") << "iVBO*w0K" << false << QByteArray() << false;
        QTest::newRow("not a multiple of four") << "iVBORw0" << false << QByteArray() << false;
        QTest::newRow("padding inside") << "iV=ORw0K" << false << QByteArray() << false;
        QTest::newRow("line break inside") << "iVBO\nRw0K" << false << QByteArray() << false;
        QTest::newRow("non-ASCII") << QStringLiteral("iVBO한w0K") << false << QByteArray() << false;
        QTest::newRow("nothing after the comma") << "data:image/png;base64," << false << QByteArray("") << true;
    }

    void decodeMindMapImage()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        QCOMPARE(isBlankMindMapText(text), blank);
        const std::optional<QByteArray> decoded = ::decodeMindMapImage(text);
        QCOMPARE(decoded.has_value(), decodes);
        if (decodes)
            QCOMPARE(*decoded, bytes);
    }

    void bytesThatAreNoPictureGiveNoPicture()
    {
        QVERIFY(mindMapPicture(QString::fromLatin1(QByteArray("not an image").toBase64())).isNull());
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QCOMPARE(mindMapPicture(QStringLiteral("data:image/png;base64,") + png.toBase64()).size(), QSize(10, 6));
    }

    void waveformBars()
    {
        QCOMPARE(WaveformPainter::bars(QSizeF(40, 42), 1, 0).size(), 8); // narrow: still eight
        QCOMPARE(WaveformPainter::bars(QSizeF(400, 42), 1, 0).size(), 50);
        QCOMPARE(WaveformPainter::bars(QSizeF(407.9, 42), 1, 0).size(), 50);

        const auto half = WaveformPainter::bars(QSizeF(400, 42), 1, 0.5);
        for (int i = 0; i < half.size(); ++i)
            QCOMPARE(half[i].played, i <= 24);
        QVERIFY(!WaveformPainter::bars(QSizeF(400, 42), 1, -3)[0].played);
        QVERIFY(WaveformPainter::bars(QSizeF(400, 42), 1, 7)[49].played);

        // Seed 20: phase 3. Bar 2 at x 18, centred, height (sin(5 * 0.82) + 1) / 2 * 32 + 8.
        const auto bars = WaveformPainter::bars(QSizeF(400, 42), 20, 0);
        const double height = (std::sin(5 * 0.82) + 1) / 2 * 32 + 8;
        QCOMPARE(bars[2].line.x1(), 18.0);
        QCOMPARE(bars[2].line.x2(), 18.0);
        QVERIFY(qFuzzyCompare(bars[2].line.y2() - bars[2].line.y1(), height));
        QVERIFY(qFuzzyCompare(bars[2].line.center().y(), 21.0));
        // A negative seed takes its absolute value: -20 draws as 20.
        QCOMPARE(WaveformPainter::bars(QSizeF(400, 42), -20, 0)[2].line, bars[2].line);

        QCOMPARE(WaveformPainter::seedFor(QStringLiteral("회의.wav")), WaveformPainter::seedFor(QStringLiteral("회의.wav")));
        QVERIFY(WaveformPainter::seedFor(QStringLiteral("회의.wav")) != WaveformPainter::seedFor(QStringLiteral("회의2.wav")));
        QCOMPARE(WaveformPainter::seedFor(QString()), int(2166136261u));
    }

    void pdfLines()
    {
        const TranscriptSegment segment{QStringLiteral("화자 1"), QStringLiteral("안녕하세요"), 65000ms};
        QCOMPARE(transcriptPdfLine(segment), QStringLiteral("01:05  화자 1: 안녕하세요"));
        QCOMPARE(summaryPdfBlock({QStringLiteral("결정"), QStringLiteral("다음 주 배포")}), QStringLiteral("결정\n다음 주 배포"));
    }

    void pdfSections()
    {
        CloudRecording recording = makeRecording("r", "회의/정리.wav", at(2025, 3, 7, 9, 5), 1572864, true);
        recording.uploadedAt = at(2025, 3, 7, 10, 0);
        const QList<PdfSection> none = recordingPdfSections(recording, std::nullopt);
        QCOMPARE(titlesOf(none), (QStringList{"녹음 정보", "AI 결과"}));
        QCOMPARE(none[0].body, QStringLiteral("파일명: 회의/정리\n녹음 시간: 2025.03.07 09:05\n전송 시간: 2025.03.07 10:00\n"
                                              "파일 크기: 1.5MB\n상태: AI 완료"));
        QCOMPARE(none[1].body, QStringLiteral("아직 이 녹음의 전사, 요약, 마인드맵 결과가 없습니다."));

        AiResult full;
        full.summaryBlocks = {{QStringLiteral("핵심"), QStringLiteral("첫째")}, {QStringLiteral("결정"), QStringLiteral("둘째")}};
        full.transcriptSegments = {{QStringLiteral("화자 1"), QStringLiteral("하나"), 0ms},
                                   {QStringLiteral("화자 2"), QStringLiteral("둘"), 65000ms}};
        full.mindmapImageBase64 = QStringLiteral("  data:image/png;base64,iVBORw0K  ");
        const QList<PdfSection> sections = recordingPdfSections(recording, full);
        QCOMPARE(titlesOf(sections), (QStringList{"녹음 정보", "요약", "마인드맵", "전사"}));
        QCOMPARE(sections[1].body, QStringLiteral("핵심\n첫째\n\n결정\n둘째"));
        QCOMPARE(sections[2].body, QStringLiteral("마인드맵 이미지를 다음 페이지에 포함했습니다."));
        QCOMPARE(sections[2].imageBase64, std::optional(QStringLiteral("data:image/png;base64,iVBORw0K")));
        QCOMPARE(sections[3].body, QStringLiteral("00:00  화자 1: 하나\n01:05  화자 2: 둘"));
        for (int i : {0, 1, 3})
            QCOMPARE(sections[i].imageBase64, std::nullopt);

        AiResult transcriptOnly;
        transcriptOnly.transcriptSegments = full.transcriptSegments;
        transcriptOnly.mindmapImageBase64 = QStringLiteral("   ");
        QCOMPARE(titlesOf(recordingPdfSections(recording, transcriptOnly)), (QStringList{"녹음 정보", "전사"}));
        QCOMPARE(titlesOf(recordingPdfSections(recording, AiResult{})), QStringList{"녹음 정보"});
    }

    void transcriptScrollTarget()
    {
        // A 40-high row at 500 in a 300-high viewport: 0.36 × (300 − 40) = 93.6 above it.
        QCOMPARE(TranscriptListState::alignedContentY(500, 40, 300, -14, 2000), 500 - 93.6);
        // Kept within the scroll range at both ends.
        QCOMPARE(TranscriptListState::alignedContentY(20, 40, 300, -14, 2000), -14.0);
        QCOMPARE(TranscriptListState::alignedContentY(2400, 40, 300, -14, 2000), 2000.0);
        // A list shorter than its viewport does not scroll.
        QCOMPARE(TranscriptListState::alignedContentY(100, 40, 300, -14, -200), -14.0);
    }
};

QTEST_GUILESS_MAIN(TestRecordingDetailRules)
#include "test_recording_detail_rules.moc"

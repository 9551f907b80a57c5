// Times the PDF export of a recording: from the "savePdf" call on the channel to the answer, which
// comes once the file is complete on the Desktop. The recording has a summary, a mind map and a
// transcript of 1,500 segments (two hours), or of each length --segments lists. Beside it,
// interleaved, the same text printed to PDF by headless Chromium (what a browser-based client
// does). While our export runs, a 10 ms timer on the calling thread records the longest gap
// between its ticks.
//
//   bench_pdf_export [--runs N] [--segments N,N,...] [--isolated] [--browser PATH | --no-browser]

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "channels/channel_names.h"
#include "channels/pdf_export_channel.h"
#include "engine/binary_messenger.h"
#include "engine/method_channel.h"

namespace {

const QStringList sentences = {
    QStringLiteral("오늘 회의에서는 다음 분기 제품 출시 일정과 마케팅 예산을 함께 검토했습니다."),
    QStringLiteral("고객 인터뷰 결과를 보면 녹음 파일 검색 기능에 대한 요구가 가장 많았습니다."),
    QStringLiteral("그 부분은 개발팀과 먼저 협의한 뒤에 다시 공유드리겠습니다."),
    QStringLiteral("요약 결과가 조금 더 짧았으면 좋겠다는 의견도 있었습니다."),
    QStringLiteral("네, 좋습니다. 그럼 다음 주 화요일까지 초안을 정리해서 보내 주세요."),
    QStringLiteral("전사 정확도는 지난달보다 눈에 띄게 좋아졌고 화자 구분도 안정적입니다."),
};

struct Payload {
    QString title;
    QList<std::pair<QString, QString>> textSections; // heading, body
    QByteArray mindMapPng;
};

QString clock(int seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A mind map as the cloud renders one: a centre, six branches, four leaves each.
QByteArray mindMapPng()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Noto Sans CJK KR"));
    font.setPixelSize(22);
    painter.setFont(font);
    const QPointF centre(800, 500);
    for (int branch = 0; branch < 6; ++branch) {
        const qreal angle = branch * M_PI / 3;
        const QPointF node = centre + QPointF(std::cos(angle) * 380, std::sin(angle) * 300);
        painter.setPen(QPen(QColor(0x17, 0x1A, 0x20), 3));
        painter.drawLine(centre, node);
        for (int leaf = 0; leaf < 4; ++leaf) {
            const QPointF end = node + QPointF(std::cos(angle + (leaf - 1.5) * 0.4) * 170, std::sin(angle + (leaf - 1.5) * 0.4) * 120);
            painter.setPen(QPen(QColor(0x68, 0x70, 0x7D), 2));
            painter.drawLine(node, end);
            painter.drawText(QRectF(end - QPointF(90, 16), QSizeF(180, 32)), Qt::AlignCenter,
                             QStringLiteral("세부 항목 %1-%2").arg(branch + 1).arg(leaf + 1));
        }
        painter.setBrush(QColor(0xE9, 0xED, 0xF2));
        painter.drawRoundedRect(QRectF(node - QPointF(95, 24), QSizeF(190, 48)), 12, 12);
        painter.drawText(QRectF(node - QPointF(95, 24), QSizeF(190, 48)), Qt::AlignCenter,
                         QStringLiteral("주제 %1").arg(branch + 1));
    }
    painter.setBrush(QColor(0x17, 0x1A, 0x20));
    painter.drawRoundedRect(QRectF(centre - QPointF(130, 32), QSizeF(260, 64)), 16, 16);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(centre - QPointF(130, 32), QSizeF(260, 64)), Qt::AlignCenter, QStringLiteral("주간 전략 회의"));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// isolated: the speaker and the text of each transcript line set apart with U+2068 ... U+2069, as
// the application sets apart text from the cloud inside its own lines.
Payload recording(int segmentCount, bool isolated)
{
    Payload payload;
    payload.title = QStringLiteral("주간 전략 회의 (2시간)");
    payload.textSections.append({QStringLiteral("녹음 정보"),
                                 QStringLiteral("파일명: 주간 전략 회의 (2시간)\n녹음 시간: 2025. 3. 4. 오전 10:00\n"
                                                "전송 시간: 2025. 3. 4. 오후 12:05\n파일 크기: 230.4 MB\n상태: 완료")});
    QStringList summary;
    for (int block = 1; block <= 6; ++block)
        summary << QStringLiteral("안건 %1\n%2 %3").arg(block).arg(sentences[block % 6], sentences[(block + 2) % 6]);
    payload.textSections.append({QStringLiteral("요약"), summary.join(QStringLiteral("\n\n"))});
    payload.textSections.append({QStringLiteral("마인드맵"), QStringLiteral("마인드맵 이미지를 다음 페이지에 포함했습니다.")});
    QStringList transcript;
    for (int i = 0; i < segmentCount; ++i) {
        const QString speaker = QStringLiteral("화자 %1").arg(i % 3 + 1);
        transcript << (isolated ? QStringLiteral("%1  \u2068%2\u2069: \u2068%3\u2069") : QStringLiteral("%1  %2: %3"))
                          .arg(clock(i * 7200 / segmentCount), speaker, sentences[i % 6]);
    }
    payload.textSections.append({QStringLiteral("전사"), transcript.join(QLatin1Char('\n'))});
    payload.mindMapPng = mindMapPng();
    return payload;
}

engine::Value channelArguments(const Payload &payload)
{
    const QString image = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(payload.mindMapPng.toBase64());
    engine::ValueList sections;
    for (const auto &[heading, body] : payload.textSections) {
        const bool mindMap = heading == QStringLiteral("마인드맵");
        sections.push_back(engine::ValueMap{{engine::Value("title"), engine::Value(heading.toStdString())},
                                            {engine::Value("body"), engine::Value(body.toStdString())},
                                            {engine::Value("imageBase64"), engine::Value(mindMap ? image.toStdString() : "")}});
    }
    return engine::ValueMap{{engine::Value("title"), engine::Value(payload.title.toStdString())},
                            {engine::Value("fileName"), engine::Value((payload.title + QStringLiteral(".pdf")).toStdString())},
                            {engine::Value("sections"), engine::Value(std::move(sections))}};
}

// The same document as a web page, laid out like ours: A4, 54 pt margins, the same runs.
QString html(const Payload &payload, const QString &imageFile)
{
    QString page = QStringLiteral(
        "<!doctype html><meta charset=utf-8><style>"
        "@page{size:A4;margin:54pt}body{margin:0;font-family:'Noto Sans CJK KR';color:#3d3d3d}"
        "h1{font-size:24pt;color:#141414;margin:0 0 52pt}.brand{font-size:11pt;font-weight:600;color:#737373;margin:0 0 40pt}"
        "h2{font-size:16pt;color:#1c1c1c;margin:0 0 8pt}p{font-size:11.5pt;line-height:1.7;white-space:pre-wrap;margin:0 0 14pt}"
        ".map{break-before:page}.map h2{font-size:18pt}.map img{display:block;max-width:487pt;max-height:672pt;margin:auto}"
        "</style>");
    page += QStringLiteral("<h1>%1</h1><div class=brand>CORVANTA AI</div>").arg(payload.title.toHtmlEscaped());
    for (const auto &[heading, body] : payload.textSections)
        page += QStringLiteral("<h2>%1</h2><p>%2</p>").arg(heading.toHtmlEscaped(), body.toHtmlEscaped());
    page += QStringLiteral("<div class=map><h2>마인드맵</h2><img src=\"%1\"></div>").arg(imageFile);
    return page;
}

qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

struct ExportRun {
    qint64 elapsedUs = 0;
    qint64 longestGapUs = 0;
    qint64 callingThreadCpuUs = 0; // what the calling thread itself worked meanwhile
    bool ok = false;
};

qint64 threadCpuUs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

ExportRun exportOnce(engine::BinaryMessenger &app, const engine::Value &arguments)
{
    ExportRun run;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        run.longestGapUs = std::max(run.longestGapUs, sinceTick.nsecsElapsed() / 1000);
        sinceTick.restart();
    });
    bool answered = false;
    QEventLoop loop;
    const qint64 cpuAtStart = threadCpuUs();
    QElapsedTimer clock;
    clock.start();
    sinceTick.start();
    ticker.start();
    engine::MethodChannel(&app, channel_names::pdfExport)
        .invokeMethod("savePdf", arguments, [&](const engine::MethodReply &reply) {
            run.elapsedUs = clock.nsecsElapsed() / 1000;
            run.ok = reply.kind == engine::MethodReply::Kind::Success;
            answered = true;
            loop.quit();
        });
    if (!answered)
        loop.exec();
    // The gap still open when the answer came counts too.
    run.longestGapUs = std::max(run.longestGapUs, sinceTick.nsecsElapsed() / 1000);
    run.callingThreadCpuUs = threadCpuUs() - cpuAtStart;
    return run;
}

qint64 browserOnce(const QString &browser, const QString &htmlFile, const QString &pdfFile)
{
    QFile::remove(pdfFile);
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(browser, {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                            QStringLiteral("--no-pdf-header-footer"), QStringLiteral("--print-to-pdf=") + pdfFile,
                            QUrl::fromLocalFile(htmlFile).toString()});
    process.waitForFinished(120000);
    const qint64 elapsed = clock.nsecsElapsed() / 1000;
    return QFileInfo(pdfFile).size() > 0 ? elapsed : -1;
}

QString pdfPages(const QString &pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    for (const QByteArray &line : info.readAllStandardOutput().split('\n')) {
        if (line.startsWith("Pages:"))
            return QString::fromLatin1(line.mid(6).trimmed());
    }
    return QStringLiteral("?");
}

// Exports a recording of segmentCount transcript segments: once cold, then runs times, each
// followed by the browser's print when there is a browser; prints the figures.
bool measure(int segmentCount, bool isolated, engine::BinaryMessenger &app, const QTemporaryDir &home, int runs,
             const QString &browser)
{
    const Payload payload = recording(segmentCount, isolated);
    const engine::Value arguments = channelArguments(payload);
    const QString desktop = home.filePath(QStringLiteral("Desktop"));
    const QString ourPdf = desktop + QLatin1Char('/') + payload.title + QStringLiteral(".pdf");

    const QString imageFile = home.filePath(QStringLiteral("mindmap.png"));
    QFile image(imageFile);
    image.open(QIODevice::WriteOnly);
    image.write(payload.mindMapPng);
    image.close();
    const QString htmlFile = home.filePath(QStringLiteral("export.html"));
    QFile page(htmlFile);
    page.open(QIODevice::WriteOnly);
    page.write(html(payload, imageFile).toUtf8());
    page.close();
    const QString browserPdf = home.filePath(QStringLiteral("browser.pdf"));

    // The first export also loads fonts and starts the worker thread: shown apart.
    const ExportRun cold = exportOnce(app, arguments);
    if (!cold.ok) {
        std::fprintf(stderr, "the export of %d segments failed\n", segmentCount);
        return false;
    }
    const QString ourPages = pdfPages(ourPdf);
    const qint64 ourSize = QFileInfo(ourPdf).size();
    QFile::remove(ourPdf);
    if (!browser.isEmpty() && browserOnce(browser, htmlFile, browserPdf) < 0) // warms the browser's caches too
        std::fprintf(stderr, "%s printed nothing; comparing without it\n", qPrintable(browser));

    QList<qint64> ours;
    QList<qint64> gaps;
    QList<qint64> callingCpu;
    QList<qint64> theirs;
    for (int i = 0; i < runs; ++i) {
        const ExportRun run = exportOnce(app, arguments);
        QFile::remove(ourPdf);
        if (!run.ok)
            return false;
        ours << run.elapsedUs;
        gaps << run.longestGapUs;
        callingCpu << run.callingThreadCpuUs;
        if (!browser.isEmpty()) {
            const qint64 elapsed = browserOnce(browser, htmlFile, browserPdf);
            if (elapsed > 0)
                theirs << elapsed;
        }
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("\ndocument: %d transcript segments, %s pages, %.1f MB on disk; mind map %lld KB PNG\n", segmentCount,
                qPrintable(ourPages), ourSize / 1e6, static_cast<long long>(payload.mindMapPng.size() / 1024));
    std::printf("savePdf, first call:        %8.1f ms (longest UI gap %.1f ms)\n", cold.elapsedUs / 1e3, cold.longestGapUs / 1e3);
    std::printf("savePdf, median of %2d:      %8.1f ms (min %.1f, max %.1f)\n", runs, median(ours) / 1e3,
                *std::min_element(ours.begin(), ours.end()) / 1e3, *std::max_element(ours.begin(), ours.end()) / 1e3);
    std::printf("per 1,000 segments:         %8.1f ms (median)\n", median(ours) / 1e3 * 1000 / segmentCount);
    std::printf("longest UI-thread gap:      %8.1f ms (10 ms timer; worst of all runs)\n",
                *std::max_element(gaps.begin(), gaps.end()) / 1e3);
    std::printf("calling thread's own work:  %8.1f ms (median CPU time during an export)\n", median(callingCpu) / 1e3);
    std::printf("peak memory of the process: %8.1f MB so far\n", usage.ru_maxrss / 1024.0);
    if (!theirs.isEmpty()) {
        std::printf("Chromium print, median of %2lld: %6.1f ms (min %.1f, max %.1f), %s pages\n",
                    static_cast<long long>(theirs.size()), median(theirs) / 1e3,
                    *std::min_element(theirs.begin(), theirs.end()) / 1e3, *std::max_element(theirs.begin(), theirs.end()) / 1e3,
                    qPrintable(pdfPages(browserPdf)));
        std::printf("ratio Chromium / savePdf:   %8.1f x\n", double(median(theirs)) / double(median(ours)));
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8()); // the exports land on a Desktop of the benchmark's own
    qunsetenv("XDG_CONFIG_HOME");
    QApplication application(argc, argv);

    QCommandLineParser options;
    options.addOption({QStringLiteral("runs"), QStringLiteral("Measured runs of each."), QStringLiteral("N"), QStringLiteral("11")});
    options.addOption({QStringLiteral("browser"), QStringLiteral("Chromium to compare with."), QStringLiteral("PATH"),
                       QStringLiteral("chromium")});
    options.addOption({QStringLiteral("segments"), QStringLiteral("Transcript lengths to measure, comma-separated."),
                       QStringLiteral("N,N,..."), QStringLiteral("1500")});
    options.addOption({QStringLiteral("isolated"), QStringLiteral("Set apart each line's speaker and text.")});
    options.addOption({QStringLiteral("no-browser"), QStringLiteral("Measure the export alone.")});
    options.addHelpOption();
    options.process(application);
    const int runs = std::max(1, options.value(QStringLiteral("runs")).toInt());
    const QString browser =
        options.isSet(QStringLiteral("no-browser")) ? QString() : QStandardPaths::findExecutable(options.value(QStringLiteral("browser")));

    engine::BinaryMessenger host;
    engine::BinaryMessenger app;
    engine::BinaryMessenger::connect(host, app);
    QObject owner;
    engine::MethodChannel(&host, channel_names::pdfExport).setMethodCallHandler(pdfExportChannelHandler(&owner));

    for (const QString &count : options.value(QStringLiteral("segments")).split(QLatin1Char(','))) {
        if (!measure(count.toInt(), options.isSet(QStringLiteral("isolated")), app, home, runs, browser))
            return 1;
    }
    return 0;
}

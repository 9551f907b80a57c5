#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "program_runner.h"
#include "screenshots.h"

class TestProgramStart : public QObject {
    Q_OBJECT

private slots:
    void opensCentredWindowDrawsThePageAndQuitsWhenClosed()
    {
        ProgramRunner runner;
        runner.preloadFrameProbe();
        const QString screenshot = screenshotPath(QStringLiteral("main-window.png"));
        QFile::remove(screenshot);
        runner.environment().insert(QStringLiteral("CORVANTA_FIRST_FRAME_REPORT"), QStringLiteral("1"));
        runner.environment().insert(QStringLiteral("CORVANTA_SCREENSHOT"), screenshot);
        runner.environment().insert(QStringLiteral("CORVANTA_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        // Close once the start-up calls have been answered, as a person would, so that nothing
        // is still in flight when the process ends.
        runner.environment().insert(QStringLiteral("CORVANTA_QUIT_DELAY_MS"), QStringLiteral("1500"));

        QString output;
        // Closing the only window must end the process on its own, with success.
        QCOMPARE(runner.runToExit({}, 30000, &output), 0);

        FirstFrameReport report;
        QVERIFY2(ProgramRunner::parseFirstFrame(output, &report), qPrintable(output));
        QCOMPARE(report.width, 1560);
        QCOMPARE(report.height, 980);
        QCOMPARE(report.minWidth, 1280);
        QCOMPARE(report.minHeight, 820);
        // The frame is what is centred; the offscreen platform gives every window a 2-point
        // border, so the content starts that far inside it.
        const int offscreenFrameBorder = 2;
        QCOMPARE(report.x, (1920 - 1560) / 2 + offscreenFrameBorder);
        QCOMPARE(report.y, (1200 - 980) / 2 + offscreenFrameBorder);
        QCOMPARE(report.title, QStringLiteral("CORVANTA AI"));

        QImage image(screenshot);
        QVERIFY2(!image.isNull(), qPrintable(screenshot));
        QCOMPARE(image.size(), QSize(1560, 980));
        // The window's corner shows the page behind the canvas (#E9EDF2), at most lightly
        // darkened by the canvas's shadow.
        const QColor corner = image.pixelColor(0, 0);
        const QColor page("#E9EDF2");
        QVERIFY2(qAbs(corner.red() - page.red()) <= 8 && qAbs(corner.green() - page.green()) <= 8
                     && qAbs(corner.blue() - page.blue()) <= 8,
                 qPrintable(corner.name()));
    }

    // Once start-up has settled on the sign-in page nothing is drawn again while nothing
    // changes: no animation left running, no caret blinking.
    void drawsNothingMoreOnceTheSignInPageIsIdle()
    {
        ProgramRunner runner;
        runner.preloadFrameProbe();
        runner.environment().insert(QStringLiteral("CORVANTA_FRAME_MARK"), QStringLiteral("loginCanvas"));
        runner.environment().insert(QStringLiteral("CORVANTA_FRAME_LOG"), QStringLiteral("1"));
        runner.environment().insert(QStringLiteral("CORVANTA_QUIT_AFTER_FIRST_FRAME"), QStringLiteral("1"));
        runner.environment().insert(QStringLiteral("CORVANTA_QUIT_DELAY_MS"), QStringLiteral("3500"));
        QString output;
        QCOMPARE(runner.runToExit({}, 30000, &output), 0);

        const auto mark = QRegularExpression(QStringLiteral(R"(frame-mark name=loginCanvas monotonic_ns=(\d+))")).match(output);
        QVERIFY2(mark.hasMatch(), qPrintable(output));
        const qint64 settled = mark.captured(1).toLongLong() + 1500 * 1000 * 1000LL;
        QStringList late;
        auto frames = QRegularExpression(QStringLiteral(R"(frame-swapped monotonic_ns=(\d+))")).globalMatch(output);
        while (frames.hasNext()) {
            const auto frame = frames.next();
            if (frame.captured(1).toLongLong() > settled)
                late.append(frame.captured(0));
        }
        QVERIFY2(late.isEmpty(), qPrintable(late.join(QLatin1Char('\n'))));
    }

    // The probe that injects keys and takes screenshots on environment variables is a library
    // the tests and benchmarks preload; the program itself knows none of its variables.
    void theProgramCarriesNoFrameProbe()
    {
        ProgramRunner runner;
        QFile program(runner.programPath());
        QVERIFY2(program.open(QIODevice::ReadOnly), qPrintable(program.fileName()));
        const QByteArray bytes = program.readAll();
        for (const char *variable : {"CORVANTA_FRAME_MARK", "CORVANTA_KEYS", "CORVANTA_SCREENSHOT", "CORVANTA_FOCUS_ITEM"})
            QVERIFY2(!bytes.contains(variable), variable);
    }

    void missingOrBrokenApplicationLibraryIsAClearError_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("missing") << QStringLiteral("/nonexistent/libcorvanta-app.so");
        QTest::newRow("not a library") << QStringLiteral("garbage");
    }

    void missingOrBrokenApplicationLibraryIsAClearError()
    {
        QFETCH(QString, library);
        QTemporaryDir dir;
        QString path = library;
        if (library == QLatin1String("garbage")) {
            path = dir.filePath(QStringLiteral("libcorvanta-app.so"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("this is not a shared library");
        }
        ProgramRunner runner;
        runner.environment().insert(QStringLiteral("CORVANTA_APP_LIBRARY"), path);
        QString output;
        const int code = runner.runToExit({}, 30000, &output);
        QVERIFY2(code > 0, qPrintable(QString::number(code) + output));
        QVERIFY2(output.contains(QStringLiteral("corvanta-ai: The application library could not be loaded")),
                 qPrintable(output));
    }
};

QTEST_GUILESS_MAIN(TestProgramStart)
#include "test_program_start.moc"

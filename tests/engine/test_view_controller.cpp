// The view controller loads the application library at the path its host gives, and says why
// when it cannot. It knows of no product's library or variable of its own.
#include <QQuickWindow>
#include <QTest>

#include "engine/view_controller.h"

class TestViewController : public QObject {
    Q_OBJECT

private slots:
    void runsTheLibraryAtTheGivenPath()
    {
        // A variable the host reads means nothing to the engine.
        qputenv("CORVANTA_APP_LIBRARY", "/nonexistent/libcorvanta-app.so");
        QQuickWindow window;
        engine::ViewController controller(&window);
        QString error;
        QVERIFY2(controller.runApplication(qEnvironmentVariable("CORVANTA_FAKE_APP"), &error), qPrintable(error));
        QVERIFY(error.isEmpty());
    }

    void refusesWhatItCannotRun_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "/nonexistent/libapp.so" << "could not be loaded";
        QTest::newRow("no entry point") << qEnvironmentVariable("CORVANTA_ENGINE_LIBRARY") << "has no entry point";
    }

    void refusesWhatItCannotRun()
    {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QQuickWindow window;
        engine::ViewController controller(&window);
        QString error;
        QVERIFY(!controller.runApplication(path, &error));
        QVERIFY2(error.contains(reason), qPrintable(error));
    }
};

QTEST_MAIN(TestViewController)
#include "test_view_controller.moc"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include "scene_graph_choice.h"

// Run on Xvfb, an X server without direct rendering, where OpenGL could only be Mesa's
// software rasteriser. The first window fixes the choice for the process: only the last test
// makes one.
class TestSceneGraphChoice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }

    void choiceInTheEnvironmentStands()
    {
        qputenv("QSG_RHI_BACKEND", "opengl");
        chooseSceneGraphForDisplay();
        QVERIFY(QQuickWindow::sceneGraphBackend().isEmpty());
        qunsetenv("QSG_RHI_BACKEND");
    }

    void withoutDirectRenderingQtQuickDrawsInSoftware()
    {
        chooseSceneGraphForDisplay();
        QQuickWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    }
};

QTEST_MAIN(TestSceneGraphChoice)
#include "test_scene_graph_choice.moc"

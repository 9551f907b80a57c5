// One keychain call in a process of its own, so that a test can give it any session bus:
//   keychain_probe read|write|delete SERVICE KEY [VALUE]
// Prints "answer=<true|false|null|"text"> elapsed_ms=<n> ticks=<n>", where ticks counts a
// 20 ms timer that keeps running while the call is pending (the event loop never stalls).
#include <cstdio>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "channels/keychain_bridge.h"

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4) {
        std::fprintf(stderr, "usage: keychain_probe read|write|delete SERVICE KEY [VALUE]\n");
        return 2;
    }
    auto *bridge = new KeychainBridge(args[2]);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(20);
    QElapsedTimer clock;
    clock.start();

    auto report = [&](const QString &answer) {
        std::printf("answer=%s elapsed_ms=%lld ticks=%d\n", answer.toUtf8().constData(),
                    static_cast<long long>(clock.elapsed()), ticks);
        std::fflush(stdout);
        delete bridge;
        bridge = nullptr;
        // Gives libsecret's cancelled calls time to end before the process does.
        QTimer::singleShot(500, &app, &QCoreApplication::quit);
    };
    auto reportBool = [&](bool ok) { report(ok ? QStringLiteral("true") : QStringLiteral("false")); };
    const std::string key = args[3].toStdString();
    if (args[1] == QLatin1String("read")) {
        bridge->read(key, [&](std::optional<std::string> value) {
            report(value ? QLatin1Char('"') + QString::fromStdString(*value) + QLatin1Char('"') : QStringLiteral("null"));
        });
    } else if (args[1] == QLatin1String("write") && args.size() > 4) {
        bridge->write(key, args[4].toStdString(), reportBool);
    } else if (args[1] == QLatin1String("delete")) {
        bridge->remove(key, reportBool);
    } else {
        std::fprintf(stderr, "unknown operation\n");
        return 2;
    }
    return app.exec();
}

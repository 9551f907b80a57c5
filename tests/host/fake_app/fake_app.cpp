// A stand-in for the application library, loaded by the real program through
// CORVANTA_APP_LIBRARY. It drives the host's sign-in channels as the application does and
// prints what it sees, one line per event, so that a test can watch the program from outside.
//   CORVANTA_FAKE_APP_STEPS  steps separated by ';':
//     take            call "takePendingAuthCallbackUrls": "take <n>" then "take-item <url>" lines
//     auth            call "startAuthSession" with CORVANTA_FAKE_AUTH_URL and scheme
//                     CORVANTA_FAKE_AUTH_SCHEME (default "corvantaai"):
//                     "auth-answer <url>" or "auth-error <code> <message>"
//     pushes <n>      wait (up to 20 s) until n "authCallback" pushes arrived ("push <url>" lines)
//     args            "args <n>": how many arguments the program was started with
//     quit            end the program with status 0
#include <cstdio>

#include <QCoreApplication>
#include <QCoroTimer>
#include <QTimer>

#include "engine/app_entry.h"
#include "engine/method_channel.h"
#include "engine/platform_exception.h"

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

QString text(const std::string &s)
{
    return QString::fromStdString(s);
}

QString textOf(const engine::Value &value)
{
    return value.asString() ? text(*value.asString()) : QStringLiteral("?");
}

int pushes = 0;

QCoro::Task<> run(engine::BinaryMessenger *messenger, QStringList steps)
{
    const engine::MethodChannel callbacks(messenger, QStringLiteral("corvanta.ai/auth_callback"));
    const engine::MethodChannel session(messenger, QStringLiteral("corvanta.ai/auth_session"));
    for (const QString &step : steps) {
        const QStringList words = step.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty())
            continue;
        try {
            if (words[0] == QLatin1String("take")) {
                const engine::Value taken = co_await callbacks.call("takePendingAuthCallbackUrls");
                const engine::ValueList *list = taken.asList();
                say(QStringLiteral("take %1").arg(list ? static_cast<long long>(list->size()) : -1LL));
                if (list) {
                    for (const engine::Value &url : *list)
                        say(QStringLiteral("take-item ") + textOf(url));
                }
            } else if (words[0] == QLatin1String("auth")) {
                const QString scheme = qEnvironmentVariable("CORVANTA_FAKE_AUTH_SCHEME", QStringLiteral("corvantaai"));
                engine::ValueMap arguments;
                arguments.emplace_back(engine::Value("url"),
                                       engine::Value(qEnvironmentVariable("CORVANTA_FAKE_AUTH_URL").toStdString()));
                arguments.emplace_back(engine::Value("callbackScheme"), engine::Value(scheme.toStdString()));
                const engine::Value answer = co_await session.call("startAuthSession", engine::Value(arguments));
                say(QStringLiteral("auth-answer ") + textOf(answer));
            } else if (words[0] == QLatin1String("pushes") && words.size() > 1) {
                const int wanted = words[1].toInt();
                for (int waited = 0; pushes < wanted && waited < 20000; waited += 20)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            } else if (words[0] == QLatin1String("args")) {
                say(QStringLiteral("args %1").arg(QCoreApplication::arguments().size() - 1));
            } else if (words[0] == QLatin1String("quit")) {
                QCoreApplication::exit(0);
                co_return;
            }
        } catch (const engine::PlatformException &e) {
            say(QStringLiteral("auth-error ") + text(e.code()) + QLatin1Char(' ') + text(e.message()));
        }
    }
}

} // namespace

extern "C" Q_DECL_EXPORT int corvanta_app_main(const engine::AppContext *context)
{
    engine::MethodChannel(context->messenger, QStringLiteral("corvanta.ai/auth_callback"))
        .setMethodCallHandler([](const engine::MethodCall &call, const engine::MethodResult &result) {
            if (call.method == "authCallback" && call.arguments.isString()) {
                ++pushes;
                say(QStringLiteral("push ") + text(*call.arguments.asString()));
            }
            result.success();
        });
    const QStringList steps = qEnvironmentVariable("CORVANTA_FAKE_APP_STEPS").split(QLatin1Char(';'));
    engine::BinaryMessenger *messenger = context->messenger;
    // Starts once the host has registered its channels, as the real library's first frame does.
    QTimer::singleShot(0, [messenger, steps] { run(messenger, steps); });
    say(QStringLiteral("started"));
    return 0;
}

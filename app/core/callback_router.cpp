// Routing of the URLs the system hands to the program: sign-in callbacks become the
// current session, payment and checkout returns become payment-return events.

#include "backend_service.h"

#include <exception>
#include <stdexcept>

#include "app_host.h"
#include "callback_url.h"
#include "payment_return_events.h"
#include "supabase/errors.h"

namespace {

const QString kAuthCallbackChannel = QStringLiteral("corvanta.ai/auth_callback");

// Deliberately never deleted, like the cloud client: listeners may outlive any page.
PaymentReturnEvents *sharedPaymentReturns = nullptr;

void report(const BackendService::AuthErrorCallback &onError, const QString &message)
{
    if (onError)
        onError(message);
}

// Runs one pushed call to its end and only then answers the host; a URL that cannot be
// parsed goes back as an error answer.
QCoro::Task<> answerPushedCall(engine::MethodCall call, engine::MethodResult result,
                               BackendService::AuthErrorCallback onError, BackendService::SignedInCallback onSignedIn)
{
    std::optional<std::string> failure;
    engine::Value answer;
    try {
        answer = co_await BackendService::authCallbackHandler(std::move(call), std::move(onError),
                                                              std::move(onSignedIn));
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown failure";
    }
    if (failure)
        result.error("auth_callback_failed", *failure);
    else
        result.success(answer);
}

} // namespace

PaymentReturnEvents &BackendService::paymentReturns()
{
    if (!sharedPaymentReturns)
        sharedPaymentReturns = new PaymentReturnEvents;
    return *sharedPaymentReturns;
}

void BackendService::notifyPaymentReturn()
{
    emit paymentReturns().paymentReturned();
}

bool BackendService::isPaymentReturnUrl(const QString &url)
{
    const QString lower = url.toLower();
    return lower.contains(QLatin1String("payment-return")) || lower.contains(QLatin1String("checkout-return"));
}

QCoro::Task<> BackendService::listenForAuthCallbacks(AuthErrorCallback onError, SignedInCallback onSignedIn)
{
    app_host::channel(kAuthCallbackChannel)
        .setMethodCallHandler([onError, onSignedIn](const engine::MethodCall &call, const engine::MethodResult &result) {
            answerPushedCall(call, result, onError, onSignedIn);
        });

    const QStringList urls = co_await takePendingAuthCallbackUrls();
    // The host's queue is already empty: a URL given up here would be lost for good.
    std::exception_ptr firstFailure;
    for (const QString &url : urls) {
        try {
            co_await handleCallbackUrl(url, onError, onSignedIn);
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<QStringList> BackendService::takePendingAuthCallbackUrls()
{
    const engine::Value answer = co_await app_host::channel(kAuthCallbackChannel).call("takePendingAuthCallbackUrls");
    QStringList urls;
    if (answer.isNull())
        co_return urls;
    const engine::ValueList *list = answer.asList();
    if (!list)
        throw std::runtime_error("takePendingAuthCallbackUrls answered a value that is not a list");
    for (const engine::Value &entry : *list) {
        const std::string *text = entry.asString();
        if (!text)
            throw std::runtime_error("takePendingAuthCallbackUrls answered an entry that is not text");
        urls.append(QString::fromStdString(*text));
    }
    co_return urls;
}

QCoro::Task<> BackendService::handleCallbackUrl(QString url, AuthErrorCallback onError, SignedInCallback onSignedIn)
{
    if (isPaymentReturnUrl(url)) {
        notifyPaymentReturn();
        co_return;
    }
    const QUrl parsed = parseCallbackUrl(url);
    if (parsed.scheme().compare(kCallbackScheme, Qt::CaseInsensitive) != 0) {
        report(onError, QStringLiteral("알 수 없는 콜백 URL입니다."));
        co_return;
    }
    std::optional<QString> failure;
    try {
        const supabase::Session session = co_await supabaseClient().auth().getSessionFromUrl(parsed);
        co_await persistSession(session);
        if (onSignedIn)
            onSignedIn(session.user);
    } catch (const supabase::AuthException &error) {
        failure = QString::fromStdString(error.message());
    } catch (...) {
        failure = QStringLiteral("로그인 정보를 세션으로 변환하지 못했습니다.");
    }
    if (failure)
        report(onError, *failure);
}

QCoro::Task<engine::Value> BackendService::authCallbackHandler(engine::MethodCall call, AuthErrorCallback onError,
                                                               SignedInCallback onSignedIn)
{
    if (call.method != "authCallback")
        co_return engine::Value();
    const std::string *text = call.arguments.asString();
    if (!text || text->empty()) {
        report(onError, QStringLiteral("로그인 결과 URL이 비어 있습니다."));
        co_return engine::Value();
    }
    // Payment and checkout returns are told apart by handleCallbackUrl.
    co_await handleCallbackUrl(QString::fromStdString(*text), std::move(onError), std::move(onSignedIn));
    co_return engine::Value();
}

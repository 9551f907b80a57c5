#include "callback_router.h"

#include <exception>
#include <stdexcept>

#include "backend_service.h"
#include "base/failure_log.h"
#include "base/log_categories.h"
#include "base/navigator.h"
#include "base/shown_failure_text.h"
#include "callback_url.h"
#include "host/app_host.h"
#include "host/payment_return_events.h"
#include "supabase/errors.h"

namespace {

const QString kAuthCallbackChannel = QStringLiteral("corvanta.ai/auth_callback");

// Deliberately never deleted, like the cloud client: listeners may outlive any page.
PaymentReturnEvents *sharedPaymentReturns = nullptr;

const char *const droppedWhileSignedIn = "a link handed to the program while a user is signed in was dropped";

// Someone is signed in from the moment a sign-in has made its session the current one, and as
// long as the window shows a workspace (a sign-out first drops the session, then the page).
bool someoneSignedIn()
{
    return BackendService::currentUser().has_value() || Navigator::instance()->page() == Navigator::Home;
}

// As someoneSignedIn, once the restore running with the program's start is over: links handed
// over with the start wait for it.
QCoro::Task<bool> isUserSignedIn()
{
    auto restoring = BackendService::runningRestoreResult();
    co_await std::move(restoring);
    co_return someoneSignedIn();
}

// A link's failure reaches the page only while nobody is signed in: over a workspace, the text
// of whoever sent the link has nothing to say.
void report(const CallbackRouter::ErrorCallback &onError, const QString &message)
{
    if (someoneSignedIn()) {
        qCWarning(lcSession) << droppedWhileSignedIn;
        return;
    }
    if (onError)
        onError(message);
}

// Handles a link that arrived when `arrivedAt` sign-ins had taken effect (see handleUrl).
QCoro::Task<> handleLink(QString url, quint64 arrivedAt, CallbackRouter::ErrorCallback onError,
                         CallbackRouter::SignedInCallback onSignedIn)
{
    if (CallbackRouter::isPaymentReturnUrl(url)) {
        CallbackRouter::notifyPaymentReturn();
        co_return;
    }
    const QUrl parsed = parseCallbackUrl(url);
    // Any local program can hand the program a link: while a user is signed in, one must
    // neither replace the session nor put its text before the user. Sign-ins and their
    // failures arrive this way only while nobody is signed in.
    auto judging = isUserSignedIn();
    if (co_await std::move(judging)) {
        qCWarning(lcSession) << droppedWhileSignedIn;
        co_return;
    }
    if (parsed.scheme().compare(kCallbackScheme, Qt::CaseInsensitive) != 0) {
        qCDebug(lcSession) << "callback URL of another scheme:" << handedLinkText(parsed.scheme());
        report(onError, QStringLiteral("알 수 없는 콜백 URL입니다."));
        co_return;
    }
    std::optional<supabase::Session> session;
    std::optional<QString> failure;
    try {
        auto checking = BackendService::supabaseClient().auth().getSessionFromUrl(
            parsed, supabase::SessionInstall::ByCaller);
        session = co_await std::move(checking);
    } catch (const supabase::AuthException &error) {
        // The text may be the sender's own, as long as the link: logged as the page shows it.
        failure = QString::fromStdString(error.message());
        const QString status = error.statusCode() ? QStringLiteral("status %1").arg(*error.statusCode()) : QString();
        qCWarning(lcSession) << "callback URL gave no session: auth failure" << status << handedLinkText(*failure);
    } catch (...) {
        qCWarning(lcSession) << "callback URL gave no session:" << describeFailure(std::current_exception());
        failure = QStringLiteral("로그인 정보를 세션으로 변환하지 못했습니다.");
    }
    if (failure) {
        report(onError, *failure);
        co_return;
    }
    // Decided when the session would take effect, not when the link came: meanwhile the user
    // may have signed in another way, or another link of the same hand-over may have.
    auto judgingAgain = isUserSignedIn();
    const bool signedIn = co_await std::move(judgingAgain);
    if (signedIn || BackendService::signInCount() != arrivedAt) {
        qCWarning(lcSession) << "a sign-in link was dropped: another sign-in took effect while it was checked";
        co_return;
    }
    try {
        auto adopting = BackendService::adoptSession(*session);
        co_await std::move(adopting);
    } catch (...) {
        qCWarning(lcSession) << "the session of a callback URL was not stored:" << describeFailure(std::current_exception());
        // This link's own sign-in failed: told whatever the session now says.
        if (onError)
            onError(QStringLiteral("로그인 정보를 세션으로 변환하지 못했습니다."));
        co_return;
    }
    qCDebug(lcSession) << "signed in from a callback URL";
    if (onSignedIn)
        onSignedIn(session->user);
}

// Runs one pushed call to its end and only then answers the host; a URL that cannot be
// parsed goes back as an error answer.
QCoro::Task<> answerPushedCall(engine::MethodCall call, engine::MethodResult result,
                               CallbackRouter::ErrorCallback onError, CallbackRouter::SignedInCallback onSignedIn)
{
    std::optional<std::string> failure;
    engine::Value answer;
    try {
        auto handling = CallbackRouter::handlePushedCall(std::move(call), std::move(onError), std::move(onSignedIn));
        answer = co_await std::move(handling);
    } catch (const std::exception &error) {
        failure = error.what();
    } catch (...) {
        failure = "unknown failure";
    }
    if (failure) {
        qCWarning(lcChannels) << "pushed callback failed:" << QString::fromStdString(*failure);
        result.error("auth_callback_failed", *failure);
    } else {
        result.success(answer);
    }
}

} // namespace

PaymentReturnEvents &CallbackRouter::paymentReturns()
{
    if (!sharedPaymentReturns)
        sharedPaymentReturns = new PaymentReturnEvents;
    return *sharedPaymentReturns;
}

void CallbackRouter::notifyPaymentReturn()
{
    qCDebug(lcSession) << "payment return";
    emit paymentReturns().paymentReturned();
}

bool CallbackRouter::isPaymentReturnUrl(const QString &url)
{
    const QString lower = url.toLower();
    return lower.contains(QLatin1String("payment-return")) || lower.contains(QLatin1String("checkout-return"));
}

QCoro::Task<> CallbackRouter::listen(ErrorCallback onError, SignedInCallback onSignedIn)
{
    app_host::channel(kAuthCallbackChannel)
        .setMethodCallHandler([onError, onSignedIn](const engine::MethodCall &call, const engine::MethodResult &result) {
            answerPushedCall(call, result, onError, onSignedIn);
        });

    auto taking = takePendingUrls();
    const QStringList urls = co_await std::move(taking);
    qCDebug(lcSession) << "queued callback URLs:" << urls.size();
    // They all arrived together: at most one of them signs in.
    const quint64 arrivedAt = BackendService::signInCount();
    // The host's queue is already empty: a URL given up here would be lost for good.
    std::exception_ptr firstFailure;
    for (const QString &url : urls) {
        try {
            auto handling = handleLink(url, arrivedAt, onError, onSignedIn);
            co_await std::move(handling);
        } catch (...) {
            qCWarning(lcSession) << "queued callback URL not handled:" << describeFailure(std::current_exception());
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<QStringList> CallbackRouter::takePendingUrls()
{
    auto taking = app_host::channel(kAuthCallbackChannel).call("takePendingAuthCallbackUrls");
    const engine::Value answer = co_await std::move(taking);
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

QCoro::Task<> CallbackRouter::handleUrl(QString url, ErrorCallback onError, SignedInCallback onSignedIn)
{
    return handleLink(std::move(url), BackendService::signInCount(), std::move(onError), std::move(onSignedIn));
}

QCoro::Task<engine::Value> CallbackRouter::handlePushedCall(engine::MethodCall call, ErrorCallback onError,
                                                            SignedInCallback onSignedIn)
{
    if (call.method != "authCallback")
        co_return engine::Value();
    const std::string *text = call.arguments.asString();
    if (!text || text->empty()) {
        report(onError, QStringLiteral("로그인 결과 URL이 비어 있습니다."));
        co_return engine::Value();
    }
    // Payment and checkout returns are told apart by handleUrl.
    auto handling = handleUrl(QString::fromStdString(*text), std::move(onError), std::move(onSignedIn));
    co_await std::move(handling);
    co_return engine::Value();
}

#pragma once

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <functional>

#include "engine/standard_codec.h"
#include "supabase/user.h"

class PaymentReturnEvents;

// Routes the URLs the system hands to the program: the host queues them and pushes each one
// on "corvanta.ai/auth_callback". A sign-in callback becomes the current, stored session; a
// payment or checkout return becomes a payment-return event.
class CallbackRouter {
public:
    using ErrorCallback = std::function<void(const QString &message)>;
    using SignedInCallback = std::function<void(const supabase::User &user)>;

    // The application-wide payment-return events (one signal, no payload), created on first
    // use and kept for the whole run.
    static PaymentReturnEvents &paymentReturns();
    static void notifyPaymentReturn();
    // True when the URL text names a payment or checkout return.
    static bool isPaymentReturnUrl(const QString &url);

    // Routes the host's pushed URLs to these callbacks from now on (replacing any earlier
    // pair), then handles the URLs the host queued. The callbacks stay installed after the
    // caller is gone: they must guard whatever they touch. A queued URL that cannot be parsed
    // does not stop the others; the first such failure is raised after all are handled.
    static QCoro::Task<> listen(ErrorCallback onError, SignedInCallback onSignedIn);
    static QCoro::Task<QStringList> takePendingUrls();
    // A payment return raises one event. Any other link is dropped while a user is signed in
    // (a sign-in has made its session current, the window shows a workspace, or the restore at
    // the program's start brings one back); otherwise everything but a sign-in callback reaches
    // onError. A sign-in callback's session takes effect (becomes the current, stored session
    // and reaches onSignedIn) only if, once its tokens are checked, nobody is signed in and no
    // sign-in took effect since the link arrived; so of links handed over together at most one
    // signs in. Its failure reaches onError, unless someone is signed in by then. Only a URL that
    // cannot be parsed is raised to the caller.
    static QCoro::Task<> handleUrl(QString url, ErrorCallback onError, SignedInCallback onSignedIn);
    // One incoming call on "corvanta.ai/auth_callback"; answers null.
    static QCoro::Task<engine::Value> handlePushedCall(engine::MethodCall call, ErrorCallback onError,
                                                       SignedInCallback onSignedIn);
};

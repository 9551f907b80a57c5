#include "auth_session_answer.h"

#include "async/with_timeout.h"
#include "supabase/errors.h"

QCoro::Task<QString> awaitAuthSessionAnswer(QCoro::Task<engine::Value> answer, std::chrono::milliseconds limit)
{
    engine::Value value;
    try {
        value = co_await withTimeout(std::move(answer), limit);
    } catch (const TimeoutException &) {
        throw supabase::AuthException("로그인 응답이 늦어 취소했습니다. 다시 시도해주세요.");
    }
    const std::string *url = value.asString();
    if (!url || url->empty())
        throw supabase::AuthException("로그인 결과를 받지 못했습니다.");
    co_return QString::fromStdString(*url);
}

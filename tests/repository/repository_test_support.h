#pragma once

// Shared by the repository suites: awaiting an operation and telling its failures apart.

#include <QString>
#include <QTest>

#include <QCoro/QCoroTask>

#include "base/app_exception.h"
#include "await.h"
#include "supabase/errors.h"
#include "supabase/json.h"

// Runs an operation and answers the message of the AppException it raised; empty when it
// finished. Any other failure escapes to the test, which then fails with it.
template<typename T>
QString appFailure(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const AppException &failure) {
        if (!QString::fromStdString(failure.what()).startsWith(QLatin1String("Exception: ")))
            return QStringLiteral("<text form without its prefix>");
        return failure.message();
    }
    return QString();
}

// The operation with its value dropped; failures pass through.
template<typename T>
QCoro::Task<> ignoreValue(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// Runs an operation only for the request it sends; whatever it answers or raises is dropped.
template<typename T>
QCoro::Task<> discard(QCoro::Task<T> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
    }
}

// The kind of failure an operation raised: "FunctionException 500", "PostgrestException",
// "AppException", "other", or "none".
template<typename T>
QString failureKind(QCoro::Task<T> task)
{
    try {
        await(std::move(task));
    } catch (const supabase::FunctionException &failure) {
        return QStringLiteral("FunctionException %1").arg(failure.status());
    } catch (const supabase::PostgrestException &) {
        return QStringLiteral("PostgrestException");
    } catch (const AppException &) {
        return QStringLiteral("AppException");
    } catch (...) {
        return QStringLiteral("other");
    }
    return QStringLiteral("none");
}

inline supabase::Json parsedJson(const QString &text)
{
    return supabase::Json::parse(text.toStdString());
}

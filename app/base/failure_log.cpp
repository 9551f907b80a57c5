#include "failure_log.h"

#include "engine/platform_exception.h"
#include "supabase/errors.h"

QString describeFailure(const std::exception_ptr &failure)
{
    try {
        if (!failure)
            return QStringLiteral("no failure");
        std::rethrow_exception(failure);
    } catch (const supabase::AuthException &error) {
        QString text = QStringLiteral("auth failure");
        if (error.isNetworkFailure())
            text += QStringLiteral(" (network)");
        if (error.statusCode())
            text += QStringLiteral(" status ") + QString::number(*error.statusCode());
        return text + QStringLiteral(": ") + QString::fromStdString(error.message());
    } catch (const supabase::FunctionException &error) {
        return QStringLiteral("function refused, status ") + QString::number(error.status());
    } catch (const supabase::StorageException &error) {
        return QStringLiteral("storage refused, status ") + QString::number(error.status()) + QStringLiteral(": ")
            + QString::fromStdString(error.message());
    } catch (const engine::PlatformException &error) {
        return QStringLiteral("host error ") + QString::fromStdString(error.code());
    } catch (const std::exception &error) {
        return QString::fromStdString(error.what());
    } catch (...) {
        return QStringLiteral("unknown failure");
    }
}

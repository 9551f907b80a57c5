#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

// Runs a block as if the machine's clock were in another zone (a POSIX TZ text such as
// "KST-9", nine hours ahead of UTC), so that local-time rules are checked independently of
// the machine the tests run on.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray &zone)
        : hadZone_(qEnvironmentVariableIsSet("TZ")), previous_(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (hadZone_)
            qputenv("TZ", previous_);
        else
            qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone &) = delete;
    ScopedTimeZone &operator=(const ScopedTimeZone &) = delete;

private:
    bool hadZone_;
    QByteArray previous_;
};

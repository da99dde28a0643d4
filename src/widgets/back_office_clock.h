#pragma once

#include "brenlow/back_office_request.h"
#include "platform/clock.h"

#include <QString>

namespace widgets {

/// The parameter with which the back office's writing operations take the client's "now", and its
/// format: the back office stamps what it writes with the client's clock and zone, never its own.
inline const QString NowParam = QStringLiteral("now");
inline const QString StampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

/// Adds the client's local time as `now`.
inline brenlow::BackOfficeParameters &AddNow(brenlow::BackOfficeParameters &parameters)
{
    return parameters.Add(NowParam, platform::Clock::Now().toString(StampFormat));
}

} // namespace widgets

#pragma once

#include <QtGlobal>

namespace testing_support {

/// A port on 127.0.0.1 where nothing listens: one that was free a moment ago. Throws
/// std::runtime_error when no port is free.
quint16 ClosedPort();

} // namespace testing_support

/*
 * Finds an unused local port by listening on port 0, which lets the system choose, and closing
 * again at once; nothing reserves the port afterwards.
 */
#include "ports.h"

#include <QHostAddress>
#include <QTcpServer>

#include <stdexcept>

namespace testing_support {

quint16 ClosedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) {
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    const quint16 free = probe.serverPort();
    probe.close();
    return free;
}

} // namespace testing_support

#include "keyboard_interop.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace platform {

namespace {

// The virtual-key codes a caller may send, as Qt keys.
int QtKey(int virtualKey)
{
    switch (virtualKey) {
    case NativeMethods::EnterKey:
        return Qt::Key_Return;
    default:
        return 0;
    }
}

} // namespace

void NativeMethods::SendKeyboardEvent(int virtualKey, int scanCode, int flags, int extraInfo)
{
    Q_UNUSED(scanCode)
    Q_UNUSED(extraInfo)
    const int key = QtKey(virtualKey);
    QWidget *target = QApplication::focusWidget();
    if (key == 0 || target == nullptr) {
        return;
    }
    const QEvent::Type type = (flags & KeyUpFlag) != 0 ? QEvent::KeyRelease : QEvent::KeyPress;
    // Posted, so the event arrives after the caller's own step, in the order the calls were made.
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier));
}

} // namespace platform

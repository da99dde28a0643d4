/*
 * Tests status codes against small fixed sets and builds a window whose page holds one centred
 * label.
 */
#include "auxiliary_classes.h"

#include "platform/page.h"

#include <QLabel>
#include <QVBoxLayout>

namespace platform {

bool StatusPredicates::MatchesCode(qint32 code)
{
    return code == 0 || code == 1 || code == 3;
}

bool StatusPredicates::MatchesWithHolder(qint32 code, const StatusHolder &holder)
{
    if (code == 1 || code == 3) {
        return true;
    }
    // Code 0 defers to the holder: a holder with 3 gives true, one with 0 gives false.
    if (code == 0) {
        return holder.StatusCode == 1 || holder.StatusCode == 3;
    }
    return false;
}

// The type is written platform::Page because inside a Window the plain name finds the Page()
// accessor.
PlaceholderWindow::PlaceholderWindow(QWidget *parent)
    : Window(new platform::Page, parent)
{
    SetTitle(PlaceholderWindowTitle);
    auto *layout = new QVBoxLayout(Page());
    auto *message = new QLabel(PlaceholderMessage, Page());
    message->setObjectName(QStringLiteral("PlaceholderMessage"));
    message->setTextFormat(Qt::PlainText);
    message->setAlignment(Qt::AlignCenter);
    layout->addWidget(message, 0, Qt::AlignCenter);
}

} // namespace platform

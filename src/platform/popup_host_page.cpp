#include "popup_host_page.h"

#include "window.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

namespace platform {

PopupHostPage::PopupHostPage(QWidget *parent)
    : Page(parent)
{
    SetTitle(PopupHostTitle);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PopupContainer = new QWidget(this);
    PopupContainer->setObjectName(PopupContainerName);
    auto *centring = new QVBoxLayout(PopupContainer);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setAlignment(Qt::AlignCenter);
    layout->addWidget(PopupContainer);
}

void PopupHostPage::AddCard(QWidget *card)
{
    if (PopupContainer && card) {
        PopupContainer->layout()->addWidget(card);
        PopupContainer->layout()->setAlignment(card, Qt::AlignCenter);
    }
}

void PopupHostPage::SetContent(QWidget *content)
{
    QLayout *own = layout();
    while (QLayoutItem *item = own->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the page at once, so that no lookup by name finds it; deleted later, as a
            // handler inside it may still be running.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    PopupContainer = nullptr;
    if (content) {
        own->addWidget(content);
    }
}

void PopupHostPage::CloseAsync()
{
    Window *window = GetWindow();
    if (closing || !window || window->TopPage() != this || !window->ModalStack().contains(this)) {
        return;
    }
    closing = true;
    // Started, not awaited: the caller goes on at once, and a failed pop only ends the body.
    CloseBody();
}

QCoro::Task<> PopupHostPage::CloseBody()
{
    try {
        co_await Navigation().PopModalAsync();
    } catch (...) {
        closing = false;
    }
}

void PopupHostPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CloseAsync();
        event->accept();
        return;
    }
    Page::keyPressEvent(event);
}

} // namespace platform

#include "home_page.h"

HomePage::HomePage(QWidget *parent)
    : platform::Page(parent)
{
    setObjectName(QStringLiteral("HomePage"));
}

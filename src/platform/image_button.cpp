#include "image_button.h"

#include <QStyle>
#include <QToolButton>

namespace platform {

void UseImageButtonStyle(QToolButton *button, ImageButtonSize size)
{
    button->setProperty(ImageButtonProperty,
                        size == ImageButtonSize::Touch ? QStringLiteral("touch")
                                                       : QStringLiteral("own"));
    // The sheet reads the property when it polishes the button; before the first polish (the
    // button is still being built) that is still to come.
    if (button->testAttribute(Qt::WA_WState_Polished)) {
        button->style()->unpolish(button);
        button->style()->polish(button);
    }
}

} // namespace platform

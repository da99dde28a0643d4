// The eliding label: a text too long for the label shows its whole text on hover, and a text
// from outside that looks like markup is shown as it stands.
#include "widgets/eliding_label.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(ElidingLabelTest, CutOffTextLooksLikeMarkup_TooltipShowsItAsItStands)
{
    const QString outsideText = u"<b>Chris</b> & <i>HQ</i> "_s.repeated(8);
    ElidingLabel label;
    label.setText(outsideText);
    label.resize(80, 24);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));

    QHelpEvent hover(QEvent::ToolTip, QPoint(10, 10), label.mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(&label, &hover);

    ASSERT_TRUE(QToolTip::isVisible());
    // Shown as markup, the tags would vanish; as plain text they are there to read.
    EXPECT_TRUE(QToolTip::text().contains(u"&lt;b&gt;Chris&lt;/b&gt;"_s))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

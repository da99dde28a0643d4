/*
 * Checks a switch, a wrapping layout and a rounded border by clicking, setting and resizing them,
 * then reading back signals, geometry and grabbed pixels. Two signal spies tell the user's changes
 * of the switch from those made by code. The layout tests share a fixture of five equal items,
 * small enough that each expected position can be worked out by hand.
 */
#include "platform/flow_layout.h"
#include "platform/rounded_border.h"
#include "platform/switch.h"
#include "support/wait.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(SwitchTest, ClickAndSpace_FlipIt_AndReportTheUser)
{
    platform::Switch toggle;
    toggle.show();
    QSignalSpy toggled(&toggle, &platform::Switch::Toggled);
    QSignalSpy byUser(&toggle, &platform::Switch::ToggledByUser);
    EXPECT_FALSE(toggle.isToggled());

    QTest::mouseClick(&toggle, Qt::LeftButton);
    EXPECT_TRUE(toggle.isToggled());
    QTest::keyClick(&toggle, Qt::Key_Space);
    EXPECT_FALSE(toggle.isToggled());

    // Fatal on failure, because the two reads below index into the recorded signals.
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_TRUE(toggled.at(0).at(0).toBool());
    EXPECT_FALSE(toggled.at(1).at(0).toBool());
    EXPECT_EQ(byUser.count(), 2);
}

TEST(SwitchTest, SetByCode_ReportsTheChangeButNotAsTheUsers)
{
    platform::Switch toggle;
    QSignalSpy toggled(&toggle, &platform::Switch::Toggled);
    QSignalSpy byUser(&toggle, &platform::Switch::ToggledByUser);

    toggle.setToggled(true);
    toggle.setToggled(true);

    EXPECT_TRUE(toggle.isToggled());
    EXPECT_EQ(toggled.count(), 1) << "setting the same state again is no change";
    EXPECT_EQ(byUser.count(), 0);
    EXPECT_GE(toggle.minimumSizeHint().height(), 44);
}

TEST(SwitchTest, PaintsTheColoursOfItsState)
{
    platform::Switch toggle;
    toggle.SetOnColor(Qt::green);
    toggle.SetOnThumbColor(Qt::blue);
    toggle.SetOffThumbColor(Qt::red);
    // The switch is not in a layout and is not shown, so it gets its size here; grab can render a
    // hidden widget.
    toggle.resize(toggle.sizeHint());
    const QPoint centre = toggle.rect().center();
    // The thumb sits at the left end off and at the right end on; the track shows between.
    const QPoint leftThumb = centre - QPoint(11, 0);
    const QPoint rightThumb = centre + QPoint(11, 0);

    const QImage off = toggle.grab().toImage();
    toggle.setToggled(true);
    const QImage on = toggle.grab().toImage();

    EXPECT_EQ(off.pixelColor(leftThumb), QColor(Qt::red));
    EXPECT_EQ(on.pixelColor(rightThumb), QColor(Qt::blue));
    // With the thumb at the right end, the left spot is bare track.
    EXPECT_EQ(on.pixelColor(leftThumb), QColor(Qt::green));
}

class FlowLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        flow->setContentsMargins(0, 0, 0, 0);
        for (int index = 0; index < 5; ++index) {
            auto *item = new QLabel(QString::number(index), &container);
            item->setFixedSize(100, 30);
            flow->addWidget(item);
            items.append(item);
        }
    }

    // Lays out by hand, since the container is not shown. The height is asked for the same width
    // that is then applied, so every line has room.
    void LayOut(int width)
    {
        container.resize(width, flow->heightForWidth(width));
        flow->setGeometry(container.rect());
    }

    QWidget container;
    // Declared after the container because members are initialised in that order and this one
    // needs the container's address. The gaps are 10 between items and 5 between lines.
    platform::FlowLayout *flow = new platform::FlowLayout(&container, 10, 5);
    QList<QLabel *> items;
};

TEST_F(FlowLayoutTest, ItemsThatDoNotFit_WrapOntoTheNextLine)
{
    LayOut(250);

    EXPECT_EQ(items[0]->geometry(), QRect(0, 0, 100, 30));
    EXPECT_EQ(items[1]->geometry(), QRect(110, 0, 100, 30));
    // Two items take 100 + 10 + 100 = 210; a third would end at 320. The next line starts at 30 +
    // 5 = 35.
    EXPECT_EQ(items[2]->geometry(), QRect(0, 35, 100, 30)) << "the third does not fit in 250";
    EXPECT_EQ(items[4]->geometry(), QRect(0, 70, 100, 30));
    // Three lines need 3 * 30 + 2 * 5 = 100. Five items side by side need 5 * 100 + 4 * 10 = 540,
    // which fits in 550.
    EXPECT_EQ(flow->heightForWidth(250), 100);
    EXPECT_EQ(flow->heightForWidth(550), 30) << "all five fit on one line";
    EXPECT_EQ(flow->heightForWidth(50), 5 * 30 + 4 * 5) << "one item per line at the least";
}

TEST_F(FlowLayoutTest, HiddenItems_TakeNoPlace)
{
    // Hidden explicitly. The other items are not visible either while the container is not shown,
    // so the layout cannot go by isVisible.
    items[1]->hide();
    LayOut(250);
    EXPECT_EQ(items[2]->geometry().topLeft(), QPoint(110, 0));
}

TEST_F(FlowLayoutTest, CentredAlignment_CentresEachLineAndTheBlock)
{
    flow->setAlignment(Qt::AlignCenter);
    container.resize(250, 200);
    flow->setGeometry(container.rect());

    // Lines of 210, 210 and 100 in 250; a block of 100 in 200.
    EXPECT_EQ(items[0]->geometry().topLeft(), QPoint(20, 50));
    // The last line holds one item, at (250 - 100) / 2 = 75. The block starts at (200 - 100) / 2 =
    // 50 and the third line two steps of 35 further down, at 120.
    EXPECT_EQ(items[4]->geometry().topLeft(), QPoint(75, 120));
}

TEST(RoundedBorderTest, HoldsItsContentInsideThePadding_AndPaintsRoundedCorners)
{
    platform::RoundedBorder border;
    border.SetBackgroundColor(Qt::white);
    border.SetStrokeColor(Qt::black);
    border.SetStrokeThickness(2);
    border.SetCornerRadius(20);
    border.SetPadding(QMargins(10, 10, 10, 10));
    auto *content = new QLabel(QStringLiteral("Card"));
    border.SetContent(content);
    border.resize(200, 120);
    border.show();
    ASSERT_TRUE(testing_support::WaitUntil([&] { return content->isVisible(); }));

    EXPECT_EQ(border.Content(), content);
    // The border has become the content's parent, so the label is deleted with it.
    EXPECT_EQ(content->parentWidget(), &border);
    EXPECT_EQ(content->geometry().topLeft(), QPoint(12, 12)) << "padding plus the stroke";

    const QImage shot = border.grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 100), QColor(Qt::white));
    // The corner's arc has its centre at (20, 20). This pixel is about 27 away from it, more than
    // the radius of 20, so neither fill nor stroke reaches it.
    EXPECT_NE(shot.pixelColor(1, 1), QColor(Qt::white)) << "the corner is cut off";
    EXPECT_NE(shot.pixelColor(1, 1), QColor(Qt::black));
}

TEST(RoundedBorderTest, OwnStrokeColour_WinsOverTheDefaultStrokeColour)
{
    platform::RoundedBorder border;
    border.SetStrokeThickness(4);
    border.SetDefaultStrokeColor(Qt::red);
    border.resize(100, 60);
    // Inside the stroke of 4 along the top edge, and half way across, far from the corners.
    const QPoint onStroke(50, 1);

    EXPECT_EQ(border.grab().toImage().pixelColor(onStroke), QColor(Qt::red));
    border.SetStrokeColor(Qt::blue);
    EXPECT_EQ(border.grab().toImage().pixelColor(onStroke), QColor(Qt::blue));
}

} // namespace

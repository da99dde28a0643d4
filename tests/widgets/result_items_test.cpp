// Items of pickers and searchable lists made from the rows of a back-office result.
#include "brenlow/result_table.h"
#include "platform/picker.h"
#include "widgets/result_items.h"

#include <QMetaType>

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// Two item classes as the screens have them: one with a code after its text, one with a text
// and another property only.
struct CodedRow
{
    QString Text;
    QString Code;
    QString Detail;
};

struct TextRow
{
    QString Text;
};

// Pickers keep their items inside QVariant.
Q_DECLARE_METATYPE(CodedRow)
Q_DECLARE_METATYPE(TextRow)

namespace {

// PostgreSQL gives the columns in lower case, SQLite as the operation names them.
brenlow::ResultTable Regions()
{
    return brenlow::ResultTable::FromText({ u"region_code"_s, u"name"_s },
                                          { { u"N"_s, u"North"_s }, { u"S"_s, u"South"_s } });
}

TEST(ResultItemsTest, ItemsFromRows_TakeTextAndCodeFromTheirColumns_AndLeaveTheRestNull)
{
    const QList<CodedRow> coded =
        widgets::ItemsFromRows<CodedRow>(Regions(), u"Name"_s, u"REGION_CODE"_s);
    ASSERT_EQ(coded.size(), 2);
    EXPECT_EQ(coded[0].Text, u"North"_s);
    EXPECT_EQ(coded[0].Code, u"N"_s);
    EXPECT_EQ(coded[1].Code, u"S"_s);
    EXPECT_TRUE(coded[1].Detail.isNull());

    // Without a code column the code stays null, which readers tell from an empty code.
    const QList<CodedRow> textOnly = widgets::ItemsFromRows<CodedRow>(Regions(), u"name"_s);
    EXPECT_EQ(textOnly[1].Text, u"South"_s);
    EXPECT_TRUE(textOnly[1].Code.isNull());

    EXPECT_EQ(widgets::ItemsFromRows<TextRow>(Regions(), u"name"_s, u"region_code"_s)[0].Text,
              u"North"_s);
}

TEST(ResultItemsTest, ItemsFromRows_EmptyResultGivesNoItems_AMissingColumnOfRowsThrows)
{
    // An operation that returns no rows gives no columns either.
    EXPECT_TRUE(
        widgets::ItemsFromRows<CodedRow>(brenlow::ResultTable(), u"name"_s, u"code"_s).isEmpty());
    EXPECT_THROW(widgets::ItemsFromRows<CodedRow>(Regions(), u"label"_s), std::out_of_range);
    EXPECT_THROW(widgets::ItemsFromRows<CodedRow>(Regions(), u"name"_s, u"code"_s),
                 std::out_of_range);
}

TEST(ResultItemsTest, FillPicker_PutsThePlaceholderFirst_ShowsTheTexts_SelectsNothing)
{
    platform::Picker picker;
    picker.SetSelectedIndex(-1);
    widgets::FillPicker(&picker, CodedRow { u"Region"_s, u"0"_s, {} }, Regions(), u"name"_s,
                        u"region_code"_s);

    ASSERT_EQ(picker.count(), 3);
    EXPECT_EQ(picker.itemText(0), u"Region"_s);
    EXPECT_EQ(picker.itemText(2), u"South"_s);
    EXPECT_EQ(picker.SelectedIndex(), -1);
    const QList<CodedRow> items = picker.ItemsAs<CodedRow>();
    EXPECT_EQ(items[0].Code, u"0"_s);
    EXPECT_EQ(items[1].Code, u"N"_s);

    // Refilled from an empty answer, only the placeholder is left.
    widgets::FillPicker(&picker, CodedRow { u"Region"_s, u"0"_s, {} }, brenlow::ResultTable(),
                        u"name"_s, u"region_code"_s);
    EXPECT_EQ(picker.count(), 1);
}

} // namespace

#pragma once

#include "widgets/item_code.h"

#include <QMetaType>
#include <QString>

// The items of the record form's pickers and searchable lists, and of the few other screens that
// share them. Each is a plain holder of texts in a fixed order: the first one is what a picker or
// list shows (`Caption` in GeneratedListItem), the next is the code carried along. A property
// that nobody set stays a null QString (`isNull()`), which readers can tell from an empty text.

struct OptionItem
{
    QString Code;
    QString Text;
};

// The option list: the back-office request without parameters whose rows give OptionItem
// objects, the code from one column and the text from the other. The screens that list the
// forms (the date-range report, the filtered list) fill their option pickers from it.
inline const QString OptionListOperation = QStringLiteral("form_options");
inline const QString OptionCodeColumn = QStringLiteral("code");
inline const QString OptionTextColumn = QStringLiteral("name");

struct FormCatalogItemA
{
    QString Code;
    QString Text;
};

struct ChoiceItem
{
    QString Text;
    QString Code;
};

struct FormCatalogItemC
{
    QString Text;
    QString Code;
};

struct FormCatalogValueB
{
    QString Text;
};

struct FormCatalogItemD
{
    QString Text;
    QString Code;
};

struct FormCatalogItemE
{
    QString Text;
    QString Code;
};

struct FormCatalogItemF
{
    QString Text;
    QString Code;
};

struct DependentListItem
{
    QString Text;
    QString Code;
};

struct SubListItem
{
    QString Text;
    QString Code;
};

struct FormCatalogItemG
{
    QString Text;
    QString Code;
};

struct FormCatalogValueA
{
    QString Text;
};

struct DependentListItemB
{
    QString Text;
    QString Code;
};

struct CatalogItem
{
    QString Text;
    QString Code;
};

struct SubCatalogItem
{
    QString Text;
    QString Code;
    QString Detail;
};

struct SpareValueItem
{
    QString Value;
};

struct GeneratedListItem
{
    QString ControlName;
    QString Caption;
};

// Items travel inside QVariant as a picker's item data and as an entry's chosen item.
Q_DECLARE_METATYPE(OptionItem)
Q_DECLARE_METATYPE(FormCatalogItemA)
Q_DECLARE_METATYPE(ChoiceItem)
Q_DECLARE_METATYPE(FormCatalogItemC)
Q_DECLARE_METATYPE(FormCatalogValueB)
Q_DECLARE_METATYPE(FormCatalogItemD)
Q_DECLARE_METATYPE(FormCatalogItemE)
Q_DECLARE_METATYPE(FormCatalogItemF)
Q_DECLARE_METATYPE(DependentListItem)
Q_DECLARE_METATYPE(SubListItem)
Q_DECLARE_METATYPE(FormCatalogItemG)
Q_DECLARE_METATYPE(FormCatalogValueA)
Q_DECLARE_METATYPE(DependentListItemB)
Q_DECLARE_METATYPE(CatalogItem)
Q_DECLARE_METATYPE(SubCatalogItem)
Q_DECLARE_METATYPE(SpareValueItem)
Q_DECLARE_METATYPE(GeneratedListItem)

namespace catalog {

/// The text that a picker or list shows for `item`.
template<class Item> QString DisplayText(const Item &item)
{
    if constexpr (requires { item.Caption; }) {
        return item.Caption;
    } else {
        return item.Text;
    }
}

/// The code carried after the text by the classes whose text comes first (those of the
/// searchable lists), or a null text for classes that have none.
template<class Item> QString SecondText(const Item &item)
{
    if constexpr (widgets::HasCode<Item>) {
        return item.Code;
    } else {
        return {};
    }
}

} // namespace catalog

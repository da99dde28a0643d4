#pragma once

#include <QString>
#include <QStringList>

/// The fixed catalogues that the document issue view offers in its pickers: ten lists of
/// catalogue lines, each a code, CatalogueSeparator and a text. No code holds the separator and
/// no line holds U+00AC, which the readers split at. A list is filled on first use and never
/// changes afterwards.
///
/// Where a list's role in the document view matches a public code list, its lines are that
/// list's codes and texts: list 04 (units of measure) from UN/ECE Recommendation 20, list 05
/// (levy kinds) from the tax category codes of UN/CEFACT 5305, list 07 (payment means) from
/// UN/CEFACT 4461 and list 10 (currencies) from ISO 4217.
namespace DocumentChoiceLists {

/// Between the code and the text of every line. It begins with a blank and a hyphen, so that
/// the number that starts the last comma field of a list 08 code ends at the separator.
inline const QString CatalogueSeparator = QStringLiteral(" - ");

/// The fifth line of list 06: the document type that selects variant A of the document.
inline const QString VariantALine = QStringLiteral("07 - Tax");
/// The first line of list 08: the default of an imported row's code set.
inline const QString DefaultRowLine = QStringLiteral("G,SALE,001 - Goods sold");
/// The twenty-third line of list 10: a text that the document view's filter looks for.
inline const QString FilterLine = QStringLiteral("USD - US Dollar");

} // namespace DocumentChoiceLists

// One class per list, as the document view names them.

class DocumentChoiceList01
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList02
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList03
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList04
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList05
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList06
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList07
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList08
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList09
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

class DocumentChoiceList10
{
public:
    /// The list's lines, in their fixed order.
    static const QStringList &Lines();
};

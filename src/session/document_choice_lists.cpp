/*
 * Holds the picker catalogues as ten constant string lists, one behind each class's Lines method.
 * A list is built inside its method on the first call, and later calls hand out a reference to
 * that same object. Three lines come from named constants in the header, so code that compares
 * against them cannot drift from what the lists contain. The lists do not depend on each other,
 * and a code has meaning only within its own list.
 */
#include "document_choice_lists.h"

using namespace DocumentChoiceLists;

// Kinds of the documents that a document refers to.
const QStringList &DocumentChoiceList01::Lines()
{
    // The language guarantees that a static local is initialised once, even when two threads make
    // the first call together. Codes here run without gaps, so code 03 sits at index 2.
    static const QStringList lines {
        QStringLiteral("01 - Purchase order"),  QStringLiteral("02 - Delivery note"),
        QStringLiteral("03 - Contract"),        QStringLiteral("04 - Earlier invoice"),
        QStringLiteral("05 - Receipt"),         QStringLiteral("06 - Project"),
        QStringLiteral("07 - Other reference"),
    };
    // The reference stays valid until the process shuts down. A caller that needs a changed list
    // must take a copy, which leaves this one as it was.
    return lines;
}

// How a document is issued.
const QStringList &DocumentChoiceList02::Lines()
{
    // These codes have no leading zero, unlike those of list 01: "1" and "01" are different texts
    // and do not match each other.
    static const QStringList lines {
        QStringLiteral("1 - Normal issue"),
        QStringLiteral("2 - Issue without connection"),
    };
    return lines;
}

// Kinds of files that documents are imported from and requested as.
const QStringList &DocumentChoiceList03::Lines()
{
    // The codes are letters of differing length, so a code has to be cut at the separator and not
    // at a fixed width: "XML - Document files" gives XML, "HTML - Table page" gives HTML.
    static const QStringList lines {
        QStringLiteral("XML - Document files"),
        QStringLiteral("HTML - Table page"),
        QStringLiteral("XLSX - Spreadsheet"),
        QStringLiteral("PDF - Printed copy"),
    };
    return lines;
}

// Units of measure (UN/ECE Recommendation 20).
const QStringList &DocumentChoiceList04::Lines()
{
    // The order is not alphabetical, as HUR comes last, so a search that relies on sorted codes
    // would fail here.
    static const QStringList lines {
        QStringLiteral("H87 - Piece"),
        QStringLiteral("KGM - Kilogram"),
        QStringLiteral("LTR - Litre"),
        QStringLiteral("HUR - Hour"),
    };
    return lines;
}

// Levy kinds: tax category codes (UN/CEFACT 5305).
const QStringList &DocumentChoiceList05::Lines()
{
    // The one-letter S is the whole code in this list. In list 08 an S is just the first of three
    // comma fields, so the two must not be compared.
    static const QStringList lines {
        QStringLiteral("S - Standard rate"),
        QStringLiteral("Z - Zero rated goods"),
    };
    return lines;
}

// Document types; the last one is variant A's.
const QStringList &DocumentChoiceList06::Lines()
{
    // The codes skip 02 and 03, so a position cannot be worked out from a code: 04 is at index 1
    // and the shared variant A line, code 07, is at index 4.
    static const QStringList lines {
        QStringLiteral("01 - Sales invoice"),
        QStringLiteral("04 - Credit note"),
        QStringLiteral("05 - Debit note"),
        QStringLiteral("06 - Delivery note"),
        VariantALine,
    };
    return lines;
}

// Payment means (UN/CEFACT 4461).
const QStringList &DocumentChoiceList07::Lines()
{
    // Codes must be compared whole or together with the separator. A prefix test for "1" would
    // also match "10 - In cash", while "1 - " matches the first line alone. ZZZ is not a number,
    // so the codes have to stay texts.
    static const QStringList lines {
        QStringLiteral("1 - Instrument not defined"),
        QStringLiteral("2 - Automated clearing house credit"),
        QStringLiteral("3 - Automated clearing house debit"),
        QStringLiteral("4 - ACH demand debit reversal"),
        QStringLiteral("5 - ACH demand credit reversal"),
        QStringLiteral("6 - ACH demand credit"),
        QStringLiteral("7 - ACH demand debit"),
        QStringLiteral("8 - Hold"),
        QStringLiteral("9 - National or regional clearing"),
        QStringLiteral("10 - In cash"),
        QStringLiteral("20 - Cheque"),
        QStringLiteral("30 - Credit transfer"),
        QStringLiteral("31 - Debit transfer"),
        QStringLiteral("42 - Payment to bank account"),
        QStringLiteral("48 - Bank card"),
        QStringLiteral("49 - Direct debit"),
        QStringLiteral("57 - Standing agreement"),
        QStringLiteral("58 - SEPA credit transfer"),
        QStringLiteral("59 - SEPA direct debit"),
        QStringLiteral("97 - Clearing between partners"),
        QStringLiteral("ZZZ - Mutually defined"),
    };
    return lines;
}

// Code sets of document rows: kind, group and a numbered line.
const QStringList &DocumentChoiceList08::Lines()
{
    // Cutting "S,SERV,002 - Services rendered" at the separator leaves "S,SERV,002", and splitting
    // that at the commas gives S, SERV and 002. The numbers follow the order of the lines, from
    // 001 at index 0 to 012 at index 11, so a line put in the middle would break that match.
    static const QStringList lines {
        DefaultRowLine,
        QStringLiteral("S,SERV,002 - Services rendered"),
        QStringLiteral("G,EXPO,003 - Goods exported"),
        QStringLiteral("S,EXPO,004 - Services exported"),
        QStringLiteral("G,EXEM,005 - Exempt goods"),
        QStringLiteral("S,EXEM,006 - Exempt services"),
        QStringLiteral("G,ZERO,007 - Zero rated goods"),
        QStringLiteral("R,RENT,008 - Rent of property"),
        QStringLiteral("F,FEES,009 - Professional fees"),
        QStringLiteral("T,TRAN,010 - Transport"),
        QStringLiteral("C,COMM,011 - Commissions"),
        QStringLiteral("O,OTHR,012 - Other income"),
    };
    return lines;
}

// Tax regimes of the parties.
const QStringList &DocumentChoiceList09::Lines()
{
    // Some texts contain a hyphen, as in "R12 - Self-employed person". It has no blanks around it,
    // so the separator still occurs once in the line and the cut falls after R12.
    static const QStringList lines {
        QStringLiteral("R01 - General regime"),
        QStringLiteral("R02 - Simplified regime"),
        QStringLiteral("R03 - Small business regime"),
        QStringLiteral("R04 - Non-profit body"),
        QStringLiteral("R05 - Public body"),
        QStringLiteral("R06 - Agricultural regime"),
        QStringLiteral("R07 - Cooperative"),
        QStringLiteral("R08 - Free zone company"),
        QStringLiteral("R09 - Foreign company"),
        QStringLiteral("R10 - Resident individual"),
        QStringLiteral("R11 - Non-resident individual"),
        QStringLiteral("R12 - Self-employed person"),
        QStringLiteral("R13 - Partnership"),
        QStringLiteral("R14 - Trust"),
        QStringLiteral("R15 - Branch office"),
        QStringLiteral("R16 - Holding company"),
        QStringLiteral("R17 - Financial institution"),
        QStringLiteral("R18 - Insurance company"),
        QStringLiteral("R19 - Exporter"),
        QStringLiteral("R20 - Importer"),
        QStringLiteral("R21 - No regime"),
    };
    return lines;
}

// Currencies (ISO 4217).
const QStringList &DocumentChoiceList10::Lines()
{
    // The lines are sorted by code, not by currency name: CHF comes before CNY although Swiss
    // Franc sorts after Yuan Renminbi. The shared filter line keeps its alphabetical place between
    // TRY and ZAR.
    static const QStringList lines {
        QStringLiteral("AUD - Australian Dollar"),
        QStringLiteral("BRL - Brazilian Real"),
        QStringLiteral("CAD - Canadian Dollar"),
        QStringLiteral("CHF - Swiss Franc"),
        QStringLiteral("CNY - Yuan Renminbi"),
        QStringLiteral("CZK - Czech Koruna"),
        QStringLiteral("DKK - Danish Krone"),
        QStringLiteral("EUR - Euro"),
        QStringLiteral("GBP - Pound Sterling"),
        QStringLiteral("HKD - Hong Kong Dollar"),
        QStringLiteral("HUF - Forint"),
        QStringLiteral("INR - Indian Rupee"),
        QStringLiteral("JPY - Yen"),
        QStringLiteral("KRW - Won"),
        QStringLiteral("MXN - Mexican Peso"),
        QStringLiteral("NOK - Norwegian Krone"),
        QStringLiteral("NZD - New Zealand Dollar"),
        QStringLiteral("PLN - Zloty"),
        QStringLiteral("RON - Romanian Leu"),
        QStringLiteral("SEK - Swedish Krona"),
        QStringLiteral("SGD - Singapore Dollar"),
        QStringLiteral("TRY - Turkish Lira"),
        FilterLine,
        QStringLiteral("ZAR - Rand"),
    };
    return lines;
}

/*
 * Describes the document service's contract as C++ types that generic code can walk, with no
 * hand-written routine per message. Each record lists its members in Fields() as pairs of a name
 * text and a member pointer, and each enumeration gives its names through SoapEnumOf.
 * IDocumentService holds one callable object per operation, typed by that operation's signature,
 * and DocumentServiceClient joins this host with the endpoint data. Everything sits in a template
 * over SetNumber, so the records of set 1 and set 2 are unrelated types and one cannot be passed
 * where the other is expected.
 */
#pragma once

#include "brenlow/decimal.h"
#include "soap_clients/soap_client.h"

#include <QList>
#include <QString>

namespace soap_clients {

/// The document service (contract A, wsdl/document_service.wsdl) of endpoint set `SetNumber`: it
/// receives the processed document and answers with a reply record. Its records, enumerations
/// and messages follow the description's types member by member.
template<int SetNumber> struct DocumentServiceTypes
{
    // The values count from 0 without gaps, so each is also the index of its name in SoapEnumOf
    // below: Value2 is 2 and names[2] is "Value2". Keep both lists in the same order when one
    // changes. DocumentRecord01 carries this kind in Member32.
    enum class DocumentKind1 : qint32 { Value0, Value1, Value2 };
    // A friend defined inside the class is found through its argument's type, so generic code can
    // call it without naming the endpoint set. The parameter has no name because its type alone
    // chooses the overload; the value is not looked at.
    friend EnumInfo SoapEnumOf(DocumentKind1)
    {
        // Static, so the array outlives the call and a result that refers to it stays valid.
        static const char *const names[] = { "Value0", "Value1", "Value2" };
        return { "DocumentKind1", names };
    }

    // Has the same three names as DocumentKind1 but is a type of its own, so the compiler keeps
    // the two apart. DocumentRecord14 uses it.
    enum class DocumentKind2 : qint32 { Value0, Value1, Value2 };
    friend EnumInfo SoapEnumOf(DocumentKind2)
    {
        static const char *const names[] = { "Value0", "Value1", "Value2" };
        return { "DocumentKind2", names };
    }

    // Used by DocumentRecord15, the answer to operation 6, whereas the entries sent to that
    // operation carry DocumentKind2. Going from one to the other takes a cast.
    enum class DocumentKind3 : qint32 { Value0, Value1, Value2 };
    friend EnumInfo SoapEnumOf(DocumentKind3)
    {
        static const char *const names[] = { "Value0", "Value1", "Value2" };
        return { "DocumentKind3", names };
    }

    // The answer to operation 1, which reaches the caller inside DocumentOp1Response.
    struct DocumentRecord02
    {
        // A text of its own, so renaming the struct does not change it. The records have one; the
        // message types DocumentOp1Request and DocumentOp1Response do not.
        static constexpr const char *TypeName = "DocumentRecord02";
        QString Member1;
        QString Member2;
        QString Member3;
        QString Member4;
        QString Member5;

        // Pairs each name with a pointer to its member, in declaration order. A member left out
        // here still compiles and still counts in the comparison below, but code that walks the
        // tuple never sees it.
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord02::Member1),
                                Member("Member2", &DocumentRecord02::Member2),
                                Member("Member3", &DocumentRecord02::Member3),
                                Member("Member4", &DocumentRecord02::Member4),
                                Member("Member5", &DocumentRecord02::Member5) };
        }
        // Compares the members in declaration order; the static TypeName takes no part. QString
        // holds a null and an empty text to be equal, so a default record equals one whose texts
        // were each set to "".
        friend bool operator==(const DocumentRecord02 &, const DocumentRecord02 &) = default;
    };

    // Ten texts that DocumentRecord01 holds by value as Member13, so the block is there even when
    // nobody fills it.
    struct DocumentRecord03
    {
        static constexpr const char *TypeName = "DocumentRecord03";
        QString Member1;
        QString Member2;
        QString Member3;
        QString Member4;
        QString Member5;
        QString Member6;
        QString Member7;
        QString Member8;
        QString Member9;
        QString Member10;

        // The ten members share one type, so a name paired with the wrong pointer would compile
        // and silently exchange two values. Check each pair by eye when editing.
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord03::Member1),
                                Member("Member2", &DocumentRecord03::Member2),
                                Member("Member3", &DocumentRecord03::Member3),
                                Member("Member4", &DocumentRecord03::Member4),
                                Member("Member5", &DocumentRecord03::Member5),
                                Member("Member6", &DocumentRecord03::Member6),
                                Member("Member7", &DocumentRecord03::Member7),
                                Member("Member8", &DocumentRecord03::Member8),
                                Member("Member9", &DocumentRecord03::Member9),
                                Member("Member10", &DocumentRecord03::Member10) };
        }
        friend bool operator==(const DocumentRecord03 &, const DocumentRecord03 &) = default;
    };

    /// The reply to a sent document: the service's reply as an XML document and a file in Base64.
    struct DocumentRecord04
    {
        static constexpr const char *TypeName = "DocumentRecord04";
        QString ReplyXml;
        // Kept as text: a caller that wants the file's bytes has to decode it.
        QString Content;

        static constexpr auto Fields()
        {
            return std::tuple { Member("ReplyXml", &DocumentRecord04::ReplyXml),
                                Member("Content", &DocumentRecord04::Content) };
        }
        friend bool operator==(const DocumentRecord04 &, const DocumentRecord04 &) = default;
    };

    // The answer to operation 2, which is asked with a reference and a token.
    struct DocumentRecord05
    {
        static constexpr const char *TypeName = "DocumentRecord05";
        QString Member1;
        // Without the initialiser a default-constructed record would hold an indeterminate number,
        // and comparing it would be undefined. The QString members need none, as they start out
        // null.
        qint64 Member2 = 0;
        QString Member3;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord05::Member1),
                                Member("Member2", &DocumentRecord05::Member2),
                                Member("Member3", &DocumentRecord05::Member3) };
        }
        friend bool operator==(const DocumentRecord05 &, const DocumentRecord05 &) = default;
    };

    // An entry of the list that operation 3 returns. It has the same ten text members as
    // DocumentRecord03, yet the two do not convert into each other.
    struct DocumentRecord06
    {
        static constexpr const char *TypeName = "DocumentRecord06";
        QString Member1;
        QString Member2;
        QString Member3;
        QString Member4;
        QString Member5;
        QString Member6;
        QString Member7;
        QString Member8;
        QString Member9;
        QString Member10;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord06::Member1),
                                Member("Member2", &DocumentRecord06::Member2),
                                Member("Member3", &DocumentRecord06::Member3),
                                Member("Member4", &DocumentRecord06::Member4),
                                Member("Member5", &DocumentRecord06::Member5),
                                Member("Member6", &DocumentRecord06::Member6),
                                Member("Member7", &DocumentRecord06::Member7),
                                Member("Member8", &DocumentRecord06::Member8),
                                Member("Member9", &DocumentRecord06::Member9),
                                Member("Member10", &DocumentRecord06::Member10) };
        }
        // QList compares its entries through this operator, so two answers of operation 3 can be
        // compared as whole lists.
        friend bool operator==(const DocumentRecord06 &, const DocumentRecord06 &) = default;
    };

    // Wraps a single text, which makes a list of these a different type from a list of plain
    // texts: DocumentRecord01 has the first in Member14 and the second in Member31.
    struct DocumentRecord07
    {
        static constexpr const char *TypeName = "DocumentRecord07";
        QString Member1;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord07::Member1) };
        }
        friend bool operator==(const DocumentRecord07 &, const DocumentRecord07 &) = default;
    };

    // Three texts that DocumentRecord01 holds once, by value, as Member15.
    struct DocumentRecord08
    {
        static constexpr const char *TypeName = "DocumentRecord08";
        QString Member1;
        QString Member2;
        QString Member3;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord08::Member1),
                                Member("Member2", &DocumentRecord08::Member2),
                                Member("Member3", &DocumentRecord08::Member3) };
        }
        friend bool operator==(const DocumentRecord08 &, const DocumentRecord08 &) = default;
    };

    // The record sent to operation 4, which answers with DocumentRecord12. The first six members
    // have the same types in both; from Member7 on they differ.
    struct DocumentRecord09
    {
        static constexpr const char *TypeName = "DocumentRecord09";
        QString Member1;
        // The Decimal members carry no initialiser, unlike the qint64 and bool members of these
        // records; their start value comes from Decimal's own default constructor.
        brenlow::Decimal Member2;
        QString Member3;
        QString Member4;
        QString Member5;
        brenlow::Decimal Member6;
        brenlow::Decimal Member7;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord09::Member1),
                                Member("Member2", &DocumentRecord09::Member2),
                                Member("Member3", &DocumentRecord09::Member3),
                                Member("Member4", &DocumentRecord09::Member4),
                                Member("Member5", &DocumentRecord09::Member5),
                                Member("Member6", &DocumentRecord09::Member6),
                                Member("Member7", &DocumentRecord09::Member7) };
        }
        friend bool operator==(const DocumentRecord09 &, const DocumentRecord09 &) = default;
    };

    // An entry of the list in Member25 of DocumentRecord01.
    struct DocumentRecord10
    {
        static constexpr const char *TypeName = "DocumentRecord10";
        QString Member1;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord10::Member1) };
        }
        friend bool operator==(const DocumentRecord10 &, const DocumentRecord10 &) = default;
    };

    // Has the shape of DocumentRecord10 but is held singly, as Member29 of DocumentRecord01, and
    // not in a list.
    struct DocumentRecord11
    {
        static constexpr const char *TypeName = "DocumentRecord11";
        QString Member1;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord11::Member1) };
        }
        friend bool operator==(const DocumentRecord11 &, const DocumentRecord11 &) = default;
    };

    // The answer to operation 4. Member7 is a bool here and a Decimal in DocumentRecord09, so
    // values cannot be carried over from the request by matching member names.
    struct DocumentRecord12
    {
        static constexpr const char *TypeName = "DocumentRecord12";
        QString Member1;
        brenlow::Decimal Member2;
        QString Member3;
        QString Member4;
        QString Member5;
        brenlow::Decimal Member6;
        // False until set, as is Member9; a bool without an initialiser would be indeterminate in
        // a default record.
        bool Member7 = false;
        brenlow::Decimal Member8;
        bool Member9 = false;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord12::Member1),
                                Member("Member2", &DocumentRecord12::Member2),
                                Member("Member3", &DocumentRecord12::Member3),
                                Member("Member4", &DocumentRecord12::Member4),
                                Member("Member5", &DocumentRecord12::Member5),
                                Member("Member6", &DocumentRecord12::Member6),
                                Member("Member7", &DocumentRecord12::Member7),
                                Member("Member8", &DocumentRecord12::Member8),
                                Member("Member9", &DocumentRecord12::Member9) };
        }
        friend bool operator==(const DocumentRecord12 &, const DocumentRecord12 &) = default;
    };

    // The answer to operation 5, which is asked with a reference, a number and a token.
    struct DocumentRecord13
    {
        static constexpr const char *TypeName = "DocumentRecord13";
        QString Member1;
        QString Member2;
        brenlow::Decimal Member3;
        bool Member4 = false;
        brenlow::Decimal Member5;
        bool Member6 = false;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord13::Member1),
                                Member("Member2", &DocumentRecord13::Member2),
                                Member("Member3", &DocumentRecord13::Member3),
                                Member("Member4", &DocumentRecord13::Member4),
                                Member("Member5", &DocumentRecord13::Member5),
                                Member("Member6", &DocumentRecord13::Member6) };
        }
        friend bool operator==(const DocumentRecord13 &, const DocumentRecord13 &) = default;
    };

    // An entry of the list sent to operation 6.
    struct DocumentRecord14
    {
        static constexpr const char *TypeName = "DocumentRecord14";
        // The empty braces give zero, which is Value0, so an entry whose kind was never set looks
        // the same as one set to Value0 on purpose.
        DocumentKind2 Member1 {};
        brenlow::Decimal Member2;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord14::Member1),
                                Member("Member2", &DocumentRecord14::Member2) };
        }
        friend bool operator==(const DocumentRecord14 &, const DocumentRecord14 &) = default;
    };

    // The answer to operation 6 for the whole list: several DocumentRecord14 entries may go in,
    // and one record comes back.
    struct DocumentRecord15
    {
        static constexpr const char *TypeName = "DocumentRecord15";
        // Starts as Value0, like the kind in DocumentRecord14.
        DocumentKind3 Member1 {};
        brenlow::Decimal Member2;
        brenlow::Decimal Member3;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord15::Member1),
                                Member("Member2", &DocumentRecord15::Member2),
                                Member("Member3", &DocumentRecord15::Member3) };
        }
        friend bool operator==(const DocumentRecord15 &, const DocumentRecord15 &) = default;
    };

    // The record sent to operation 8. Its one text travels inside a record, while operation 2
    // takes its reference as a plain string.
    struct DocumentRecord16
    {
        static constexpr const char *TypeName = "DocumentRecord16";
        QString Member1;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord16::Member1) };
        }
        friend bool operator==(const DocumentRecord16 &, const DocumentRecord16 &) = default;
    };

    // Held once, by value, as Member34, the last member of DocumentRecord01.
    struct DocumentRecord17
    {
        static constexpr const char *TypeName = "DocumentRecord17";
        QString Member1;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord17::Member1) };
        }
        friend bool operator==(const DocumentRecord17 &, const DocumentRecord17 &) = default;
    };

    // The answer to operation 8.
    struct DocumentRecord18
    {
        static constexpr const char *TypeName = "DocumentRecord18";
        QString Member1;
        QString Member2;
        qint64 Member3 = 0;
        QString Member4;
        QString Member5;
        QString Member6;

        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord18::Member1),
                                Member("Member2", &DocumentRecord18::Member2),
                                Member("Member3", &DocumentRecord18::Member3),
                                Member("Member4", &DocumentRecord18::Member4),
                                Member("Member5", &DocumentRecord18::Member5),
                                Member("Member6", &DocumentRecord18::Member6) };
        }
        friend bool operator==(const DocumentRecord18 &, const DocumentRecord18 &) = default;
    };

    // The large record that operation 1 sends inside DocumentOp1Request. It stands after the other
    // records, out of number order, because it holds six of them directly or in lists (03, 07, 08,
    // 10, 11 and 17), and a type must be declared before a member can use it. Moved up to the
    // place its number suggests, it would not compile.
    struct DocumentRecord01
    {
        static constexpr const char *TypeName = "DocumentRecord01";
        QString Member1;
        QString Member2;
        QString Member3;
        QString Member4;
        QString Member5;
        QString Member6;
        QString Member7;
        QString Member8;
        QString Member9;
        QString Member10;
        QString Member11;
        QString Member12;
        DocumentRecord03 Member13;
        // Starts as an empty list, as do Member25 and Member31.
        QList<DocumentRecord07> Member14;
        DocumentRecord08 Member15;
        // The qint64 and bool members of this record start at 0 and false, so one that nobody
        // filled looks the same as one set to that value.
        qint64 Member16 = 0;
        bool Member17 = false;
        brenlow::Decimal Member18;
        bool Member19 = false;
        qint64 Member20 = 0;
        QString Member21;
        QString Member22;
        QString Member23;
        QString Member24;
        QList<DocumentRecord10> Member25;
        brenlow::Decimal Member26;
        brenlow::Decimal Member27;
        bool Member28 = false;
        DocumentRecord11 Member29;
        brenlow::Decimal Member30;
        QList<QString> Member31;
        // Value0 until set.
        DocumentKind1 Member32 {};
        QString Member33;
        DocumentRecord17 Member34;

        // The thirty-four entries follow the declaration order and not an alphabetical one:
        // Member10 comes after Member9, where sorting by text would put it right after Member1. A
        // new member needs an entry here at the matching place.
        static constexpr auto Fields()
        {
            return std::tuple { Member("Member1", &DocumentRecord01::Member1),
                                Member("Member2", &DocumentRecord01::Member2),
                                Member("Member3", &DocumentRecord01::Member3),
                                Member("Member4", &DocumentRecord01::Member4),
                                Member("Member5", &DocumentRecord01::Member5),
                                Member("Member6", &DocumentRecord01::Member6),
                                Member("Member7", &DocumentRecord01::Member7),
                                Member("Member8", &DocumentRecord01::Member8),
                                Member("Member9", &DocumentRecord01::Member9),
                                Member("Member10", &DocumentRecord01::Member10),
                                Member("Member11", &DocumentRecord01::Member11),
                                Member("Member12", &DocumentRecord01::Member12),
                                Member("Member13", &DocumentRecord01::Member13),
                                Member("Member14", &DocumentRecord01::Member14),
                                Member("Member15", &DocumentRecord01::Member15),
                                Member("Member16", &DocumentRecord01::Member16),
                                Member("Member17", &DocumentRecord01::Member17),
                                Member("Member18", &DocumentRecord01::Member18),
                                Member("Member19", &DocumentRecord01::Member19),
                                Member("Member20", &DocumentRecord01::Member20),
                                Member("Member21", &DocumentRecord01::Member21),
                                Member("Member22", &DocumentRecord01::Member22),
                                Member("Member23", &DocumentRecord01::Member23),
                                Member("Member24", &DocumentRecord01::Member24),
                                Member("Member25", &DocumentRecord01::Member25),
                                Member("Member26", &DocumentRecord01::Member26),
                                Member("Member27", &DocumentRecord01::Member27),
                                Member("Member28", &DocumentRecord01::Member28),
                                Member("Member29", &DocumentRecord01::Member29),
                                Member("Member30", &DocumentRecord01::Member30),
                                Member("Member31", &DocumentRecord01::Member31),
                                Member("Member32", &DocumentRecord01::Member32),
                                Member("Member33", &DocumentRecord01::Member33),
                                Member("Member34", &DocumentRecord01::Member34) };
        }
        // Reaches into the nested records and lists through their own comparisons. If one of those
        // types lost its operator, this one would be deleted and comparing two records would no
        // longer compile.
        friend bool operator==(const DocumentRecord01 &, const DocumentRecord01 &) = default;
    };

    /// The request of operation 1, the only one whose values travel in a message.
    struct DocumentOp1Request
    {
        DocumentRecord01 Record;
        QString Token;

        // Has to be declared, because the constructor below suppresses the implicit one; with it a
        // message can also be made empty and filled member by member.
        DocumentOp1Request() = default;
        // Takes both values by copy and moves them in. A caller that passes a temporary or a moved
        // record avoids copying its thirty-four members; one that passes a named record keeps it
        // unchanged at the price of one copy.
        DocumentOp1Request(DocumentRecord01 record, QString token)
            : Record(std::move(record))
            , Token(std::move(token))
        {
        }
        // The names of the two message parts stand here, which is why DocumentOp1Async lists none.
        static constexpr auto Fields()
        {
            return std::tuple { Member("Record", &DocumentOp1Request::Record),
                                Member("Token", &DocumentOp1Request::Token) };
        }
        friend bool operator==(const DocumentOp1Request &, const DocumentOp1Request &) = default;
    };

    // Holds the answer one level down, so the caller reads Result first; the other operations give
    // their record or list directly.
    struct DocumentOp1Response
    {
        DocumentRecord02 Result;

        DocumentOp1Response() = default;
        // Explicit, so that a DocumentRecord02 does not turn into a response unnoticed.
        explicit DocumentOp1Response(DocumentRecord02 result)
            : Result(std::move(result))
        {
        }
        static constexpr auto Fields()
        {
            return std::tuple { Member("Result", &DocumentOp1Response::Result) };
        }
        friend bool operator==(const DocumentOp1Response &, const DocumentOp1Response &) = default;
    };

    /// The contract's operations, in the order of its description.
    struct IDocumentService : OperationHost
    {
        // A static constant, so the constructor can hand it to the base class before any member of
        // the host has been built.
        static constexpr ContractInfo Description { "DocumentService",
                                                    SoapClientsTexts::DocumentServiceNamespace,
                                                    "the document service" };
        // The base is built first and the operation members follow in their declared order, so the
        // `this` they receive already has a complete OperationHost part.
        IDocumentService()
            : OperationHost(Description)
        {
        }

        // The signature names one message type each way, so the caller builds a DocumentOp1Request
        // where the other operations take separate arguments.
        MessageOperation<DocumentOp1Response(DocumentOp1Request)> DocumentOp1Async {
            this, "DocumentOp1"
        };
        // The names belong to the arguments by position: the first string is "reference", the
        // second "token". Both are QString, so the compiler does not notice a caller that passes
        // them the other way round.
        Operation<DocumentRecord05(QString, QString)> DocumentOp2Async { this,
                                                                         "DocumentOp2",
                                                                         { "reference", "token" } };
        // Asked by a qint64 number where operation 2 takes a text reference; the answer is a list
        // and may hold no entry.
        Operation<QList<DocumentRecord06>(qint64, QString)> DocumentOp3Async {
            this, "DocumentOp3", { "number", "token" }
        };
        // Takes one record type and answers with another: DocumentRecord09 goes in,
        // DocumentRecord12 comes back.
        Operation<DocumentRecord12(DocumentRecord09, QString)> DocumentOp4Async {
            this, "DocumentOp4", { "record", "token" }
        };
        // Combines the keys of operations 2 and 3, with the number between the two texts.
        Operation<DocumentRecord13(QString, qint64, QString)> DocumentOp5Async {
            this, "DocumentOp5", { "reference", "number", "token" }
        };
        // The whole list travels in one call under the single name "records".
        Operation<DocumentRecord15(QList<DocumentRecord14>, QString)> DocumentOp6Async {
            this, "DocumentOp6", { "records", "token" }
        };
        // The seventh operation, named for its task and not its number. The token is the second of
        // three arguments here, whereas it comes last in the others. The document is the text that
        // the document processing service returns, and ReplyXml and Content of the answer hold
        // what came back.
        Operation<DocumentRecord04(QString, QString, bool)> SendProcessedDocumentAsync {
            this, "SendProcessedDocument", { "document", "token", "flag" }
        };
        // Asked with a DocumentRecord16, so its text has to be put into Member1 first.
        Operation<DocumentRecord18(DocumentRecord16, QString)> DocumentOp8Async {
            this, "DocumentOp8", { "record", "token" }
        };
    };

    struct DocumentServiceEndpoints
    {
        // The two values choose the SOAP version, not the transport as in the document processing
        // service.
        enum class EndpointConfiguration { Soap11 = 0, Soap12 = 1 };
        static constexpr ConfigurationFamily Family = ConfigurationFamily::SoapVersions;
        static constexpr int Set = SetNumber;
        // One key for each configuration value. Both entries are the same because a change of SOAP
        // version keeps the address: set 1 gives "A1" twice, and any other set number gives "A2"
        // twice.
        static constexpr const char *AddressKeys[2] = { SetNumber == 1 ? "A1" : "A2",
                                                        SetNumber == 1 ? "A1" : "A2" };
    };

    /// The document service's client of endpoint set SetNumber.
    class DocumentServiceClient : public ClientBase<IDocumentService, DocumentServiceEndpoints>
    {
    public:
        using ClientBase<IDocumentService, DocumentServiceEndpoints>::ClientBase;
    };
};

} // namespace soap_clients

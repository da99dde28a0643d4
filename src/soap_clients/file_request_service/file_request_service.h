/*
 * Declares the data records, the five typed operations and the client of one SOAP service. Each
 * record holds its values as plain members and lists them a second time in a static Fields(), as
 * names with member pointers, so generic code can walk any record without knowing its type. The
 * operations name these records in their signatures as arguments and results, and the client joins
 * that interface to the endpoint constants through its base template. Records contain one another
 * by value, so the inner ones are declared first, whatever their numbers.
 */
#pragma once

#include "soap_clients/soap_client.h"

#include <QList>
#include <QString>

// The file request service (contract C, wsdl/file_request_service.wsdl): it returns a requested
// file of the document service as text. It exists once, beside endpoint set 1, and its types
// carry no set's name.

struct FileRequestRecord01
{
    // Spells out the struct's own name, because the language gives generic code no portable way to
    // get it from the type. The compiler does not tie the two together, so a renamed struct needs
    // this string changed by hand.
    static constexpr const char *TypeName = "FileRequestRecord01";
    QString Member1;
    QString Member2;
    // Starts at 0 because a plain integer would otherwise be indeterminate in a
    // default-initialised record. The QString members start out null by themselves.
    qint64 Member3 = 0;
    QString Member4;

    // Holds no values: an entry's pointer has to be applied to a record to reach that record's
    // member. A new member must be declared above and also listed here; if the entry is left out
    // the code still compiles and the comparison still covers the member, but whatever walks the
    // list never sees it.
    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord01::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord01::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord01::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord01::Member4) };
    }
    // Compares all members in declaration order, independently of Fields(). Qt treats a null
    // QString and an empty one as equal, so two records that differ only in that way compare
    // equal.
    friend bool operator==(const FileRequestRecord01 &, const FileRequestRecord01 &) = default;
};

// The record argument of FileRequestOp3.
struct FileRequestRecord02
{
    static constexpr const char *TypeName = "FileRequestRecord02";
    QString Member1;

    static constexpr auto Fields()
    {
        // A single member is still wrapped in a tuple, so code that unpacks Fields() can handle
        // this record in the same way as the longer ones.
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord02::Member1) };
    }
    friend bool operator==(const FileRequestRecord02 &, const FileRequestRecord02 &) = default;
};

// FileRequestOp4 takes exactly one of these. It has the same three strings as FileRequestRecord04
// and FileRequestRecord05 but is a separate type, so the compiler rejects one passed in place of
// another.
struct FileRequestRecord03
{
    static constexpr const char *TypeName = "FileRequestRecord03";
    QString Member1;
    QString Member2;
    QString Member3;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord03::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord03::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord03::Member3) };
    }
    friend bool operator==(const FileRequestRecord03 &, const FileRequestRecord03 &) = default;
};

// Travels to FileRequestOp4 as a list, so one call can carry none, one or several of these beside
// its single FileRequestRecord03.
struct FileRequestRecord04
{
    static constexpr const char *TypeName = "FileRequestRecord04";
    QString Member1;
    QString Member2;
    QString Member3;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord04::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord04::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord04::Member3) };
    }
    friend bool operator==(const FileRequestRecord04 &, const FileRequestRecord04 &) = default;
};

// The first of the two record arguments of FileRequestOp5; FileRequestRecord06 is the second.
struct FileRequestRecord05
{
    static constexpr const char *TypeName = "FileRequestRecord05";
    QString Member1;
    QString Member2;
    QString Member3;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord05::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord05::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord05::Member3) };
    }
    friend bool operator==(const FileRequestRecord05 &, const FileRequestRecord05 &) = default;
};

// Stands out of numeric order because FileRequestRecord06 contains it by value and needs the
// complete type. Moving it below that struct would not compile.
struct FileRequestRecord21
{
    static constexpr const char *TypeName = "FileRequestRecord21";
    QString Member1;
    QString Member2;
    QString Member3;
    QString Member4;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord21::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord21::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord21::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord21::Member4) };
    }
    friend bool operator==(const FileRequestRecord21 &, const FileRequestRecord21 &) = default;
};

// The second record argument of FileRequestOp5, and the only argument record here that contains
// another record.
struct FileRequestRecord06
{
    static constexpr const char *TypeName = "FileRequestRecord06";
    QString Member1;
    QString Member2;
    QString Member3;
    // Held by value, so it is there even when nobody fills it: a default FileRequestRecord06
    // carries a FileRequestRecord21 with four null strings. The struct has no separate state for
    // an absent part.
    FileRequestRecord21 Member4;

    static constexpr auto Fields()
    {
        // The nested record counts as one entry, so this tuple has four entries and not seven. The
        // inner four strings are reached through FileRequestRecord21::Fields().
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord06::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord06::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord06::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord06::Member4) };
    }
    friend bool operator==(const FileRequestRecord06 &, const FileRequestRecord06 &) = default;
};

// Declared before FileRequestRecord07, which embeds one.
struct FileRequestRecord08
{
    static constexpr const char *TypeName = "FileRequestRecord08";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord08::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord08::Member2) };
    }
    friend bool operator==(const FileRequestRecord08 &, const FileRequestRecord08 &) = default;
};

// The result of FileRequestOp2.
struct FileRequestRecord07
{
    static constexpr const char *TypeName = "FileRequestRecord07";
    QString Member1;
    QString Member2;
    FileRequestRecord08 Member3;
    // With this default, a value of 0 does not show whether the number was set to 0 or never set.
    qint64 Member4 = 0;
    QString Member5;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord07::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord07::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord07::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord07::Member4),
                            soap_clients::Member("Member5", &FileRequestRecord07::Member5) };
    }
    friend bool operator==(const FileRequestRecord07 &, const FileRequestRecord07 &) = default;
};

// The innermost of three levels: FileRequestRecord09 holds one FileRequestRecord10, which holds a
// list of these.
struct FileRequestRecord11
{
    static constexpr const char *TypeName = "FileRequestRecord11";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord11::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord11::Member2) };
    }
    friend bool operator==(const FileRequestRecord11 &, const FileRequestRecord11 &) = default;
};

struct FileRequestRecord10
{
    static constexpr const char *TypeName = "FileRequestRecord10";
    QString Member1;
    QString Member2;
    QString Member3;
    // Empty by default. List equality needs the same length and the same order, so the entries A,
    // B and the entries B, A make two unequal records.
    QList<FileRequestRecord11> Member4;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord10::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord10::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord10::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord10::Member4) };
    }
    friend bool operator==(const FileRequestRecord10 &, const FileRequestRecord10 &) = default;
};

// FileRequestOp3 returns a list of these. A result of two records whose inner lists have three
// entries each therefore carries six FileRequestRecord11 values.
struct FileRequestRecord09
{
    static constexpr const char *TypeName = "FileRequestRecord09";
    QString Member1;
    QString Member2;
    QString Member3;
    QString Member4;
    FileRequestRecord10 Member5;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord09::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord09::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord09::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord09::Member4),
                            soap_clients::Member("Member5", &FileRequestRecord09::Member5) };
    }
    // Reaches down through Member5 into its list, so a change in one innermost string makes the
    // outer records unequal. This compiles only while the nested types have their own equality
    // operator.
    friend bool operator==(const FileRequestRecord09 &, const FileRequestRecord09 &) = default;
};

// The single three-string part of FileRequestRecord13; the repeated part, FileRequestRecord14, has
// the same shape but is its own type.
struct FileRequestRecord12
{
    static constexpr const char *TypeName = "FileRequestRecord12";
    QString Member1;
    QString Member2;
    QString Member3;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord12::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord12::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord12::Member3) };
    }
    friend bool operator==(const FileRequestRecord12 &, const FileRequestRecord12 &) = default;
};

// The repeated part of FileRequestRecord13.
struct FileRequestRecord14
{
    static constexpr const char *TypeName = "FileRequestRecord14";
    QString Member1;
    QString Member2;
    QString Member3;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord14::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord14::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord14::Member3) };
    }
    friend bool operator==(const FileRequestRecord14 &, const FileRequestRecord14 &) = default;
};

// The two-string part of FileRequestRecord13, present once.
struct FileRequestRecord15
{
    static constexpr const char *TypeName = "FileRequestRecord15";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord15::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord15::Member2) };
    }
    friend bool operator==(const FileRequestRecord15 &, const FileRequestRecord15 &) = default;
};

// The result of FileRequestOp4. It mixes plain strings, two single nested records and one list, so
// a reader has to expect all three kinds of member.
struct FileRequestRecord13
{
    static constexpr const char *TypeName = "FileRequestRecord13";
    QString Member1;
    FileRequestRecord12 Member2;
    QList<FileRequestRecord14> Member3;
    FileRequestRecord15 Member4;
    QString Member5;
    QString Member6;

    // Entries follow the declaration order of the members. Keep it that way when inserting one,
    // since a tuple is read by position and the names do not protect code that relies on the
    // order.
    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord13::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord13::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord13::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord13::Member4),
                            soap_clients::Member("Member5", &FileRequestRecord13::Member5),
                            soap_clients::Member("Member6", &FileRequestRecord13::Member6) };
    }
    friend bool operator==(const FileRequestRecord13 &, const FileRequestRecord13 &) = default;
};

// This record and the next three have the same two strings each and are all parts of
// FileRequestRecord16. They stay separate types, so a value cannot land in the wrong slot
// unnoticed.
struct FileRequestRecord17
{
    static constexpr const char *TypeName = "FileRequestRecord17";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord17::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord17::Member2) };
    }
    friend bool operator==(const FileRequestRecord17 &, const FileRequestRecord17 &) = default;
};

struct FileRequestRecord18
{
    static constexpr const char *TypeName = "FileRequestRecord18";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord18::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord18::Member2) };
    }
    friend bool operator==(const FileRequestRecord18 &, const FileRequestRecord18 &) = default;
};

// Unlike its three look-alikes, this one is held as a list in FileRequestRecord16.
struct FileRequestRecord19
{
    static constexpr const char *TypeName = "FileRequestRecord19";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord19::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord19::Member2) };
    }
    friend bool operator==(const FileRequestRecord19 &, const FileRequestRecord19 &) = default;
};

struct FileRequestRecord20
{
    static constexpr const char *TypeName = "FileRequestRecord20";
    QString Member1;
    QString Member2;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord20::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord20::Member2) };
    }
    friend bool operator==(const FileRequestRecord20 &, const FileRequestRecord20 &) = default;
};

// The result of FileRequestOp5.
struct FileRequestRecord16
{
    static constexpr const char *TypeName = "FileRequestRecord16";
    QString Member1;
    FileRequestRecord17 Member2;
    FileRequestRecord18 Member3;
    // The only part that can repeat or be missing; the three other nested records are present
    // exactly once, filled or not.
    QList<FileRequestRecord19> Member4;
    FileRequestRecord20 Member5;

    static constexpr auto Fields()
    {
        return std::tuple { soap_clients::Member("Member1", &FileRequestRecord16::Member1),
                            soap_clients::Member("Member2", &FileRequestRecord16::Member2),
                            soap_clients::Member("Member3", &FileRequestRecord16::Member3),
                            soap_clients::Member("Member4", &FileRequestRecord16::Member4),
                            soap_clients::Member("Member5", &FileRequestRecord16::Member5) };
    }
    friend bool operator==(const FileRequestRecord16 &, const FileRequestRecord16 &) = default;
};

/// The contract's operations, in the order of its description; none wraps its parameters.
struct IFileRequestService : soap_clients::OperationHost
{
    // Static and constant, so it exists before any object does and the constructor can hand it to
    // the base class.
    static constexpr soap_clients::ContractInfo Description {
        "FileRequestService", SoapClientsTexts::FileRequestServiceNamespace,
        "the file request service"
    };
    // The base is built first and the operations after it, in declaration order. Each operation is
    // given this in its initialiser, at a point where the OperationHost part is already complete.
    IFileRequestService()
        : OperationHost(Description)
    {
    }

    // Shortens the declarations below. In a signature the return type is the operation's result
    // and the parameter types are its arguments.
    template<class Signature> using Operation = soap_clients::Operation<Signature>;
    // The names stand in the order of the parameter types, eight of each here. Seven of the eight
    // parameters are strings, so swapping two names or two arguments still compiles; check the
    // position by hand. The list of ids is the fifth in both.
    Operation<QString(QString, QString, QString, QString, QList<QString>, QString, QString,
                      QString)>
        RequestFileAsync { this,
                           "RequestFile",
                           { "firstRequestText", "secondRequestText", "requestKind", "party",
                             "documentIds", "detail", "option", "token" } };
    // Seven types and seven names, with the number third and the record fourth. As in all five
    // operations, the token is the last argument.
    Operation<FileRequestRecord07(QString, QString, qint64, FileRequestRecord01, QList<QString>,
                                  QString, QString)>
        FileRequestOp2Async { this,
                              "FileRequestOp2",
                              { "reference1", "reference2", "number", "record", "references",
                                "reference3", "token" } };
    // Returns a list, so a caller must be ready for no records as well as for several.
    Operation<QList<FileRequestRecord09>(FileRequestRecord02, QString)> FileRequestOp3Async {
        this, "FileRequestOp3", { "record", "token" }
    };
    // The single record and the list of records sit side by side as third and fourth arguments,
    // named record and records; the differing types keep them from being mixed up in a call.
    Operation<FileRequestRecord13(QString, QString, FileRequestRecord03, QList<FileRequestRecord04>,
                                  qint64, QString)>
        FileRequestOp4Async { this,
                              "FileRequestOp4",
                              { "reference1", "reference2", "record", "records", "number",
                                "token" } };
    // The two records are the second and third arguments, between reference1 and reference2, so
    // the strings are not contiguous: they are arguments one, four, five and six.
    Operation<FileRequestRecord16(QString, FileRequestRecord05, FileRequestRecord06, QString,
                                  QString, QString)>
        FileRequestOp5Async { this,
                              "FileRequestOp5",
                              { "reference1", "record1", "record2", "reference2", "reference3",
                                "token" } };
};

// Constants only, passed to the client's base as a type argument, so no object of this struct is
// needed.
struct FileRequestServiceEndpoints
{
    // The values are fixed at 0 and 1, which also makes them valid positions in a two-entry array
    // such as AddressKeys.
    enum class EndpointConfiguration { Soap11 = 0, Soap12 = 1 };
    static constexpr soap_clients::ConfigurationFamily Family =
        soap_clients::ConfigurationFamily::SoapVersions;
    /// No endpoint set: the service exists once.
    static constexpr int Set = 0;
    // One entry for each of the two configurations. Both hold the same key, so the choice of SOAP
    // version does not change which address key applies.
    static constexpr const char *AddressKeys[2] = { "C", "C" };
};

/// The file request service's client.
class FileRequestServiceClient
    : public soap_clients::ClientBase<IFileRequestService, FileRequestServiceEndpoints>
{
public:
    using ClientBase::ClientBase;
};

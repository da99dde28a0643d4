// The clients follow the contracts' descriptions (src/soap_clients/wsdl/), read here with Qt's
// XML reader: every operation's name, action and messages, every member of every record and
// message by name, kind and order, every enumeration's values, and nothing of the schemas that
// no client type stands for.

#include "soap_samples.h"

#include "peers/soap_contract_tables.h"
#include "soap_clients/endpoint_sets.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Members = QList<QPair<QString, QString>>;

// The two endpoint sets are made from one definition and are separate types, down to the
// configurations: seven clients, seven enumerations of their own.
static_assert(!std::is_same_v<EndpointSet1::DocumentRecord01, EndpointSet2::DocumentRecord01>);
static_assert(!std::is_same_v<EndpointSet1::DocumentKind3, EndpointSet2::DocumentKind3>);
static_assert(!std::is_same_v<EndpointSet1::SignInRequest, EndpointSet2::SignInRequest>);
static_assert(!std::is_same_v<EndpointSet1::IDocumentProcessingService,
                              EndpointSet2::IDocumentProcessingService>);
static_assert(!std::is_same_v<EndpointSet1::SessionServiceClient::EndpointConfiguration,
                              EndpointSet2::SessionServiceClient::EndpointConfiguration>);
// Within one set, too, two clients' configurations are distinct types, although they share a
// member name.
static_assert(!std::is_same_v<EndpointSet1::SessionServiceClient::EndpointConfiguration,
                              EndpointSet1::DocumentServiceClient::EndpointConfiguration>);
static_assert(!std::is_same_v<FileRequestServiceClient::EndpointConfiguration,
                              EndpointSet1::DocumentServiceClient::EndpointConfiguration>);
// The members' kinds: decimals, never doubles; operation 7's flag a boolean.
static_assert(std::is_same_v<decltype(EndpointSet1::DocumentRecord01::Member18), brenlow::Decimal>);
static_assert(std::is_same_v<decltype(EndpointSet2::DocumentRecord01::Member32),
                             EndpointSet2::DocumentKind1>);
// The index counts from 0, so 2 is the third parameter. A bool pins the exact C++ type, which the
// name and kind comparison at run time sees only through its schema name.
static_assert(
    std::is_same_v<
        std::tuple_element_t<
            2, decltype(EndpointSet1::IDocumentService::SendProcessedDocumentAsync)::Parameters>,
        bool>);

// Flattens members to one line, so that a single string comparison covers names, kinds and order,
// and a failure prints both lists in full. Members A of xs:int and B of xs:string give "A:xs:int,
// B:xs:string"; an empty list gives an empty string.
QString Joined(const Members &members)
{
    QStringList parts;
    for (const auto &[name, type] : members) {
        parts << name + u':' + type;
    }
    return parts.join(u", "_s);
}

// What a schema and a description hold, as far as the clients follow them.
struct Description
{
    // Top-level elements, which are the request and response messages, with their members in
    // schema order. A message without members still has an entry with an empty list, so contains()
    // tells it from a missing one.
    QHash<QString, Members> Elements;
    QHash<QString, Members> ComplexTypes;
    // Values in schema order. A simple type gets its entry before any value is read, so one
    // without values is still listed.
    QHash<QString, QStringList> Enumerations;
    // Filled from the port type alone, in its order, because the test compares the order as well.
    QStringList Operations;
    // Binding name -> operation -> SOAP action.
    QHash<QString, QHash<QString, QString>> Actions;
    // Binding name -> the namespace of its binding element (SOAP 1.1 or 1.2 of WSDL).
    QHash<QString, QString> BindingKinds;
    // Port name -> address location.
    QHash<QString, QString> Ports;
    // A path relative to the directory of descriptions. If several imports occur, the last one
    // read stays.
    QString ImportedSchema;
};

// Adds the schema's elements and types to a description already partly filled. It returns void
// because the fatal assertions need that; when one fails, only this function is left and the
// caller goes on with what has been read so far.
void ReadSchema(const QString &path, Description &read)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    // The top-level element or type being read, and whether it is an element.
    QString current;
    bool inElement = false;
    // Number of open XML elements, used to tell top-level declarations from nested ones: the
    // schema root is 1 and its direct children are 2.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Counted before the tests below, so that a start tag sees its own depth. A message
            // element at 2 with an unnamed complexType at 3, a sequence at 4 and a member element
            // at 5 files that member under the message, since the inner complexType is not at
            // depth 2 and leaves the current name alone.
            ++depth;
            const auto name = xml.name();
            const QString attribute = xml.attributes().value(u"name"_s).toString();
            if (depth == 2 && (name == u"element" || name == u"complexType")) {
                current = attribute;
                inElement = name == u"element";
                (inElement ? read.Elements : read.ComplexTypes).insert(current, {});
            } else if (depth == 2 && name == u"simpleType") {
                current = attribute;
                read.Enumerations.insert(current, {});
            } else if (name == u"enumeration") {
                // Values sit below the simple type at any depth, so they go to the last top-level
                // name read.
                read.Enumerations[current] << xml.attributes().value(u"value"_s).toString();
            } else if (depth > 2 && name == u"element" && !current.isEmpty()) {
                (inElement ? read.Elements : read.ComplexTypes)[current].append(
                    { attribute, xml.attributes().value(u"type"_s).toString() });
            }
        } else if (xml.isEndElement()) {
            // Qt reports a self-closing tag as a start and an end, so the count stays balanced for
            // those as well.
            --depth;
        }
    }
    // The loop also ends on malformed XML, because atEnd() is true after an error; only this check
    // tells a broken schema from a finished one.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
}

// Reads a description in one pass, then the schema it imports. Since it returns a value, it can
// use only non-fatal expectations: after a failed open or a parse error it still returns a partial
// description, and the comparisons that follow report what is absent.
Description ReadDescription(const QString &wsdl)
{
    Description read;
    const QString path = QDir(QStringLiteral(BACKDESK_SOAP_WSDL_DIR)).filePath(wsdl);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    // The three names below remember the latest enclosing element, because the nested SOAP
    // elements that carry the action, the binding's namespace and the address do not repeat the
    // name of their parent.
    QString binding;
    QString operation;
    QString port;
    bool inPortType = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // An operation appears once in the port type and again in each binding. Clearing the
            // flag here keeps the repeats in bindings out of the list of operations.
            if (xml.isEndElement() && xml.name() == u"portType") {
                inPortType = false;
            }
            continue;
        }
        const auto name = xml.name();
        const auto attributes = xml.attributes();
        if (name == u"import") {
            read.ImportedSchema = attributes.value(u"schemaLocation"_s).toString();
        } else if (name == u"portType") {
            inPortType = true;
        } else if (name == u"operation"
                   && xml.namespaceUri() == u"http://schemas.xmlsoap.org/wsdl/") {
            // Remembered inside bindings too, where the nested SOAP operation needs it as the key
            // for its action.
            operation = attributes.value(u"name"_s).toString();
            if (inPortType) {
                read.Operations << operation;
            }
        } else if (name == u"binding"
                   && xml.namespaceUri() == u"http://schemas.xmlsoap.org/wsdl/") {
            binding = attributes.value(u"name"_s).toString();
        } else if (name == u"binding") {
            // The WSDL namespace was tested first, so a binding that gets here is the SOAP
            // extension nested in the WSDL one. Its namespace tells the SOAP version. The order of
            // these branches matters in the same way for operations.
            read.BindingKinds.insert(binding, xml.namespaceUri().toString());
        } else if (name == u"operation") {
            read.Actions[binding].insert(operation, attributes.value(u"soapAction"_s).toString());
        } else if (name == u"port") {
            port = attributes.value(u"name"_s).toString();
        } else if (name == u"address") {
            read.Ports.insert(port, attributes.value(u"location"_s).toString());
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Has to come last, as the schema's location is known only once the description has been read.
    ReadSchema(QDir(QStringLiteral(BACKDESK_SOAP_WSDL_DIR)).filePath(read.ImportedSchema), read);
    return read;
}

// The members of R as the schema writes them.
template<class R> Members MembersOf()
{
    Members members;
    // The fold over the comma operator runs from left to right, so the members keep the order of
    // Fields(), which the comparison with the schema depends on.
    std::apply(
        [&](const auto &...field) {
            ((members.append({ QString::fromUtf8(field.Name),
                               soap_clients::SchemaType<
                                   typename std::remove_cvref_t<decltype(field)>::Type>() })),
             ...);
        },
        R::Fields());
    return members;
}

// Checks the schema's type of T (a record, an enumeration, a list) and of the types it holds;
// `seen` gathers the schema's types that the clients stand for.
template<class T> void CheckType(const Description &description, QSet<QString> &seen)
{
    // A type that is no record, enumeration or list matches none of the branches and ends the
    // recursion. Its schema name has already been compared as part of the member list that holds
    // it.
    if constexpr (soap_clients::Record<T>) {
        const QString name = QString::fromUtf8(T::TypeName);
        if (seen.contains(name)) {
            return;
        }
        // Marked before its members are visited, so that a record that contains itself, directly
        // or through a list, does not recurse forever.
        seen << name;
        SCOPED_TRACE(name.toStdString());
        // A failure leaves only this call, so the sibling members of the record that holds this
        // type are still checked.
        ASSERT_TRUE(description.ComplexTypes.contains(name));
        EXPECT_EQ(Joined(description.ComplexTypes.value(name)).toStdString(),
                  Joined(MembersOf<T>()).toStdString());
        std::apply(
            [&](const auto &...field) {
                (CheckType<typename std::remove_cvref_t<decltype(field)>::Type>(description, seen),
                 ...);
            },
            T::Fields());
    } else if constexpr (soap_clients::Enumeration<T>) {
        const soap_clients::EnumInfo info = SoapEnumOf(T {});
        const QString name = QString::fromUtf8(info.TypeName);
        // Enumerations are compared again wherever they occur. That needs no guard, as they hold
        // no further types.
        seen << name;
        QStringList names;
        for (const char *value : info.Names) {
            names << QString::fromUtf8(value);
        }
        // A name the schema lacks gives an empty list here, so a missing enumeration shows up as a
        // mismatch with the client's names.
        EXPECT_EQ(description.Enumerations.value(name).join(u", "_s).toStdString(),
                  names.join(u", "_s).toStdString())
            << name.toStdString();
    } else if constexpr (soap_testing::IsList<T>::value) {
        using Item = typename T::value_type;
        // Cuts the prefix and its colon, four characters together, because the schema's name
        // attributes, and so the keys of ComplexTypes, carry no prefix: abc:Items becomes Items.
        const QString name = soap_clients::SchemaType<T>().mid(4);
        seen << name;
        // The schema writes a list as a complex type with a single member, the repeated item
        // element.
        EXPECT_EQ(Joined(description.ComplexTypes.value(name)).toStdString(),
                  Joined({ { QString::fromUtf8(soap_clients::ItemName<Item>()),
                             soap_clients::SchemaType<Item>() } })
                      .toStdString())
            << name.toStdString();
        CheckType<Item>(description, seen);
    }
}

// Compares one operation with the description: the members of its request and response elements,
// the types these reach, and its action in each binding. The request element bears the operation's
// own name.
template<class Op>
void CheckOperation(const Op &operation, const Description &description, QSet<QString> &seen)
{
    const soap_clients::OperationInfo &info = operation.Info();
    const QString name = QString::fromUtf8(info.Name);
    SCOPED_TRACE(name.toStdString());
    const QString response = QString::fromUtf8(info.ResponseName());
    // Both elements must exist before their members are compared. value() gives an empty list for
    // an unknown name, so an operation without parameters would otherwise match a missing element.
    ASSERT_TRUE(description.Elements.contains(name));
    ASSERT_TRUE(description.Elements.contains(response));
    if constexpr (Op::IsWrapped) {
        using Request = soap_clients::ChildrenOf<std::tuple_element_t<0, typename Op::Parameters>>;
        using Response = soap_clients::ChildrenOf<typename Op::Result>;
        EXPECT_EQ(Joined(description.Elements.value(name)).toStdString(),
                  Joined(MembersOf<Request>()).toStdString());
        EXPECT_EQ(Joined(description.Elements.value(response)).toStdString(),
                  Joined(MembersOf<Response>()).toStdString());
        // Joining the two field tuples lets one fold visit the types of the request and of the
        // response.
        std::apply(
            [&](const auto &...field) {
                (CheckType<typename std::remove_cvref_t<decltype(field)>::Type>(description, seen),
                 ...);
            },
            std::tuple_cat(Request::Fields(), Response::Fields()));
    } else {
        Members parameters;
        // Steps through the parameter names alongside the types. The fold's left-to-right order
        // pairs name 0 with type 0, name 1 with type 1 and so on.
        std::size_t index = 0;
        std::apply(
            [&](const auto &...value) {
                ((parameters.append(
                      { QString::fromUtf8(info.Parameters[index++]),
                        soap_clients::SchemaType<std::remove_cvref_t<decltype(value)>>() }),
                  CheckType<std::remove_cvref_t<decltype(value)>>(description, seen)),
                 ...);
            },
            typename Op::Parameters {});
        EXPECT_EQ(Joined(description.Elements.value(name)).toStdString(),
                  Joined(parameters).toStdString());
        // An unwrapped answer holds exactly one member, the result under its own name.
        EXPECT_EQ(Joined(description.Elements.value(response)).toStdString(),
                  Joined({ { QString::fromUtf8(info.ResultName()),
                             soap_clients::SchemaType<typename Op::Result>() } })
                      .toStdString());
        CheckType<typename Op::Result>(description, seen);
    }
    // The client has one action per operation, so all bindings must agree on it. A binding that
    // lacks the operation yields an empty string and is named in the failure.
    for (auto binding = description.Actions.cbegin(); binding != description.Actions.cend();
         ++binding) {
        EXPECT_EQ(binding->value(name).toStdString(), info.Action().toStdString())
            << binding.key().toStdString();
    }
}

struct ContractCase
{
    const char *Name;
    QString Wsdl;
    // Type-erased, so that contracts with different interface types fit one parameter type. It
    // adds the schema types it met to the set and appends the operation names, in table order, to
    // the list.
    std::function<void(const Description &, QSet<QString> &, QStringList &)> Check;
    // The ports the description offers, and which binding each uses.
    QStringList Ports;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ContractCase. Failures then show the case's name instead of a dump of its bytes.
void PrintTo(const ContractCase &c, std::ostream *out)
{
    *out << c.Name;
}

// Turns a tuple of member pointers into the check of a case. The tuple is captured by value,
// because the closure is kept in the case and runs long after this call has returned.
template<class Members> auto Checker(Members members)
{
    return [members](const Description &description, QSet<QString> &seen, QStringList &operations) {
        std::apply(
            [&](auto... member) {
                (
                    [&] {
                        using Interface = testing_peers::InterfaceOf<decltype(member)>;
                        // A member pointer needs an object to be applied to. Its class is deduced
                        // from the pointer's own type, so the caller passes no interface.
                        static const Interface interface;
                        const auto &operation = interface.*member;
                        // Recorded before the check, so that a fatal failure in the check cannot
                        // drop the name from the list and cause a second, misleading mismatch.
                        operations << QString::fromUtf8(operation.Info().Name);
                        CheckOperation(operation, description, seen);
                    }(),
                    ...);
            },
            members);
    };
}

class SoapDescriptionsTest : public ::testing::TestWithParam<ContractCase>
{
};

TEST_P(SoapDescriptionsTest, ClientsFollowTheDescription)
{
    const ContractCase &c = GetParam();
    const Description description = ReadDescription(c.Wsdl);
    QSet<QString> seen;
    QStringList operations;
    c.Check(description, seen, operations);

    // The order counts: a description with A, B does not match a table with B, A.
    EXPECT_EQ(description.Operations.join(u", "_s).toStdString(),
              operations.join(u", "_s).toStdString());
    // Every type of the schema stands for a type of the clients.
    QSet<QString> defined;
    for (auto type = description.ComplexTypes.cbegin(); type != description.ComplexTypes.cend();
         ++type) {
        defined << type.key();
    }
    for (auto type = description.Enumerations.cbegin(); type != description.Enumerations.cend();
         ++type) {
        defined << type.key();
    }
    // This looks from the schema towards the clients; a client type the schema lacks is caught
    // earlier, in CheckType. Sets have no stable order, hence the sort before the names are
    // printed.
    QStringList unused = (defined - seen).values();
    unused.sort();
    EXPECT_EQ(unused.join(u", "_s).toStdString(), "");
    // The ports and the SOAP versions of their bindings.
    QStringList ports = description.Ports.keys();
    // Hash keys come in no fixed order, so they are sorted, and each case must list its ports
    // alphabetically.
    ports.sort();
    EXPECT_EQ(ports.join(u", "_s).toStdString(), c.Ports.join(u", "_s).toStdString());
    for (auto port = description.Ports.cbegin(); port != description.Ports.cend(); ++port) {
        const bool secure = port.value().startsWith(u"https://");
        // The port named Http must have an address without TLS, and any other port must have an
        // https one. For Soap11 both sides are true; for Http both are false.
        EXPECT_EQ(secure, port.key() != u"Http") << port.key().toStdString();
    }
    QStringList kinds = description.BindingKinds.values();
    kinds.sort();
    // Values keep duplicates, so the number of bindings is checked as well. A Soap11 and Soap12
    // pair needs one binding of each version, while Http and Https share a single SOAP 1.1
    // binding. The expected pair is in sorted order, since the slash after "soap" sorts before the
    // digit 1.
    EXPECT_EQ(kinds.join(u", "_s).toStdString(),
              QStringList(c.Ports.size() == 2 && c.Ports.contains(u"Soap12"_s)
                              ? QStringList { u"http://schemas.xmlsoap.org/wsdl/soap/"_s,
                                              u"http://schemas.xmlsoap.org/wsdl/soap12/"_s }
                              : QStringList { u"http://schemas.xmlsoap.org/wsdl/soap/"_s })
                  .join(u", "_s)
                  .toStdString());
}

// Both sets of the document service are held against the same description. The names become parts
// of the test names, so they must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Contracts, SoapDescriptionsTest,
    ::testing::Values(
        ContractCase { "document_service",
                       u"document_service.wsdl"_s,
                       Checker(testing_peers::DocumentServiceOperations<EndpointSet1>()),
                       { u"Soap11"_s, u"Soap12"_s } },
        ContractCase { "document_service_set_2",
                       u"document_service.wsdl"_s,
                       Checker(testing_peers::DocumentServiceOperations<EndpointSet2>()),
                       { u"Soap11"_s, u"Soap12"_s } },
        ContractCase { "session_service",
                       u"session_service.wsdl"_s,
                       Checker(testing_peers::SessionServiceOperations<EndpointSet1>()),
                       { u"Soap11"_s, u"Soap12"_s } },
        ContractCase { "file_request_service",
                       u"file_request_service.wsdl"_s,
                       Checker(testing_peers::FileRequestServiceOperations()),
                       { u"Soap11"_s, u"Soap12"_s } },
        ContractCase { "document_processing_service",
                       u"document_processing_service.wsdl"_s,
                       Checker(testing_peers::DocumentProcessingServiceOperations<EndpointSet2>()),
                       { u"Http"_s, u"Https"_s } }),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace

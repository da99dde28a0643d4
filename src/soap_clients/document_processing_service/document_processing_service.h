#pragma once

#include "soap_clients/soap_client.h"

#include <QString>

namespace soap_clients {

/// The document processing service (contract D, wsdl/document_processing_service.wsdl) of
/// endpoint set `SetNumber`: it turns a document built here, with the session token, into the
/// text that the document service takes. Its configurations are both SOAP 1.1: over plain HTTP
/// (value 0, the set's address D1 or D2) and over HTTPS (value 1, D1s or D2s).
template<int SetNumber> struct DocumentProcessingServiceTypes
{
    /// The contract's operations, in the order of its description; none wraps its parameters.
    struct IDocumentProcessingService : OperationHost
    {
        static constexpr ContractInfo Description {
            "DocumentProcessingService", SoapClientsTexts::DocumentProcessingServiceNamespace,
            "the document processing service"
        };
        IDocumentProcessingService()
            : OperationHost(Description)
        {
        }

        Operation<QString(QString, QString)> ProcessingOp1Async { this,
                                                                  "ProcessingOp1",
                                                                  { "reference", "token" } };
        Operation<QString(QString, QString)> ProcessDocumentAsync { this,
                                                                    "ProcessDocument",
                                                                    { "document", "token" } };
        Operation<QString(qint64, QString)> ProcessingOp3Async { this,
                                                                 "ProcessingOp3",
                                                                 { "number", "token" } };
        Operation<qint64(QString, QString)> ProcessingOp4Async { this,
                                                                 "ProcessingOp4",
                                                                 { "reference", "token" } };
    };

    struct DocumentProcessingServiceEndpoints
    {
        enum class EndpointConfiguration { Http = 0, Https = 1 };
        static constexpr ConfigurationFamily Family = ConfigurationFamily::Transports;
        static constexpr int Set = SetNumber;
        static constexpr const char *AddressKeys[2] = { SetNumber == 1 ? "D1" : "D2",
                                                        SetNumber == 1 ? "D1s" : "D2s" };
    };

    /// The document processing service's client of endpoint set SetNumber.
    class DocumentProcessingServiceClient
        : public ClientBase<IDocumentProcessingService, DocumentProcessingServiceEndpoints>
    {
    public:
        using ClientBase<IDocumentProcessingService,
                         DocumentProcessingServiceEndpoints>::ClientBase;
    };
};

} // namespace soap_clients

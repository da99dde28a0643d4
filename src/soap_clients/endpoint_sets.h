#pragma once

#include "soap_clients/document_processing_service/document_processing_service.h"
#include "soap_clients/document_service/document_service.h"
#include "soap_clients/file_request_service/file_request_service.h"
#include "soap_clients/session_service/session_service.h"

namespace soap_clients {

/// One endpoint set: its own copy of the document, session and document processing contracts
/// (records, enumerations, messages, interfaces and clients), made from the one definition of
/// each. The copies of the two sets are the same in every member and are separate types.
template<int SetNumber>
struct EndpointSetOf : DocumentServiceTypes<SetNumber>,
                       SessionServiceTypes<SetNumber>,
                       DocumentProcessingServiceTypes<SetNumber>
{
    static constexpr int Number = SetNumber;
};

} // namespace soap_clients

/// The first endpoint set: EndpointSet1::SessionServiceClient, EndpointSet1::DocumentRecord01 and
/// so on. The file request service (FileRequestServiceClient) is used with its session service.
using EndpointSet1 = soap_clients::EndpointSetOf<1>;
/// The second endpoint set, the other installation of the same services.
using EndpointSet2 = soap_clients::EndpointSetOf<2>;

#pragma once

#include "platform/error.h"

/// A web service (the web API, the SOAP service) failed: it could not be reached, did not answer
/// in time, answered with a failure status or a fault, or sent a reply that cannot be read. The
/// text says which for the person who reads it; it never holds the service's address.
class ServiceError : public platform::Error
{
public:
    using Error::Error;
};

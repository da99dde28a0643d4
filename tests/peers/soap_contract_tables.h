#pragma once

#include "soap_clients/endpoint_sets.h"

#include <tuple>

// Every operation of the four contracts, as a member of its interface, in the order of the
// contract's description: the local SOAP peer answers them, and the tests call them one by one.
namespace testing_peers {

template<class Set> constexpr auto DocumentServiceOperations()
{
    using I = typename Set::IDocumentService;
    return std::tuple { &I::DocumentOp1Async,           &I::DocumentOp2Async, &I::DocumentOp3Async,
                        &I::DocumentOp4Async,           &I::DocumentOp5Async, &I::DocumentOp6Async,
                        &I::SendProcessedDocumentAsync, &I::DocumentOp8Async };
}

template<class Set> constexpr auto SessionServiceOperations()
{
    using I = typename Set::ISessionService;
    return std::tuple { &I::SignInAsync, &I::SessionOp2Async, &I::SessionOp3Async };
}

constexpr auto FileRequestServiceOperations()
{
    using I = IFileRequestService;
    return std::tuple { &I::RequestFileAsync, &I::FileRequestOp2Async, &I::FileRequestOp3Async,
                        &I::FileRequestOp4Async, &I::FileRequestOp5Async };
}

template<class Set> constexpr auto DocumentProcessingServiceOperations()
{
    using I = typename Set::IDocumentProcessingService;
    return std::tuple { &I::ProcessingOp1Async, &I::ProcessDocumentAsync, &I::ProcessingOp3Async,
                        &I::ProcessingOp4Async };
}

/// The interface that a member of it belongs to.
template<class M> struct InterfaceOfT;
template<class I, class Op> struct InterfaceOfT<Op I::*>
{
    using Type = I;
};
template<class M> using InterfaceOf = typename InterfaceOfT<M>::Type;

/// The operation of `members` named `name` (as the description names it), given to `visit` as
/// a member of a description of the contract that belongs to no client; false when there is none.
template<class Members, class Visit>
bool VisitOperation(const Members &members, QByteArrayView name, Visit &&visit)
{
    bool found = false;
    std::apply(
        [&](auto... member) {
            (
                [&] {
                    using Interface = InterfaceOf<decltype(member)>;
                    static const Interface description;
                    const auto &operation = description.*member;
                    if (!found && name == QByteArrayView(operation.Info().Name)) {
                        found = true;
                        visit(operation);
                    }
                }(),
                ...);
        },
        members);
    return found;
}

} // namespace testing_peers

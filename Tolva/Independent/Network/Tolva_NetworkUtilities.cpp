/*
 * Forwards socket creation, address conversion and local player queries to the one registered
 * backend instance, which registers itself on construction. With no instance, calls fall back to
 * null, false, 0 or a fixed address, so callers must check the result. The local player's ID is
 * read from the instance on demand and cached until the instance changes.
 */
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

#include "Tolva/Independent/Core/Tolva_ClassFactory.h"

namespace
{
// 127.0.0.1, no port.
constexpr Tolva_NetAddress kxDefaultLoopback{0x7F000001u, 0};
constexpr Tolva_NetAddress kxInitAddress{0, 0};
} // namespace

Tolva_NetworkUtilities::Tolva_NetworkUtilities()
{
    s_pxInstance = this;
    s_bCacheValid = false;
}

Tolva_NetworkUtilities::~Tolva_NetworkUtilities()
{
    // An older instance destroyed after a newer one took over must leave the newer registration
    // and its cache alone.
    if (s_pxInstance == this)
    {
        s_pxInstance = nullptr;
        s_bCacheValid = false;
    }
}

Tolva_AbstractClassFactory<Tolva_NetworkUtilities>& Tolva_NetworkUtilities::GetClassFactory()
{
    // Built on the first call, so code running during static initialisation can already use the
    // factory.
    static Tolva_AbstractClassFactory<Tolva_NetworkUtilities> ls_xFactory;
    return ls_xFactory;
}

Tolva_Backend_API* Tolva_NetworkUtilities::Duplicate() const
{
    Tolva_NetworkUtilities* pxCopy = nullptr;
    return GetClassFactory().CreateFromPrototype(*this, pxCopy) ? pxCopy : nullptr;
}

Tolva_NetAddress const& Tolva_NetworkUtilities::LoopbackAddress() const
{
    return kxDefaultLoopback;
}

Tolva_NetPlayerID const* Tolva_NetworkUtilities::GetLocalPlayerID()
{
    if (!s_pxInstance)
        return nullptr;
    // Only a successful read is cached; after a failure the next call asks the instance again. The
    // returned pointer is to the shared cache, which a later instance's read overwrites.
    if (!s_bCacheValid)
        s_bCacheValid = s_pxInstance->ReadLocalPlayerID(s_xCache);
    return s_bCacheValid ? &s_xCache : nullptr;
}

bool Tolva_NetworkUtilities::IsLocalPlayerID(Tolva_NetPlayerID const& xID)
{
    Tolva_NetPlayerID const* pxLocal = GetLocalPlayerID();
    // A non-null pxLocal implies an instance exists, so s_pxInstance needs no check of its own.
    return pxLocal && s_pxInstance->CompareWithLocalPlayerID(xID, *pxLocal);
}

Tolva_ReliableSocket* Tolva_NetworkUtilities::CreateReliableListenerSocket(bool bSecure)
{
    return s_pxInstance ? s_pxInstance->NewReliableListenerSocket(bSecure) : nullptr;
}

Tolva_ReliableSocket* Tolva_NetworkUtilities::CreateReliableClientSocket(bool bSecure)
{
    return s_pxInstance ? s_pxInstance->NewReliableClientSocket(bSecure) : nullptr;
}

Tolva_NetSocket* Tolva_NetworkUtilities::CreateNetSocket()
{
    return s_pxInstance ? s_pxInstance->NewNetSocket() : nullptr;
}

Tolva_NetAddress const& Tolva_NetworkUtilities::GetLoopbackAddress()
{
    return s_pxInstance ? s_pxInstance->LoopbackAddress() : kxDefaultLoopback;
}

Tolva_NetAddress const& Tolva_NetworkUtilities::GetInitAddress()
{
    return kxInitAddress;
}

unsigned short Tolva_NetworkUtilities::GetNetSocketDefaultPort()
{
    return s_pxInstance ? s_pxInstance->NetSocketDefaultPort() : 0;
}

unsigned Tolva_NetworkUtilities::GetNetSocketProtocolHeaderSize()
{
    return s_pxInstance ? s_pxInstance->NetSocketProtocolHeaderSize() : 0;
}

char const* Tolva_NetworkUtilities::GetStringFromAddress(unsigned uAddress, unsigned short usPort)
{
    return s_pxInstance ? s_pxInstance->AddressToString(uAddress, usPort) : nullptr;
}

bool Tolva_NetworkUtilities::GetAddressFromString(char const* szText, unsigned* puAddress, unsigned short* pusPort)
{
    // Both outputs are required, even from a caller that wants only the address; on this refusal
    // neither is written.
    if (!s_pxInstance || !szText || !puAddress || !pusPort)
        return false;
    return s_pxInstance->StringToAddress(szText, puAddress, pusPort);
}

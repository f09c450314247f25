#pragma once
// Tolva_NetworkUtilities: the online utilities interface (player identity,
// addresses, sockets) that a platform's online layer implements. The engine
// reaches it only through the static operations, which give neutral answers
// while no implementation exists (always on this platform): no local player
// identifier, no sockets, the default loopback address, port and header size
// 0, no strings or addresses.
//
// Unified error codes: an error of a type (a multiple of 1000, e.g. 11000 for
// link errors) is the type plus the code.
//
// Threads: main thread (the error codes are pure functions).

#include "Tolva/API/Backend/Tolva_Backend_API.h"

class Tolva_NetSocket;
class Tolva_ReliableSocket;

enum TOLVA_UNIFIED_ERROR_TYPE : int
{
    TOLVA_UNIFIED_ERROR_TYPE_NETLINK = 11000,
    TOLVA_UNIFIED_ERROR_TYPE_LOBBY = 12000,
};

// A player's identity on the online service: opaque bytes the service fills.
struct Tolva_NetPlayerID
{
    static constexpr unsigned kuMaxBytes = 32;
    unsigned char aucBytes[kuMaxBytes] = {};
};

// An address and port as the transport keeps them (IPv4 in host order).
struct Tolva_NetAddress
{
    unsigned uAddress = 0;
    unsigned short usPort = 0;
};

class Tolva_NetworkUtilities : public Tolva_Backend_API
{
public:
    Tolva_NetworkUtilities();
    ~Tolva_NetworkUtilities() override;

    // A copy made through the utilities' factory; null when that fails.
    Tolva_Backend_API* Duplicate() const override;
    bool MatchClassHash(unsigned) const override { return false; }
    bool Initialise() override { return true; }

    virtual Tolva_NetAddress const& LoopbackAddress() const;
    virtual bool ReadLocalPlayerID(Tolva_NetPlayerID& xOut) const = 0;
    virtual bool CompareWithLocalPlayerID(Tolva_NetPlayerID const& xID, Tolva_NetPlayerID const& xLocal) const = 0;
    virtual Tolva_ReliableSocket* NewReliableListenerSocket(bool bSecure) = 0;
    virtual Tolva_ReliableSocket* NewReliableClientSocket(bool bSecure) = 0;
    virtual Tolva_NetSocket* NewNetSocket() = 0;
    virtual unsigned short NetSocketDefaultPort() const = 0;
    virtual unsigned NetSocketProtocolHeaderSize() const = 0;
    // Null when the address has no text form; the text lives in the instance.
    virtual char const* AddressToString(unsigned uAddress, unsigned short usPort) = 0;
    virtual bool StringToAddress(char const* szText, unsigned* puAddress, unsigned short* pusPort) = 0;

    static Tolva_NetworkUtilities* GetInstance() { return s_pxInstance; }
    static Tolva_AbstractClassFactory<Tolva_NetworkUtilities>& GetClassFactory();

    static int GetUnifiedError(TOLVA_UNIFIED_ERROR_TYPE type, int code) { return static_cast<int>(type) + code; }
    static int ReverseUnifiedError(TOLVA_UNIFIED_ERROR_TYPE type, int code) { return code - static_cast<int>(type); }

    // The cached local identifier, or null when there is no instance or it
    // has none. The cache holds once the instance has answered.
    static Tolva_NetPlayerID const* GetLocalPlayerID();
    static bool IsLocalPlayerID(Tolva_NetPlayerID const& xID);
    // Forget the cached identifier (a new instance or a sign-out).
    static void ClearLocalPlayerIDCache() { s_bCacheValid = false; }

    static Tolva_ReliableSocket* CreateReliableListenerSocket(bool bSecure);
    static Tolva_ReliableSocket* CreateReliableClientSocket(bool bSecure);
    static Tolva_NetSocket* CreateNetSocket();
    static Tolva_NetAddress const& GetLoopbackAddress();
    static Tolva_NetAddress const& GetInitAddress();
    static unsigned short GetNetSocketDefaultPort();
    static unsigned GetNetSocketProtocolHeaderSize();
    static char const* GetStringFromAddress(unsigned uAddress, unsigned short usPort);
    static bool GetAddressFromString(char const* szText, unsigned* puAddress, unsigned short* pusPort);

private:
    static inline Tolva_NetworkUtilities* s_pxInstance = nullptr;
    static inline Tolva_NetPlayerID s_xCache{};
    static inline bool s_bCacheValid = false;
};

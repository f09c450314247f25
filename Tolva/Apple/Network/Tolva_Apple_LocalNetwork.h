#pragma once
// Tolva_Apple_LocalNetwork: the local network a machine on this host sits on,
// which is the loopback interface: the host's "lanport=N" (from --lan-port)
// names the port games on it are found and joined on (only a hosting
// transport binds it, by number; other sockets take free ports). With it the platform
// makes a network utilities object whose datagram sockets bind 127.0.0.1 and
// send their broadcasts to 127.0.0.1, so two programs on the host find each
// other with the LAN finder and play over the transport. Without it there is
// no utilities object, and so no datagram socket, as before.
//
// A machine on the local network is linked to it: with the utilities comes
// a link API object that brings the online link up at the full level, type
// LAN, not online (the external network asks for that level), and takes it
// down again at shut-down. There is no online service here: no local player
// identity and no stream sockets (the lobby's), so the online layer keeps
// its no-service answers.
//
// Threads: main thread only (made and destroyed with the online link).

#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"

class Tolva_Apple_LocalNetwork : public Tolva_NetworkUtilities
{
public:
    static constexpr unsigned kuLoopbackAddress = 0x7F000001u;

    explicit Tolva_Apple_LocalNetwork(unsigned short usPort);

    // Makes the object when the command line names the local network's port;
    // a bad port is refused with a console line. The made object is the
    // utilities instance until Destroy.
    static void CreateFromCommandLine();
    static void Destroy();

    unsigned GetClassHash() const override { return kuClassHash; }
    bool ReadLocalPlayerID(Tolva_NetPlayerID&) const override { return false; }
    bool CompareWithLocalPlayerID(Tolva_NetPlayerID const&, Tolva_NetPlayerID const&) const override { return false; }
    Tolva_ReliableSocket* NewReliableListenerSocket(bool) override { return nullptr; }
    Tolva_ReliableSocket* NewReliableClientSocket(bool) override { return nullptr; }
    Tolva_NetSocket* NewNetSocket() override;
    unsigned short NetSocketDefaultPort() const override { return m_usPort; }
    unsigned NetSocketProtocolHeaderSize() const override { return kuUdpIpv4HeaderBytes; }
    char const* AddressToString(unsigned uAddress, unsigned short usPort) override;
    bool StringToAddress(char const* szText, unsigned* puAddress, unsigned short* pusPort) override;

private:
    static constexpr unsigned kuClassHash = 0x10CA1A11u;
    // IPv4 (20) and UDP (8) headers: what a datagram costs beyond its bytes.
    static constexpr unsigned kuUdpIpv4HeaderBytes = 28;
    unsigned short m_usPort = 0;
};

#pragma once
// Tolva_LanGameFinder: finds games on the local network. A searcher
// broadcasts a 20-byte enumerate-hosts request (type 0xF000) to eight ports;
// a host of the same application, version and lobby mode answers with a
// 360-byte description (type 0xF001) followed by its game session data; the
// searcher keeps each answer as a LAN session of the transport system. The
// packets carry the transport's 0 sequence word and checksum and travel
// outside any connection; whatever is short, foreign or mismatched is dropped
// without an answer.
//
// Without a lobby the answer's lobby attribute block is zero, unless the game
// names a source for it (a game started without a lobby that still tells
// its searchers how it is played); a searcher keeps a block that is not
// zero as the session's third data block.
//
// Threads: main thread only (the transport's update).

struct Tolva_Network_SessionInfo;
struct Tolva_Lobby_Attributes;

class Tolva_LanGameFinder
{
public:
    static constexpr unsigned int kuNumberOfPorts = 8;
    static constexpr unsigned short kusSecondPort = 3658;
    static constexpr unsigned short kusFirstExtraPort = 27015;
    static constexpr unsigned int kuRequestSize = 20;
    static constexpr unsigned int kuResponseSize = 360;
    static constexpr unsigned int kuLobbyAttributesSize = 56;
    static constexpr unsigned int kuNameCharacters = 32;

    // Session identifier a searcher asks for; 0 unless set.
    static inline unsigned int s_uServerSessionID = 0;

    // The default socket port, then 3658 (unless that was the default), then
    // ports from 27015 until eight are listed.
    static void GetBroadcastPorts(unsigned short usDefaultPort, unsigned short (&ausPorts)[kuNumberOfPorts]);

    static bool SendEnumHosts() { return SendEnumHostsBroadcast(); }
    // True when any of the eight sends went out.
    static bool SendEnumHostsBroadcast();
    // A host's handling of a request: answers it when it is for this host.
    static void ProcessEnumHostsRequest(unsigned int uAddress, unsigned short usPort, void const* pData, unsigned int uSize);
    static bool SendEnumHostsResponse(unsigned int uAddress, unsigned short usPort);
    // A searcher's handling of an answer: stores it as a LAN session.
    static void ProcessEnumHostsResponse(unsigned int uAddress, unsigned short usPort, void const* pData, unsigned int uSize);

    // Reading without side effects (also what the fuzz harness drives).
    static bool IsRequestForThisHost(void const* pData, unsigned int uSize);
    // False for an answer to drop; otherwise the session, its blocks pointing into pData.
    static bool ReadResponse(unsigned int uAddress, unsigned short usPort, void const* pData, unsigned int uSize,
                             Tolva_Network_SessionInfo& rxInfo);

    // Fills the attributes a host's answers carry while no lobby runs;
    // false: none (the block stays zero). Null: no source.
    using AttributesSource = bool (*)(Tolva_Lobby_Attributes& rxOut);
    static void SetAttributesSource(AttributesSource pfnSource) { s_pfnAttributesSource = pfnSource; }
    static AttributesSource GetAttributesSource() { return s_pfnAttributesSource; }
    // A session's attribute block as an answer carried it: false (rxOut
    // untouched) unless it is exactly one block.
    static bool ReadAttributes(void const* pData, unsigned int uSize, Tolva_Lobby_Attributes& rxOut);

    static void Test_Reset() { s_pfnAttributesSource = nullptr; }

private:
    static void PutAttributes(unsigned char* pucOut);
    static inline AttributesSource s_pfnAttributesSource = nullptr;
};

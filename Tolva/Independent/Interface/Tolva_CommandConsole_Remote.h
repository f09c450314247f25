#pragma once
// Tolva_CommandConsole_Remote: runs a console line typed on a lobby client
// ("RCon <line>") on the lobby's host.
//
// Four reliable lobby messages (wide characters 4 bytes, little-endian):
//   12 client -> host  (no payload)        asks for a nonce
//   13 host -> client  u32 nonce
//   14 client -> host  16-byte MD5 digest, then the line (at most 127
//                      characters) with its terminator
//   15 host -> client  one output line with its terminator
// The digest is MD5 over the wide text "<nonce as signed decimal><password>
// <line>" (4-byte little-endian code units, no terminator), where the
// password is the variable "RCon.Password" on both sides. The host executes a
// proved line as a typed line (restriction class 1) and sends back every line
// it prints.
//
// Safety: an empty password refuses everything; each nonce serves one line
// for 2 seconds and comes from the platform's cryptographic random source;
// the password's value is never printed; after 3 failed proofs in a row a
// connection is refused for 30 seconds.
//
// The lobby reaches the remote console through a Link it installs; without
// one (this platform has no lobby transport) "RCon" answers "Not connected.".
//
// Threads: main thread only.

class Tolva_CommandConsole_Remote
{
public:
    enum MESSAGE : unsigned short
    {
        eMSG_NONCE_REQUEST = 12,
        eMSG_NONCE = 13,
        eMSG_PROVED_LINE = 14,
        eMSG_OUTPUT_LINE = 15,
    };

    static constexpr unsigned int kPASSWORD_SIZE = 32;   // characters, terminator included
    static constexpr unsigned int kDIGEST_SIZE = 16;
    static constexpr float kfREQUEST_LIFETIME = 2.0f;    // seconds, for a pending line and a nonce
    static constexpr unsigned int kMAX_FAILED_PROOFS = 3;
    static constexpr float kfLOCKOUT_TIME = 30.0f;       // seconds

    // What the remote console needs of the lobby. Connections are the 32-bit
    // player identifiers of the lobby's reliable connections.
    class Link
    {
    public:
        virtual ~Link() = default;
        virtual bool IsHost() const = 0;
        virtual bool IsConnected() const = 0;
        // This machine handles client messages (a client's time-outs run only then).
        virtual bool HandlesClientMessages() const = 0;
        // The player's name; null when the connection is not a player of the lobby.
        virtual wchar_t const* GetPlayerName(unsigned int uConnection) const = 0;
        // The local player's connection; false when there is none.
        virtual bool GetLocalPlayer(unsigned int& uConnection) const = 0;
        // A missing socket sends nothing.
        virtual void SendToHost(unsigned short uMessageID, unsigned short uSize, void const* pData) = 0;
        virtual void SendToClient(unsigned int uConnection, unsigned short uMessageID, unsigned short uSize,
                                  void const* pData) = 0;
    };
    // The caller keeps the link alive while it is installed; null: no lobby.
    static void SetLink(Link* pxLink);
    static Link* GetLink();

    // Registers "RCon" and "RCon.Password" (typed lines may use both) and
    // clears all requests. Called by Tolva_CommandConsole::EarlyInitialise.
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Drops a client's line after 2 s without reply, and a host's stale nonces.
    static void Update();

    // The lobby's host and client message handlers pass messages 12 and 14,
    // and 13 and 15, here. Payloads of any size are taken safely.
    static void ProcessMessageOnServer(unsigned int uConnection, unsigned int uMessageID, unsigned short uSize,
                                       char const* pData);
    static void ProcessMessageOnClient(unsigned int uMessageID, unsigned short uSize, char const* pData);

    // "RCon <line>".
    static bool ConsoleCmd_RemoteCmd(wchar_t const* wszLine, bool bNoArgument, bool bHelp);

    static void ComputeDigest(unsigned int uNonce, wchar_t const* wszPassword, wchar_t const* wszLine,
                              unsigned char* pDigest);
    static bool IsLinePending();
};

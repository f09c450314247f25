#pragma once
// Tolva_Network_MessageTable: which engine system serves an engine message
// identifier, on the server side and on the client side. Each system adds
// its identifiers at its own start-up; Tolva_Network::ServerMessageHandler
// and ClientMessageHandler look an identifier up here before offering the
// message to the platform and the game. An entry's result is the handler's
// result. On the client side a handler that returns false (a payload too
// short to act on) ends the message there, it is not offered to the game; on
// the server side false means the engine did not take the message, which
// then goes on to the platform and the game's server handler.
//
// Engine identifiers are below kuNumIdentifiers; the game's lie above and
// never reach the table. Registering again replaces the entry; null removes it.
//
//   Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, 118, &OnShakeMessage);
//
// Threads: main thread only (start-up registers, the network's Update looks up).
class Tolva_Message;

class Tolva_Network_MessageTable
{
public:
    typedef bool (*Handler)(Tolva_Message const*);
    enum Side : unsigned
    {
        SERVER = 0,
        CLIENT = 1,
    };
    static constexpr unsigned kuNumIdentifiers = 256;

    // False (with a console line) for an identifier outside the engine's range.
    static bool Register(Side eSide, unsigned short usMsgID, Handler pfnHandler);
    static Handler Find(Side eSide, unsigned short usMsgID);

    // Registers one handler for each identifier of the list.
    template <unsigned N>
    static void Register(Side eSide, unsigned short const (&ausMsgIDs)[N], Handler pfnHandler)
    {
        for (unsigned short const usMsgID : ausMsgIDs)
            Register(eSide, usMsgID, pfnHandler);
    }

    // A handler that takes a message and does nothing, for identifiers whose
    // owner takes them without acting on them.
    static bool Consume(Tolva_Message const*) { return true; }
    // A handler that hands the message to a system's function and takes it.
    template <void (*pfnServe)(Tolva_Message const*)>
    static bool Serve(Tolva_Message const* pxMessage)
    {
        pfnServe(pxMessage);
        return true;
    }

    // Payload helpers for handlers. HasPayload: true when the payload holds
    // at least uNeeded bytes; a shorter one is reported on the console.
    static bool HasPayload(Tolva_Message const* pxMessage, unsigned uNeeded);
    // The 32-bit word (or float) at word index uIndex; the caller checked the size.
    static unsigned Word(Tolva_Message const* pxMessage, unsigned uIndex);
    static float FloatWord(Tolva_Message const* pxMessage, unsigned uIndex);
};

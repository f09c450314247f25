#pragma once
// ZT_Client: the game's client message handler, the network's global handler
// for the game's own message identifiers on a client. So far it takes the AI
// audio flags (0x8104 to 0x8107, to the game core); the rest of the game's
// networking joins here as it is built, and every other message is left to
// the engine (false).
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Client
{
public:
    // True when the message was the game's (taken, or refused as damaged).
    static bool MessageHandler(Tolva_Message const* pxMessage);
};

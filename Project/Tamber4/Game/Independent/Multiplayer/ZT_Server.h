#pragma once
// ZT_Server: the game's server message handler. Placeholder until the game's
// networking is built: no message is the game's yet, so none is taken.
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Server
{
public:
    static bool MessageHandler(Tolva_Message const*) { return false; }
    // A joining client (its guid) has every create message.
    static void ClientCreateMessagesSent(unsigned int) {}
};

#pragma once
// ZT_Client: the game's client message handler. Placeholder until the game's
// networking is built: no message is the game's yet, so none is taken.
//
// Threads: main thread only.
class Tolva_Message;

class ZT_Client
{
public:
    static bool MessageHandler(Tolva_Message const*) { return false; }
};

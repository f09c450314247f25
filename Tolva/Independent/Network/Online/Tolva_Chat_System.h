#pragma once
// Tolva_Chat_System: lobby text and voice chat. The online API manager makes
// a back end's subclass at the full level (none is registered on this
// platform). The lobby calls the entry points below; they do nothing until
// chat is built here.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_Chat_System : public Tolva_NetAPIObject<Tolva_Chat_System>
{
public:
    static void Initialise() {}
    static void Update() {}
    static void Shutdown() {}
};

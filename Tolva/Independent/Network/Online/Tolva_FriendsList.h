#pragma once
// Tolva_FriendsList: the friends-list front. The online API manager makes a
// back end's subclass at the basic level when the link needs online
// services (none is registered on this platform); the entry points the
// online link manager runs do nothing until the friends list is built here.
//
// Threads: main thread only.

#include "Tolva/Independent/Network/Online/API/Tolva_NetAPIObject.h"

class Tolva_FriendsList : public Tolva_NetAPIObject<Tolva_FriendsList>
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};

#pragma once
// Tolva_FriendsList: the friends-list front. Entry points only (the online
// link manager runs them); the front forwards to a friends-list API object,
// which no platform here supplies yet.
//
// Threads: main thread only.

class Tolva_FriendsList
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};

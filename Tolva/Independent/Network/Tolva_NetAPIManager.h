#pragma once
// Tolva_NetAPIManager: makes and releases the online API objects of a link
// level. So far only the link API object exists: it is made through the link
// manager's class factory with the class the platform chooses for the link
// type. The other objects (friends, statistics, lobby, leaderboards...) come
// with their systems.
//
// Threads: main thread.

class Tolva_NetAPIManager
{
public:
    // A pending invitation's type replaces type. Answers whether every
    // object the type needs was made (true when it needs none).
    static bool CreateAPIsForCurrentLevel(int& type);
    // At the basic level: the link API object goes.
    static void DestroyAPIsForCurrentLevel();
    static void AddConsoleCmdsAndVars() {}

    // Platform half: the API class hash for a link type (0: none).
    static unsigned int Platform_ChooseAPI(int type);
    static void Platform_OnAPIsChanged();
};

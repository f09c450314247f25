#pragma once
// Tolva_NetAPIManager: makes and releases the online API objects, the
// singletons through which the engine reaches a platform's online services.
// Each is a back end's subclass of an abstract engine class, made through
// that class's factory under the one API identifier (a class hash) the
// platform chooses for the link type. Two levels follow the online link's
// level:
//   level 0: the link manager and network utilities objects, and when the
//            link type needs online services the friends list and the
//            single-player statistics;
//   level 1: (online link types only) the lobby system, chat, the
//            game-completion history, meta-matchmaking and leaderboards.
// Only the online link manager calls CreateAPIsForCurrentLevel (on Connect)
// and DestroyAPIsForCurrentLevel (once per level step down). A platform
// without a back end (this one) registers no class: every creation fails
// and the online layer stays without objects.
//
// Threads: main thread only.

class Tolva_NetAPIManager
{
public:
    enum APIChangeType : int
    {
        APICHANGE_CREATED = 0,
        APICHANGE_RELEASED = 1,
    };

    // Creates the objects of the next level for a link type (a pending
    // invitation's type replaces it). Level 0: false without an identifier
    // (nothing done), else whether every object was made (the level counts
    // as run either way). Level 1: false unless the identifier is the
    // active one, the link is at level 0 and the type targets level 1.
    static bool CreateAPIsForCurrentLevel(int& linkType);
    // Releases the objects of the link manager's current level.
    static void DestroyAPIsForCurrentLevel();
    // The identifier for a link type (0: none); types 0, 2 and 4 ask the platform.
    static unsigned int ChooseAPI(int& linkType);
    // 0 until every level-0 object was made.
    static unsigned int GetActiveAPI() { return s_uActiveAPI; }
    static bool HasCreatedBasicClasses() { return s_bCreatedBasicClasses; }
    static bool HasCreatedFullClasses() { return s_bCreatedFullClasses; }
    // Display names: empty (no back end names its API).
    static char const* GetAPIName() { return ""; }
    static char const* GetAPIName(unsigned int) { return ""; }
    static char const* GetAPIName(int) { return ""; }
    // "Network.Netlink.API": prints the active API's name, "None" without one.
    static void AddConsoleCmdsAndVars();

    // Platform half.
    static unsigned int Platform_ChooseAPI(int& linkType);
    static void Platform_OnAPIsChanged(APIChangeType eChange, int iLevel);

    // Releases every object and clears the flags (tests).
    static void Test_Reset();

private:
    static inline bool s_bCreatedBasicClasses = false;
    static inline bool s_bCreatedFullClasses = false;
    static inline unsigned int s_uActiveAPI = 0;

    static bool CreateBasicLevel(unsigned int uAPI, int linkType);
    static bool CreateFullLevel(int linkType);
    static void ReleaseFullLevel();
    static void ReleaseBasicLevel();
};

#pragma once
// ZT_Rivalry: one player's rivalry with another player. Placeholder until the
// multiplayer rivalries are built: a rivalry only names the other player, and
// the rules (payback, settled, started, punisher, accumulation reset) and the
// rivalry message go through installable hooks that answer false and send
// nothing by default (tests install recording fakes).
//
// Threads: main thread.
struct ZT_Rivalry
{
    unsigned int m_uGuid = 999;
    ZT_Rivalry* m_pxNext = nullptr;

    using Pair = bool (*)(ZT_Rivalry const* pxTheirs, ZT_Rivalry const* pxMine);
    using One = bool (*)(ZT_Rivalry const* pxTheirs);
    using Reset = void (*)(ZT_Rivalry* pxTheirs, ZT_Rivalry* pxMine);
    using Message = void (*)(unsigned int uKiller, unsigned int uVictim, bool bFlag);

    static inline Pair s_pfnIsPaybackKill = nullptr;
    static inline Pair s_pfnIsRivalrySettled = nullptr;
    static inline Pair s_pfnIsRivalryStarted = nullptr;
    static inline One s_pfnIsPunisherKill = nullptr;
    static inline Reset s_pfnCheckForRivalryAccumulationReset = nullptr;
    static inline Message s_pfnSendMessage = nullptr;

    static bool IsPaybackKill(ZT_Rivalry const* a, ZT_Rivalry const* b) { return s_pfnIsPaybackKill && s_pfnIsPaybackKill(a, b); }
    static bool IsRivalrySettled(ZT_Rivalry const* a, ZT_Rivalry const* b) { return s_pfnIsRivalrySettled && s_pfnIsRivalrySettled(a, b); }
    static bool IsRivalryStarted(ZT_Rivalry const* a, ZT_Rivalry const* b) { return s_pfnIsRivalryStarted && s_pfnIsRivalryStarted(a, b); }
    static bool IsPunisherKill(ZT_Rivalry const* a) { return s_pfnIsPunisherKill && s_pfnIsPunisherKill(a); }
    static void CheckForRivalryAccumulationReset(ZT_Rivalry* a, ZT_Rivalry* b)
    {
        if (s_pfnCheckForRivalryAccumulationReset)
            s_pfnCheckForRivalryAccumulationReset(a, b);
    }
    static void SendMessage(unsigned int uKiller, unsigned int uVictim, bool bFlag)
    {
        if (s_pfnSendMessage)
            s_pfnSendMessage(uKiller, uVictim, bFlag);
    }
};

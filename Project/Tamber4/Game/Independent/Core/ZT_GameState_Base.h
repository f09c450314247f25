#pragma once
// What the game's two state machines (the core's, ZT_Core, and the
// level-play one, ZT_Game) share: a state's small identifier and name, and
// the swap of a pending state at the top of an update (the old state's
// Exit, then the new state's Enter).
//
// Threads: main thread only.
class ZT_GameState_Base
{
public:
    ZT_GameState_Base(unsigned uStateIndex, char const* szName) : m_uStateIndex(uStateIndex), m_szName(szName) {}
    ZT_GameState_Base(ZT_GameState_Base const&) = delete;
    ZT_GameState_Base& operator=(ZT_GameState_Base const&) = delete;

    unsigned GetStateIndex() const { return m_uStateIndex; }
    char const* GetName() const { return m_szName; }

protected:
    ~ZT_GameState_Base() = default;

private:
    unsigned m_uStateIndex;
    char const* m_szName;
};

// Makes the pending state current; false when none was pending. The
// current state may be null (nothing to leave).
template <typename TState>
bool ZT_SwapPendingGameState(TState*& rpxCurrent, TState*& rpxPending)
{
    TState* const pxNext = rpxPending;
    if (!pxNext)
        return false;
    rpxPending = nullptr;
    if (rpxCurrent)
        rpxCurrent->Exit();
    rpxCurrent = pxNext;
    pxNext->Enter();
    return true;
}

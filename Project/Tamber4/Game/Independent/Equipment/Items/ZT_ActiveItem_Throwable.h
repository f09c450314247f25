#pragma once
// ZT_ActiveItem_Throwable: the throw of an item in hand (grenades, rocks).
// Entering a throw state fixes the throw direction and fades the aiming
// arc; the master releases one projectile instance at the animation's
// release flag (bit 27) or, at the latest, when the state is left; a slave
// copy replays the instances the master sent. Nothing is thrown or
// replayed while the item has neither unlimited quantity nor any left.
// An exhausted instance pool keeps the release pending for the next frame.
//
// Threads: the item's (main thread).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"

struct ZT_ActiveType_Throwable;

class ZT_ActiveItem_Throwable final : public ZT_ActiveItem_Part
{
public:
    static constexpr uint64_t kuReleaseFlag = uint64_t(1) << 27;

    explicit ZT_ActiveItem_Throwable(ZT_ActiveItem& rxItem) : ZT_ActiveItem_Part(rxItem, KIND_THROWABLE) {}

    bool Initialise(ZT_ActiveType const& rxRoot) override;
    // True exactly when a throwable component is given.
    bool Initialise(ZT_ActiveType_Throwable const* pxType) { return pxType != nullptr; }
    void EnterState(int iState) override;
    void ExitState(int iState) override;
    void ExecuteState(int iState) override;
    int GetNextState(int iState, int iRequested, int& riExit) const override;
    void HandleAnimFlags(uint64_t uFlags) override;

    ZT_ActiveType const* GetRootType() const;
    ZT_ActiveType_Throwable const* GetThrowableType() const;
    int NextStateFromThrow(int& riExit) const;
    void EnterStateEquip();
    void EnterStateThrow();
    void ExecuteStateHold() {}
    void ExecuteStateThrow();
    void ExitStateThrow();
    void ExecuteThrowMaster();
    void ExecuteThrowSlave();
    void ExecuteThrowDrop() { ExecuteThrowMaster(); }

    // Projectiles released by masters since start-up (the world report's).
    static unsigned int GetNumReleased();

    bool IsThrowEvent() const { return m_bThrowEvent; }
    bool IsThrown() const { return m_bThrown; }

private:
    bool m_bThrowEvent = false;
    bool m_bThrown = false;
};

#pragma once
// ZT_ActiveItem_Usable: the use of an item in hand, in two kinds.
// ZT_ActiveItem_Medical heals its user: one health instance per use, made
// by the master at the use's first animation report and, on a client, done
// once the outgoing queue accepts it (a refused instance is tried again the
// next frame); a server-side master's use is done once its instance has
// been processed. ZT_ActiveItem_Soundable makes a sound: one sound instance
// per use state entered; a quick use leaves for stowed after just over 1 s.
// Slave copies replay what the master sent for their item.
//
//   Next states          base               medical              soundable
//   from use (14)        stowed, animation  stowed, animation    stowed, immediate
//   from quick use (15)  stowed, animation  stowed, animation    stowed, immediate after 1 s
//   from hold (3)        request, animation 14/15 else stowed,   request, immediate
//                                           immediate
//
// Threads: the item's (main thread).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"

class ZT_ActiveType_Usable;
class ZT_ActiveType_Medical;
class ZT_ActiveType_Soundable;

class ZT_ActiveItem_Usable : public ZT_ActiveItem_Part
{
public:
    ZT_ActiveItem_Usable(ZT_ActiveItem& rxItem, Kind eKind) : ZT_ActiveItem_Part(rxItem, eKind) {}

    bool Initialise(ZT_ActiveType const& rxRoot) override;
    // True exactly when a usable component is given.
    virtual bool Initialise(ZT_ActiveType_Usable const* pxType) { return pxType != nullptr; }
    void EnterState(int iState) override;
    void ExitState(int iState) override;
    void ExecuteState(int iState) override;
    int GetNextState(int iState, int iRequested, int& riExit) const override;

    virtual int NextStateFromUse(int& riExit) const;
    virtual int NextStateFromUseQuick(int& riExit) const;
    virtual int NextStateFromHold(int& riExit) const;
    virtual void EnterStateUse() = 0;
    virtual void ExecuteStateUse() = 0;
    virtual void ExitStateUse() = 0;

    ZT_ActiveType const* GetRootType() const;

protected:
    static bool IsUseState(int iState) { return iState == 14 || iState == 15; }
    // The item's type is unlimited or some of it is left.
    bool HasQuantity() const;
};

class ZT_ActiveItem_Medical final : public ZT_ActiveItem_Usable
{
public:
    explicit ZT_ActiveItem_Medical(ZT_ActiveItem& rxItem) : ZT_ActiveItem_Usable(rxItem, KIND_MEDICAL) {}

    int NextStateFromHold(int& riExit) const override;
    void EnterStateUse() override;
    void ExecuteStateUse() override;
    void ExitStateUse() override;
    void HandleAnimFlags(uint64_t uFlags) override;
    bool CanUse() const override { return CanHeal(); }
    bool ShouldHandleInput(unsigned int uInput) const override;

    ZT_ActiveType_Medical const* GetMedicalType() const;
    bool CanHeal() const;
    void ExecuteHealMaster();
    void ExecuteHealSlave();

    bool IsUseEvent() const { return m_bUseEvent; }
    bool IsHealed() const { return m_bHealed; }

private:
    bool m_bUseEvent = false;
    bool m_bHealed = false;
};

class ZT_ActiveItem_Soundable final : public ZT_ActiveItem_Usable
{
public:
    static constexpr float kfQuickUseSeconds = 1.0f;

    explicit ZT_ActiveItem_Soundable(ZT_ActiveItem& rxItem) : ZT_ActiveItem_Usable(rxItem, KIND_SOUNDABLE) {}

    int NextStateFromUse(int& riExit) const override;
    int NextStateFromUseQuick(int& riExit) const override;
    int NextStateFromHold(int& riExit) const override;
    void EnterStateUse() override { m_bSoundEvent = true; }
    void ExecuteStateUse() override;
    void ExitStateUse() override {}

    ZT_ActiveType_Soundable const* GetSoundableType() const;
    void ExecuteSoundMaster();
    void ExecuteSoundSlave();

    bool IsSoundEvent() const { return m_bSoundEvent; }

private:
    bool m_bSoundEvent = false;
};

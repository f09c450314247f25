#pragma once
// ZT_ClientActor_DefuseHandler: the local player's defuse system as the
// actor's owned defuse handler (made when the actor becomes the local
// player), over the actor's own facts: the local scaled clock, the actor
// list, the defuse action (100), the traversal and melee state and the
// defuse-completion byte its property reports. The pickup search hands it
// the nearest trap; the actor's update runs it once a frame.
//
//   if (auto* pxDefuse = ZT_ClientActor_DefuseHandler::Of(pxHandler))
//       pxDefuse->GetSystem().Update();
//
// The world's traps are not there yet (none exists, so no defuse starts)
// and the HUD, tutorials and moves answer neutrally.
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_DefuseSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"

class ZT_ClientEntity_Actor;

class ZT_ClientActor_DefuseNeighbours final : public ZT_Actor_DefuseSystem_Neighbours
{
public:
    static constexpr unsigned int kuActionDefuse = 100;
    static constexpr unsigned int kuPerkDefuse = 4;   // the perk multiplier defuse perks raise
    explicit ZT_ClientActor_DefuseNeighbours(ZT_ClientEntity_Actor& rxActor) : m_rxActor(rxActor) {}
    float Now() const override;
    bool ActorExists(unsigned int uActor) const override;
    float GetDefuseAction(unsigned int uActor) const override;
    bool IsTraversingFallingOrInMelee(unsigned int uActor) const override;
    void SetDefusingBytes(unsigned int uActor, bool bDefusing, bool bCompletion) override;
    void ClearCompletionByte(unsigned int uActor) override;
    void ClearInteractState(unsigned int uActor) override;
    // The player tuning's "HeartRate" defuse change, on the actor's heart-rate handler.
    void ModifyHeartRate(unsigned int uActor) override;
    bool TrapExists(unsigned int) const override { return false; }
    // The actor's defuse perk multiplier (1 without perks or without the actor).
    float GetDefuseMultiplier(unsigned int uActor) const override;
    // The actor's current move's (or sequence's) rule.
    bool AllowsContextMoves(unsigned int uActor) const override;

private:
    ZT_ClientEntity_Actor* Own(unsigned int uActor) const;
    ZT_ClientEntity_Actor& m_rxActor;
};

struct ZT_ClientActor_DefuseHandler final : ZT_ClientActor_Handler
{
    explicit ZT_ClientActor_DefuseHandler(ZT_ClientEntity_Actor& rxActor);
    // The defuse handler an owned handler is (null for any other).
    static ZT_ClientActor_DefuseHandler* Of(ZT_ClientActor_Handler* pxHandler)
    {
        return pxHandler && pxHandler->eKind == ZT_ClientActor_HandlerKind::Defuse ? dynamic_cast<ZT_ClientActor_DefuseHandler*>(pxHandler)
                                                                                    : nullptr;
    }
    ZT_Actor_DefuseSystem& GetSystem() { return m_xSystem; }

private:
    ZT_ClientActor_DefuseNeighbours m_xNeighbours;
    ZT_Actor_DefuseSystem m_xSystem;
};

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
// The world's traps are the client traps; the HUD (the prompts, the live HUD
// handler's action indicator, the player feed) and the tutorial triggers are
// the built ones; a defused trap's item goes to the actor's inventory;
// moves answer neutrally.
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
    // The actor's own layers play a sequence (running or waited for), and
    // its animation's last frame raised the release flag.
    bool PlaysSequence(unsigned int uActor) const override;
    bool AnimationReleased(unsigned int uActor) const override;
    void SetDefusingBytes(unsigned int uActor, bool bDefusing, bool bCompletion) override;
    void ClearCompletionByte(unsigned int uActor) override;
    void ClearInteractState(unsigned int uActor) override;
    // The player tuning's "HeartRate" defuse change, on the actor's heart-rate handler.
    void ModifyHeartRate(unsigned int uActor) override;
    // The client traps (ZT_ClientTrap_DefuseAnswers.cpp): a chained trap is
    // hidden from the prompt; the requests go through the trap.
    bool TrapExists(unsigned int uTrap) const override;
    bool TrapHidden(unsigned int uTrap) const override;
    unsigned int GetTrapTeam(unsigned int uTrap) const override;
    unsigned int GetTrapDefuser(unsigned int uTrap) const override;
    bool TrapRequestPending(unsigned int uTrap) const override;
    unsigned int GetTrapItem(unsigned int uTrap) const override;
    // The item type store's active types; the item given is the type's base
    // item when it has one, and its arrival is the player feed's line, the
    // actor's dialogue and the item's discover sound.
    bool IsActiveItem(unsigned int uItem) const override;
    bool GiveTrapItem(unsigned int uActor, unsigned int uItem) override;
    void OnItemGiven(unsigned int uActor, unsigned int uItem) override;
    // The body's own booby trap is gone and its ragdoll may settle.
    void ClearBodyBoobyTrap(unsigned int uBody) override;
    void RequestDefuseStart(unsigned int uTrap, unsigned int uActor) override;
    void RequestDefuseComplete(unsigned int uTrap, unsigned int uActor, bool bCompleted) override;
    void RequestDestroyByDefuse(unsigned int uTrap, unsigned int uActor) override;
    // The defuse move starts through the move tests at the trap, facing
    // along the ground from the trap to the actor.
    void StartDefuseMove(unsigned int uActor, unsigned int uTrap) override;
    unsigned int GetActorTeam(unsigned int uActor) const override;
    bool IsTeamGame() const override;
    // The actor's defuse perk multiplier (1 without perks or without the actor).
    float GetDefuseMultiplier(unsigned int uActor) const override;
    // The actor's current move's (or sequence's) rule.
    bool AllowsContextMoves(unsigned int uActor) const override;
    // The live HUD handler's action indicator; free while it runs nothing.
    bool HasActionIndicatorFree(unsigned int uActor) const override;
    void ActionPrompt(unsigned int uPrompt) override;
    void Tutorial(unsigned int uTutorial) override;
    // The indicator follows the defuse progress from 0 to 1.
    void StartIndicator(unsigned int uIndicator, unsigned int uNameHash) override;
    void EndIndicator(unsigned int uIndicator) override;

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

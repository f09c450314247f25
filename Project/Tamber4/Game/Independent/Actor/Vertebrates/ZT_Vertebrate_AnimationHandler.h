#pragma once
// ZT_Vertebrate_AnimationHandler: the animation handler of a human actor's
// client half. It makes the actor's animation from its skin (falling back to
// the replacement skin, then to the default skin kuDefaultSkinHash), turns
// facial animation on unless the actor runs reduced animation, refreshes the
// movement and aiming states (the aiming state also on the frame the hands
// become empty or full), feeds the lean parametrics and finds the rest and
// full-body controllers.
//
//   ZT_Vertebrate_AnimationHandler xHandler(rxActor);
//   xHandler.UpdateSkin(xHandler.GetSkins(), false);  // first call makes the animation
//   xHandler.Update(false, xFacts, fGameTimeStep);  // the base's update
//
// The handler owns its lean bank (ZT_Animation_BankManager); the
// equipment's current item is a neighbour's (ZT_Vertebrate_AnimationNeighbours,
// see docs/ARCHITECTURE.md).
//
// Threads: as the base (the actor's worker thread for Update).
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_AnimationHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_BankManager.h"

#include <cstdint>
#include <memory>

class Tolva_AnimationController;
class ZT_Animation_BodyRig;
class Tolva_Matrix_3x3;
class Tolva_Physics_Ragdoll;
class Tolva_Physics_Ragdoll_Description;
class Tolva_Ragdoll_Wrapper;

// The skins an actor is made with; UpdateSkin writes its choice back.
struct ZT_Vertebrate_SkinHashes
{
    unsigned int uBody = 0;
    unsigned int uReplacement = 0;
    unsigned int uSecond = 0;
    unsigned int uFacialAnimation = 0;
};

class ZT_Vertebrate_AnimationHandler;

// What the handler asks of other systems: by default, whether the actor's
// hands (its equipment copy 0) hold a current item.
class ZT_Vertebrate_AnimationNeighbours
{
public:
    virtual ~ZT_Vertebrate_AnimationNeighbours() = default;
    static void Set(ZT_Vertebrate_AnimationNeighbours* pxNeighbours);   // null: the defaults
    static ZT_Vertebrate_AnimationNeighbours& Get();

    virtual bool HasCurrentItem(ZT_ClientEntity_Actor const& rxActor);
};

class ZT_Vertebrate_AnimationHandler : public ZT_Actor_AnimationHandler
{
public:
    static constexpr unsigned int kuDefaultSkinHash = 0xE725600Du;
    static constexpr unsigned int kuRestLayerHash = 0x805F8D80u;

    explicit ZT_Vertebrate_AnimationHandler(ZT_ClientEntity_Actor& rxActor);
    ~ZT_Vertebrate_AnimationHandler() override;

    static void AddConsoleVariables() {}

    // First call: chooses the skin and makes the animation. Every call:
    // facial animation on unless reduced.
    void UpdateSkin(ZT_Vertebrate_SkinHashes& rxSkins, bool bReducedAnimation);
    // Main thread, once at creation: makes the animation (UpdateSkin) and
    // hands it to the actor's render instance, which draws it and owns it
    // from then on; a player's animation respects no material overrides but
    // its attachments'. False when no animation could be made.
    bool Initialise();
    void UpdateAnimationState(ZT_Actor_AnimationFacts const& rxFacts) override;
    void UpdateMovementParametrics(ZT_Actor_AnimationFacts const& rxFacts) override;
    void ResetMovementParametrics();
    bool IsRunning() const;
    Tolva_AnimationController* GetRestAnimController() const;
    Tolva_AnimationController* GetFullbodyAnimController() const;
    // The full-body controller's flags of the last frame; false without one.
    bool GetFootStepFlags(uint64_t& ruFlags) const;

    // The lean bank the animation layers read.
    ZT_Animation_BankManager const& GetBankManager() const { return m_xBanks; }
    // The yaw of a row-major orientation, as the lean bank keeps its heading.
    static float GetYaw(Tolva_Matrix_3x3 const& rxOrientation);

    // The body rig: the player rig for a player, the NPC rig otherwise.
    ZT_Animation_BodyRig* GetBodyRig() const { return m_pxBodyRig.get(); }
    // The skins the actor is made with (its server half's, when it has one).
    ZT_Vertebrate_SkinHashes& GetSkins() { return m_xSkins; }
    ZT_ClientEntity_Actor& GetActor() const { return m_rxActor; }
    // The animation made here while the handler or the actor's render
    // instance still holds it (null once the instance let it go).
    Tolva_Animation* GetAnimation() const override;
    bool GetHadNoItem() const { return m_bHadNoItem; }
    // A snapshot's rebuild sets the states and freezes them.
    void RestoreStates(int iMovementState, int iAimingState);

    // -- Prediction (ZT_Vertebrate_AnimationHandler_Prediction.cpp): where
    // a marker of a clip will be, played from the actor's place on a
    // temporary copy of its animation at that parametric time (0 to 1),
    // facing the body rig's aim made horizontal unless bKeepOrientation
    // keeps the actor's own facing. The start pose is the answer, and false
    // is returned, without an animation, the clip or the marker.
    bool PredictMarkerLocationAtParametricTime(unsigned int uAnimationHash, unsigned int uMarkerHash, float fTime,
                                               Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, bool bKeepOrientation) const;
    // The same at the start of the clip's animation flag of that index (time
    // 0 when the clip is not loaded or never raises the flag).
    bool PredictMarkerLocationAtAnimFlag(unsigned int uAnimationHash, unsigned int uMarkerHash, int iFlagIndex, Tolva_Vector_3& rxPosition,
                                         Tolva_Matrix_3x3& rxOrientation, bool bKeepOrientation) const;
    static float GetFlagStartTime(unsigned int uAnimationHash, int iFlagIndex);

    // -- Ragdoll (ZT_Vertebrate_AnimationHandler_Ragdoll.cpp). MakeRagdoll
    // builds the description the actor blueprint's "Ragdoll" names; false
    // without one, without an animation, or when the wrapper could not be
    // made. CreateRagdoll builds the given description on the animation.
    bool MakeRagdoll(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxImpulse,
                     Tolva_Vector_3 const& rxImpulsePosition);
    bool CreateRagdoll(Tolva_Physics_Ragdoll_Description const& rxDescription, Tolva_Vector_3 const& rxPosition,
                       Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxImpulse, Tolva_Vector_3 const& rxImpulsePosition);
    // The ragdoll's wrapper and physics ragdoll (null: none, or retired by
    // the wrappers' budget).
    Tolva_Ragdoll_Wrapper* GetRagdollWrapper() const;
    Tolva_Physics_Ragdoll* GetPhysicsRagdoll() const;
    // Asleep is the physics ragdoll's asleep bit; waking clears its sleep
    // counters and its asleep and sleep-pending bits.
    bool IsRagdollAsleep() const;
    void SetRagdollAsleep();
    void WakeUpRagdoll();

private:
    Tolva_AnimationController* FindLayerController(unsigned int uLayerHash) const;

    ZT_ClientEntity_Actor& m_rxActor;
    // Until Initialise hands it to the render instance, the animation is
    // the handler's own.
    std::unique_ptr<Tolva_Animation> m_pxOwnedAnimation;
    Tolva_Animation* m_pxAnimation = nullptr;
    std::unique_ptr<ZT_Animation_BodyRig> m_pxBodyRig;
    ZT_Vertebrate_SkinHashes m_xSkins;
    bool m_bHadNoItem = false;
    ZT_Animation_BankManager m_xBanks;
};

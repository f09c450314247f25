#pragma once
// ZT_Behaviour_BTA_FollowVIP (type 1086, record 1085): a soldier escorts
// its squad's VIP (the first squad mate whose follow switch is set). It
// keeps 5 + 2n m from the VIP, n being the mates already following; beyond
// five times that it runs to catch up, beyond three times it takes a new
// route, and a VIP that changes its destination also gives a new route. The
// route is the path to the VIP followed by the VIP's own remaining route.
//
//   state  meaning
//   1      waiting near the VIP        4  new route to catch up (then 2)
//   2      path search to the VIP      5  new route (VIP's plan changed, or too far)
//   3      walking or running it       6  done
//
// After a catch-up no catch-up or new route starts for 8 s, after a new
// route for 2 s. With stop-on-threat the action ends as soon as the brain
// holds any last-known-position state for its best threat. A VIP that is
// gone ends the action without failure; no squad, no VIP, no movement
// behaviour or a failed search fails it.
//
// Runtime record: u32 version 3, the action base record, u32 VIP guid, f32
// follow, catch-up and re-path distances and re-path timer, s32 state,
// vector VIP destination, bool catching up, bool stop on threat. Version 0
// holds the base only, 1 adds the fields up to the destination, 2 catching
// up; a newer version reads nothing after its word. Functors and the joined
// route are not kept.
//
// Threads: main thread (it reads the VIP's movement, which the VIP's own
// brain updates).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_FollowVIP final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1086;
    static constexpr unsigned int kuVersion = 3;
    static constexpr int kiPathSearchKind = 2011;
    static constexpr int kiRefineKind = 511;
    static constexpr int kiSmoothKind = 2010;
    enum FA_BEHAVIOUR_STATE : short
    {
        FA_NONE = 0,
        FA_WAIT = 1,
        FA_FIND_PATH = 2,
        FA_FOLLOW = 3,
        FA_CATCH_UP = 4,
        FA_REPATH = 5,
        FA_FINISHED = 6,
    };

    explicit ZT_Behaviour_BTA_FollowVIP(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_FollowVIP() override;
    // The walks after the VIP (state 3 entered with a movement behaviour)
    // every follower has started since start-up (the world report's count).
    static unsigned int GetNumWalksStarted();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;

    unsigned int GetVIPGuid() const { return m_uVIPGuid; }
    float GetFollowDistance() const { return m_fFollowDistance; }
    float GetCatchDistance() const { return m_fCatchDistance; }
    float GetRepathDistance() const { return m_fRepathDistance; }
    float GetRepathTimer() const { return m_fRepathTimer; }
    bool IsCatchingUp() const { return m_bCatchingUp; }
    FA_BEHAVIOUR_STATE GetState() const { return m_eState; }
    bool GetStopOnThreat() const { return m_bStopOnThreat; }

private:
    Kovo_Project_Brain* GetProjectBrain() const;
    void SetGuidToFollow(unsigned int uGuid);
    void SwitchToStateBehaviour(FA_BEHAVIOUR_STATE eState);
    void UpdateBehaviour(float fTimeStep);
    void UpdateFollow();
    // The VIP-to-follower distance; false (and state 6) when the VIP is gone.
    bool GetDistance(float& rfDistance);
    bool ShouldMove(bool bCheckVipMoving);
    bool ShouldPause();
    bool ShouldCatch(bool bForce);
    bool ShouldRepath();
    void FindExtendedPath();
    void FindPathToPosition(Tolva_Vector_3 const& rxTarget);
    void RefineRoute();
    static void CopyPath(Tolva_Navigation::Path const& rxSource, Tolva_Navigation::Path& rxDestination);
    void AttemptMove();
    // Stops the owner's walk and empties its found path and the joined route.
    void StopAndForgetRoute();
    void DestroyFunctor(Tolva_Navigation::NavigationFunctor*& rpxFunctor);
    void ClearFunctors();

    Tolva_Navigation::NavigationFunctor* m_pxPathFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxRefineFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxSmoothFunctor = nullptr;
    unsigned int m_uVIPGuid = 999;
    float m_fFollowDistance = 0.0f;
    float m_fCatchDistance = 0.0f;
    float m_fRepathDistance = 0.0f;
    float m_fRepathTimer = 0.0f;
    bool m_bCatchingUp = false;
    FA_BEHAVIOUR_STATE m_eState = FA_NONE;
    Tolva_Vector_3 m_xVIPDestination;
    Tolva_Navigation::Path m_xExtendedPath;
    bool m_bStopOnThreat = false;
};

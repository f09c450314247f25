#pragma once
// ZT_Behaviour_BTA_VIPMoveTo (type 1081, record 1080): walks the actor into
// its squad's goal volume along the tactical node graph. At activation it
// stops the actor's walk and builds a direct route from the actor to the
// first active tactical node the goal volume tracks and holds (the start
// node is the one nearest the actor toward the volume); then it walks the
// route node by node (state 1 plans a leg, 2 walks it) and succeeds when
// the walk to the last node ends. Each leg's goal is moved off other
// owners' locks and locked for the actor; a leg followed by another runs in
// follow mode with continuous movement and a 2 m arrival range; every leg
// at half speed. It fails for a destination that is no vector, a squad
// without a goal or goal volume, no route, a missing movement behaviour or
// a failed path search.
//
// Runtime record: u32 version 3, the action base record, s32 state, vector
// destination, u32 goal lock, vector leg goal. Versions 1 and 2 hold the
// base only; any other version, or a state outside 0..2, is passed over
// with a console line. Functors and the brain's route are not kept.
//
// Threads: main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;
class ZT_ServerEntity_TacticalNode;
struct ZT_TacticalNavData;

class ZT_Behaviour_BTA_VIPMoveTo final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1081;
    static constexpr unsigned int kuVersion = 3;
    static constexpr int kiPathKind = 10;
    static constexpr int kiRefineKind = 511;
    static constexpr float kfThroughArrivalRange = 2.0f;
    static constexpr float kfSpeed = 0.5f;
    enum VIP_MOVETO_STATE : int
    {
        Start,
        RouteToNode,
        MoveToNode,
    };

    explicit ZT_Behaviour_BTA_VIPMoveTo(Kovo_Brain& rxBrain);
    ~ZT_Behaviour_BTA_VIPMoveTo() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void Update(float fTimeStep) override;

    bool CalculateTacticalRoute();
    void SwitchToState(VIP_MOVETO_STATE eState);
    void ResetFunctors();
    Tolva_Vector_3 ResolveAndLockDestination(ZT_ServerEntity_TacticalNode const* pxNode);
    // Frees the route, index and count 0, both end nodes none.
    static void ClearTacticalRoute(ZT_TacticalNavData& rxRoute);

    VIP_MOVETO_STATE GetState() const { return m_eState; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    unsigned int GetGoalLock() const { return m_uGoalLock; }
    Tolva_Vector_3 const& GetCurrentGoal() const { return m_xCurrentGoal; }

private:
    ZT_Behaviour_Movement* GetMovement() const;
    Tolva_Vector_3 GetActorPosition() const;

    Kovo_Project_Brain* m_pxBrain;
    VIP_MOVETO_STATE m_eState = Start;
    Tolva_Vector_3 m_xDestination;
    unsigned int m_uGoalLock = 0;
    Tolva_Vector_3 m_xCurrentGoal;
    Tolva_Navigation::NavigationFunctor* m_pxRefineFunctor = nullptr;
    Tolva_Navigation::NavigationFunctor* m_pxPathFunctor = nullptr;
};

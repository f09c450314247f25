#pragma once
// ZT_Behaviour_BTA_SuspiciousSearch (type 1055): how a suspicious soldier
// looks into a disturbance. It idles a moment (0.5-1.5 s unless it is the
// assigned investigator), stops and faces the search root, walks there
// (not past 80 m of path, except to a body or a missing ally), plays a
// searching animation, then searches positions round the root until the
// investigation's search time runs out, looks back and reports the
// investigation finished. A disturbed container is walked up to and
// reacted to (message 106 to everyone); an actor that is not the assigned
// investigator waits for its ally, looking about every 6-10 s.
//
//   node->Activate();                 // Idle, the weapon's aim and fire stopped
//   node->Update(fStep);              // restart test, then the state's step
//
// A new root restarts the search (through StopAndFaceSearchRoot) when it is
// not from sight, when the actor is busy elsewhere, or when it lies more
// than 5 m from the old one; a nearer root from sight is taken in place and
// restarts only when the direction to it turned by more than 15 degrees.
//
// Saved state, version 17: u32 version, the action base record; root first
// and second copy, search position, search direction (three f32 each); i32
// state; u32 reserved; f32 idle, return-look and search-bark timers; bool
// root moved; u32 lock; f32 wait elapsed and interval; bool container
// reaction started; the attractor output record; i32 cause. Older versions
// are read field by field from the version that brought each (see
// ReadFields); a record cut short is refused (a console line) and the node
// keeps what it had.
//
// The investigation, barks and the client half's animation state come
// through ZT_SuspiciousSearch_Neighbours (installable; by default the
// investigation is the AI system's manager's, nothing is said and no
// animation plays; the search
// points near the soldier are locked as the aggressive search locks them).
//
// Threads: main thread (activation and the brain's update).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance.h"

class Kovo_Project_Brain;
class ZT_Behaviour_Movement;

// The actor's investigation as the search reads it each step.
struct ZT_SuspiciousSearch_Investigation
{
    Tolva_Vector_3 xPosition;
    int iCause = 0;
    bool bAssignedInvestigator = false;  // this actor is the one sent
    bool bInvestigating = false;         // this actor still investigates it
    unsigned int uEscalationType = 0;
    bool bRepeatedEvent = false;
    bool bInitialPointInvestigated = false;
    float fSearchUntil = 0.0f;           // local scaled time
    float fSearchRange = 0.0f;
    unsigned int uThreatGuid = 999;
    bool bThreatOnLedge = false;         // the threat's traversal state is on a ledge
    bool bAttractor = false;             // the investigation names an attractor
    Tolva_Vector_3 xAttractor;
    unsigned int uContainerGuid = 999;   // 999: no container
    unsigned int uContainerClassHash = 0;
    bool bBody = false;                  // the body's AI record exists
    Tolva_Vector_3 xBody;
    bool bCanFinishWaitingForAlly = false;
    bool bReturnLook = false;
    Tolva_Vector_3 xReturnLook;
    unsigned int uNearestInvestigatorWithLOF = 999;
    Tolva_Vector_3 xNearestInvestigator;
};

// What the client half of the actor shows.
struct ZT_SuspiciousSearch_ClientFacts
{
    bool bSequenceActiveForAI = false;
    unsigned int uPlayingSequence = 0;     // 0: none
    unsigned int uAnimationFlags = 0;
    bool bDressingPlaying = false;
    int iEquipmentState = 0;
    bool bInMelee = false;
};

class ZT_SuspiciousSearch_Neighbours
{
public:
    virtual ~ZT_SuspiciousSearch_Neighbours() = default;
    // The investigation answers are the AI system's investigation manager's
    // (ZT_Investigation_BehaviourAnswers.cpp).
    virtual bool FindActorInvestigatingData(unsigned int uActor, ZT_SuspiciousSearch_Investigation& rxOut) const;
    virtual void SetHasInvestigatedInitialPoint(unsigned int uActor);
    virtual void SetHasStarted(unsigned int uActor);
    virtual void SetReactingToLastEvent(unsigned int uActor);
    virtual void InvestigationFinished(unsigned int uActor);
    virtual void ResolveDeadBodyPosition(unsigned int uActor, Tolva_Vector_3& rxAt);
    virtual bool IsCloseEnoughToBodyForAnim(float fDistance) const;
    // Barks (ZT_AI_BARK_CATEGORIES numbers).
    virtual void PlayDialogue(unsigned int uCategory, unsigned int uActor); // the dialogue manager's
    virtual bool IsInSquad(unsigned int /*uActor*/) const { return false; }
    // False: no client half. By default the client actor's animation flags,
    // its hands' state, its melee phase and its layer's active sequence (the
    // dressing playing when that is the behaviour-dressing sequence; the AI's
    // view its IsSequenceActiveForAI) (ZT_Search_ClientActorAnswers.cpp).
    virtual bool GetClientFacts(unsigned int uActor, ZT_SuspiciousSearch_ClientFacts& rxFacts) const;
    // The best threat's vision level for the actor: by default its vision
    // record's detection ratio (0 without a record).
    virtual float GetThreatVisionLevel(unsigned int uActor, unsigned int uThreat) const;
    // The aggressive search's locks on the search points near the actor
    // (ZT_Behaviour_BTA_Aggressive_Search::LockNearbySearchPoints by default).
    virtual void LockNearbySearchPoints(unsigned int uActor);

    static void Install(ZT_SuspiciousSearch_Neighbours* pxNeighbours) { s_pxCurrent = pxNeighbours; }
    static ZT_SuspiciousSearch_Neighbours& Get();

private:
    static inline ZT_SuspiciousSearch_Neighbours* s_pxCurrent = nullptr;
};

// Records the rotation and position of the first mesh instance visited.
class ZT_Container_FindFirstMesh final : public Tolva_Container_ClientFunctor_Const
{
public:
    void Process(Tolva_ClientContainerInstance const& rxInstance) override;

    bool m_bFound = false;
    Tolva_Matrix_3x3 m_xRotation;
    Tolva_Vector_3 m_xPosition;
};

class ZT_Behaviour_BTA_SuspiciousSearch : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1055;
    static constexpr unsigned int kuVersion = 17;
    static constexpr unsigned short kusMessageContainerStateChange = 106;
    static constexpr float kfMaxRootPathLength = 80.0f;
    static constexpr float kfRestartDistanceSq = 25.0f;
    static constexpr float kfRestartCosine = 0.9659258f;  // 15 degrees
    // Searches every soldier started so far: activations that reached Idle.
    static unsigned int GetNumSearchesStarted();

    enum UpdateState : int
    {
        None = 0,
        Idle,
        FindRouteToSearchRoot,
        MoveToSearchRoot,
        PlaySearchRootAnim,
        FindSearchPosition,
        FindRouteToSearchPosition,
        MoveToSearchPosition,
        SearchPositionAnim,
        ReturnLook,
        Finish,
        FaceSearchRoot,
        WaitForAlly,
        SearchRootUnreachable,
        ReactToContainer,
        FindRouteToContainer,
        MoveToContainer,
        PlayContainerAnim,
        StopAndFaceSearchRoot,
        NUM_STATES
    };

    // The restart rule for a new root of another cause than a container.
    struct RestartFacts
    {
        Tolva_Vector_3 xActor;
        Tolva_Vector_3 xOldRoot;  // the second copy
        Tolva_Vector_3 xNewRoot;
        bool bFromSight = false;
        bool bCauseChanged = false;
        bool bAssigned = false;
        int iState = None;
    };
    enum RestartAnswer
    {
        RESTART_NONE,    // nothing changed, or nothing to do
        RESTART_UPDATE,  // take the new root in place
        RESTART_NOW
    };
    static RestartAnswer DecideRestart(RestartFacts const& rxFacts);

    explicit ZT_Behaviour_BTA_SuspiciousSearch(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID);

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool Activate() override;
    void Deactivate() override;
    void PerFrameUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;

    virtual void TestSearchRootForRestart();
    void SwitchToState(UpdateState eState);
    bool DetermineCurrentSearchRootPosition(Tolva_Vector_3& rxRoot, bool& rbFromSight);
    void SetCurrentSearchRootPosition(Tolva_Vector_3 const& rxRoot);
    bool IsDeadBodyInvestigation(bool bIncludeMissingAlly) const;
    bool IsEscalatedInvestigation() const;
    void SetWaitForAllyDirection(bool bTowardsInvestigation);
    void RegisterContainerStateChange();
    int GetContainerReactionBehaviourDressingAnim() const;

    UpdateState GetState() const { return m_eState; }
    Tolva_Vector_3 const& GetRoot() const { return m_xRoot; }
    Tolva_Vector_3 const& GetRootCopy() const { return m_xRootCopy; }
    Tolva_Vector_3 const& GetSearchPosition() const { return m_xSearchPosition; }
    float GetIdleTimer() const { return m_fIdleTimer; }
    float GetWaitInterval() const { return m_fWaitInterval; }
    float GetWaitElapsed() const { return m_fWaitElapsed; }
    int GetCause() const { return m_iCause; }
    unsigned int GetLock() const { return m_uLock; }

private:
    struct Saved
    {
        Tolva_Vector_3 xRoot, xRootCopy, xSearchPosition, xSearchDirection;
        int iState = 0;
        unsigned int uReserved = 0;
        float fIdleTimer = 0.0f, fReturnLookTimer = 0.0f, fSearchBarkTimer = 0.0f;
        bool bRootMoved = false;
        unsigned int uLock = 0;
        float fWaitElapsed = 0.0f, fWaitInterval = 0.0f;
        bool bContainerReactionStarted = false;
        ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData xAttractor;
        int iCause = 0;
    };
    static bool ReadFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion, Saved& rxSaved);

    unsigned int Actor() const;
    bool FindInvestigation(ZT_SuspiciousSearch_Investigation& rxOut) const;
    ZT_SuspiciousSearch_ClientFacts const* ClientFacts(ZT_SuspiciousSearch_ClientFacts& rxFacts) const;
    bool IsClientBusyForAI() const;
    ZT_Behaviour_Movement* Movement() const;
    float Uniform();
    void Bark(unsigned int uCategory) const;
    void PlayDressing(int iAnimation, float fAngle, bool bRestart) const;
    bool IsDressingPlaying() const;
    float AngleTo(Tolva_Vector_3 const& rxPoint) const;
    void RefreshLock() const;
    void HoldLockAt(Tolva_Vector_3 const& rxAt);
    void LockAttractorsAround(Tolva_Vector_3 const& rxAt, Tolva_Vector_3 const& rxDirection) const;
    void Restart(Tolva_Vector_3 const& rxRoot, int iCause);
    bool TestContainerRestart(ZT_SuspiciousSearch_Investigation const& rxInvestigation, Tolva_Vector_3 const& rxRoot);

    void EnterState(UpdateState eState);
    void ExitState(UpdateState eFrom, UpdateState eTo);
    void UpdateState_(float fTimeStep);
    void UpdateStateIdle(float fTimeStep);
    void EnterStateFindRouteToSearchRoot();
    void UpdateStateFindRouteToSearchRoot();
    void EnterStateFindSearchPosition();
    void EnterStateMoveToSearchPosition(bool bToRoot);
    void UpdateStateMove(bool bToRoot);
    void EnterStatePlaySearchRootAnim();
    void UpdateStatePlaySearchRootAnim();
    void UpdateStateFindRoute(UpdateState eNext);
    void UpdateStateFaceSearchRoot();
    void UpdateStateWaitForAlly(float fTimeStep);
    void UpdateStateReturnLook(float fTimeStep);
    void UpdateStateContainer(float fTimeStep);
    void EnterStateFindRouteToContainer();
    void EnterStateMoveToContainer();
    void UpdateStateStopAndFace();

    Kovo_Project_Brain* m_pxActorBrain;  // null in a brain of another kind: the node fails
    Tolva_Vector_3 m_xRoot;
    Tolva_Vector_3 m_xRootCopy;
    Tolva_Vector_3 m_xSearchPosition;
    Tolva_Vector_3 m_xSearchDirection;
    UpdateState m_eState = None;
    unsigned int m_uReserved = 0;
    float m_fIdleTimer = 0.0f;
    float m_fReturnLookTimer = 0.0f;
    float m_fSearchBarkTimer = 0.0f;
    bool m_bRootMoved = false;
    unsigned int m_uLock = 0;
    float m_fWaitElapsed = 0.0f;
    float m_fWaitInterval = 0.0f;
    bool m_bContainerReactionStarted = false;
    int m_iCause = 0;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData m_xAttractor;
};

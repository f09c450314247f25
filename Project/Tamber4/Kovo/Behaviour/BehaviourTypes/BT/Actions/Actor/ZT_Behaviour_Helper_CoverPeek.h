#pragma once
// ZT_Behaviour_Helper_CoverPeek: one soldier's use of one cover point. It
// claims the cover point (occupied, and one more user of the actor's side on
// every cover point within 20 m), knows in which directions the actor may
// peek out, starts and ends each peek (in place by a dressing animation, or
// by a sidestep aim move), times the peeks and tracks the threat at cover.
// Every actor brain owns exactly one (Kovo_Project_Brain::GetCoverPeekHelper),
// so what one action does to the actor's cover the next one sees.
//
//   ZT_Behaviour_Helper_CoverPeek& rxPeek = pxBrain->GetCoverPeekHelper();
//   rxPeek.RegisterUsingCoverpoint(uCover);
//   rxPeek.GenerateAllowedCoverStatesForCurrentCoverpoint();
//   ... walk there; then each update while IsAtCoverpoint():
//   if (rxPeek.UpdatePeekTime(fDt)) { peek out, or PeekIn() until true }
//   ...
//   rxPeek.Reset();                  // the action gives the cover point up
//
// The actor (by guid among the server actors) and the cover point (by guid
// among the valid cover points) are looked up on every call; nothing keeps
// a pointer to either. A call whose lookup fails does nothing and answers
// false (PeekIn completes the peek instead, the cover point being gone).
//
// Timers: in cover peekTimer counts down to the next peek (1-3 s after an
// in-place peek, 3-5 s after a sidestep); peeking it counts the peek (0.5-1.5
// s in place, 4-5 s by sidestep), held while an Elite actor's threat engages
// it; more than 1.5 s of exposure ends the peek. UpdatePeekTime answers
// whether the timer was already run out when called. The return into cover
// (PeekIn) stops firing, waits for the weapon to be held, undoes the peek and
// crouches; 8 s after its first step it is forced over.
//
// Random draws come from the owning brain's generator (given at
// construction; without one the helper's own, seeded from the actor's guid).
//
// Record (WriteToChunkStream), version 8: u32 version, u32 count n, n s32
// allowed states, s32 peek state, f32 peek timer, f32 threat time, bool
// threatened while peeking, bool under threat, u32 cover point guid, bool
// in place, u32 return step, bool sidestep pending, f32 seconds since the
// return's first step (0: not started). Versions 0 to 7 are read as they
// were written (0-2 carry the actor guid, 7 four unused bytes at the end);
// later fields keep their constructed values. A record of a later version,
// cut short, or whose count cannot fit the bytes left is refused with a
// console line and changes nothing; states past the third are dropped.
//
// The sides' counters: a release takes away what the claim added, for the
// side it was counted for, even when the actor is gone by then or has
// changed sides (a claim read from a record is released for the actor's
// current side).
//
// Threads: the owning brain's updates (main thread or its worker). The
// cover points' occupation and counters, which every brain's helper
// changes, are changed under one lock.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_ServerEntity_Node;
class Tolva_ServerNode_Coverpoint;
class ZT_ServerEntity_Actor;
class ZT_ServerNode_Coverpoint;

enum ZT_PEEK_STATE : int
{
    PEEK_STATE_NONE = 0,
    PEEK_STATE_OVER = 1,
    PEEK_STATE_LEFT = 2,
    PEEK_STATE_RIGHT = 3,
};

// The range query's collector: the guids of the valid cover points among
// the nodes it is given, at most 220 (the rest are dropped).
class ZT_Behaviour_Helper_CoverPeek_WeightPropCallback
{
public:
    static constexpr unsigned int kuMaxCoverpoints = 220;
    explicit ZT_Behaviour_Helper_CoverPeek_WeightPropCallback(Tolva_Vector_3 const& rxOrigin);
    virtual ~ZT_Behaviour_Helper_CoverPeek_WeightPropCallback() = default;
    virtual void Result(Tolva_ServerEntity_Node const* pxNode);
    // The same for a guid the k-d tree reports.
    void ResultGuid(unsigned int uGuid);

    Tolva_Vector_3 m_xOrigin;
    Tolva_Collection_Vector<unsigned int> m_xGuids;
};

// What the helper asks of the world, installable: by default the actor's
// proxy record's threat slots (the players' actors aiming at it).
class ZT_Behaviour_Helper_CoverPeek_Neighbours
{
public:
    virtual ~ZT_Behaviour_Helper_CoverPeek_Neighbours() = default;
    // Whether the guid fills the primary or one of the three further threat
    // slots of the actor's proxy record.
    virtual bool IsInThreatSlots(unsigned int uActorGuid, unsigned int uThreatGuid) const;

    // Null installs the neutral default.
    static void Install(ZT_Behaviour_Helper_CoverPeek_Neighbours* pxNeighbours);
    static ZT_Behaviour_Helper_CoverPeek_Neighbours& Get();
};

class ZT_Behaviour_Helper_CoverPeek
{
public:
    static constexpr unsigned int kuNoCoverpoint = 999;
    static constexpr unsigned int kuMaxAllowedStates = 3;
    static constexpr unsigned int kuSaveVersion = 8;
    static constexpr float kfAllegianceRange = 20.0f;
    static constexpr float kfAtCoverpointSq = 1.0f;
    // About 20 degrees either side of straight ahead or behind adds no side.
    static constexpr float kfEmergeSideDot = 0.342f;
    static constexpr float kfPeekInTimeout = 8.0f;
    static constexpr float kfThreatLimit = 1.5f;
    static constexpr float kfThreatMax = 3.0f;
    static constexpr float kfSidestepProbe = 0.75f;
    static constexpr unsigned int kuAxisAllegiance = 0x002DE7A1u;
    // Dressing animations of a peek in place (over, left, right).
    static constexpr int kiDressingOver = 6;
    static constexpr int kiDressingLeft = 28;
    static constexpr int kiDressingRight = 29;

    // pxRandom: the owning brain's generator (null: the helper's own).
    explicit ZT_Behaviour_Helper_CoverPeek(unsigned int uActorGuid, Tolva_RandomGenerator* pxRandom = nullptr);
    ~ZT_Behaviour_Helper_CoverPeek();
    // Peeks out started by every helper so far (the world report's count).
    static unsigned int GetNumPeeksStarted();
    ZT_Behaviour_Helper_CoverPeek(ZT_Behaviour_Helper_CoverPeek const&) = delete;
    ZT_Behaviour_Helper_CoverPeek& operator=(ZT_Behaviour_Helper_CoverPeek const&) = delete;

    // Registration.
    void RegisterUsingCoverpoint(unsigned int uCoverpointGuid);
    void Reset();
    // The registered cover point as the game's (null: none, or not one).
    ZT_ServerNode_Coverpoint* GetCoverpoint() const;
    // Not on a path, and within 1 m of the cover point (inclusive).
    bool IsAtCoverpoint() const;
    // Keeps the registration when the cover point still covers against the
    // best threat and the actor is at it or walking to it; else Reset.
    bool Resume();

    // Peeks.
    bool PeekOut(bool bInPlace, ZT_PEEK_STATE eRequested);
    bool UpdatePeekTime(float fTimeStep);
    bool PeekIn();
    void CompletePeekIn();
    void SetIsUnderThreat();
    void GenerateAllowedCoverStatesForCurrentCoverpoint();
    ZT_PEEK_STATE SelectRandomPeekState();
    void SetCurrentPeekStateInvalid();
    // The place 0.75 m to that side is not locked by another actor.
    bool CheckPeekLock(bool bLeft) const;
    bool SidestepEnter(bool bLeft, bool bStandToFire);
    void SidestepExit();
    void CancelPeekAnimations();
    void OnExitBehaviour();
    void ResetInternalState();
    bool CanSee(float fTolerance) const;
    bool TargetIsAIActor() const;

    // The record (see the top of this file). False when refused. The peek
    // in's elapsed time stays relative as read until PlacePeekInStart (the
    // loader's thread may read the record, and the clock is the main
    // thread's), or is placed as it is read in a restore.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // A read peek in's start becomes a local scaled time (main thread: the
    // brain's post-load step, or the next peek in).
    void PlacePeekInStart();
    bool IsPeekInStartRelative() const { return m_bPeekInStartRelative; }

    // The actor's side on the cover points within 20 m of the cover point:
    // one more user each, or one fewer.
    void PropagateCoverAllegiance();
    void RemoveCoverAllegiance(Tolva_ServerNode_Coverpoint* pxCoverpoint);

    // Fields, read directly by the owning actions.
    Tolva_Collection_Vector<ZT_PEEK_STATE> allowedStates;
    ZT_PEEK_STATE peekState = PEEK_STATE_NONE;
    float peekTimer = 0.0f;
    float threatTime = 0.0f;
    bool threatenedWhilePeeking = false;
    bool underThreat = false;
    unsigned int actorGuid;
    unsigned int coverpointGuid = kuNoCoverpoint;
    bool peekInPlace = false;
    bool sidestepPending = false;
    unsigned int peekInStep = 0;
    float peekInStartTime = 0.0f;

private:
    Tolva_ServerNode_Coverpoint* FindCover() const;
    ZT_ServerEntity_Actor* FindOwner() const;
    float DrawUnit();
    void AppendState(ZT_PEEK_STATE eState);
    // The allegiance change on every cover point near this one (+1 or -1).
    void ChangeCoverAllegiance(Tolva_ServerNode_Coverpoint const& rxCoverpoint, int iChange);
    // The engaged-threat timing of an Elite actor.
    void UpdateEliteThreat(float fTimeStep, bool bVisible, bool bEngaged);

    Tolva_RandomGenerator* m_pxRandom;
    Tolva_RandomGenerator m_xOwnRandom;
    // The side the registered cover point's claim was counted for.
    unsigned int m_uHeldAllegiance = 0;
    bool m_bAllegianceHeld = false;
    // peekInStartTime holds minus the record's elapsed time, not yet placed.
    bool m_bPeekInStartRelative = false;
};

Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_Behaviour_Helper_CoverPeek& rxHelper);
Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_Behaviour_Helper_CoverPeek const& rxHelper);

#pragma once
// ZT_Actor_DefuseSystem: the local player's defusing of a trap (a mine, a
// trip wire or the booby trap on a body). The pickup search hands it the
// nearest defusable trap each frame; it shows the prompt, starts the defuse
// move and the timed HUD indicator, asks the trap's server half for leave,
// watches the move and asks to finish or abort; the server half's answers
// end it (the trap's item given on success).
//
//   ZT_Actor_DefuseSystem xDefuse(uActorGuid, xNeighbours);
//   xDefuse.HandleNearTrap(uTrap, 999, false);   // from the pickup search
//   xDefuse.Update();                             // once a frame
//
// Timing: the full defuse takes 2 / the actor's defuse multiplier seconds of
// local scaled time, counted from the server's start answer; a multiplier
// of 0 or below (or not a number) counts as 1.
//
// The actor, the trap, the HUD, input and the inventory go through
// ZT_Actor_DefuseSystem_Neighbours (tests record).
// Threads: main thread; the HUD reads the two statics in its main-thread update.

class ZT_Actor_DefuseSystem_Neighbours
{
public:
    virtual ~ZT_Actor_DefuseSystem_Neighbours() = default;
    // The local scaled clock.
    virtual float Now() const = 0;
    // The actor.
    virtual bool ActorExists(unsigned int uActor) const = 0;
    virtual float GetDefuseMultiplier(unsigned int /*uActor*/) const { return 1.0f; }
    virtual bool AllowsContextMoves(unsigned int /*uActor*/) const { return true; }
    virtual bool IsTeamGame() const { return false; }
    virtual unsigned int GetActorTeam(unsigned int /*uActor*/) const { return 2; }
    virtual float GetDefuseAction(unsigned int /*uActor*/) const { return 0.0f; }
    virtual bool InputBlocked(unsigned int /*uActor*/) const { return false; }
    virtual bool HasActionIndicatorFree(unsigned int /*uActor*/) const { return true; }
    virtual bool PlaysSequence(unsigned int /*uActor*/) const { return true; }
    virtual bool IsTraversingFallingOrInMelee(unsigned int /*uActor*/) const { return false; }
    virtual bool AnimationReleased(unsigned int /*uActor*/) const { return false; }
    virtual void StartDefuseMove(unsigned int /*uActor*/, unsigned int /*uTrap*/) {}
    virtual void SetDefusingBytes(unsigned int /*uActor*/, bool /*bDefusing*/, bool /*bCompletion*/) {}
    virtual void ClearCompletionByte(unsigned int /*uActor*/) {}
    // Ends the defuse state on the actor: both bytes and the interact state 0.
    virtual void ClearInteractState(unsigned int /*uActor*/) {}
    virtual void ActionPrompt(unsigned int /*uPrompt*/) {}
    virtual void Tutorial(unsigned int /*uTutorial*/) {}
    virtual void StartIndicator(unsigned int /*uIndicator*/, unsigned int /*uNameHash*/) {}
    virtual void EndIndicator(unsigned int /*uIndicator*/) {}
    // The trap.
    virtual bool TrapExists(unsigned int uTrap) const = 0;
    virtual bool TrapHidden(unsigned int /*uTrap*/) const { return false; }
    virtual unsigned int GetTrapTeam(unsigned int /*uTrap*/) const { return 0; }
    virtual unsigned int GetTrapDefuser(unsigned int /*uTrap*/) const { return 0; }
    virtual bool TrapRequestPending(unsigned int /*uTrap*/) const { return false; }
    virtual unsigned int GetTrapItem(unsigned int /*uTrap*/) const { return 0; }
    // Whether the trap's item names an active item type (only such a trap
    // is taken on success).
    virtual bool IsActiveItem(unsigned int /*uItem*/) const { return true; }
    virtual void RequestDefuseStart(unsigned int /*uTrap*/, unsigned int /*uActor*/) {}
    virtual void RequestDefuseComplete(unsigned int /*uTrap*/, unsigned int /*uActor*/, bool /*bCompleted*/) {}
    virtual void RequestDestroyByDefuse(unsigned int /*uTrap*/, unsigned int /*uActor*/) {}
    // Success: one item of the trap's type (its base item when it has one);
    // answers whether it was given. Then the feed, dialogue, sound, the
    // body's booby trap and the heart rate.
    virtual bool GiveTrapItem(unsigned int /*uActor*/, unsigned int /*uItem*/) { return false; }
    virtual void OnItemGiven(unsigned int /*uActor*/, unsigned int /*uItem*/) {}
    virtual void ClearBodyBoobyTrap(unsigned int /*uBody*/) {}
    virtual void ModifyHeartRate(unsigned int /*uActor*/) {}
};

class ZT_Actor_DefuseSystem
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuIndicator = 10, kuIndicatorName = 0xC689DFA9u;
    static constexpr unsigned int kuPromptTrap = 47, kuPromptBody = 59, kuTutorial = 86, kuMove = 36;
    static constexpr wchar_t const* kwszIsDefusingVar = L"ZT.HUD.ActionIndicator.IsDefusing";

    ZT_Actor_DefuseSystem(unsigned int uActorGuid, ZT_Actor_DefuseSystem_Neighbours& rxNeighbours);
    ~ZT_Actor_DefuseSystem();
    ZT_Actor_DefuseSystem(ZT_Actor_DefuseSystem const&) = delete;
    ZT_Actor_DefuseSystem& operator=(ZT_Actor_DefuseSystem const&) = delete;

    void Update();
    void UpdateGUI();
    void HandleNearTrap(unsigned int uTrap, unsigned int uBody, bool bBoobyTrappedBody);
    void StartDefusing(unsigned int uTrap, unsigned int uBody);
    void HandleDefusingTrap();
    void StopDefusing(bool bCompleted);
    void ClearClientDefuseState();
    // The server half's answers: the defuser's guid and the success flag.
    void HandleStartResponse(unsigned int uDefuser, bool bSuccess);
    void HandleEndResponse(unsigned int uDefuser, bool bSuccess);
    void OnMultiplierChanged();

    static float GetDefuseValue() { return s_fCurrentValue; }
    static bool IsDefusing() { return s_bIsDefusing; }
    static void Reset() { s_fCurrentValue = 0.0f; }
    // Both class statics back to their initial values (tests).
    static void Test_Reset()
    {
        s_fCurrentValue = 0.0f;
        s_bIsDefusing = false;
    }
    static void CreateConsoleVars();
    static void RemoveConsoleVars();

    unsigned int GetTrapGuid() const { return m_uTrapGuid; }
    unsigned int GetBodyGuid() const { return m_uBodyGuid; }
    bool IsStarted() const { return m_bStarted; }
    bool IsEnding() const { return m_bEnding; }
    float GetDefuseTime() const { return m_fDefuseTime; }

private:
    float MultiplierTime() const;

    unsigned int m_uActorGuid;
    unsigned int m_uTrapGuid = kuNoGuid;
    unsigned int m_uBodyGuid = kuNoGuid;
    bool m_bStarted = false;
    bool m_bDefusing = false;
    bool m_bEnding = false;
    float m_fStartTime = 0.0f;
    float m_fDefuseTime = 1.0f;
    ZT_Actor_DefuseSystem_Neighbours& m_rxNeighbours;

    static bool s_bIsDefusing;
    static float s_fCurrentValue;
};

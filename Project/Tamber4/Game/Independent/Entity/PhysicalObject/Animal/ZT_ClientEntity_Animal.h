#pragma once
// ZT_ClientEntity_Animal (class 0x8046): the presenting half of an animal.
// It follows the alert state its server half sends (create data, client
// update 168) and animates it: relaxed and alert idle with fidgets now and
// then, wandering plays the wander, fleeing the run with a turn whenever the
// heading swings by more than about 5.7 degrees between frames. The death
// message 0x815E ends the animations, plays the blueprint's death effect
// (0x61C3B6C8) at its marker (0x850E1502) when both are named and, with the
// blueprint's ragdoll description (0x39E70F63), turns the animal into a
// ragdoll from its pose.
//
//   rxAnimal.SetTargetAlertState(3);   // what a client update does
//   rxAnimal.ThreadedUpdate();         // leaves the old state, enters the new
//
// In a process without a local server the animal makes its own dynamic
// body after creation (nothing else would give it one).
//
// The fidget timer's draws come from the animal's own generator, seeded
// from its guid: the threaded update runs on the entity workers, and the
// shared generator would make the draws depend on the worker count.
//
// Create data (after the game physical object's): i32 kind, i32 alert
// state. Data cut short, and client updates shorter than 68 bytes, are
// refused with a console line and change nothing.
//
// Threads: main thread; ThreadedUpdate on the entity workers (it writes only
// the animal's own fields and animation).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>

class Tolva_AnimationBlend;
struct ZT_Message_Animal_ClientUpdate;

class ZT_ClientEntity_Animal : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8046;
    static constexpr unsigned short kusMsgDied = 0x815E;
    static constexpr int kiNoBrainState = 5;
    static constexpr float kfNoTimer = -1.0f;
    // A turn of more than about 5.7 degrees between frames.
    static constexpr float kfTurnDot = 0.995f;
    // Animation controllers and the blueprint parameters naming their clips.
    static constexpr unsigned int kuIdleController = 0x83DC8141u;
    static constexpr unsigned int kuWanderController = 0x59A6F05Au;
    static constexpr unsigned int kuMoveForwardController = 0x1E435B41u;
    static constexpr unsigned int kuTurnController = 0xC38AE62Au;
    static constexpr unsigned int kuFidgetController = 0x5D3C5B62u;
    static constexpr unsigned int kuParamIdle = 0x3FD75991u;
    static constexpr unsigned int kuParamWander = 0xBF21BD2Au;
    static constexpr unsigned int kuParamMoveForward = 0x24778177u;
    static constexpr unsigned int kuParamTurn = 0x3FDC9A3Au;
    static constexpr unsigned int kuParamFidget = 0x779D2086u;
    // The dead animal's ragdoll: its description, wrapper kind, body flag and groups.
    static constexpr unsigned int kuParamRagdoll = 0x39E70F63u;
    static constexpr int kiRagdollPriority = 10;
    static constexpr unsigned short kusRagdollFlag = 1u << 2;
    static constexpr unsigned int kuRagdollGroups = 0x20u;
    static constexpr int kiNoRagdoll = -1;

    explicit ZT_ClientEntity_Animal(unsigned int uGuid);
    ~ZT_ClientEntity_Animal() override;
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_Animal* Find(unsigned int uGuid);

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void ThreadedUpdate() override;
    void PostCreateInitialise() override;

    void ProcessClientUpdate(ZT_Message_Animal_ClientUpdate const& rxUpdate, float fTime, bool bApplyPosition);
    void KillAnimal();
    bool IsPlayingAnim(unsigned int uController) const;
    // The next clip of the random animation list filed under the hash (the
    // engine's kind or the game's); 0 when none is.
    static unsigned int NextAnimationOfList(unsigned int uListHash);
    void KillAnim(unsigned int uController);
    // One step of the state machine: the current state's action, then the
    // move to the target state.
    void UpdateAlertState();

    int GetKind() const { return m_iKind; }
    int GetAnimalAlertState() const { return m_iCurrentAlertState.load(std::memory_order_relaxed); }
    int GetTargetAlertState() const { return m_iTargetAlertState; }
    void SetTargetAlertState(int iState) { m_iTargetAlertState = iState; }
    float GetFidgetTimer() const { return m_fFidgetTimer; }
    bool IsDead() const { return m_bDead; }
    int GetRagdollHandle() const { return m_iRagdollHandle; }

private:
    void DoIdle();
    void DoRun();
    void SwitchState();
    float NewFidgetTime() { return 0.2f + 0.8f * m_xRandom.GetUnitFloat(); }
    bool PlayController(unsigned int uController, unsigned int uClip, unsigned int uFlags, unsigned int uPriority,
                        Tolva_AnimationBlend* pxBlend);
    unsigned int ClipFromParameter(unsigned int uParameter) const;
    void PlayIdle();
    void PlayWander();
    void PlayMoveForward();
    void PlayTurn();
    void PlayFidget();
    void ProcessAnimalUpdate(Tolva_Message const& rxMessage);

    Tolva_RandomGenerator m_xRandom;
    int m_iRagdollHandle = kiNoRagdoll;
    int m_iKind = 1;
    float m_fFidgetTimer = kfNoTimer;
    // Read by the server half's brain interface from the brain's worker.
    std::atomic<int> m_iCurrentAlertState{kiNoBrainState};
    int m_iTargetAlertState = kiNoBrainState;
    Tolva_Vector_3 m_xPreviousForward{0.0f, 0.0f, 0.0f};
    bool m_bDead = false;
};

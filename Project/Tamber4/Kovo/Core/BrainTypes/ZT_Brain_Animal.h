#pragma once
// ZT_Brain_Animal: the brain of an animal that idles, wanders around its
// home, turns alert when a threat comes near and flees from it. Its one
// behaviour is its movement (type 5, made on demand and owned); it runs no
// tree of its own. Threats reach it from the animal job (HandleThreat).
//
//   rxBrain.HandleThreat(xShotPosition, false, false);   // alert, or fleeing when close
//   if (rxBrain.TakeFleeNoisePending()) ...              // the job's 0x10022 sound
//
// Its movement is the animal movement (ZT_Behaviour_Animal_Movement): the
// standard traverser only, starts and stops carried out at once or refused.
//
// States (ZT_ANIMAL_ALERT_STATE): 0 relaxed, 1 wandering, 2 alert, 3 fleeing,
// 4 dead. Relaxed: a threat within the alert radius (5 m) alerts it, else it
// wanders once its wait (20 to 30 s) runs out. Alert: a threat within the
// flee radius (10 m) makes it flee, else after the alert time (15 s) it
// relaxes. Fleeing: once past the flee distance (50 m) less 2 m and at its
// destination it turns alert again; without a path it picks a threat point
// around itself and tries again. A threat within 0.2 m of the animal becomes
// a random point 1 m off, so there is always a direction to flee; for 0.75 s
// after a threat is set other threats are ignored, and a threat farther than
// the known one always is.
//
// De-escalation returns the animal to relaxed (no table outside the brain
// keeps de-escalated animals).
//
// Record, version 0: u32 version, the framework brain's record, u32 static
// behaviour count (1), per behaviour a present byte and its record, f32 alert
// timer, threat position, i32 alert state, flee destination, home, wander
// destination (vectors), f32 wander wait. Another version, another count and
// a state outside 0 to 4 are refused with a console line.
//
// Threads: main thread, but for ThreadedUpdate (the brain storage's worker,
// which only advances the movement).
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Behaviour_Movement;

class ZT_Brain_Animal final : public Kovo_Brain
{
public:
    enum ZT_ANIMAL_ALERT_STATE : int
    {
        ANIMAL_RELAXED = 0,
        ANIMAL_WANDERING = 1,
        ANIMAL_ALERT = 2,
        ANIMAL_FLEEING = 3,
        ANIMAL_DEAD = 4,
    };
    static constexpr unsigned int kuRecordVersion = 0;
    static constexpr float kfThreatIgnoreTime = 0.75f;
    static constexpr float kfWanderDistance = 10.0f;

    explicit ZT_Brain_Animal(Kovo_Brain_OwnerInterface* pxOwner = nullptr);
    ~ZT_Brain_Animal() override;

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    unsigned int GetBehaviourSize(unsigned int uType) const override;
    Kovo_Behaviour* CreateBehaviourHere(unsigned int uType, void* pMemory) override;
    void CreateStaticBehaviours();
    void ThreadedUpdate(float fTimeStep) override;
    void DoPerFrameUpdate(float fTimeStep) override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void HandleThreat(Tolva_Vector_3 const& rxPosition, bool bForce, bool bQuiet);
    void SetThreatPosition(Tolva_Vector_3 const& rxPosition);
    void UpdateAlertState();
    void SwitchAlertState(int iState);
    void DeescalateAnimal() { SwitchAlertState(ANIMAL_RELAXED); }
    void FindRouteToWander();
    void FindRouteToFleePosition();
    bool GenerateWanderPosition();
    bool GenerateFleePosition();

    Kovo_Behaviour_Movement* GetMovementBehaviour() const { return m_pxMovement; }
    int GetAlertState() const { return m_iAlertState; }
    Tolva_Vector_3 const& GetThreatPosition() const { return m_xThreatPosition; }
    Tolva_Vector_3 const& GetFleeDestination() const { return m_xFleeDestination; }
    Tolva_Vector_3 const& GetWanderDestination() const { return m_xWanderDestination; }
    Tolva_Vector_3 const& GetHomePosition() const { return m_xHomePosition; }
    float GetAlertTimer() const { return m_fAlertTimer; }
    float GetWanderWait() const { return m_fWanderWait; }
    float GetAlertTime() const { return m_fAlertTime; }
    // Within it an alert animal flees (blueprint 0x417CC662, 10 m).
    float GetFleeRadius() const { return m_fFleeRadius; }
    // Read and cleared by the animal job.
    bool TakeFleeNoisePending()
    {
        bool const bPending = m_bFleeNoisePending;
        m_bFleeNoisePending = false;
        return bPending;
    }
    // What the messages 196 and 222 set on the animal: a fleeing animal then
    // keeps its route when a new threat comes.
    void SetKeepsFleeRoute(bool bKeeps) { m_bKeepsFleeRoute = bKeeps; }

private:
    // The zero vector means no threat.
    bool HasThreat() const { return m_xThreatPosition.MagnitudeSqd() != 0.0f; }
    float DistanceSquaredTo(Tolva_Vector_3 const& rxPoint) const;
    void StopTraversal();
    void StartRoute(Tolva_Vector_3 const& rxDestination, float fArrivalRange);
    // Path search running or found: moves on, or switches when arrived.
    void UpdateWandering();
    void UpdateFleeing();
    bool ResolvePosition(Tolva_Vector_3& rxPosition) const;
    float NewWanderWait() { return 20.0f + 10.0f * GetRandomGenerator().GetUnitFloat(); }

    Kovo_Behaviour_Movement* m_pxMovement = nullptr; // owned
    float m_fAlertTime = 15.0f;
    float m_fAlertTimer = 0.0f;
    float m_fWanderWait = 0.0f;
    float m_fThreatIgnoreTimer = 0.0f;
    float m_fAlertRadius = 5.0f;
    float m_fFleeRadius = 10.0f;
    float m_fFleeDistance = 50.0f;
    Tolva_Vector_3 m_xThreatPosition{};
    Tolva_Vector_3 m_xFleeDestination{};
    Tolva_Vector_3 m_xHomePosition{};
    Tolva_Vector_3 m_xWanderDestination{};
    int m_iAlertState = ANIMAL_RELAXED;
    bool m_bFleeNoisePending = false;
    bool m_bMakesFleeNoise = false;
    bool m_bKeepsFleeRoute = false;
};

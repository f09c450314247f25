#pragma once
// ZT_ClientEntity_Flock (class 0x8041): the birds of a flock. Each bird has
// a state (ZT_FlockData::BirdState), a position, velocity, orientation and timer;
// a per-frame state machine (ThreadsafeUpdate) follows the flock state the
// server sends (168): resting birds idle, take off, circle the centre,
// flock toward the landing spots (0x8152) and land on them. Headings turn
// at most dbg_fBirdTurnSpeed radians per second of game time (ApplyPhysics).
// While birds fly or flock together the blueprint's flocking engine
// (ZT_Flock, a Shared_Flock) steers them. Shot birds (0x80AE/0x80AF) drop
// to the ground below them and count as dead.
//
// The birds' models: with the blueprint's "Skin" each bird gets its own
// animation at its pose, started with the idle clip on the ground or the
// flying or gliding clip in the air; the flock draws them, queues their
// updates and grows its line-of-sight box by them. Later clips follow the
// birds' states (turn, flap, glide, fly, take-off, land, fidget); the
// take-off and landing clips' root motion carries the bird. LOSTest finds
// the first live bird whose model a ray hits. A shot bird plays the
// blueprint's death effect at its marker and falls as a ragdoll (the
// blueprint's ragdoll description). The take-off sound (0xB814B1A9) plays
// once per flock, at its place, on the main thread.
//
//   169 create stream -> PostCreateInitialise -> ThreadedUpdate (workers)
//   -> Update (main thread)
//
// Outside bytes: the create stream (counts above 4 or past the bytes are
// refused with a console line, nothing changed) and every message payload.
//
// The birds' draws come from the flock's own generator, seeded from its
// guid, so a flock moves the same on any worker count.
//
// Made by a saved game's load, the flock takes up the saved client half's
// state its server half read (TakeSavedStateFromServerHalf, at the end of
// PostCreateInitialise): the states it had applied and last heard, the
// centre it last heard, the birds' velocities, timers and orientations, its
// landing targets, its generator and its flocking engine's state.
//
// Threads: main thread, except ThreadedUpdate (the flock's own data only).
#include "Project/Shared/Independent/Flocking/Shared_Flock.h"
#include "Project/Tamber4/Game/Independent/Entity/Flock/ZT_Flock_Messages.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"

#include <memory>
#include <vector>

class Tolva_Animation;
class Tolva_AnimationBlend;
class Tolva_Chunk_Stream;
struct ZT_Flock_ClientState;
struct ZT_Flock_ClientState_Clip;

class ZT_ClientEntity_Flock final : public Tolva_Entity_Renderable
{
public:
    static constexpr float dbg_fBirdTurnSpeed = 1.5707964f;
    static constexpr unsigned int kuParamLandingRadius = 0xE92AFC20u;
    static constexpr unsigned int kuParamLandingGroundRadius = 0xF000A5DFu;
    static constexpr float kfDefaultLandingRadius = 0.778f;
    static constexpr float kfDefaultLandingGroundRadius = 0.978f;
    static constexpr float kfGlideSpeed = 6.6f;
    static constexpr float kfCircleSpeed = 4.0f, kfCircleOuter = 5.0f, kfCircleInner = 3.0f;
    // The birds' models, their first clips and the flock's sound.
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr unsigned int kuParamIdle = 0x3FD75991u, kuParamFly = 0xC81CC6EFu, kuParamGlide = 0xBAFB4188u;
    static constexpr unsigned int kuParamFidget = 0x779D2086u;
    static constexpr unsigned int kuIdleController = 0x83DC8141u, kuFlyController = 0x41CA84DDu;
    // The later clips: each its controller and the blueprint parameter naming it.
    static constexpr unsigned int kuGlideController = 0x17E1E352u;
    static constexpr unsigned int kuFlapController = 0xE69ED322u, kuParamFlap = 0x826A1D53u;
    static constexpr unsigned int kuFlapOtherController = 0xADADC400u;
    static constexpr unsigned int kuTurnController = 0xC38AE62Au, kuParamTurn = 0xC818B0AFu;
    static constexpr unsigned int kuTakeoffController = 0x692A0DF5u, kuParamTakeoff = 0x863988ABu;
    static constexpr unsigned int kuLandController = 0x2B3ECA44u, kuParamLand = 0x3FD8ABA8u;
    static constexpr unsigned int kuFidgetController = 0x5D3C5B62u;
    // Every controller a bird's model plays its clips under.
    static constexpr unsigned int kauBirdControllers[] = {kuIdleController,    kuFlyController,  kuGlideController,
                                                          kuFlapController,    kuFlapOtherController, kuTurnController,
                                                          kuTakeoffController, kuLandController, kuFidgetController};
    // A take-off carries the bird until this share of its clip.
    static constexpr float kfTakeoffCarriedShare = 0.95f;
    static constexpr float kfLandingSlideSpeed = 2.0f, kfLandingSlideDoneSqd = 0.01f;
    static constexpr unsigned int kuParamRagdoll = 0x39E70F63u;
    static constexpr unsigned int kuParamTakeoffSound = 0xB814B1A9u;
    static constexpr int kiNoRagdoll = -1;
    static constexpr int kiRagdollPriority = 10;

    // The flocking engine's hooks: birds flying (3) or flocking (5) are the drones.
    class ZT_Flock : public Shared_Flock
    {
    public:
        explicit ZT_Flock(ZT_ClientEntity_Flock& rxOwner) : m_rxOwner(rxOwner) {}
        void UpdateCache() override;
        void ProcessOutput() override;

    private:
        ZT_ClientEntity_Flock& m_rxOwner;
        unsigned int m_auBirds[ZT_FlockData::kuMaxBirds] = {};
    };

    explicit ZT_ClientEntity_Flock(unsigned int uGuid);
    ~ZT_ClientEntity_Flock() override;
    // Engine create message 169 only: a flock that then reads it.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);
    static Tolva_Entity* Create(Tolva_Message const* pxMessage) { return CreateFromCreateMessage(pxMessage); }
    static ZT_ClientEntity_Flock* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ClientEntity_Flock> const& GetList() { return s_xList; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    void Render() override;
    void RenderShadow() override;
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;
    // The first live bird whose model the ray hits: the flock's guid, part
    // index the bird. No hit when the query ignores the flock.
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) override;
    // False (a console line, nothing changed) when cut short or a count is wrong.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    void ThreadedUpdate() override;
    void Update() override;

    bool AllBirdsDead();
    bool AllBirdsIdle();
    bool AnyBirdLanded() const;
    Tolva_Vector_3 const& GetClosestBirdToPosition(Tolva_Vector_3 const& rxPosition) const;
    void GetRadialDamageBirds(Tolva_Vector_3 const& rxCentre, float fSquaredRadius, std::vector<unsigned int>& rxIndices,
                              std::vector<float>& rxSquaredDistances) const;
    void ProcessClientUpdate(ZT_Message_Flock_ClientUpdate const& rxUpdate, float fTime);
    // A damage result for the bird: dead, dropped to the ground when in
    // flight, its death effect and ragdoll made when it has a model.
    void KillBird(unsigned int uBird);
    // A ragdoll wrapper of the flock's guid from the animation's pose, still;
    // kiNoRagdoll without a blueprint or its ragdoll description.
    int MakeRagdoll(Tolva_Animation* pxAnimation) const;
    // The bird's model; null without one.
    Tolva_Animation* GetBirdAnimation(unsigned int uBird) const
    {
        return uBird < m_apxBirdAnimations.size() ? m_apxBirdAnimations[uBird].get() : nullptr;
    }
    std::vector<int> const& GetRagdolls() const { return m_aiRagdolls; }
    // The bird's clip under the controller exists and has not finished
    // (false for a dead bird or one without a model).
    bool IsPlayingAnim(unsigned int uBird, unsigned int uController) const;
    // The controller fades back to the one before it over fTime.
    void KillAnim(unsigned int uBird, unsigned int uController, float fTime);
    // The blueprint's take-off sound at the flock's place, once per flock.
    void PlayTakeoffSound();

    // The frame's steering, one bird at a time (see the class comment).
    void ThreadsafeUpdate();
    void ApplyPhysics(unsigned int uBird, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxVelocity, bool bKeepOrientation,
                      bool bLimitHeight, float fMaxY);
    void Circle(unsigned int uBird, float fSpeed, float fOuter, float fInner);
    bool Land(unsigned int uBird);

    void SetTarget(int iState, Tolva_Vector_3 const& rxCentre)
    {
        m_iTargetState = iState;
        m_xCentre = rxCentre;
    }
    unsigned int GetNumBirds() const { return static_cast<unsigned int>(m_auBirdStates.size()); }
    unsigned int GetNumDeadBirds() const { return m_uDeadBirds; }
    unsigned int GetBirdState(unsigned int uBird) const { return m_auBirdStates[uBird]; }
    void SetBirdState(unsigned int uBird, unsigned int uState) { m_auBirdStates[uBird] = uState; }
    Tolva_Vector_3 const& GetBirdPosition(unsigned int uBird) const { return m_axBirdPositions[uBird]; }
    Tolva_Vector_3 const& GetBirdVelocity(unsigned int uBird) const { return m_axBirdVelocities[uBird]; }
    void SetBirdVelocity(unsigned int uBird, Tolva_Vector_3 const& rxVelocity) { m_axBirdVelocities[uBird] = rxVelocity; }
    Tolva_Matrix_3x3 const& GetBirdOrientation(unsigned int uBird) const { return m_axBirdOrientations[uBird]; }
    float GetBirdTimer(unsigned int uBird) const { return m_afBirdTimers[uBird]; }
    int GetTargetState() const { return m_iTargetState; }
    int GetCurrentState() const { return m_iCurrentState; }
    Tolva_Vector_3 const& GetCentre() const { return m_xCentre; }
    bool IsCirclingTheOtherWay() const { return m_bCircleOtherWay; }
    std::vector<Tolva_Vector_3> const& GetLandingTargets() const { return m_axLandingTargets; }
    std::vector<Tolva_Matrix_3x3> const& GetLandingOrientations() const { return m_axLandingOrientations; }
    float GetLandingRadius() const { return m_fLandingRadius; }
    float GetLandingGroundRadius() const { return m_fLandingGroundRadius; }
    bool IsTakeoffSoundPending() const { return (m_ucSoundFlags & kucSoundPending) != 0; }
    bool WasTakeoffSoundPlayed() const { return (m_ucSoundFlags & kucSoundPlayed) != 0; }
    ZT_Flock const& GetFlocking() const { return m_xFlock; }
    Tolva_RandomGenerator const& GetRandom() const { return m_xRandom; }
    // What a save record carries of this half (ZT_Flock_ClientState).
    void FillSavedState(ZT_Flock_ClientState& rxOut) const;
    // Takes the state its server half read from a save, when it holds one.
    void TakeSavedStateFromServerHalf();

private:
    static constexpr unsigned char kucSoundPlayed = 1u << 0, kucSoundPending = 1u << 1;
    float Draw() { return m_xRandom.GetUnitFloat(); }
    void RestoreState(ZT_Flock_ClientState const& rxState);
    // The clips the bird's model plays, as a save record holds them, and
    // the model made anew playing them again where they stood.
    void FillSavedClips(unsigned int uBird, std::vector<ZT_Flock_ClientState_Clip>& rxOut) const;
    void RestoreClips(unsigned int uBird, std::vector<ZT_Flock_ClientState_Clip> const& rxClips);
    void AddBird(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, unsigned int uState);
    // One model per bird with its first clip; the dead ones as ragdolls.
    void CreateBirdModels(Tolva_Blueprint const& rxBlueprint);
    // The models take the birds' poses (worker) / join the update list
    // (main thread).
    void PlaceBirdModels();
    void QueueBirdModels();
    void DestroyBirdModels();
    void UpdateFlight(unsigned int uBird);
    void UpdateByState(float fDt);
    void StartTransition(int iTo);
    void DoIdle(unsigned int uBird);
    void PlayGlide(unsigned int uBird, float fDt);
    // The later clips (see the table in ZT_ClientEntity_Flock_Birds.cpp).
    bool PlayClip(unsigned int uBird, unsigned int uController, unsigned int uClip, unsigned int uFlags, unsigned int uPriority,
                  Tolva_AnimationBlend* pxBlend);
    unsigned int ClipFromParameter(unsigned int uParameter) const;
    void PlayFly(unsigned int uBird);
    void PlayFlap(unsigned int uBird);
    void PlayTurn(unsigned int uBird);
    void PlayTakeoff(unsigned int uBird);
    bool PlayLand(unsigned int uBird);
    void PlayFidget(unsigned int uBird);
    // The playing controller's root velocity in world space (zero for a
    // clip without root motion); false when it is missing or finished.
    bool GetRootVelocity(unsigned int uBird, unsigned int uController, Tolva_Vector_3& rxVelocity) const;
    void UpdateTakeoffFlight(unsigned int uBird);
    void UpdateLandingClip(unsigned int uBird, float fDt);
    bool IsLive(unsigned int uBird) const { return m_auBirdStates[uBird] != ZT_FlockData::BIRD_DEAD; }

    std::vector<unsigned int> m_auBirdStates;
    std::vector<Tolva_Vector_3> m_axBirdPositions;
    std::vector<Tolva_Vector_3> m_axBirdVelocities;
    std::vector<Tolva_Matrix_3x3> m_axBirdOrientations;
    std::vector<float> m_afBirdTimers;
    int m_iTargetState = ZT_FLOCK_STATE_UNPOPULATED;
    int m_iCurrentState = ZT_FLOCK_STATE_UNPOPULATED;
    bool m_bCircleOtherWay = true;
    Tolva_Vector_3 m_xCentre;
    float m_fVerticalJitter = 5.0f;
    float m_fCentrePullMaxSpeed = 2.0f;
    std::vector<Tolva_Vector_3> m_axLandingTargets;
    std::vector<Tolva_Matrix_3x3> m_axLandingOrientations;
    unsigned int m_uDeadBirds = 0;
    float m_fLandingRadius = kfDefaultLandingRadius;
    float m_fLandingGroundRadius = kfDefaultLandingGroundRadius;
    unsigned char m_ucSoundFlags = 0;
    std::vector<std::unique_ptr<Tolva_Animation>> m_apxBirdAnimations;
    std::vector<int> m_aiRagdolls;
    ZT_Flock m_xFlock;
    Tolva_Bounding_Box m_xLineOfSightBox;
    Tolva_RandomGenerator m_xRandom;

    static Tolva_EntityHashTable<ZT_ClientEntity_Flock> s_xList;
};

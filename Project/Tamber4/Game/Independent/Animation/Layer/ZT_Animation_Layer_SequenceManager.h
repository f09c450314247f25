#pragma once
// ZT_Animation_Layer_SequenceManager: the human actors' layer sequence
// manager. It adds the game's sequence commands (stance, aiming state,
// holstering and drawing the weapon, inverse kinematics, handing the
// actor's physics to the sequence, a container's state, a searchlight, the
// attachment offset), undoes what they left behind when a sequence finishes,
// re-applies it after a load, reports the owner's pose for interpolation and
// turns the sequence's root motion into forced movement input. It also makes
// the game's sequence data records (CreateSequenceData, codes 128-141,
// installed as the engine layer system's project hook at early
// initialisation).
//
// One manager per client actor, made after its animation handler (which it
// is given, and may be null: everything that needs the actor then does
// nothing) and owned by its full-body layer handler.
//
// Packed form: version 0 (8 bits), the holstered, inverse-kinematics-off and
// external-control flags (1 bit each), then the engine manager's block. A
// block of another version is refused with a console line and read no
// further.
//
// What it asks of the actor's systems goes through ZT_AnimLayer_SequenceNeighbours.
//
// Threads: as the engine manager; commands that change other entities are
// deferred to the main thread.
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SequenceManager.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Chunk_Stream;
class ZT_Actor_PhysicsObjectHandler;
class ZT_Vertebrate_AnimationHandler;

// Command records (a u32 version first; only version 0 is read).
struct ZT_Animation_Layer_CmdData_SetStance
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    int m_iStance = 2;   // ZT_ActorStance
};

struct ZT_Animation_Layer_CmdData_SetAimingState
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    int m_iAimingState = 0;   // ZT_EAIMINGSTATE
};

struct ZT_Animation_Layer_CmdData_SetContainerState
{
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxIn);
    unsigned int m_uPropertyHash = 0;
    unsigned int m_uUnused = 0;
    unsigned int m_uContainerState = 0;
};

class ZT_Animation_Layer_SequenceManager : public Tolva_Animation_Layer_SequenceManager
{
public:
    enum GAME_FLAGS : uint32_t
    {
        GAME_FLAG_HOLSTERED = 0x01,
        GAME_FLAG_IK_OFF = 0x02,
        GAME_FLAG_PENDING_TARGET = 0x04,
        GAME_FLAG_EXTERNAL_CONTROL = 0x08,
        GAME_FLAG_REDRAW = 0x20,
    };
    enum GAME_COMMAND : unsigned int
    {
        GAME_COMMAND_SET_STANCE = 0x59B52212u,
        GAME_COMMAND_SET_AIMING_STATE = 0xD7534092u,
        GAME_COMMAND_SET_CONTAINER_STATE = 0x26618992u,
        GAME_COMMAND_STOW_WEAPON = 0x5E75DF65u,
        GAME_COMMAND_HOLSTER = 0xD593EEBDu,
        GAME_COMMAND_STOW_WEAPON_INSTANT = 0x33067EA9u,
        GAME_COMMAND_HOLSTER_INSTANT = 0xA3C83BF9u,
        GAME_COMMAND_UNSTOW_WEAPON = 0xDCEB42BEu,
        GAME_COMMAND_ENABLE_IK = 0x61E1DDE5u,
        GAME_COMMAND_DISABLE_IK = 0xF4A1160Au,
        GAME_COMMAND_ENABLE_EXTERNAL_CONTROL = 0xA287FB4Fu,
        GAME_COMMAND_DISABLE_EXTERNAL_CONTROL = 0xE751E74Au,
        GAME_COMMAND_ACTIVATE_SEARCHLIGHT = 0x00F5BD9Bu,
        GAME_COMMAND_SET_MOVEMENT_OFFSET = 0xB3334EE4u,
        GAME_COMMAND_ACCEPTED = 0x625F45BEu,
    };
    static constexpr unsigned int kuGamePackVersion = 0;
    static constexpr float kfPendingTargetTime = 2.0f;
    // The physics handler's requester bit of the sequence manager.
    static constexpr unsigned int kuPhysicsRequester = 1;
    // Squared stick deflection that ends an animation early (0.9).
    static constexpr float kfEarlyEndInput = 0.81f;
    static constexpr unsigned int kuFlinchLayerA = 0x6018E200u;
    static constexpr unsigned int kuFlinchLayerB = 0x1A33F0C9u;
    // Animation flags: the early-finish window opens; the weapon is drawn again at the finish.
    static constexpr unsigned long long kullAnimFlagEarlyFinish = 0x8000u;
    static constexpr unsigned long long kullAnimFlagRedraw = 0x2080u;

    explicit ZT_Animation_Layer_SequenceManager(ZT_Vertebrate_AnimationHandler* pxHandler) : m_pxHandler(pxHandler) {}

    // The game's records for codes 128-141, null for any other code.
    static Tolva_AnimLayer_SequenceData_Base* CreateSequenceData(unsigned int uType);
    // A record from serialised bytes (type byte, then its form) through the
    // engine's factory; rpxOut null when refused.
    static void CreateSequenceDataInstance(Tolva_AnimLayer_SequenceData_Base*& rpxOut, void const* pData, unsigned int uSize);
    static void DestroySequenceDataInstance(Tolva_AnimLayer_SequenceData_Base*& rpxData);
    static void SendStartSequenceMessage(unsigned int uEntityGuid, unsigned int uSequenceHash, bool bFlag,
                                         Tolva_AnimLayer_SequenceData_Base const* pxData, bool bLocal, unsigned int uTargetGuid);

    // Engine manager operations.
    void Pack(Tolva_BitPacker& rxPacker) const override;
    bool Unpack(Tolva_BitUnpacker& rxUnpacker) override;
    void Start() override;
    void Restart() override;
    void Finish() override;
    void Update(bool bVisible) override;
    void UpdateFromAnimFlags(unsigned long long ullFlags) override;
    void OnEnterAnimState() override;
    void OnExitAnimState() override;
    bool OnCommand(Tolva_AL_Deferred_Sequence_Command const& rxCommand) override;
    void PostLoadInitialise() override;
    bool ShouldDeferCommand(unsigned int uHash) const override;
    bool ShouldEndAnimEarly() override;
    void GetOwnerPosOriVel(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, Tolva_Vector_3& rxVelocity) const override;

    // A pose an obstacle traversal chains to; expires after 2 s.
    void SetPendingInterpolationTarget(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The pending pose; seeds the interpolation with the owner's pose.
    void ConsumePendingInterpolationTarget(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    bool HasPendingInterpolationTarget() const { return (m_uGameFlags & GAME_FLAG_PENDING_TARGET) != 0; }
    float GetPendingTargetTime() const { return m_fPendingTargetTime; }
    // Direction (x, 0, z) and speed band of the sequence's root motion;
    // false unless the sequence places the owner directly.
    bool GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const;

    // Command actions.
    void HolsterWeaponToMarkerPoint(bool bInstant);
    void DrawWeaponFromMarkerPoint(bool bInstant);
    void TeleportWeaponToStorageMarkerPoint() { HolsterWeaponToMarkerPoint(true); }
    void EnableIK();
    void DisableIK();
    void EnableExternalControlPhysics();
    void DisableExternalControlPhysics();
    void StopFlinches();
    void ActivateSearchlight();
    void SetStance(int iStance);
    void SetAimingState(int iAimingState);
    void SetContainerState(ZT_Animation_Layer_CmdData_SetContainerState const& rxRecord);
    void ResetZTFlags() { m_uGameFlags = 0; }

    uint32_t GetZTFlags() const { return m_uGameFlags; }
    unsigned int GetMovementSpeedBand() const { return m_uMovementSpeed; }
    ZT_Vertebrate_AnimationHandler* GetHandler() const { return m_pxHandler; }
    // The physics-object handler the sequence takes over (null without a
    // handler or an actor's body).
    ZT_Actor_PhysicsObjectHandler* GetPhysicsHandler() const;
    // The move-start record (ZT_Msg_MoveStart, 60 bytes) the layer handler
    // keeps for the running sequence; null when its block is of another size.
    unsigned char const* GetMoveStartData() const;
    // The speed band (ZT_MovementSpeed) of a horizontal speed.
    static unsigned int SpeedBandOf(float fHorizontalSpeed);

private:
    bool HasActor() const;

    ZT_Vertebrate_AnimationHandler* m_pxHandler = nullptr;
    unsigned int m_uMovementSpeed = 0;
    Tolva_Vector_3 m_xPendingPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xPendingOrientation;
    float m_fPendingTargetTime = 0.0f;
    uint32_t m_uGameFlags = 0;
};

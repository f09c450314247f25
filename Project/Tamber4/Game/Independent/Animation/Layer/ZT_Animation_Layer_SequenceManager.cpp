/*
 * Runs the game's additions to a layer sequence around the engine manager's own steps, with
 * m_uGameFlags as the shared record of what the sequence has changed. Commands and animation flags
 * set bits there, Finish undoes what the bits stand for, and Start clears the word. Pack and
 * Unpack carry three of the bits, and PostLoadInitialise must follow an Unpack to turn them back
 * into effects. Entering an animation state stores a speed band that GetForcedMovementInput later
 * hands out with the direction of the current velocity. A pending target is set, counted down in
 * Update, and ended by being consumed or by running out.
 */
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_Animation_Layer_SequenceManager.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Constants.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Msg_MoveStart.h"

#include "Tolva/Independent/Animation/Tolva_Animation_Layer_CommandDataReader.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_FullBodyData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

namespace ZT_Animation_Layer_SequenceManager_Local
{
namespace
{
ZT_AnimLayer_SequenceNeighbours& Mgr() { return ZT_AnimLayer_SequenceNeighbours::Get(); }

// A command record: its u32 version, the fields only for version 0.
template <class... T>
bool ReadVersion0(Tolva_Chunk_Stream& rxIn, T&... rxFields)
{
    // Fields are read in the order of the arguments, so that order is the stream's layout and must
    // not be changed on its own. With another version no field is touched and the record keeps its
    // member defaults.
    Tolva_RecordReader xIn(rxIn);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion) || uVersion != 0)
        return false;
    // The fold stops at the first failed read: fields before it already hold stream values, those
    // after it keep their defaults.
    return (xIn.Read(rxFields) && ...);
}
} // namespace
} // namespace ZT_Animation_Layer_SequenceManager_Local

using namespace ZT_Animation_Layer_SequenceManager_Local;

// A refused version leaves the stance at its default of 2.
bool ZT_Animation_Layer_CmdData_SetStance::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn) { return ReadVersion0(rxIn, m_iStance); }

bool ZT_Animation_Layer_CmdData_SetAimingState::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn) { return ReadVersion0(rxIn, m_iAimingState); }

bool ZT_Animation_Layer_CmdData_SetContainerState::ReadFromChunkStream(Tolva_Chunk_Stream& rxIn)
{
    // The unused word has to be read as well, because it lies between the hash and the state in
    // the stream.
    return ReadVersion0(rxIn, m_uPropertyHash, m_uUnused, m_uContainerState);
}

// ---------------------------------------------------------------------------
// The record factory.

Tolva_AnimLayer_SequenceData_Base* ZT_Animation_Layer_SequenceManager::CreateSequenceData(unsigned int uType)
{
    // The record comes from new and belongs to the caller, who can release it with
    // DestroySequenceDataInstance. An unknown code gives null, so the result needs a test before
    // use.
    switch (uType)
    {
    case ZT_SEQUENCEDATA_CONTEXTSEQUENCE: return new ZT_AnimLayer_SequenceData_ContextSequence();
    case ZT_SEQUENCEDATA_MOVEMENTTRANSITION: return new ZT_AnimLayer_SequenceData_MovementTransition();
    case ZT_SEQUENCEDATA_CONTEXTSEQUENCE_DROP: return new ZT_AnimLayer_SequenceData_ContextSequence_Drop();
    case ZT_SEQUENCEDATA_AIBEHAVIOURDRESSING: return new ZT_AnimLayer_SequenceData_AIBehaviourDressing();
    case ZT_SEQUENCEDATA_CONTEXTSEQUENCE_LADDER: return new ZT_AnimLayer_SequenceData_ContextSequence_Ladder();
    case ZT_SEQUENCEDATA_VEHICLEPASSENGER: return new ZT_AnimLayer_SequenceData_VehiclePassenger();
    case ZT_SEQUENCEDATA_CONTEXTSEQUENCE_AIMINGMOVE: return new ZT_AnimLayer_SequenceData_ContextSequence_AimingMove();
    case ZT_SEQUENCEDATA_EMERGE: return new ZT_AnimLayer_SequenceData_Emerge();
    case ZT_SEQUENCEDATA_MELEE: return new ZT_AnimLayer_SequenceData_Melee();
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL: return new ZT_AnimLayer_SequenceData_ObstacleTraversal();
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_LADDER: return new ZT_AnimLayer_SequenceData_ObstacleTraversal_Ladder();
    case ZT_SEQUENCEDATA_OBSTACLETRAVERSAL_MELEE: return new ZT_AnimLayer_SequenceData_ObstacleTraversal_Melee(7);
    case ZT_SEQUENCEDATA_OBJECTINTERACT: return new ZT_AnimLayer_SequenceData_ObjectInteract();
    case ZT_SEQUENCEDATA_CARRYBODY: return new ZT_AnimLayer_SequenceData_CarryBody();
    default: return nullptr;
    }
}

void ZT_Animation_Layer_SequenceManager::CreateSequenceDataInstance(Tolva_AnimLayer_SequenceData_Base*& rpxOut, void const* pData, unsigned int uSize)
{
    rpxOut = Tolva_Animation_Layer_System::CreateSequenceDataInstance(static_cast<uint8_t const*>(pData), uSize);
}

void ZT_Animation_Layer_SequenceManager::DestroySequenceDataInstance(Tolva_AnimLayer_SequenceData_Base*& rpxData)
{
    // Deleting null does nothing, and the caller's pointer is cleared afterwards, so a second call
    // with the same variable does no harm.
    delete rpxData;
    rpxData = nullptr;
}

void ZT_Animation_Layer_SequenceManager::SendStartSequenceMessage(unsigned int uEntityGuid, unsigned int uSequenceHash, bool bFlag,
                                                                  Tolva_AnimLayer_SequenceData_Base const* pxData, bool bLocal, unsigned int uTargetGuid)
{
    Tolva_Animation_Layer_System::SendStartSequenceMessage(uEntityGuid, uSequenceHash, bFlag, pxData, bLocal, uTargetGuid);
}

// ---------------------------------------------------------------------------
// Packing.

void ZT_Animation_Layer_SequenceManager::Pack(Tolva_BitPacker& rxPacker) const
{
    // Unpack reads these 11 bits in the same order, so a change here needs the same change there
    // and a new version number. The pending-target and redraw bits are not written.
    rxPacker.Pack(kuGamePackVersion, 8);
    rxPacker.Pack((m_uGameFlags & GAME_FLAG_HOLSTERED) ? 1u : 0u, 1);
    rxPacker.Pack((m_uGameFlags & GAME_FLAG_IK_OFF) ? 1u : 0u, 1);
    rxPacker.Pack((m_uGameFlags & GAME_FLAG_EXTERNAL_CONTROL) ? 1u : 0u, 1);
    Tolva_Animation_Layer_SequenceManager::Pack(rxPacker);
}

bool ZT_Animation_Layer_SequenceManager::Unpack(Tolva_BitUnpacker& rxUnpacker)
{
    // Read on a copy: a refused block leaves the caller's position alone.
    Tolva_BitUnpacker xIn = rxUnpacker;
    // 8 version bits and 3 flag bits make 11; the engine's block checks its own length.
    if (xIn.GetBitsRemaining() < 11)
    {
        Tolva_CommandConsole::Printf("Layer sequence state: the game's fields are cut short; refused");
        return false;
    }
    unsigned int const uVersion = xIn.Unpack(8);
    if (uVersion != kuGamePackVersion)
    {
        Tolva_CommandConsole::Printf("Layer sequence state: game version %u is not known; refused", uVersion);
        return false;
    }
    // Gathered in a local first, since the engine's block can still be refused and the manager's
    // flags must then stay as they were.
    uint32_t uFlags = 0;
    uFlags |= xIn.Unpack(1) ? GAME_FLAG_HOLSTERED : 0u;
    uFlags |= xIn.Unpack(1) ? GAME_FLAG_IK_OFF : 0u;
    uFlags |= xIn.Unpack(1) ? GAME_FLAG_EXTERNAL_CONTROL : 0u;
    // The engine's block is read whole before any of it applies; the
    // game's flags go with it.
    if (!Tolva_Animation_Layer_SequenceManager::Unpack(xIn))
        return false;
    // From here nothing can fail, so the caller's position and the flags change together.
    rxUnpacker = xIn;
    uint32_t const uPacked = GAME_FLAG_HOLSTERED | GAME_FLAG_IK_OFF | GAME_FLAG_EXTERNAL_CONTROL;
    // Replaces the three packed bits and keeps the rest. With flags 0x24 (pending target and
    // redraw), a mask of 0x0B and 0x03 read, the result is 0x27. This sets bits only; the weapon,
    // inverse kinematics and physics follow in PostLoadInitialise.
    m_uGameFlags = (m_uGameFlags & ~uPacked) | uFlags;
    return true;
}

// ---------------------------------------------------------------------------
// Life cycle.

bool ZT_Animation_Layer_SequenceManager::HasActor() const { return m_pxHandler && Mgr().HasClientActor(GetOwnerGuid()); }

void ZT_Animation_Layer_SequenceManager::Start()
{
    if (!GetOwnerHandler())
        return;
    // Clears the bits without undoing their effects, which is the work of Finish. A pending target
    // is dropped too, as its bit lies in the same word.
    ResetZTFlags();
    if (!ShouldUseSequenceManager())
    {
        // The engine's Start is skipped on this path, so the manager is left reset and not
        // running.
        Reset();
        return;
    }
    Tolva_Animation_Layer_SequenceManager::Start();
    m_uMovementSpeed = 0;
}

void ZT_Animation_Layer_SequenceManager::Restart()
{
    if (GetOwnerHandler() && ShouldUseSequenceManager())
        Tolva_Animation_Layer_SequenceManager::Restart();
}

// Undoes what the flags record. A weapon put away by a plain holster command stays away, because
// the draw depends on the redraw bit and not on the holstered one.
void ZT_Animation_Layer_SequenceManager::Finish()
{
    if (m_uGameFlags & GAME_FLAG_IK_OFF)
    {
        if (m_pxHandler)
            Mgr().RequestIK(*m_pxHandler, true, false);
        // Cleared even without a handler, so the flag does not outlive the sequence.
        m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_IK_OFF);
    }
    // The redraw flag stays until the next start.
    if (m_uGameFlags & GAME_FLAG_REDRAW)
        DrawWeaponFromMarkerPoint(false);
    if (m_uGameFlags & GAME_FLAG_EXTERNAL_CONTROL)
        DisableExternalControlPhysics();
    Tolva_Animation_Layer_SequenceManager::Finish();
}

void ZT_Animation_Layer_SequenceManager::Update(bool bVisible)
{
    Tolva_Animation_Layer_SequenceManager::Update(bVisible);
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    // While the sequence does not place the owner itself, the actor's real pose replaces the
    // position and orientation the engine's update left; the velocity is passed back unchanged.
    if (m_pxHandler && !IsPositionSetDirectly() && Mgr().GetActorPose(GetOwnerGuid(), xPosition, xOrientation))
        SetCurrentMovement(xPosition, GetCurrentVelocity(), xOrientation);
    if (m_uGameFlags & GAME_FLAG_PENDING_TARGET)
    {
        // The time starts at 2.0, so with 0.25 taken off per update the target lapses on the
        // eighth. Only the bit is cleared; the stored pose stays in the members.
        m_fPendingTargetTime -= Tolva_Timers::GetGameTime();
        if (m_fPendingTargetTime <= 0.0f)
            m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_PENDING_TARGET);
    }
}

void ZT_Animation_Layer_SequenceManager::UpdateFromAnimFlags(unsigned long long ullFlags)
{
    Tolva_Animation_Layer_SequenceManager::UpdateFromAnimFlags(ullFlags);
    // The state flag is tested so that the data is marked as changed once when the window opens,
    // not again on later updates while it stays open.
    if ((GetProjectFlags() & kuProjectFlagEarlyFinish) && (ullFlags & kullAnimFlagEarlyFinish) && !HasStateFlag(STATE_EARLY_FINISH_WINDOW))
    {
        SetStateFlag(STATE_EARLY_FINISH_WINDOW, true);
        SetDataChanged();
    }
    // The mask 0x2080 has two bits, 0x2000 and 0x0080, and either one is enough. Nothing is drawn
    // yet: Finish acts on the flag.
    if (ullFlags & kullAnimFlagRedraw)
        m_uGameFlags |= GAME_FLAG_REDRAW;
}

unsigned int ZT_Animation_Layer_SequenceManager::SpeedBandOf(float fSpeed)
{
    // Written as a negated comparison so that a NaN speed falls into band 0. A speed equal to a
    // limit belongs to the band above it: exactly the idle limit gives 1, exactly the medium limit
    // gives 3.
    if (!(fSpeed >= ZT_Move_MaxIdleSpeed()))
        return 0;
    if (fSpeed < ZT_Move_MaxSlowSpeed())
        return 1;
    return fSpeed < ZT_Move_MaxMediumSpeed() ? 2u : 3u;
}

void ZT_Animation_Layer_SequenceManager::OnEnterAnimState()
{
    Tolva_Animation_Layer_SequenceManager::OnEnterAnimState();
    // Without a position there is nothing to measure, and the band keeps its earlier value.
    if (!IsPositionSet())
        return;
    Tolva_Vector_3 xVelocity;
    if (!CalculateVelocity(1.0f, xVelocity))
    {
        m_uMovementSpeed = 0;
        return;
    }
    // The vertical part is left out, so a climb or a fall does not raise the band.
    m_uMovementSpeed = SpeedBandOf(std::sqrt(xVelocity.x * xVelocity.x + xVelocity.z * xVelocity.z));
}

void ZT_Animation_Layer_SequenceManager::OnExitAnimState()
{
    Tolva_Animation_Layer_SequenceManager::OnExitAnimState();
    // Forced input asked for after this reports speed 0 until another state is entered, even if
    // the current velocity still gives a direction.
    m_uMovementSpeed = 0;
}

// Turns loaded flags back into effects. The holster is instant so that the stow is not played
// again after a load. The called actions set bits that are already set, so the flags do not
// change.
void ZT_Animation_Layer_SequenceManager::PostLoadInitialise()
{
    if (m_uGameFlags & GAME_FLAG_HOLSTERED)
        HolsterWeaponToMarkerPoint(true);
    if ((m_uGameFlags & GAME_FLAG_IK_OFF) && m_pxHandler)
        Mgr().RequestIK(*m_pxHandler, false, true);
    if (m_uGameFlags & GAME_FLAG_EXTERNAL_CONTROL)
        EnableExternalControlPhysics();
}

bool ZT_Animation_Layer_SequenceManager::ShouldEndAnimEarly()
{
    float fX = 0.0f;
    float fY = 0.0f;
    // Compares squares and so needs no root: a stick at (0.6, 0.7) gives 0.85 and ends the
    // animation, (0.6, 0.6) gives 0.72 and does not. No input available counts as no.
    return Mgr().GetMovementInput(GetOwnerGuid(), fX, fY) && fX * fX + fY * fY >= kfEarlyEndInput;
}

void ZT_Animation_Layer_SequenceManager::GetOwnerPosOriVel(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation, Tolva_Vector_3& rxVelocity) const
{
    unsigned int const uOwner = GetOwnerGuid();
    // The local player's pose comes from its physics object; other owners, and a local player
    // whose object gives no motion, use the engine's answer.
    if (Mgr().IsLocalPlayerActor(uOwner) &&
        Mgr().GetPhysicsObjectMotion(uOwner, Tolva_Timers::GetGameTime(), rxPosition, rxOrientation, rxVelocity))
        return;
    Tolva_Animation_Layer_SequenceManager::GetOwnerPosOriVel(rxPosition, rxOrientation, rxVelocity);
}

unsigned char const* ZT_Animation_Layer_SequenceManager::GetMoveStartData() const
{
    Tolva_Animation_Layer_Handler const* const pxLayer = GetOwnerHandler();
    if (!pxLayer)
        return nullptr;
    std::vector<uint8_t> const& rauBlock = pxLayer->GetFullBodyData().GetSequenceData();
    // The pointer leads into the layer's own vector, so it holds only while that vector is alive
    // and unchanged. The exact size is the sole test that the block is a move-start record.
    return rauBlock.size() == ZT_Msg_MoveStart::kuBytes ? rauBlock.data() : nullptr;
}

// ---------------------------------------------------------------------------
// Pending targets and forced input.

void ZT_Animation_Layer_SequenceManager::SetPendingInterpolationTarget(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    m_xPendingPosition = rxPosition;
    Tolva_Quat xQuat;
    // A matrix that cannot be converted gives a default quaternion, and the target still becomes
    // pending with its position.
    m_xPendingOrientation = ZT_AnimLayer_SequenceData::QuatFromMatrix(rxOrientation, xQuat) ? xQuat : Tolva_Quat();
    m_uGameFlags |= GAME_FLAG_PENDING_TARGET;
    m_fPendingTargetTime = kfPendingTargetTime;
}

// Does not look at the pending flag, so ask HasPendingInterpolationTarget first: after a lapse the
// old pose would still be returned.
void ZT_Animation_Layer_SequenceManager::ConsumePendingInterpolationTarget(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    rxPosition = m_xPendingPosition;
    m_xPendingOrientation.ToMatrix(rxOrientation);
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xVelocity;
    // The interpolation starts from where the owner is now, with its present velocity, and runs
    // towards the pose handed out above.
    GetOwnerPosOriVel(xPosition, xOrientation, xVelocity);
    SetInitialPosition(xPosition);
    SetInitialVelocity(xVelocity);
    SetInitialOrientation(xOrientation);
    m_uGameFlags &= ~static_cast<uint32_t>(GAME_FLAG_PENDING_TARGET);
}

bool ZT_Animation_Layer_SequenceManager::GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const
{
    if (!IsPositionSetDirectly())
        return false;
    Tolva_Vector_3 const& rxVelocity = GetCurrentVelocity();
    float const fSquared = rxVelocity.x * rxVelocity.x + rxVelocity.z * rxVelocity.z;
    // The limit is a speed of 0.01 squared. Below it, or with NaN, the answer is still true with a
    // zero direction, which forces standing still and avoids a division by nearly zero.
    if (!(fSquared >= 0.0001f))
    {
        rxDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        ruSpeed = 0;
        return true;
    }
    float const fLength = std::sqrt(fSquared);
    // A velocity of (3, 1, 4) has a horizontal length of 5 and gives the direction (0.6, 0, 0.8).
    rxDirection = Tolva_Vector_3(rxVelocity.x / fLength, 0.0f, rxVelocity.z / fLength);
    // This band was measured on entering the animation state, not from the velocity used for the
    // direction.
    ruSpeed = m_uMovementSpeed;
    return true;
}

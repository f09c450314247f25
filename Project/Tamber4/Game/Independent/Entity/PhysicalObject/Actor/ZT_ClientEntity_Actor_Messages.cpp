// The client actor's own message table: destruction and deactivation,
// teleports, move starts, the start-sequence filter, force state, corpse
// searches and their items, downing and revival, melee response and end,
// the body pick-up, booby traps and the corpse flag. What belongs to
// systems not built yet is asked of ZT_ClientActor_MessageNeighbours.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_CorpseSearch.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceData.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_MessagePayload.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_DamageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_Messages.h"
#include "Tolva/Independent/Animation/Tolva_AnimLayer_SequenceData.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cmath>
#include <cstring>
#include <memory>

namespace ZT_ClientEntity_Actor_Messages_Local
{
namespace
{
// Stands in while no other object has been given to Set, so Get can hand out a reference and its
// callers need no null test.
ZT_ClientActor_MessageNeighbours s_xDefaultNeighbours;
// Borrowed, not owned: Set stores the bare pointer and nothing here deletes it. The object has to
// outlive its use by Get, or Set(nullptr) must be called first, which brings the default back.
ZT_ClientActor_MessageNeighbours* s_pxNeighbours = nullptr;

constexpr unsigned short kusMsgDestroyed = 2;
constexpr unsigned short kusMsgDeactivated = 4;
constexpr unsigned short kusMsgEngineTeleport = 197;
constexpr unsigned short kusMsgMoveStart = 199;
constexpr unsigned short kusMsgStartSequence = 230;
// The start-sequence payload's fixed part; sequence data follows it.
constexpr unsigned int kuStartSequenceFixedBytes = 20;
// Seven floats: the position at 0, 4 and 8 and the quaternion at 12, 16, 20 and 24, so 7 x 4 = 28
// bytes.
constexpr unsigned int kuTeleportBytes = 28;
constexpr unsigned int kuSequenceFirstSpecial = 0xF9CB93D7u;
constexpr unsigned int kuSequenceSecondSpecial = 0x6E772C60u;
constexpr unsigned int kuSequenceCancellable = 0x981B3065u;
constexpr unsigned int kuSequenceRemoteA = 0xCA1FAB77u;
constexpr unsigned int kuSequenceRemoteB = 0xB65A7044u;
constexpr unsigned int kuSequenceWaitA = 0x7A2A822Fu;
constexpr unsigned int kuSequenceWaitB = 0xCB25C31Fu;
// In seconds of message time, and compared with a strict greater-than. With a running sequence
// started at 10.0, a replacing start stamped 10.3 (age 0.3) leaves it alone, while one stamped
// 10.5 (age 0.5) asks for it to be cancelled.
constexpr float kfSequenceCancelAge = 0.4f;
constexpr unsigned int kuDialogueIncapacitated = 0xAF40A0A2u;
constexpr unsigned int kuMoveAIRevived = 0x5A42C869u;
// A revived local player's statistics event and analytics report (every
// field of the actor's description).
constexpr unsigned int kuStatisticRevived = 28;
constexpr unsigned int kuReconCategoryGame = 1;
constexpr unsigned int kuReconMaskEverything = 0x10000;
constexpr unsigned int kuStateHighPriority = 1u << 22;
constexpr unsigned int kuStateResuscitatingFlag = 1u << 18;
constexpr unsigned int kuInteractBit11 = 1u << 11;
constexpr unsigned int kuInteractBit12 = 1u << 12;
constexpr unsigned int kuInteractBit31 = 1u << 31;
// Put on a downed player by HandleIncapacitated. HandleRevived and OnTeleportByStaticMessage put
// the ordinary groups back, so a new way out of the downed state has to do the same.
constexpr unsigned int kuCollisionGroupDowned = 16;
// The last field read is the non-lethal byte at 36, so 36 + 1 = 37. StartMeleeSequences takes the
// same bytes without a length of its own and relies on this size having been tested before it is
// called.
constexpr unsigned int kuMeleeResponseBytes = 37;
// The same value as kiProne in the melee sequences, where the victim plays nothing of its own.
// Here it keeps the kill camera from starting, so the two constants have to change together.
constexpr unsigned int kuMeleeTypeProne = 10;

using ZT_Actor_MessagePayload::ReadF32;
using ZT_Actor_MessagePayload::ReadU32;

// The payload when it holds uBytes; otherwise a console line and null.
unsigned char const* Payload(ZT_ClientEntity_Actor const& rxActor, Tolva_Message const* pxMessage, unsigned int uBytes)
{
    // The size test is shared with the other actor code; this wrapper adds the console line.
    // Callers treat null as a refusal and return, so a short message is reported once and read
    // nowhere.
    if (unsigned char const* const puc = ZT_Actor_MessagePayload::Payload(pxMessage, uBytes))
        return puc;
    // A message with no data pointer is reported as 0 bytes, whatever its size field says.
    // pxMessage itself must not be null here.
    Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: message 0x%04X of %u bytes, %u needed; refused\n", rxActor.GetGuid(),
                                 static_cast<unsigned int>(pxMessage->usMsgID), pxMessage->pData ? pxMessage->uDataSize : 0u, uBytes);
    return nullptr;
}

// A finite pose from a teleport payload (position, then a quaternion).
bool ReadTeleportPose(ZT_ClientEntity_Actor const& rxActor, Tolva_Message const* pxMessage, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
{
    unsigned char const* const puc = Payload(rxActor, pxMessage, kuTeleportBytes);
    if (!puc)
        return false;
    // The caller's position is written before it is checked, so after a false return it may hold
    // values that are not finite. Both outputs count only when the method returns true.
    rxPosition = Tolva_Vector_3(ReadF32(puc, 0), ReadF32(puc, 4), ReadF32(puc, 8));
    Tolva_Quat const xRotation(ReadF32(puc, 12), ReadF32(puc, 16), ReadF32(puc, 20), ReadF32(puc, 24));
    // This is the squared length. Zero is refused because such a quaternion has no direction to
    // normalise. The separate finite test catches overflow: a component of 1e20 is finite, but its
    // square, 1e40, is beyond a float and becomes infinite.
    float const fLength = xRotation.MagnitudeSqd();
    if (!Tolva_IsFinite(rxPosition) || !Tolva_IsFinite(xRotation) || !(fLength > 0.0f) || !std::isfinite(fLength))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: teleport to a pose that is not finite; refused\n", rxActor.GetGuid());
        return false;
    }
    // The sender's quaternion need not be of unit length. It is normalised first so that the
    // matrix is a pure rotation without scale.
    xRotation.GetNormalised().ToMatrix(rxOrientation);
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Messages_Local

void ZT_ClientActor_MessageNeighbours::StopDialogue(ZT_ClientEntity_Actor& rxActor) { rxActor.StopDialogue(); }
void ZT_ClientActor_MessageNeighbours::ShowRelocationState(ZT_ClientEntity_Actor&, bool bRequired)
{
    ZT_Actor_HUDEventDisplays::SetRelocationState(bRequired);
}
// Narrowing saturates instead of wrapping: a kind of 300 is shown as 255, where a plain cast would
// give 300 - 256 = 44. Each notice uses just part of the arguments, so uValue has no effect for
// 0x810A and 0x810B, and uKind none for 0x810C.
void ZT_ClientActor_MessageNeighbours::ShowRelocationNotification(ZT_ClientEntity_Actor& rxActor, unsigned short usMessage, unsigned int uKind,
                                                                   unsigned int uValue)
{
    // The notices take the kind as an 8-bit count.
    unsigned char const ucCount = static_cast<unsigned char>(uKind > 0xFFu ? 0xFFu : uKind);
    switch (usMessage)
    {
    case 0x8109: ZT_Actor_HUDEventDisplays::ShowAMPRelocateNotification(ucCount, uValue); break;
    case 0x810A: ZT_Actor_HUDEventDisplays::ShowAMPRelocationSuccessfulNotification(ucCount, rxActor.GetPlayerInfoGuid()); break;
    case 0x810B: ZT_Actor_HUDEventDisplays::ShowAMPRelocationBonusLostNotification(ucCount, rxActor.GetPlayerInfoGuid()); break;
    case 0x810C: ZT_Actor_HUDEventDisplays::ShowAMPRelocationNoReturnNotification(uValue, rxActor.GetPlayerInfoGuid()); break;
    default: break;
    }
}
void ZT_ClientActor_MessageNeighbours::RegisterNearMiss(ZT_ClientEntity_Actor&, Tolva_Vector_3 const& rxPosition)
{
    ZT_Actor_HUDHandlerParts::RegisterNearMiss(rxPosition);
}

void ZT_ClientActor_MessageNeighbours::StopAimingAndEquipmentUse(ZT_ClientEntity_Actor& rxActor)
{
    rxActor.GetEquipment(0).StopAllItemAimingArcs();
    rxActor.GetEquipment(0).RequestEquipmentUseCancellation();
}

void ZT_ClientActor_MessageNeighbours::SetEquipmentIdle(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).RequestWeaponIdle(); }
void ZT_ClientActor_MessageNeighbours::UnstowWeapon(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).UnstowWeapon(); }

bool ZT_ClientActor_MessageNeighbours::PlayScopeGlint(ZT_ClientEntity_Actor& rxActor)
{
    return rxActor.GetEquipment(0).PlayGlintEffect(-1.0f, 1.0f, 0.0f, 0u);
}

void ZT_ClientActor_MessageNeighbours::SetAimingState(ZT_ClientEntity_Actor& rxActor, int iState)
{
    // Zero and negative states all become 0. Without the test, -1 would turn into 4294967295 in
    // the unsigned parameter.
    rxActor.GetEquipment(0).TakeAim(iState > 0 ? static_cast<unsigned int>(iState) : 0u);
}

void ZT_ClientActor_MessageNeighbours::GiveWeapon(ZT_ClientEntity_Actor& rxActor, unsigned int uType, unsigned int uSlot, unsigned int uCount)
{
    rxActor.GetEquipment(0).GiveWeapon(uType, uSlot, uCount);
}

void ZT_ClientActor_MessageNeighbours::GiveItem(ZT_ClientEntity_Actor& rxActor, unsigned int uItem, unsigned int uQuantity)
{
    rxActor.GetEquipment(0).GiveItem(uItem, uQuantity);
}

void ZT_ClientActor_MessageNeighbours::CancelEquipmentUse(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).RequestEquipmentUseCancellation(); }

unsigned int ZT_ClientActor_MessageNeighbours::FindCollectibleBlueprint(unsigned int uType, int iId)
{
    return ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(uType, iId);
}

void ZT_ClientActor_MessageNeighbours::NewCollectiblesFound(unsigned int uCollectible, unsigned int uType, unsigned int uLevel)
{
    ZT_FrontEnd_Collectibles::NewCollectiblesFound(uCollectible, uType, uLevel);
}

void ZT_ClientActor_MessageNeighbours::Set(ZT_ClientActor_MessageNeighbours* pxNeighbours)
{
    ZT_ClientEntity_Actor_Messages_Local::s_pxNeighbours = pxNeighbours;
}

ZT_ClientActor_MessageNeighbours& ZT_ClientActor_MessageNeighbours::Get()
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    return s_pxNeighbours ? *s_pxNeighbours : s_xDefaultNeighbours;
}

// The return value and rbResult answer different questions. True means the message ends here,
// false leaves it to the caller to carry on with. rbResult is the outcome of the handling, preset
// to true and changed by the few cases that can fail. A refused payload mostly still returns true,
// since the message was this actor's to deal with. pxMessage must not be null.
bool ZT_ClientEntity_Actor::HandleActorMessage(Tolva_Message const* pxMessage, bool& rbResult)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    rbResult = true;
    unsigned short const usID = pxMessage->usMsgID;
    // May be null. The cases that read it do so after Payload has accepted the size they need, and
    // a new case must keep that order.
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    switch (usID)
    {
    case kusMsgDestroyed:
    case kusMsgDeactivated:
        // The actor lets go of its turret and its carried body while it can still name them by
        // guid. The false argument drops the body without starting a drop sequence, and returning
        // false lets the destruction or deactivation itself go on.
        ForceDismountTurret();
        ForceDropBody(false);
        return false;
    case kusMsgEngineTeleport:
    {
        // The plain teleport moves the actor and nothing else. HandleStaticTeleport, for the other
        // teleport message, also leaves cover, aborts the current move and resets the rig's aim. A
        // refused pose leaves the actor where it is, and the message still counts as handled.
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        if (ReadTeleportPose(*this, pxMessage, xPosition, xOrientation))
            TeleportTo(xPosition, xOrientation);
        return true;
    }
    case ZT_ClientEntity_PhysicalObject::kusMsgTeleport:
        HandleStaticTeleport(pxMessage);
        return true;
    case kusMsgMoveStart:
        return HandleMoveStart(pxMessage);
    case kusMsgStartSequence:
        return HandleStartSequence(pxMessage);
    case 0x800D:
        HandleForceState(pxMessage);
        return true;
    case kusMsgContextSequenceData:
        // The local player's own copy does not take sequence data from this message, yet the
        // message still ends here.
        if (!IsLocalPlayer())
            HandleContextSequenceData(pxMessage);
        return true;
    case 0x8021:
        m_bCommanderEmerged = true;
        return true;
    case ZT_Message_Synchronise_BulletCam::kusMsgID:
        // Another player's kill camera, shared: this machine's player watches it too.
        if (ZT_Player* const pxPlayer = ZT_Player_Manager::GetLocalPlayer())
            if (ZT_BulletCam2* const pxCamera = pxPlayer->GetBulletCam())
                pxCamera->InitialiseSynchronisedBulletCamFromMessage(pxMessage);
        return true;
    case 0x8022:
        m_bCommanderUnemerged = true;
        return true;
    case 0x8092:
    case 0x80A7:
        // Both messages cancel a running corpse search; 0x80A7 cancels a running defuse as well.
        CancelInteractSequence(usID == 0x80A7);
        return true;
    case 0x80A0:
        if (Payload(*this, pxMessage, 4))
        {
            float const fAngle = ReadF32(pucData, 0);
            if (std::isfinite(fAngle))
                rxNeighbours.RequestRigTurn(*this, fAngle);
        }
        return true;
    case 0x80CC:
    case 0x80DA:
        HandleCorpseSearch(pxMessage);
        return true;
    case 0x812E:
        HandleCorpseItems(pxMessage);
        return true;
    case 0x8139:
        if (Payload(*this, pxMessage, 4))
        {
            // Links this corpse to its searcher without the rest of StartCorpseSearch: the
            // progress, the reveal and the searcher's interaction state stay as they were.
            m_uSearcherGuid = ReadU32(pucData, 0);
            if (ZT_ClientEntity_Actor* const pxSearcher = FindActor(m_uSearcherGuid))
                pxSearcher->m_bCorpseSearchByte = false;
        }
        return true;
    case 0x813A:
        if (Payload(*this, pxMessage, 8))
        {
            // A first word other than zero raises the ragdoll's sleep counter to 10000, as the
            // start of a search does. Zero forgets the searcher and puts the counter back to 10,
            // as the end of a search does. The guid at 4 is stored either way, because
            // EndCorpseSearch looks at it before it lowers the counter.
            if (ReadU32(pucData, 0) != 0)
                rxNeighbours.SetRagdollSleepCounter(*this, 10000);
            else
            {
                m_uSearcherGuid = kuNoGuid;
                rxNeighbours.SetRagdollSleepCounter(*this, 10);
            }
            m_uBoobyTrapGuid = ReadU32(pucData, 4);
        }
        return true;
    case 0x813E:
        if (Payload(*this, pxMessage, 4) && std::isfinite(ReadF32(pucData, 0)))
            m_fDressingAngle = ReadF32(pucData, 0);
        return true;
    case 0x8161:
    case 0x8162:
        // 0x8161 sets the flag and 0x8162 clears it. While it is set, EndCorpseSearch leaves the
        // corpse's high-priority role flag alone.
        m_bCorpseFlag = usID == 0x8161;
        return true;
    case 0x8090:
        HandleIncapacitated(pxMessage);
        return true;
    case 0x8093:
    case 0x8094:
        HandleRevived(pxMessage);
        return true;
    case 0x811E:
        HandleMeleeResponse(pxMessage);
        return true;
    case 0x811F:
        // The state runs 0, 1, 2, 0: StartMeleeAction sets 1, this message moves it to 2, and
        // HandleMeleeEnd returns it to 0. An actor at 0 is in no melee and stays there, so a late
        // message cannot bring the state back.
        if (m_iMeleeCameraState != 0)
            m_iMeleeCameraState = 2;
        return true;
    case 0x8120:
        // The bool goes to rbResult and not to the return value: a melee end without a payload is
        // handled, but with a failed result.
        rbResult = HandleMeleeEnd(pxMessage);
        return true;
    case 0x813B:
        HandleBodyPickUp(pxMessage);
        return true;
    default:
        // The second half of the table. Its own default returns false, so an id known to neither
        // switch is left to the caller.
        return HandleActorNoticeMessage(pxMessage, rbResult);
    }
}

void ZT_ClientEntity_Actor::HandleStaticTeleport(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The pose is read before anything else is touched, so a refused message leaves cover, moves
    // and aim unchanged. Afterwards the order matters: cover is left and the running move aborted
    // before the actor is placed, and the rig's aim is reset last, once the new pose has been
    // handed over.
    if (!ReadTeleportPose(*this, pxMessage, xPosition, xOrientation))
        return;
    if (IsInCover(false))
        SetCoverState(0);
    OnTeleportByStaticMessage();
    TeleportTo(xPosition, xOrientation);
    ZT_ClientActor_FrameNeighbours::Get().ResetRigAimDirection(*this);
}

// Filters move starts: true swallows the move, false lets the base start it. A message too short
// to name a move is swallowed.
bool ZT_ClientEntity_Actor::HandleMoveStart(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, 4);
    if (!puc)
        return true;
    unsigned int const uMove = ReadU32(puc, 0);
    // On a ragdoll the result is inverted: the three kuMoveRagdollKeep moves give false and go
    // through, any other move gives true and ends here.
    if (IsRagdollNow())
        return !(uMove == kuMoveRagdollKeepA || uMove == kuMoveRagdollKeepB || uMove == kuMoveRagdollKeepC);
    if (IsDeathAnimPlaying())
        return true;
    // The extra word sits at 12, so the message must hold 12 + 4 = 16 bytes. A shorter one still
    // starts the move, but m_uCurrentMoveData keeps its earlier value.
    if (uMove == kuMoveWithData && pxMessage->uDataSize >= 16)
        m_uCurrentMoveData = ReadU32(puc, 12);
    return false;
}

void ZT_ClientEntity_Actor::MarkDefusingFromSequenceData(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Three things have to hold before a record is built: the message is longer than the 20 fixed
    // bytes (exactly 20 would carry no sequence data), the start payload can be read, and it
    // points at data. Failing any of them leaves m_bDefusing as it was.
    Tolva_AnimLayer_StartSequencePayload xStart;
    if (!pxMessage->pData || pxMessage->uDataSize <= kuStartSequenceFixedBytes ||
        !Tolva_AnimLayer_Messages::ReadStartSequence(pxMessage->pData, pxMessage->uDataSize, xStart) || !xStart.m_puData)
        return;
    // A record made for the look only, and let go at once.
    std::unique_ptr<Tolva_AnimLayer_SequenceData_Base> const pxData(
        Tolva_Animation_Layer_System::CreateSequenceDataInstance(xStart.m_puData, xStart.m_uDataLength));
    // The cast gives null both for a record that could not be made and for one of another class,
    // so one test covers both. The type is compared as well, because a dynamic_cast also accepts
    // classes derived from the one asked for.
    auto const* const pxInteract = dynamic_cast<ZT_AnimLayer_SequenceData_ObjectInteract const*>(pxData.get());
    if (pxInteract && pxInteract->GetType() == ZT_SEQUENCEDATA_OBJECTINTERACT && pxInteract->m_iInteractionKind == kiInteractDefuse)
        m_bDefusing = true;
}

// Decides whether a requested sequence may start: true drops the request, false passes it to the
// base. On the way it notes times, may drop a carried body and may ask the running sequence to
// cancel, so even a request that ends up dropped can have changed the actor.
bool ZT_ClientEntity_Actor::HandleStartSequence(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    unsigned char const* const puc = Payload(*this, pxMessage, 4);
    if (!puc)
        return true;
    // These notes are taken before the filter below, so the two special start times are stamped
    // and a defuse is marked even when the start is then refused.
    unsigned int const uSequence = ReadU32(puc, 0);
    if (uSequence == kuSequenceFirstSpecial)
        m_afSpecialSequenceStart[0] = pxMessage->fTime;
    else if (uSequence == kuSequenceSecondSpecial)
        m_afSpecialSequenceStart[1] = pxMessage->fTime;
    else if (uSequence == kuSequenceCorpseSearch && !GetDefuseSystem())
        MarkDefusingFromSequenceData(pxMessage);
    // The traversal sequence differs for AI and player actors. A living actor that begins its own
    // one cannot keep a body on its shoulders, so the body is dropped with the drop sequence; any
    // other sequence leaves it carried.
    unsigned int const uContext = IsAIActor() ? kuSequenceTraversalAI : kuSequenceTraversalPlayer;
    if (GetHealth() > 0.0f && m_uCarriedBodyGuid != kuNoGuid && uSequence == uContext)
        ForceDropBody(true);
    unsigned int uRunning = 0;
    bool bValid = false;
    if (!rxFrame.GetActiveSequence(*this, uRunning, bValid))
        return false;   // no layer handler: the base starts it
    // A running melee refuses every other start, a second melee included. It has to end or be
    // cancelled, as HandleMeleeEnd does, before anything else can play.
    if (uRunning == kuSequenceMelee)
        return true;
    bool const bRemote = !IsLocalActor();
    // Two cases may replace what is running: the cancellable sequence asked for again while it
    // plays, and, on a copy that is not local, either of the two remote sequences whatever is
    // running. The cancel still waits for the running one to be older than kfSequenceCancelAge, so
    // a quick repeat does not cut it short.
    bool const bReplaces = (uSequence == uRunning && uSequence == kuSequenceCancellable) ||
                           (bRemote && (uSequence == kuSequenceRemoteA || uSequence == kuSequenceRemoteB));
    float fStarted = 0.0f;
    if (bReplaces && rxNeighbours.GetRunningSequenceStartTime(*this, fStarted) && pxMessage->fTime - fStarted > kfSequenceCancelAge)
        rxFrame.RequestCancelSequence(*this);
    // With wait sequence A or B already queued, a further A, B or teleport start is dropped, so
    // the queued one keeps its place. Any other sequence passes to the base.
    unsigned int uWaiting = 0;
    if (rxNeighbours.GetWaitingSequence(*this, uWaiting) && (uWaiting == kuSequenceWaitA || uWaiting == kuSequenceWaitB))
        return !(uSequence == kuSequenceWaitA || uSequence == kuSequenceTeleport || uSequence == kuSequenceWaitB);
    return false;
}

void ZT_ClientEntity_Actor::HandleForceState(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Slot, stance, aim, stance valid, aim valid, pad, flag at 12.
    unsigned char const* const puc = Payload(*this, pxMessage, 13);
    if (!puc)
        return;
    unsigned int const uSlot = ReadU32(puc, 0), uStance = ReadU32(puc, 4);
    // The role flag has no valid byte of its own and is taken from every accepted message, unlike
    // the stance and the aim.
    SetRoleFlag(kuRoleForceStateFlag, puc[12] != 0);
    // A stance is taken when its valid byte is set, its value is below kuNoStanceRequest and it
    // differs from the current one. SetStance is thus not called again for a stance the actor
    // already has.
    if (puc[9] != 0 && uStance < kuNoStanceRequest && uStance != m_uStance)
        SetStance(uStance, false);
    // The message carries aiming as a yes or no; yes becomes aiming state 2 and no becomes 0.
    if (puc[10] != 0)
        ZT_ClientActor_MessageNeighbours::Get().SetAimingState(*this, puc[8] != 0 ? 2 : 0);
    ZT_ClientActor_Neighbours& rxActorNeighbours = ZT_ClientActor_Neighbours::Get();
    // The slot has no valid byte either, so a value above 2 is how a message leaves the weapon
    // unchanged. An actor carrying a body keeps its present slot too.
    if (uSlot <= 2 && !(m_uStateFlags & kuStateCarryingBody) && rxActorNeighbours.SlotHoldsUniqueItem(*this, uSlot))
        rxActorNeighbours.SelectSlot(*this, uSlot);
}

void ZT_ClientEntity_Actor::CancelInteractSequence(bool bDefuseToo)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    unsigned int uRunning = 0;
    bool bValid = false;
    // The running sequence is checked first, so a cancel that arrives after the search or defuse
    // has ended, or while something else plays, does nothing. The interaction state changes just
    // when there is something to cancel.
    if (rxFrame.GetActiveSequence(*this, uRunning, bValid) && (uRunning == kuSequenceCorpseSearch || (bDefuseToo && uRunning == kuSequenceDefuse)))
    {
        m_uInteractState = 5;
        rxFrame.RequestCancelSequence(*this);
    }
}

void ZT_ClientEntity_Actor::HandleCorpseSearch(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Start (from the server half): searcher, word searched, progress at
    // 8, reveal at 12. End (the searcher's, relayed): searcher, byte
    // emptied, byte event, progress at 6, reveal at 10.
    unsigned short const usID = pxMessage->usMsgID;
    bool const bStart = usID == 0x80DA;
    // The two messages hold the same facts at different offsets. The start ends with the reveal at
    // 12, so 12 + 4 = 16 bytes; the end is packed closer, with the reveal at 10, so 10 + 4 = 14.
    // The offsets below have to follow the same bStart choice.
    unsigned char const* const puc = Payload(*this, pxMessage, bStart ? 16u : 14u);
    if (!puc)
        return;
    unsigned int const uSearcher = ReadU32(puc, 0);
    bool const bByte = puc[4] != 0;
    float const fProgress = ReadF32(puc, bStart ? 8u : 6u), fReveal = ReadF32(puc, bStart ? 12u : 10u);
    // Both floats are tested before either handler runs, so a bad value changes neither the corpse
    // nor the searcher.
    if (!std::isfinite(fProgress) || !std::isfinite(fReveal))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: corpse search message 0x%04X with values not finite; refused\n", GetGuid(),
                                     static_cast<unsigned int>(usID));
        return;
    }
    if (bStart)
        StartCorpseSearch(uSearcher, bByte, fProgress, fReveal);
    else
        EndCorpseSearch(uSearcher, bByte, fProgress, fReveal);
}

// Runs on the corpse. The facts are kept on both sides: the corpse names its searcher, the
// searcher names the corpse in m_uCorpseSearchTarget. Code that breaks the link has to clear both.
void ZT_ClientEntity_Actor::StartCorpseSearch(unsigned int uSearcher, bool bByte, float fProgress, float fReveal)
{
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    m_uSearcherGuid = uSearcher;
    m_fCorpseReveal = fReveal;
    SetRoleFlag(kuRoleCorpseSearched, bByte);
    rxNeighbours.SetRagdollSleepCounter(*this, 10000);
    // The searcher may not be found on this machine. The corpse's own fields are set above
    // regardless.
    if (ZT_ClientEntity_Actor* const pxSearcher = FindActor(uSearcher))
    {
        pxSearcher->m_uInteractState = 2;
        pxSearcher->m_uCorpseSearchTarget = GetGuid();
        pxSearcher->m_bCorpseSearchByte = false;
        pxSearcher->m_fSearchProgress = fProgress;
    }
    // Any other player searching this corpse stops.
    unsigned int const uCorpse = GetGuid();
    // Keeps a corpse to one searcher. The new searcher is left out of the sweep, or the state 2
    // just given to it would be reset to 0 again. The HUD action is stopped for the local player
    // alone, since no other actor's progress is on this screen.
    GetList().ForEach([uCorpse, uSearcher, &rxNeighbours](ZT_ClientEntity_Actor* pxOther) {
        if (!pxOther || !pxOther->IsPlayer() || pxOther->GetGuid() == uSearcher || pxOther->m_uCorpseSearchTarget != uCorpse)
            return;
        pxOther->m_uInteractState = 0;
        pxOther->m_uCorpseSearchTarget = kuNoGuid;
        pxOther->m_bCorpseSearchByte = false;
        if (pxOther->IsLocalPlayer())
            rxNeighbours.StopHUDAction(*pxOther, 9);
    });
}

void ZT_ClientEntity_Actor::EndCorpseSearch(unsigned int uSearcher, bool bByte, float fProgress, float fReveal)
{
    ZT_ClientEntity_Actor* const pxSearcher = FindActor(uSearcher);
    if (pxSearcher)
    {
        // The searcher is released whether or not it is still the one this corpse has on record.
        pxSearcher->m_uInteractState = 0;
        pxSearcher->m_uCorpseSearchTarget = kuNoGuid;
    }
    // The results count only from the searcher on record. An end from a player whom
    // StartCorpseSearch has already displaced therefore does not overwrite the progress or the
    // reveal.
    if (uSearcher == m_uSearcherGuid)
    {
        SetRoleFlag(kuRoleCorpseSearched, bByte);
        if (bByte)
        {
            // An emptied corpse hands the progress to the searcher and has nothing left to reveal.
            // A search broken off takes the other branch, where the corpse itself keeps the
            // progress and the reveal.
            if (pxSearcher)
                pxSearcher->m_fSearchProgress = fProgress;
            if (!m_bCorpseFlag)
                SetRoleFlag(kuRoleHighPriorityCorpse, false);
            m_fCorpseReveal = 0.0f;
        }
        else
        {
            m_fSearchProgress = fProgress;
            m_fCorpseReveal = fReveal;
        }
    }
    m_uSearcherGuid = kuNoGuid;
    // With a booby trap on the body the sleep counter is not lowered, so the 10000 set at the
    // start of the search stays in force.
    if (m_uBoobyTrapGuid == kuNoGuid)
        ZT_ClientActor_MessageNeighbours::Get().SetRagdollSleepCounter(*this, 10);
}

void ZT_ClientEntity_Actor::HandleCorpseItems(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Generated byte, count, count x (item, reveal, quantity), collector.
    // The answer is read by the copy that asked for it (its own request or
    // its search record's); the request is over whatever the answer holds,
    // and an answer nobody here asked for is left to its requester.
    bool const bRequested = m_bCorpseItemsRequested || (m_pxCorpseSearchRecord && m_pxCorpseSearchRecord->bItemsRequested);
    // Both request marks are cleared before the payload is looked at. A refused answer therefore
    // also ends the request, and a new one can be made.
    m_bCorpseItemsRequested = false;
    if (m_pxCorpseSearchRecord)
        m_pxCorpseSearchRecord->bItemsRequested = false;
    if (!bRequested)
        return;
    // The smallest answer has no items: 1 byte for the generated flag, 4 for the count and 4 for
    // the collector, 9 in all.
    unsigned char const* const puc = Payload(*this, pxMessage, 9);
    if (!puc)
        return;
    unsigned int const uBytes = pxMessage->uDataSize;
    unsigned int const uCount = ReadU32(puc, 1);
    // Worked out in 64 bits because the count comes from the message. In 32 bits a count of
    // 357913942 times 12 would wrap to 8, and 17 bytes would seem to be enough. The cap on entries
    // is tested as well, since the array below has a fixed size.
    unsigned long long const ullNeeded = 9ull + 12ull * uCount;
    if (uCount > kuMaxCarriedCorpseItems || uBytes < ullNeeded)
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: corpse items of %u entries in %u bytes (at most %u entries); refused\n", GetGuid(),
                                     uCount, uBytes, kuMaxCarriedCorpseItems);
        return;
    }
    m_bCorpseItemsGenerated = puc[0] != 0;
    m_uCarriedCorpseItemCount = uCount;
    // Runs over the whole array, not just the entries received, so a shorter answer leaves nothing
    // behind from a longer one. Entries start at 5 and are 12 bytes apart: entry 0 is read at 5, 9
    // and 13, entry 1 at 17, 21 and 25.
    for (unsigned int u = 0; u < kuMaxCarriedCorpseItems; ++u)
    {
        m_axCarriedCorpseItems[u] = CarriedCorpseItem();
        if (u < uCount)
            m_axCarriedCorpseItems[u] = {ReadU32(puc, 5 + 12 * u), ReadF32(puc, 9 + 12 * u), ReadU32(puc, 13 + 12 * u)};
    }
    // A forced collection names its collector: a player's actor takes what
    // must not stay on the body now that the items are here.
    unsigned int const uCollector = ReadU32(puc, 5 + 12 * uCount);
    // The collector's guid follows the last entry: with 2 items it is at 5 + 24 = 29. The
    // collection comes after the items are stored because it works from this corpse's record. AI
    // actors and actors without a corpse search collect nothing.
    ZT_ClientEntity_Actor* const pxCollector = uCollector == kuNoGuid ? nullptr : FindActor(uCollector);
    if (pxCollector && !pxCollector->IsAIActor())
        if (ZT_Actor_CorpseSearch* const pxSearch = pxCollector->GetCorpseSearch())
            pxSearch->ForceCorpseCollection(GetCorpseSearchRecord());
}

void ZT_ClientEntity_Actor::HandleIncapacitated(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, 1);
    if (!puc)
        return;
    // Played for both forms of the message, before the first byte decides between them.
    ZT_ClientActor_DamageNeighbours::Get().PlayDialogue(*this, kuDialogueIncapacitated);
    // A byte other than zero affects just the weapon: it is stowed if it is not already, and the
    // method ends without downing the actor. Zero goes on to the full downed state below.
    if (puc[0] != 0)
    {
        m_bIncapacitatedWeapon = true;
        if (!(m_uStateFlags & kuStateWeaponStowed))
            ZT_ClientActor_Neighbours::Get().StowCurrentItem(*this);
        return;
    }
    // Downed.
    if (IsPlayer())
    {
        SetStance(3, false);
        ZT_ClientActor_MessageNeighbours::Get().SetAimingState(*this, 0);
        ZT_ClientActor_Neighbours::Get().StowCurrentItem(*this);
    }
    SetObstacleTraversalState(0);
    // Undoes a search this actor was making. The corpse's searcher is cleared only if it still
    // names this actor, so a player who has since taken over the search keeps it.
    if (m_uCorpseSearchTarget != kuNoGuid)
    {
        if (ZT_ClientEntity_Actor* const pxCorpse = FindActor(m_uCorpseSearchTarget))
            if (pxCorpse->m_uSearcherGuid == GetGuid())
                pxCorpse->m_uSearcherGuid = kuNoGuid;
        m_uCorpseSearchTarget = kuNoGuid;
        m_uInteractState = 0;
    }
    ZT_ClientActor_FrameNeighbours::Get().RequestCancelSequence(*this);
    if (IsPlayer() && m_pxPhysicsObject)
        m_pxPhysicsObject->SetCollisionGroups(kuCollisionGroupDowned);
    // The time the message spent on its way is taken off, so that the machines count down to the
    // same moment. With a full time of 30 seconds and a message stamped 100.0 but handled at
    // 100.5, the timer starts at 29.5. An age that is not finite counts as 0.
    float const fAge = Tolva_Timers::GetServerAbsoluteTime() - pxMessage->fTime;
    m_fIncapacitationTimer = m_fIncapacitatedTime - (std::isfinite(fAge) ? fAge : 0.0f);
    m_uStateFlags &= ~kuStateHighPriority;
    m_uInteractionFlags &= ~kuInteractBit11;
    m_bDowned = true;
}

// Two messages with different subjects. 0x8094 brings a downed player back: stance, collision,
// weapon and camera. The other, 0x8093, makes an AI stand up through a move, or updates a player's
// state flags and statistics, and then cancels the interaction.
void ZT_ClientEntity_Actor::HandleRevived(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Four bytes are required, but their value is not used.
    if (!Payload(*this, pxMessage, 4))
        return;
    if (pxMessage->usMsgID == 0x8094)
    {
        if (!IsPlayer())
            return;
        // A revived local player crouches where there is room, else stands.
        if (IsLocalPlayer() && IsIncapacitated() && Handler(kHandlerMoveTests))
            SetStance(CanCrouchFromCurrentStance() ? 0u : 2u, false);
        // From here on the steps of HandleIncapacitated are reversed: the player's collision
        // groups replace the downed one, the weapon comes back if it was stowed, and both flags
        // are cleared.
        if (m_pxPhysicsObject)
            m_pxPhysicsObject->SetCollisionGroups(kuCollisionGroupsPlayer);
        if (m_uStateFlags & kuStateWeaponStowed)
            ZT_ClientActor_MessageNeighbours::Get().UnstowWeapon(*this);
        m_bIncapacitatedWeapon = false;
        m_bDowned = false;
        if (IsLocalPlayer())
            RequestCameraType(0);
        return;
    }
    if (IsAIActor())
    {
        // An AI stands up through its own move start, delivered now.
        unsigned char aucMove[4];
        // The payload lives on this stack frame, which is enough because HandleMessage is called
        // directly. A message that was queued for later would need storage of its own. Four bytes
        // are the least that HandleMoveStart accepts.
        std::memcpy(aucMove, &kuMoveAIRevived, 4);
        Tolva_Message xMove;
        xMove.usMsgID = kusMsgMoveStart;
        xMove.uEntityGuid = xMove.uTargetGuid = GetGuid();
        xMove.fTime = pxMessage->fTime;
        xMove.pData = aucMove;
        xMove.uDataSize = 4;
        HandleMessage(&xMove);
    }
    else if (IsPlayer())
    {
        // Clears both bits and then sets bit 19 again, so the net effect is that the resuscitating
        // bit goes and bit 19 is on.
        m_uStateFlags &= ~(kuStateResuscitatingFlag | kuStateMessageBit19);
        m_uStateFlags |= kuStateMessageBit19;
        if (IsLocalPlayer())
        {
            ZT_ClientActor_DamageNeighbours::Get().CountStatisticsEvent(kuStatisticRevived);
            Tolva_Recon::Report(ZT_Recon_Event::xREVIVED_FRIEND, kuReconCategoryGame,
                                [this](Tolva_Recon_Report& rxReport) { RecordReconData(rxReport, false, kuReconMaskEverything); });
        }
    }
    // Reached for 0x8093 alone, as 0x8094 has returned above. The true argument lets the cancel
    // take in a defuse as well as a corpse search.
    m_bDowned = false;
    CancelInteractSequence(true);
}

void ZT_ClientEntity_Actor::HandleMeleeResponse(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, kuMeleeResponseBytes);
    // Cleared before the payload is tested, so a refused response does not leave the actor waiting
    // for an answer that has already come.
    m_bMeleeRequestPending = false;
    if (!puc)
        return;
    unsigned int const uTarget = ReadU32(puc, 0);
    // Attacker and victim are each told of the other, and HandleMeleeEnd on the victim depends on
    // that to know it was attacked. Without a target the old one stays, and StartMeleeAction gives
    // up by itself when it finds no victim.
    if (uTarget != kuNoGuid)
    {
        m_uMeleeTarget = uTarget;
        if (ZT_ClientEntity_Actor* const pxVictim = FindActor(uTarget))
            pxVictim->m_uMeleeAttacker = GetGuid();
    }
    StartMeleeAction(puc, pxMessage->uDataSize);
}

// Returns the result for the sender, not whether the message was handled. Without a payload it
// returns false and changes nothing, so the melee state stays as it was.
bool ZT_ClientEntity_Actor::HandleMeleeEnd(Tolva_Message const* pxMessage)
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    unsigned char const* const pucData = static_cast<unsigned char const*>(pxMessage->pData);
    if (!pucData || pxMessage->uDataSize < 1)
        return false;
    bool const bBroken = pucData[0] != 0;
    // A broken melee throws its victim into a ragdoll whatever its health; the attacker, having no
    // m_uMeleeAttacker, is not affected.
    if (m_uMeleeAttacker != kuNoGuid && bBroken && !IsRagdollNow())
        MakeRagdollWithImpactBoneID(1.0f);
    unsigned int uRunning = 0;
    bool bValid = false;
    // A melee that ended unbroken while its sequence still plays: a dead actor is made a ragdoll
    // first, and the sequence is cancelled after that, so the body falls out of the melee instead
    // of going back to another animation. The living just have the sequence cancelled.
    if (rxFrame.GetActiveSequence(*this, uRunning, bValid) && uRunning == kuSequenceMelee && !bBroken)
    {
        if (GetHealth() <= 0.0f && !IsRagdollNow())
            MakeRagdollWithImpactBoneID(1.0f);
        rxFrame.RequestCancelSequence(*this);
    }
    if (!bBroken && GetHealth() <= 0.0f && IsLocalPlayer())
        rxFrame.EndMeleeKillCamera(*this);
    // Everything the melee set on this actor is put back, whichever way it ended. A field added to
    // the start of a melee needs its reset here.
    m_bMeleeRequestPending = false;
    m_iMeleeCameraState = 0;
    m_uMeleeTarget = kuNoGuid;
    m_uMeleeAttacker = kuNoGuid;
    rxFrame.RemoveMeleeAttachment(*this);
    // The dead are left with the camera they have.
    if (GetHealth() > 0.0f)
        RequestCameraType(0);
    return true;
}

void ZT_ClientEntity_Actor::HandleBodyPickUp(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Rescue byte, flag A, flag B, pad, pad x 4, body guid at 8.
    unsigned char const* const puc = Payload(*this, pxMessage, 12);
    if (!puc)
        return;
    // The guid at 8 is the last field, hence the 12 bytes. An actor is refused as its own body,
    // since the links below would then make it both carrier and carried.
    ZT_ClientEntity_Actor* const pxBody = FindActor(ReadU32(puc, 8));
    if (!pxBody || pxBody == this)
        return;
    auto const SetBit = [this](unsigned int uBit, bool bOn) {
        m_uInteractionFlags = bOn ? m_uInteractionFlags | uBit : m_uInteractionFlags & ~uBit;
    };
    SetBit(kuInteractRescuePickUp, puc[0] != 0);
    SetBit(kuInteractBit31, puc[1] != 0);
    SetBit(kuInteractBit12, puc[2] != 0);
    // A rescued ragdoll stands up from its pose put down on the floor.
    if (puc[0] != 0 && pxBody->IsRagdollNow())
    {
        // The functor is a local object handed over by pointer, so it may be used during the call
        // but not kept after it.
        Tolva_AnimationFromPose_RootPosAndOriFunctor_ActorRagdollToFloor const xOnTheFloor;
        pxBody->UnmakeRagdoll(&xOnTheFloor);
    }
    // A toggle: an actor already in the carried state goes to dropped, and from any other state it
    // goes to carried.
    m_uCarryState = m_uCarryState == ZT_CARRYSTATE_CARRIED ? ZT_CARRYSTATE_DROPPED : ZT_CARRYSTATE_CARRIED;
    // The link is made in both directions before the sequences start. ForceDropBody later takes
    // both ends apart again.
    SetCarryingBodyGuid(pxBody->GetGuid());
    SetIsPlayerCarryingBody(true);
    pxBody->SetBeingCarriedByGuid(GetGuid());
    if (puc[0] != 0)
        pxBody->m_uInteractionFlags |= kuInteractBeingCarried;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    // Carrier and body each start the pick-up sequence with the other as partner, so the two play
    // as a pair.
    rxNeighbours.StartContextSequence(*this, kuSequenceBodyPickUp, pxBody->GetGuid());
    rxNeighbours.StartContextSequence(*pxBody, kuSequenceBodyPickUp, GetGuid());
    // A body already grabbed or carried keeps its state; any other becomes grabbed.
    if (pxBody->m_uCarryState != ZT_CARRYSTATE_GRABBED && pxBody->m_uCarryState != ZT_CARRYSTATE_CARRIED)
        pxBody->m_uCarryState = ZT_CARRYSTATE_GRABBED;
    if (m_uStance == 0)
        SetActorCollisionDescriptor(kuLocalDescriptor, kuOtherDescriptor);
}

// Uses the same two answers as HandleActorMessage: the return value says whether the message ends
// here, rbResult how it went. Some cases do their part and still return false, because the base
// has work to do with the same message.
bool ZT_ClientEntity_Actor::HandleActorNoticeMessage(Tolva_Message const* pxMessage, bool& rbResult)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    rbResult = true;
    unsigned short const usID = pxMessage->usMsgID;
    // Counts as zero without a data pointer, so a size test on uBytes is a null test for puc as
    // well.
    unsigned int const uBytes = pxMessage->pData ? pxMessage->uDataSize : 0u;
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    switch (usID)
    {
    case 140:
        // Rewards events reach the network layer for the local player only.
        if (IsLocalPlayer())
            Tolva_Network::Forward(pxMessage, 1, kuNoGuid, false, true);
        return true;
    case 0x8033:
        if (ZT_Actor_HeartRateHandler* const pxHeartRate = GetHeartRateHandler())
            pxHeartRate->ResetHeartRate();
        return true;
    case 0x80BE:
    case 0x80BF:
        HandleHeardSound(pxMessage);
        return true;
    case 0x80CD:
    case 0x80CF:
    case 0x80D0:
    case 0x80D1:
        HandleLightRecord(pxMessage);
        return true;
    case 0x80E5:
        rxNeighbours.StopDialogue(*this);
        return true;
    case 0x802B:
        // The item type at 4; the base gives the item.
        if (uBytes >= 8 && Handler(kHandlerWeaponUpgradeInfo))
            rxNeighbours.UpdateWeaponUpgradeInfo(*this, ReadU32(puc, 4));
        return false;
    case 0x80BD:
        rbResult = rxNeighbours.PlayScopeGlint(*this);
        return true;
    // The mask 0x31 picks bits 0, 4 and 5 of the byte at 32, and the result must be exactly 1: bit
    // 0 set, bits 4 and 5 clear. So 0x01 and 0x03 ask for the tutorial, while 0x11 and 0x21 do
    // not. The byte is inside the 36 that were tested for.
    case kusMsgTag:
        // A 36-byte tag record; the base takes the tag itself.
        if (uBytes >= 36 && (puc[32] & 0x31u) == 1u)
            ZT_ClientActor_DamageNeighbours::Get().RequestEnemyTutorial(GetEnemyType());
        return false;
    case 195:
        // Line, interrupt byte.
        if (Payload(*this, pxMessage, 5))
        {
            PlayDialogue(ReadU32(puc, 0), puc[4] != 0);
            if (ReadU32(puc, 0) == kuDialogueTutorialLine)
                ZT_ClientActor_FrameNeighbours::Get().RequestTutorial(kuTutorialDialoguePrompt, false, false);
        }
        return true;
    case 0x8029:
    case 0x802A:
        HandleCameraLock(pxMessage);
        return true;
    case kusMsgLevelSpecificItemFound:
        HandleLevelSpecificItemFound(pxMessage);
        return true;
    case 0x80EC:
        if (Payload(*this, pxMessage, 1))
            ProcessRelocationRequiredMessage(puc[0] != 0);
        return true;
    case 0x80FC:
        if (Payload(*this, pxMessage, 4))
            rxNeighbours.AbortFullBodyLayer(*this, ReadU32(puc, 0), 0.2f);
        return true;
    case 0x8109:
    case 0x810A:
    case 0x810B:
    case 0x810C:
        HandleRelocationNotice(pxMessage);
        return true;
    case 0x8110:
        HandleDetachAttachment(pxMessage);
        return true;
    case 0x812F:
        HandleDiscovered(pxMessage);
        return true;
    // The id is read as an unsigned word and turned back into a signed one, so 0xFFFFFFFF arrives
    // as -1.
    case kusMsgPickUpCollectible:
        // Collectible id (signed), collectible type.
        if (Payload(*this, pxMessage, 8))
            PickUpCollectible(static_cast<int>(ReadU32(puc, 0)), ReadU32(puc, 4));
        return true;
    case kusMsgPickupGranted:
        HandlePickupGranted(pxMessage);
        return true;
    case kusMsgFakeFireStart:
        ProcessCheapAIFakeFireStartMessage();
        return true;
    // Passed on only when the actor has both an animation and a layer handler; otherwise the
    // message ends here without effect.
    case 0x80D2:
        if (GetAnimation() && GetLayerHandler())
            rxNeighbours.PassAnimationMessage(*this, pxMessage);
        return true;
    default:
        return false;
    }
}

void ZT_ClientEntity_Actor::HandleHeardSound(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Sound, has-position byte, position at 8, a float at 20 (and the
    // shooter at 24 for a near miss).
    bool const bNearMiss = pxMessage->usMsgID == 0x80BF;
    // The shooter at 24 adds 4 bytes for a near miss, so 28 are needed instead of 24. Copies of
    // other players ignore the message, since the sound is for the player who hears it.
    if (!IsLocalPlayer() || !Payload(*this, pxMessage, bNearMiss ? 28u : 24u))
        return;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    Tolva_Vector_3 const xPosition(ReadF32(puc, 8), ReadF32(puc, 12), ReadF32(puc, 16));
    // A position that is flagged but not finite is treated as missing: the sound still plays, with
    // a null position.
    bool const bPosition = puc[4] != 0 && Tolva_IsFinite(xPosition);
    if (bNearMiss)
    {
        // The near miss is registered at the shooter's present position, not at the sound's, and
        // just for a shooter of enemy type 1 who is found here. The time, the guid and the heard
        // flag below are recorded for any shooter.
        unsigned int const uShooter = ReadU32(puc, 24);
        if (ZT_ClientEntity_Actor const* const pxShooter = FindActor(uShooter))
            if (pxShooter->GetEnemyType() == 1)
                rxNeighbours.RegisterNearMiss(*this, pxShooter->GetCurrentPosition());
        m_fNearMissTime = pxMessage->fTime;
        m_uNearMissShooter = uShooter;
        m_bNearMissHeard = true;
    }
    rxNeighbours.PlaySoundAt(*this, ReadU32(puc, 0), bPosition ? &xPosition : nullptr);
}

// Four messages fill four separate parts of m_xLightRecords. Each part has its own flag, set
// together with its values, so a reader can tell a value that has arrived from one still at its
// default. A refused payload leaves the part and its flag as they were.
void ZT_ClientEntity_Actor::HandleLightRecord(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    switch (pxMessage->usMsgID)
    {
    case 0x80CD:
        if (Payload(*this, pxMessage, 4) && std::isfinite(ReadF32(puc, 0)))
        {
            m_xLightRecords.fMaterialValue = ReadF32(puc, 0);
            m_xLightRecords.bMaterialValue = true;
        }
        return;
    case 0x80CF:
        if (Payload(*this, pxMessage, 24))
        {
            // Eight bytes, two words and two floats make 24. The floats are stored in the opposite
            // order to the message: the one at 20 goes to index 0, the one at 16 to index 1.
            std::memcpy(&m_xLightRecords.ullA, puc, 8);
            m_xLightRecords.auA[0] = ReadU32(puc, 8);
            m_xLightRecords.auA[1] = ReadU32(puc, 12);
            m_xLightRecords.afA[0] = ReadF32(puc, 20);
            m_xLightRecords.afA[1] = ReadF32(puc, 16);
            m_xLightRecords.bA = true;
        }
        return;
    case 0x80D0:
        if (Payload(*this, pxMessage, 12))
        {
            for (unsigned int u = 0; u < 3; ++u)
                m_xLightRecords.auB[u] = ReadU32(puc, 4 * u);
            m_xLightRecords.bB = true;
        }
        return;
    default:   // 0x80D1
        if (Payload(*this, pxMessage, 16))
        {
            std::memcpy(m_xLightRecords.aucRecord, puc, 16);
            m_xLightRecords.bRecord = true;
        }
        return;
    }
}

void ZT_ClientEntity_Actor::HandleCameraLock(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    ZT_Actor_InputHandler* const pxHandler = GetInputHandler();
    if (!pxHandler)
        return;
    if (pxMessage->usMsgID == 0x802A)
    {
        // Unlocking needs no payload and is dealt with before the size test, which would otherwise
        // refuse it.
        pxHandler->UnlockCamera();
        return;
    }
    // Value, amount, camera byte.
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    if (!Payload(*this, pxMessage, 9) || !std::isfinite(ReadF32(puc, 4)))
        return;
    // The value and the amount are the same for both calls; the byte at 8 chooses whether the
    // camera or just the zoom is locked.
    if (puc[8] != 0)
        pxHandler->LockCamera(ReadU32(puc, 0), ReadF32(puc, 4));
    else
        pxHandler->LockZoom(ReadU32(puc, 0), ReadF32(puc, 4));
}

void ZT_ClientEntity_Actor::HandleLevelSpecificItemFound(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, 5);
    if (!puc)
        return;
    unsigned int const uItem = ReadU32(puc, 0);
    // With item 0 no player is given anything and no sound plays, but the clearing of the corpse's
    // list below still runs.
    if (uItem != 0)
    {
        // The item goes to every player on the list, not just to the one who found it.
        ZT_ClientEntity_PlayerInfo::s_xList.ForEach([uItem](ZT_ClientEntity_PlayerInfo* pxInfo) {
            if (pxInfo)
                pxInfo->AddSpecialItem(uItem, true);
        });
        // The sound is looked up in the item's blueprint; an item without one stays silent. The
        // loop after it goes by category and not by this item's hash. It zeroes the hash in place
        // and leaves the count alone, so readers of the list have to skip entries of 0.
        PlayPickupSound(uItem, kuItemTypesBlueprintType);
    }
    // Level items leave the corpse's list once found.
    for (CarriedCorpseItem& rxItem : m_axCarriedCorpseItems)
        if (ZT_ItemType const* const pxType = rxItem.uItemHash ? ZT_ItemTypeStore::GetItemType(rxItem.uItemHash) : nullptr)
            if (static_cast<unsigned int>(pxType->GetCategory()) == 9)
                rxItem.uItemHash = 0;
}

void ZT_ClientEntity_Actor::HandleRelocationNotice(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    unsigned short const usID = pxMessage->usMsgID;
    unsigned int const uBytes = pxMessage->pData ? pxMessage->uDataSize : 0u;
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    switch (usID)
    {
    case 0x8109:
        // Kind 2 without a payload; the value at 4.
        if (IsLocalPlayer())
        {
            // Tolerates a short payload: the kind needs 1 byte and falls back to 2, the value
            // needs 8 and falls back to 0.
            rxNeighbours.ShowRelocationNotification(*this, usID, uBytes >= 1 ? puc[0] : 2u, uBytes >= 8 ? ReadU32(puc, 4) : 0u);
            m_bRelocationFlag = true;
        }
        return;
    case 0x810A:
        // Shown for whichever actor receives it, whereas the statistic is counted for the local
        // player alone.
        rxNeighbours.ShowRelocationNotification(*this, usID, uBytes >= 1 ? puc[0] : 2u, 0);
        if (IsLocalPlayer())
            ZT_ClientActor_DamageNeighbours::Get().CountStatisticsEvent(kuStatisticRelocated);
        return;
    case 0x810B:
        // Here there is no fallback kind: without a payload, or with a kind of 0 or 1, nothing is
        // shown. The flag set by 0x8109 is cleared in every case.
        if (uBytes >= 1 && puc[0] > 1)
            rxNeighbours.ShowRelocationNotification(*this, usID, puc[0], 0);
        m_bRelocationFlag = false;
        return;
    default:   // 0x810C
        if (IsLocalPlayer() && Payload(*this, pxMessage, 8))
            rxNeighbours.ShowRelocationNotification(*this, usID, 0, ReadU32(puc, 4));
        return;
    }
}

void ZT_ClientEntity_Actor::HandleDetachAttachment(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Angle, attachment; the impulse knocks the attachment up and away from
    // the actor (straight up, -y, for a negative angle).
    unsigned char const* const puc = Payload(*this, pxMessage, 8);
    if (!puc)
        return;
    float const fAngle = ReadF32(puc, 0);
    Tolva_PhysicalObject_AttachmentManager* const pxManager = GetAttachmentManager();
    if (!pxManager || !std::isfinite(fAngle))
        return;
    // The angle is turned into a direction on the ground by its sine and cosine: 0 gives (0, -1,
    // 1), and a quarter turn of about 1.571 gives roughly (1, -1, 0). Any negative angle stands
    // for no direction, so a sender has to give its angles from 0 upwards.
    Tolva_Vector_3 const xImpulse = fAngle < 0.0f ? Tolva_Vector_3(0.0f, -1.0f, 0.0f) : Tolva_Vector_3(std::sin(fAngle), -1.0f, std::cos(fAngle));
    pxManager->DetachAttachment(ReadU32(puc, 4), xImpulse);
}

void ZT_ClientEntity_Actor::HandleDiscovered(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, 5);
    if (!puc)
        return;
    // Compared with the item hashes in the list below. Zero is left out of that comparison, since
    // entries already emptied hold 0. The loop stops at the first match, so of two equal items one
    // stays.
    unsigned int const uGuid = ReadU32(puc, 0);
    bool const bFlag = puc[4] != 0;
    SetRoleFlag(kuRoleDiscovered, bFlag);
    if (bFlag)
        m_iCollectibleIdentifier = -1;
    for (CarriedCorpseItem& rxItem : m_axCarriedCorpseItems)
        if (rxItem.uItemHash == uGuid && uGuid != 0)
        {
            rxItem.uItemHash = 0;
            break;
        }
    // The local player's tagging system prepares this actor's focus
    // information again.
    ZT_ClientEntity_Actor* pxLocal = nullptr;
    // ForEach goes through the whole list, so the first local player found is kept by testing
    // pxLocal. It serves just to show that there is one; the call below is given this actor.
    GetList().ForEach([&pxLocal](ZT_ClientEntity_Actor* pxActor) {
        if (!pxLocal && pxActor && pxActor->IsLocalPlayer())
            pxLocal = pxActor;
    });
    if (pxLocal)
        ZT_ClientActor_MessageNeighbours::Get().PrepareFocusInformation(*this);
}

void ZT_ClientEntity_Actor::ProcessRelocationRequiredMessage(bool bRequired)
{
    if (!IsLocalPlayer())
        return;
    ZT_ClientActor_MessageNeighbours::Get().ShowRelocationState(*this, bRequired);
    m_bRelocationRequired = bRequired;
}

// Finds the turret to leave and clears the hand-over. The turret of a hand-over comes first, the
// mounted one counts while the actor is mounting. With 7 in the hand-over, 7 becomes the mounted
// turret and is asked to let go. With no hand-over and 9 mounted but no mounting under way,
// m_uMountedTurret is cleared and no request is made.
void ZT_ClientEntity_Actor::ForceDismountTurret()
{
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    unsigned int uTurret = m_xHandOver.uTurretGuid;
    if (uTurret != kuNoGuid)
        rxNeighbours.SetEquipmentIdle(*this);
    else if (m_uMountedTurret != kuNoGuid && IsMounting())
        uTurret = m_uMountedTurret;
    m_uMountedTurret = uTurret;
    m_xHandOver.uTurretGuid = kuNoGuid;
    // Only the master copy asks the turret to let go.
    if (uTurret != kuNoGuid && IsEquipmentMaster())
        rxNeighbours.DismountTurret(*this, uTurret);
}

void ZT_ClientEntity_Actor::ForceDropBody(bool bSequence)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Nothing carried means nothing to do, so callers need not check first and a second call has
    // no effect.
    if (m_uCarriedBodyGuid == kuNoGuid)
        return;
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    // The body may no longer be found. The carrier's own state is still reset further down, or it
    // would go on carrying something that does not exist.
    if (ZT_ClientEntity_Actor* const pxBody = FindActor(m_uCarriedBodyGuid))
    {
        // The body's move is stopped and its link and attachment to the carrier undone before it
        // is made a ragdoll, so that physics does not take over a body still held in place by its
        // carrier.
        ZT_ClientActor_DamageNeighbours::Get().AbortMove(*pxBody);
        pxBody->SetBeingCarriedByGuid(kuNoGuid);
        rxNeighbours.DetachCarriedBody(*this, *pxBody);
        pxBody->m_uCarryState = ZT_CARRYSTATE_DROPPED;
        Tolva_Vector_3 const xForward = GetCurrentOrientation().GetColumn(2);
        Tolva_Vector_3 const xAt = m_bCarryMarkerValid ? m_xCarryMarkerPosition : GetCurrentPosition();
        // The body is pushed the way the carrier faces, at the carry marker if that is valid,
        // otherwise at the carrier's own position.
        pxBody->MakeRagdoll(xForward * kfBodyDropImpulse, xAt);
        if (!IsAIActor())
            m_uInteractionFlags &= ~(kuInteractBit31 | kuInteractBit12);
        // The drop runs on each copy of the carrier, but the message is sent from the local
        // player's copy, so one drop is announced once. If no message can be made, the drop itself
        // still stands.
        if (IsLocalPlayer())
            if (Tolva_Message* const pxDropped = Tolva_Network::CreateMessage(kusMsgBodyDropped, 0, 0, nullptr))
            {
                pxDropped->uEntityGuid = GetGuid();
                pxDropped->uTargetGuid = pxBody->GetGuid();
                Tolva_Network::Send(pxDropped, true, true);
            }
    }
    // The weapon was put away for the carrying and comes back for a living actor; a dead one
    // leaves it stowed.
    if (GetHealth() > 0.0f && (m_uStateFlags & kuStateWeaponStowed))
        rxNeighbours.UnstowWeapon(*this);
    m_uCorpseSearchTarget = kuNoGuid;
    SetIsPlayerCarryingBody(false);
    // Cleared after the lookup above, which needs the guid, and before the drop sequence starts,
    // so the carrier is already free when that sequence begins.
    m_uCarriedBodyGuid = kuNoGuid;
    m_uCarryState = ZT_CARRYSTATE_NONE;
    if (bSequence)
        rxNeighbours.StartContextSequence(*this, kuSequenceBodyDrop, kuNoGuid);
    if (m_uStance == 0)
        SetActorCollisionDescriptor(0x49FB7D25u, 0xF12BBFA1u);
}

void ZT_ClientEntity_Actor::StartMeleeAction(unsigned char const* pucResponse, unsigned int uBytes)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Tested again because the bytes come as a bare pointer and a length, and StartMeleeSequences
    // reads as far as byte 36 of them.
    if (!pucResponse || uBytes < kuMeleeResponseBytes)
        return;
    m_bNonLethalMelee = pucResponse[36] != 0;
    ZT_ClientEntity_Actor* const pxVictim = FindActor(ReadU32(pucResponse, 0));
    if (!pxVictim || pxVictim == this)
        return;
    // Set on both actors before the sequences start. HandleMeleeEnd takes each of them back to 0
    // by its own message.
    m_iMeleeCameraState = 1;
    pxVictim->m_iMeleeCameraState = 1;
    ZT_ClientActor_MessageNeighbours::Get().StartMeleeSequences(*this, *pxVictim, pucResponse);
    unsigned int const uType = ReadU32(pucResponse, 32);
    // The kill camera belongs to the attacker at this machine. For a prone melee, and for
    // attackers played elsewhere, the sequences run without it.
    if (uType == kuMeleeTypeProne || !IsLocalPlayer())
        return;
    // The kill camera takes its first melee's type and variant, and whether
    // it is filmed.
    if (ZT_Melee_Kill_Camera::GetInitialMeleeType() == ZT_Melee_Kill_Camera::kiTypeNone)
        ZT_Melee_Kill_Camera::SetInitialTypeAndVariant(static_cast<int>(uType), static_cast<int>(ReadU32(pucResponse, 28)),
                                                       m_bNonLethalMelee, ZT_Melee_Kill_Camera::ShouldShow(), false);
    // Requested even when the camera already had its first melee type and kept it.
    RequestCameraType(9);
}

void ZT_ClientEntity_Actor::StartMeleeCamForAIEvent(unsigned int uActorGuid, unsigned int uMeleeType)
{
    // The camera is asked for only when the setup accepts the type; otherwise the present one
    // stays.
    if (ZT_Melee_Kill_Camera::SetupForSpecialType(static_cast<int>(uMeleeType), 0, uActorGuid))
        RequestCameraType(9);
}

void ZT_ClientEntity_Actor::OnTeleportByStaticMessage()
{
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    // The running move is aborted first, so that it cannot carry the actor on from the place it is
    // about to leave.
    if (Tolva_Movement_System* const pxSystem = GetMovementSystem())
        pxSystem->AbortCurrentMove(false, false);
    // Started for the living alone. HandleStartSequence can still drop a teleport start while one
    // of its wait sequences is queued.
    if (GetHealth() > 0.0f)
        rxNeighbours.StartContextSequence(*this, kuSequenceTeleport, kuNoGuid);
    rxNeighbours.SetEquipmentIdle(*this);
    // A downed actor is stood up by the teleport: stance 2, and its ordinary collision groups in
    // place of the downed one. AI and player actors have different groups.
    if (IsIncapacitated())
    {
        SetStance(2, false);
        if (m_pxPhysicsObject)
            m_pxPhysicsObject->SetCollisionGroups(IsAIActor() ? kuCollisionGroupsAI : kuCollisionGroupsPlayer);
    }
}

void ZT_ClientEntity_Actor::TeleportFromClientUpdate(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    unsigned char const* const puc = Payload(*this, pxMessage, 32);
    if (!puc)
        return;
    // The reverse of the teleport messages: here the quaternion comes first, at 4, and the
    // position follows at 20. With the leading word, which is not read here, that makes 4 + 16 +
    // 12 = 32 bytes.
    Tolva_Quat const xRotation(ReadF32(puc, 4), ReadF32(puc, 8), ReadF32(puc, 12), ReadF32(puc, 16));
    Tolva_Vector_3 const xPosition(ReadF32(puc, 20), ReadF32(puc, 24), ReadF32(puc, 28));
    float const fLength = xRotation.MagnitudeSqd();
    if (!Tolva_IsFinite(xPosition) || !Tolva_IsFinite(xRotation) || !(fLength > 0.0f) || !std::isfinite(fLength))
    {
        Tolva_CommandConsole::Printf("ZT_ClientEntity_Actor %u: client update pose that is not finite; not taken\n", GetGuid());
        return;
    }
    Tolva_Matrix_3x3 xOrientation;
    xRotation.GetNormalised().ToMatrix(xOrientation);
    // Placed first, then the rig's aim and the camera are reset, as both would otherwise still
    // point the way the actor faced before. Cover and the running move are not touched, unlike in
    // HandleStaticTeleport.
    TeleportTo(xPosition, xOrientation);
    ZT_ClientActor_FrameNeighbours::Get().ResetRigAimDirection(*this);
    ResetCameraDirection(m_xCameraDirection, false);
}

void ZT_ClientEntity_Actor::HandleContextSequenceData(Tolva_Message const* pxMessage)
{
    using namespace ZT_ClientEntity_Actor_Messages_Local;
    // Must equal kuStartSequenceFixedBytes, since the start message built below is read back with
    // that layout.
    constexpr unsigned int kuSequenceDataOffset = 20;
    constexpr unsigned int kuStartBufferBytes = 512;
    unsigned char const* const puc = Payload(*this, pxMessage, 1);
    if (!puc)
        return;
    // New data replaces the continuation kept before.
    SetPendingSequenceData(nullptr);
    // The reader refuses an unknown type or a form cut short (with its line).
    Tolva_AnimLayer_SequenceData_Base* const pxData = Tolva_Animation_Layer_System::CreateSequenceDataInstance(puc, pxMessage->uDataSize);
    // By now the continuation kept before is already gone, so data that cannot be read leaves none
    // waiting.
    if (!pxData)
        return;
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_MessageNeighbours& rxNeighbours = ZT_ClientActor_MessageNeighbours::Get();
    unsigned int uRunning = 0;
    bool bValid = false;
    // Three ways for the data to go: into the context sequence if that is running, aside as a
    // continuation if another sequence is, and otherwise into a new start of the context sequence.
    if (rxFrame.IsContextSequenceInProgress(*this))
    {
        // The time is noted only when the running sequence took the update.
        if (rxNeighbours.UpdateRunningSequence(*this, *pxData))
            m_fContinuationAppliedTime = Tolva_Timers::GetServerAbsoluteTime();
    }
    else if (rxFrame.GetActiveSequence(*this, uRunning, bValid))
    {
        // pxData is deleted at the end of this method, so whatever is to last beyond this call has
        // to be a copy of it.
        rxNeighbours.KeepPendingSequenceData(*this, *pxData);
        StorePendingTraversalContinuation();
    }
    else
    {
        // A start of the context sequence with the data, to this actor.
        unsigned char aucBuffer[kuStartBufferBytes] = {};
        unsigned int const uSequence = IsAIActor() ? kuSequenceTraversalAI : kuSequenceTraversalPlayer;
        // The message starts with the sequence hash in bytes 0 to 3. Bytes 4 to 19 stay zero from
        // the initialiser, and the data follows from 20, which leaves the stream 512 - 20 = 492
        // bytes.
        std::memcpy(aucBuffer, &uSequence, 4);
        Tolva_Chunk_Memory_Stream xOut(static_cast<void*>(aucBuffer + kuSequenceDataOffset), kuStartBufferBytes - kuSequenceDataOffset);
        Tolva_Animation_Layer_System::WriteSequenceDataToStream(*pxData, xOut);
        // The message is made as long as what was written: 60 bytes of data give 20 + 60 = 80.
        unsigned int const uBytes = kuSequenceDataOffset + xOut.GetPosition();
        if (Tolva_Message* const pxStart = Tolva_Network::CreateMessage(kusMsgStartSequence, uBytes, 0, nullptr))
        {
            // A message that came without storage is destroyed here, as it is not going to be
            // sent.
            if (pxStart->pData)
            {
                std::memcpy(pxStart->pData, aucBuffer, uBytes);
                pxStart->uEntityGuid = GetGuid();
                pxStart->uTargetGuid = GetGuid();
                Tolva_Network::Send(pxStart, true, true);
            }
            else
                Tolva_Network::DestroyMessage(pxStart);
        }
    }
    // The three branches above meet here, so the record is freed once. An early return added after
    // its creation would have to delete it too.
    delete pxData;
}

void ZT_ClientEntity_Actor::SendLevelSpecificItemFound(unsigned int uItemHash, unsigned int uTargetGuid)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgLevelSpecificItemFound, 8, 0, nullptr);
    if (!pxMessage)
        return;
    if (!pxMessage->pData)
    {
        Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    unsigned char* const puc = static_cast<unsigned char*>(pxMessage->pData);
    // Zeroes bytes 5 to 7, which no field fills, so nothing left over in memory is sent. The
    // reader needs just the first 5 bytes.
    std::memset(puc, 0, 8);
    std::memcpy(puc, &uItemHash, 4);
    // Tells whether a target was named. Without one the message goes to this actor itself, so the
    // target guid alone would not show the difference.
    puc[4] = uTargetGuid != kuNoGuid ? 1 : 0;
    pxMessage->bGuaranteed = true;
    pxMessage->uEntityGuid = GetGuid();
    pxMessage->uTargetGuid = uTargetGuid != kuNoGuid ? uTargetGuid : GetGuid();
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ClientEntity_Actor::PlayDiscoverSound(unsigned int uItemHash) const
{
    // Hash 0 or an unknown item plays nothing at all. A known item without a pickup sound of its
    // own falls back to the actor's default discover sound.
    Tolva_Blueprint const* const pxItem = uItemHash ? Tolva_Blueprint_System::GetBlueprintByHashID(kuItemTypesBlueprintType, uItemHash) : nullptr;
    if (pxItem)
        PlayUnplacedSound(pxItem->GetParameterAsHash(kuPickupSoundParameter, m_auSoundHashes[kuDefaultDiscoverSound]));
}

void ZT_ClientEntity_Actor::PlayPickupSound(unsigned int uBlueprintHash, unsigned int uTypeHash)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
    if (!pxBlueprint)
        return;
    // The fallback here is 0, which means silence, where PlayDiscoverSound would play its default.
    unsigned int const uSound = pxBlueprint->GetParameterAsHash(kuPickupSoundParameter, 0);
    if (uSound != 0)
        PlaySoundEvent(uSound, 1.0f, nullptr, nullptr);
}

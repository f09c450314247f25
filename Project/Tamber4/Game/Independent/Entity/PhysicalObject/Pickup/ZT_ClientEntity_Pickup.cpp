/*
 * Runs the client's copy of a pickup: it is built from a create message, follows the server's
 * updates, and drives its flag effects, pouch contents and highlight range. Create data is read in
 * full before ApplyCreateData stores it, and PostCreateInitialise then relies on the kind, team
 * and state bits set there. Each frame Update copies the local actor's position and zoom so that
 * ThreadedUpdate can judge the highlight range without touching the actor. Later messages come
 * through HandleMessage, and a flag's effects and notices follow from its at-home bit changing.
 * One effect handle, with 0 for none, is shared by the flag and marker code. Effects, notices and
 * ground queries go through a replaceable neighbours object.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_SkinEffect.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientPickup_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_Pickup> ZT_ClientEntity_Pickup::s_xList(32);
// Holds flags alone; Create adds them once their kind is known.
Tolva_EntityHashTable<ZT_ClientEntity_Pickup> ZT_ClientEntity_Pickup::s_xFlagList(8);

namespace ZT_ClientEntity_Pickup_Local
{
namespace
{
ZT_ClientPickup_Neighbours g_xDefaultNeighbours;
// Points at the default object from the start and Set never stores null, so Get can dereference it
// without a test.
ZT_ClientPickup_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// Returns nothing, so a handler can log and leave in one statement; a message without data is
// reported as 0 bytes whatever size it states.
void Refuse(unsigned int uGuid, Tolva_Message const& rxMessage)
{
    Tolva_CommandConsole::Printf("Pickup %u: message 0x%04X refused: its %u bytes do not hold it\n", uGuid, rxMessage.usMsgID,
                                 rxMessage.pData ? rxMessage.uDataSize : 0u);
}

// Null while there is no local player or that player has no actor, so callers test the result.
ZT_ClientEntity_Actor const* LocalActor()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetActor() : nullptr;
}

// Can be null, so callers test it before use.
ZT_GameMode* GameModeRules() { return ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()); }

// Without game mode rules this answers false, so a flag's notice is then given at once and not
// deferred.
bool IsWarmup()
{
    ZT_GameMode const* const pxRules = GameModeRules();
    return pxRules && pxRules->IsWarmup();
}
} // namespace
} // namespace ZT_ClientEntity_Pickup_Local

using namespace ZT_ClientEntity_Pickup_Local;

// Passing null puts the default object back. The pointer is kept, not a copy, so the object must
// outlive its use here.
void ZT_ClientPickup_Neighbours::Set(ZT_ClientPickup_Neighbours* pxNeighbours) { g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours; }

ZT_ClientPickup_Neighbours& ZT_ClientPickup_Neighbours::Get() { return *g_pxNeighbours; }

// Joins the general list and the threaded update list at once, but not the flag list: the kind is
// still unread at this point.
ZT_ClientEntity_Pickup::ZT_ClientEntity_Pickup(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid),
      Tolva_ClientEntity_PickupObject(kusClassID, uGuid)
{
    s_xList.InternalInsert(uGuid, this);
    Tolva_Entity_MultiThreadSystem::AddToList(this);
}

ZT_ClientEntity_Pickup::~ZT_ClientEntity_Pickup()
{
    // The model outlives the highlight's project data (the base frees it).
    if (Tolva_Animation* const pxAnimation = GetAnimation())
        if (pxAnimation->GetCustomRenderer() == &m_xHighlightProjectData)
            pxAnimation->SetCustomRenderer(nullptr);
    // Ends a looping flag or marker effect, whose handle would otherwise be lost with this object.
    StopEffect();
    m_axPouch.clear();
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
    // Called whatever the kind, so removal does not depend on m_uKind.
    s_xFlagList.InternalErase(Tolva_Entity::GetGuid(), this);
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
}

// Returns null for a missing message, another message id, a message without data, or a failed
// allocation.
Tolva_Entity* ZT_ClientEntity_Pickup::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_Pickup* const pxPickup = new (std::nothrow) ZT_ClientEntity_Pickup(pxMessage->uEntityGuid);
    if (!pxPickup)
        return nullptr;
    pxPickup->HandleMessage(pxMessage);
    // The kind arrives with the create data, so this test has to follow HandleMessage.
    if (pxPickup->m_uKind == KIND_FLAG)
        s_xFlagList.InternalInsert(pxPickup->Tolva_Entity::GetGuid(), pxPickup);
    return pxPickup;
}

// ---- Create data -------------------------------------------------------------------------

bool ZT_ClientEntity_Pickup::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    // Everything is read before anything is applied, so a stream cut short
    // leaves the pickup as it was.
    Tolva_RecordReader xIn(rxStream);
    // Layout: u32 pickup state, u32 byte count, that many bytes of physical object data, then the
    // pickup's own create data. With a count of 12, the own data starts 4 + 4 + 12 = 20 bytes in.
    unsigned int uPickupState = 0, uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    // The count comes from the stream, so it is checked against what is left before the buffer is
    // sized by it.
    bool bRead = xIn.Read(uPickupState) && xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes);
    }
    ZT_Pickup_CreateData xData;
    // Reads on from the same stream right after the physical object's bytes, and is skipped if an
    // earlier read failed.
    bRead = bRead && xData.Read(rxStream);
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Pickup %u: create data cut short; pickup unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    // A count of 0 means no physical object data came: that part is left alone and the rest is
    // still applied.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        // A refusal here returns before the pickup state and the own fields are touched.
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    Tolva_ClientEntity_PickupObject::ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject{uPickupState});
    ApplyCreateData(xData);
    return true;
}

// Copies the data into the fields and state bits. PostCreateInitialise reads the kind, team and
// at-home bit, so it has to run after this.
void ZT_ClientEntity_Pickup::ApplyCreateData(ZT_Pickup_CreateData const& rxData)
{
    m_uKind = rxData.uKind;
    m_uAmmoTypeHash = rxData.uAmmoTypeHash;
    m_uItemTypeHash = rxData.uItemTypeHash;
    m_uQuantity = rxData.uQuantity;
    m_uDropperGuid = rxData.uDropperGuid;
    m_fSpawnTime = rxData.fSpawnTime;
    for (unsigned int u = 0; u < 4; ++u)
        m_auPresentationHashes[u] = rxData.auPresentationHashes[u];
    SetStateBit(kusStateCreatedAtRunTime, rxData.bCreatedAtRunTime);
    SetStateBit(kusStateTransient, rxData.bTransient);
    // The team shares m_usStateBits with the switches: its field is cleared first, and the new
    // value is masked so that a large one cannot spill into neighbouring bits.
    m_usStateBits = static_cast<unsigned short>((m_usStateBits & ~(kuTeamMask << kuTeamShift)) | ((rxData.uTeam & kuTeamMask) << kuTeamShift));
    // Only teams 0 and 1 carry a countdown; for a higher value the rules are left alone.
    if (rxData.uTeam <= 1)
        if (ZT_GameMode* const pxRules = GameModeRules())
            pxRules->SetFlagRespawnCountdown(rxData.uTeam, rxData.fTeamFlagValue);
    SetStateBit(kusStateFlagAtHome, rxData.bFlagAtHome);
    m_iCollectibleIndex = rxData.iCollectibleIndex;
    m_iCollectibleType = rxData.iCollectibleType;
    m_bCollectibleAlwaysShown = rxData.bCollectibleAlwaysShown;
    m_fHighlightDistance = rxData.fHighlightDistance;
    m_fAdversarialHighlightDistance = rxData.fAdversarialHighlightDistance;
}

// ---- Post-create ---------------------------------------------------------------------------

void ZT_ClientEntity_Pickup::HideFoundCollectible()
{
    // Cleared first, so each early return below leaves the collectible showing.
    m_bFoundHidden = false;
    if (m_uKind != KIND_COLLECTIBLE || !IsCollectibleValid() || m_bCollectibleAlwaysShown)
        return;
    unsigned int const uBlueprint =
        ZT_ClientActor_MessageNeighbours::Get().FindCollectibleBlueprint(static_cast<unsigned int>(m_iCollectibleType), m_iCollectibleIndex);
    // A blueprint of 0 means no match for this type and index, so there is nothing to look up in
    // the profile.
    if (uBlueprint == 0 || !ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetCollectibleFound(uBlueprint))
        return;
    // Kept as a field because later client updates bring a fresh state word; ApplyClientUpdate
    // uses it to put the hidden bit back.
    m_bFoundHidden = true;
    // The present state is kept and the hidden bit added, so a dropped bit survives.
    Tolva_ClientEntity_PickupObject::ProcessClientUpdate(
        Tolva_UpdateMsgData_PickupObject{GetPickupState() | Tolva_ServerEntity_PickupObject::kuStateHidden});
    SetInvisibleFlag(true);
}

void ZT_ClientEntity_Pickup::PostCreateInitialise()
{
    // A static prop seen by a client without a local server has nothing
    // else to give it a body.
    if (m_uKind == KIND_STATIC && !Tolva_Network::IsServer() && !GetOwnPhysicsObject())
        CreatePhysicsObject(0);
    HideFoundCollectible();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (pxBlueprint)
    {
        // With no blueprint both bits keep the values they had.
        SetStateBit(kusStateSwitch, pxBlueprint->GetParameterAsBool(kuParamSwitch, false));
        SetStateBit(kusStateManual, pxBlueprint->GetParameterAsBool(kuParamManual, false));
    }
    Tolva_ClientEntity_PickupObject::PostCreateInitialise();
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    if (m_uKind == KIND_FLAG && pxBlueprint)
        InitialiseFlag(*pxBlueprint);
    CreateHighlightSkinEffect(pxBlueprint);
    if (m_uKind == KIND_WEAPON)
        AttachWeaponParts();
    if (m_uKind == KIND_EFFECT_MARKER && pxBlueprint)
    {
        Tolva_Vector_3 xPosition = ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
        xPosition.y -= pxBlueprint->GetParameterAsFloat(kuParamMarkerRaise, 0.0f);   // world +Y is down
        // A blueprint without an effect starts nothing, and the handle stays as it was.
        if (unsigned int const uEffect = pxBlueprint->GetParameterAsHash(kuParamMarkerEffect, 0))
            m_uEffectHandle = ZT_ClientPickup_Neighbours::Get().StartEffect(uEffect, xPosition, Tolva_Matrix_3x3(), false);
    }
}

void ZT_ClientEntity_Pickup::InitialiseFlag(Tolva_Blueprint const& rxBlueprint)
{
    // A flag with quantity 0 is not announced. During warm-up the notice is put off, and Update
    // gives it once warm-up ends.
    if (m_uQuantity != 0)
    {
        if (IsWarmup())
            SetStateBit(kusStateFlagNoticeDeferred, true);
        else
            ZT_ClientPickup_Neighbours::Get().AnnounceFlagStatus(*this);
    }
    SetStateBit(kusStateFlagWarned, false);
    m_fFlagReturnWarningTime = rxBlueprint.GetParameterAsFloat(kuParamWarningTime, 30.0f);
    unsigned int const uTeam = GetTeam();
    // A flag of no team still gets its warning time above, but no effects or skin.
    if (uTeam == kuNoTeam)
        return;
    // Picks the parameter set: team 1 takes entry 0, any other team entry 1.
    unsigned int const uPair = uTeam == 1 ? 0u : 1u;
    // The three hashes are kept because the effects start later, as the flag leaves or comes home.
    // A hash of 0 means no such effect.
    m_uFlagBaseEffect = rxBlueprint.GetParameterAsHash(kauParamFlagBase[uPair], 0);
    m_uFlagHomeEffect = rxBlueprint.GetParameterAsHash(kauParamFlagHome[uPair], 0);
    m_uFlagTakenEffect = rxBlueprint.GetParameterAsHash(kauParamFlagTaken[uPair], 0);
    if (HasStateBit(kusStateFlagAtHome) && m_uFlagHomeEffect != 0)
        StartHomeEffect();
    if (unsigned int const uSkin = rxBlueprint.GetParameterAsHash(kauParamFlagSkin[uPair], 0))
        GetRenderInstance().SetSkinID(uSkin, 0);
}

// Only a looping effect's handle is kept. A one-shot ends by itself, so StopEffect does not cut it
// short and client updates do not move it.
void ZT_ClientEntity_Pickup::StartFlagEffect(unsigned int uHash, bool bOnce)
{
    Tolva_Vector_3 xPosition = ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
    // World +Y is down, so subtracting raises the effect above the flag.
    xPosition.y -= kfFlagEffectRaise;
    unsigned int const uHandle = ZT_ClientPickup_Neighbours::Get().StartEffect(uHash, xPosition, Tolva_Matrix_3x3(), bOnce);
    if (!bOnce)
        m_uEffectHandle = uHandle;
}

// Overwrites the handle without stopping anything, so a caller with an effect running must stop it
// first, as ApplyFlagHome does.
void ZT_ClientEntity_Pickup::StartHomeEffect()
{
    ZT_ClientPickup_Neighbours& rxNeighbours = ZT_ClientPickup_Neighbours::Get();
    Tolva_Vector_3 const xFlag = ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Vector_3 xNormal;
    // Where ground is found in range the effect is tilted to its normal; otherwise the orientation
    // stays as constructed.
    if (rxNeighbours.FindGroundBelow(*this, xFlag, kfFlagGroundRange, xNormal))
        Tolva_Maths::OrientationFromNormal(xOrientation, xNormal);
    Tolva_Vector_3 xPosition = xFlag;
    xPosition.y -= kfFlagEffectRaise;
    m_uEffectHandle = rxNeighbours.StartEffect(m_uFlagHomeEffect, xPosition, xOrientation, false);
}

// Can be called repeatedly: the handle is zeroed, so a second call does nothing.
void ZT_ClientEntity_Pickup::StopEffect()
{
    if (m_uEffectHandle != 0)
        ZT_ClientPickup_Neighbours::Get().StopEffect(m_uEffectHandle);
    m_uEffectHandle = 0;
}

// ---- Queries --------------------------------------------------------------------------------

void ZT_ClientEntity_Pickup::SetCollected()
{
    m_fCollectedTime = Tolva_Timers::GetLocalScaledTime();
    // Needed beside the time: early in the session a pickup never collected, with a time near 0,
    // would otherwise count as just collected.
    m_bEverCollected = true;
}

bool ZT_ClientEntity_Pickup::GetCollected() const
{
    // Collected is a passing state: it lapses once kfCollectedSeconds of scaled time have gone by.
    return m_bEverCollected && Tolva_Timers::GetLocalScaledTime() - m_fCollectedTime < kfCollectedSeconds;
}

bool ZT_ClientEntity_Pickup::ShouldUseAttachment(unsigned int uAttachment) const
{
    // A pickup that still holds something uses all its attachments; the blueprint is asked only
    // for an empty one.
    if (m_uQuantity != 0)
        return true;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // Attachments count from 0 but their parameters from 1, so attachment 0 reads number 1. A
    // missing blueprint or parameter means the attachment is used.
    return !pxBlueprint || pxBlueprint->GetParameterAsBool(Tolva_ConcatenateHashID(kuParamAttachmentPrefix, uAttachment + 1, 2), true);
}

bool ZT_ClientEntity_Pickup::ShouldTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest) const
{
    bool const bExplosive = rxRequest.m_ucAttackType == ZT_ATTACK_TYPE_EXPLOSIVE;
    // The item doing the damage decides first, then the pickup's own item type, then its ammo
    // type. With all three 0 no type is looked up and the kind alone decides.
    unsigned int const uGoverning = rxRequest.m_uItemHash ? rxRequest.m_uItemHash : (m_uItemTypeHash ? m_uItemTypeHash : m_uAmmoTypeHash);
    ZT_ItemType const* const pxType = uGoverning ? ZT_ItemTypeStore::GetItemType(uGoverning) : nullptr;
    // Only blasts set off what cannot detonate.
    if (pxType && !pxType->HasComponent(ZT_ITEMCOMPONENT_EXPLOSIVE) && !bExplosive)
        return false;
    // Collectibles refuse all damage, blasts included, while a supply pouch takes blasts only. For
    // example, a blast on a weapon whose type has no explosive component passes the test above and
    // returns true here.
    if (m_uKind == KIND_COLLECTIBLE)
        return false;
    if (m_uKind == KIND_SUPPLY_POUCH)
        return bExplosive;
    return true;
}

unsigned int ZT_ClientEntity_Pickup::GetSupplyPouchBPHashID() const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    if (!pxBlueprint)
        return 0;
    // The parameter used when the difficulty matches none of the cases below.
    unsigned int uParameter = 0x10733CA9u;
    switch (ZT_Settings::GetDifficulty().GetDifficultyHashID())
    {
    case ZT_Difficulty::kuEasy: uParameter = 0x4ED68276u; break;
    case ZT_Difficulty::kuHard: uParameter = 0x4ED7DF5Fu; break;
    case ZT_Difficulty::kuMedium: uParameter = 0x0117E0E9u; break;
    case ZT_Difficulty::kuAuthenticPlus: uParameter = 0xC8048B70u; break;
    default: break;
    }
    return pxBlueprint->GetParameterAsHash(uParameter, 0);
}

// While this bit is set, ApplyClientUpdate holds the flag's pose; the flag-returned message clears
// it.
void ZT_ClientEntity_Pickup::MarkFlagReturnPending(unsigned int uHolderGuid)
{
    SetStateBit(kusStateFlagReturnPending, true);
    m_uTransientHolderGuid = uHolderGuid;
}

void ZT_ClientEntity_Pickup::OnFlagPickedUp(bool bStopBaseEffects)
{
    // The rules either stop every flag base effect or are told which team's flag went and its base
    // effect. The flag's own effect is stopped below even without rules.
    if (ZT_GameMode* const pxRules = GameModeRules())
    {
        if (bStopBaseEffects)
            pxRules->StopAllFlagBasePFX();
        else
            pxRules->OnFlagPickedUp(GetTeam(), m_uFlagBaseEffect);
    }
    StopEffect();
}

// ---- Pouch ----------------------------------------------------------------------------------

void ZT_ClientEntity_Pickup::SendSupplyPouchItemsDeterminedMsg(ZT_Pickup_PouchEntry const* pxItems, unsigned int uCount)
{
    m_axPouch.clear();
    // Null items count as none, and the count is capped at what one message may carry.
    unsigned int const uRead = pxItems ? (uCount < ZT_Pickup_PouchContents::kuMaxEntries ? uCount : ZT_Pickup_PouchContents::kuMaxEntries) : 0u;
    // Entries of quantity 0 are dropped, though they still use up places under the cap. Inserting
    // at the front reverses the order: A, B, C is kept as C, B, A.
    for (unsigned int u = 0; u < uRead; ++u)
        if (pxItems[u].uQuantity != 0)
            m_axPouch.insert(m_axPouch.begin(), ZT_Pickup_PouchEntry{pxItems[u].uItemHash, -1.0f, pxItems[u].uQuantity});
    // Set before the message is built, so the contents count as determined here even if no message
    // can be made.
    m_bPouchItemsDetermined = true;
    ZT_Pickup_PouchContents xContents;
    // An entry without an item hash stays in the local pouch but is not sent.
    for (ZT_Pickup_PouchEntry const& rxEntry : m_axPouch)
        if (rxEntry.uItemHash != 0)
            xContents.axEntries.push_back(rxEntry);
    std::vector<unsigned char> aucPayload;
    xContents.Write(aucPayload);
    unsigned int const uBytes = static_cast<unsigned int>(aucPayload.size());
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(ZT_Pickup_PouchContents::kusMsgID, uBytes, kusClassID, nullptr);
    // A message without a data buffer is acceptable only for an empty payload; otherwise it is
    // destroyed here, since it will not be sent.
    if (!pxMessage || (uBytes && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    std::memcpy(pxMessage->pData, aucPayload.data(), uBytes);
    pxMessage->uTargetGuid = Tolva_Entity::GetGuid();
    pxMessage->uEntityGuid = Tolva_Entity::GetGuid();
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
}

// ---- Frame ------------------------------------------------------------------------------------

void ZT_ClientEntity_Pickup::Update()
{
    Tolva_ClientEntity_PickupObject::Update();
    UpdateHighlightSkinEffect();
    ZT_ClientEntity_PhysicalObject::Update();
    // The threaded pass must not ask the actor for its pose (the answer is
    // cached on the actor): it reads this copy.
    ZT_ClientEntity_Actor const* const pxLocal = LocalActor();
    // When false, ThreadedUpdate skips the range test and the last result stands.
    m_bLocalActorSeen = pxLocal != nullptr;
    if (pxLocal)
    {
        m_xLocalActorPosition = pxLocal->GetCurrentPosition();
        m_fLocalScopeZoom = ZT_ClientPickup_Neighbours::Get().GetLocalScopeZoom();
    }
    // The bit is cleared before the notice, so the notice is given once, in the first frame after
    // warm-up.
    if (HasStateBit(kusStateFlagNoticeDeferred) && !IsWarmup())
    {
        SetStateBit(kusStateFlagNoticeDeferred, false);
        ZT_ClientPickup_Neighbours::Get().AnnounceFlagStatus(*this);
    }
    if (m_uKind == KIND_FLAG)
        UpdateFlagWarning();
}

void ZT_ClientEntity_Pickup::UpdateFlagWarning()
{
    // Written as a negated comparison, so a warning time of 0, below 0 or NaN all switch the
    // warning off.
    if (HasStateBit(kusStateFlagAtHome) || HasStateBit(kusStateFlagWarned) || !(m_fFlagReturnWarningTime > 0.0f))
        return;
    // The time is counted from the spawn time in the create data, on the local scaled clock.
    if (!(Tolva_Timers::GetLocalScaledTime() - m_fSpawnTime > m_fFlagReturnWarningTime))
        return;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    float const fReturnTime = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuParamReturnTime, 60.0f) : 60.0f;
    // Both times are rounded up to whole seconds before subtracting. With the defaults, 60 - 30
    // gives 30; 45.5 and 30.2 give 46 - 31 = 15.
    int const iSeconds = static_cast<int>(std::ceil(fReturnTime)) - static_cast<int>(std::ceil(m_fFlagReturnWarningTime));
    if (iSeconds > 0)
    {
        bool const bOwnTeam = ZT_ClientPickup_Neighbours::Get().GetLocalPlayerTeam() == GetTeam();
        ZT_ClientPickup_Neighbours::Get().QueueNotification(bOwnTeam ? kuNoticeOwnFlagReturning : kuNoticeEnemyFlagReturning, iSeconds);
    }
    // Set even when no seconds were left to announce, so the test does not run again each frame.
    SetStateBit(kusStateFlagWarned, true);
}

void ZT_ClientEntity_Pickup::ThreadedUpdate()
{
    ZT_ClientEntity_PhysicalObject::ThreadedUpdate();
    if (m_bLocalActorSeen)
    {
        bool const bAdversarial = ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode());
        // Zooming in lengthens the range in proportion: a distance of 10 at zoom 2 reaches 20.
        float const fDistance = (bAdversarial ? m_fAdversarialHighlightDistance : m_fHighlightDistance) * m_fLocalScopeZoom;
        Tolva_Vector_3 const xOffset = m_xLocalActorPosition - ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
        // Squares are compared to save a root. At range 20 the limit is 400, so an offset of (12,
        // 0, 16), which gives exactly 400, is still in range.
        m_bOutOfHighlightRange = xOffset.Dot(xOffset) > fDistance * fDistance;
    }
    // The pose is copied on the first pass and then only while moving, so a resting pickup keeps
    // giving out one steady pose.
    if (!m_bRenderPoseSet || IsCurrentlyMoving())
    {
        m_xRenderPosition = ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
        m_xRenderOrientation = ZT_ClientEntity_PhysicalObject::GetCurrentOrientation();
        m_bRenderPoseSet = true;
    }
}

// Gives the pose copied by ThreadedUpdate, or the physical object's before the first copy. Code in
// this class that needs the live position calls the physical object's version by name.
Tolva_Vector_3 const& ZT_ClientEntity_Pickup::GetCurrentPosition() const
{
    return m_bRenderPoseSet ? m_xRenderPosition : ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
}

Tolva_Matrix_3x3 const& ZT_ClientEntity_Pickup::GetCurrentOrientation() const
{
    return m_bRenderPoseSet ? m_xRenderOrientation : ZT_ClientEntity_PhysicalObject::GetCurrentOrientation();
}

// ---- Messages ---------------------------------------------------------------------------------

bool ZT_ClientEntity_Pickup::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgShow:
        SetInvisibleFlag(false);
        return true;
    case kusMsgClientUpdate:
        ApplyClientUpdate(*pxMessage);
        return true;
    case kusMsgCreate:
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    case kusMsgFlagReturned:
        if (m_uKind == KIND_FLAG)
        {
            // Clearing the pending bit does not release the pose: m_bFlagReturned, set next, holds
            // it in the same test in ApplyClientUpdate.
            SetStateBit(kusStateFlagReturnPending, false);
            m_bFlagReturned = true;
            if (ZT_GameMode* const pxRules = GameModeRules())
                pxRules->OnFlagReturnedToBase(GetTeam());
        }
        // Passed on for every kind, as the flag handling above does not use the message up.
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    case ZT_Pickup_PouchContents::kusMsgID:
        ApplyPouchContents(*pxMessage);
        return true;
    case ZT_Pickup_ZeroQuantity::kusMsgID:
        ApplyQuantity(*pxMessage);
        return true;
    default:
        // The engine's pickup handler is asked first; the game physical object sees the message
        // only if that one declines it.
        return Tolva_ClientEntity_PickupObject::HandleMessage(pxMessage) || ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

void ZT_ClientEntity_Pickup::ApplyClientUpdate(Tolva_Message const& rxMessage)
{
    typedef ZT_Message_Pickup_ClientUpdate M;
    // A short message is refused before any field changes; a longer one is accepted and its extra
    // bytes are ignored.
    if (!rxMessage.pData || rxMessage.uDataSize < M::kuBytes)
        return Refuse(Tolva_Entity::GetGuid(), rxMessage);
    // The payload may lie anywhere in a receive buffer: copy it out.
    M xUpdate;
    std::memcpy(static_cast<void*>(&xUpdate), rxMessage.pData, sizeof xUpdate);
    // A flag on its way back, or already returned, must not be pulled about by poses from updates,
    // so the call below is told not to take them.
    bool const bHoldPose = m_uKind == KIND_FLAG && (m_bFlagReturned || HasStateBit(kusStateFlagReturnPending));
    ZT_ClientEntity_PhysicalObject::ProcessClientUpdate(xUpdate.xPhysicalObject, rxMessage.fTime, !bHoldPose);
    // Only the hidden and dropped bits are taken from the message; any others are masked off.
    unsigned int uState = xUpdate.uPickupState & (Tolva_ServerEntity_PickupObject::kuStateHidden | Tolva_ServerEntity_PickupObject::kuStateDropped);
    // The server does not set the hidden bit for a collectible this player has already found, so
    // it is added again on each update.
    if (m_bFoundHidden)
        uState |= Tolva_ServerEntity_PickupObject::kuStateHidden;
    Tolva_ClientEntity_PickupObject::ProcessClientUpdate(Tolva_UpdateMsgData_PickupObject{uState});
    if (m_bFoundHidden)
        SetInvisibleFlag(true);
    if (m_uKind == KIND_FLAG)
        ApplyFlagHome(xUpdate);
    // Tested after ApplyFlagHome, which may have stopped the effect or started another, so the
    // handle used is the current one.
    if (m_uEffectHandle != 0)
    {
        if (m_uKind == KIND_EFFECT_MARKER && IsInvisible())
            StopEffect();
        else
            ZT_ClientPickup_Neighbours::Get().MoveEffect(m_uEffectHandle, ZT_ClientEntity_PhysicalObject::GetCurrentPosition());
    }
}

void ZT_ClientEntity_Pickup::ApplyFlagHome(ZT_Message_Pickup_ClientUpdate const& rxUpdate)
{
    // Read before the bit is overwritten: the work below hangs on the change, so repeated updates
    // with the same value do nothing more.
    bool const bWasHome = HasStateBit(kusStateFlagAtHome);
    bool const bHome = rxUpdate.ucFlagAtHome != 0;
    SetStateBit(kusStateFlagAtHome, bHome);
    ZT_ClientPickup_Neighbours& rxNeighbours = ZT_ClientPickup_Neighbours::Get();
    ZT_GameMode const& rxRules = ZT_Settings::GetGameModeRules();
    if (bHome && !bWasHome)
    {
        // Ends whatever was running before the home effect takes over the handle.
        StopEffect();
        if (m_uFlagHomeEffect != 0)
            StartHomeEffect();
        if (ZT_GameMode::IsFlagBased(rxRules.GetMode()))
        {
            // The holder's guid is lent to the field just for the notice and reset right after, so
            // it does not linger as a stale holder.
            m_uTransientHolderGuid = rxUpdate.uFlagHolderGuid;
            rxNeighbours.TellFlagReturned(*this);
            m_uTransientHolderGuid = kuNoGuid;
        }
    }
    else if (!bHome && bWasHome && rxRules.GetMode() == GAMEMODE_TOUCH_THE_FLAG)
    {
        // Reached only in touch-the-flag mode; in other modes leaving home changes just the
        // at-home bit.
        StopEffect();
        rxNeighbours.TellFlagTaken(*this);
        OnFlagPickedUp(false);
        // Started after OnFlagPickedUp, which stops the flag's running effect. As a one-shot it
        // leaves the handle at 0.
        if (m_uFlagTakenEffect != 0)
            StartFlagEffect(m_uFlagTakenEffect, true);
        // A machine that is also the server does not start the timer from here.
        if (!Tolva_Network::IsServer())
            if (ZT_GameMode* const pxRules = GameModeRules())
                pxRules->StartFlagRespawnTimer(GetTeam());
    }
}

void ZT_ClientEntity_Pickup::ApplyPouchContents(Tolva_Message const& rxMessage)
{
    ZT_Pickup_PouchContents xContents;
    // Missing data is passed as 0 bytes whatever size is stated. A refused message leaves the
    // pouch as it was, since clearing comes after the read.
    if (!xContents.Read(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
        return Refuse(Tolva_Entity::GetGuid(), rxMessage);
    m_axPouch.clear();
    // Inserting at the front reverses what was read: C, B, A is kept as A, B, C.
    for (ZT_Pickup_PouchEntry const& rxEntry : xContents.axEntries)
        m_axPouch.insert(m_axPouch.begin(), rxEntry);
}

void ZT_ClientEntity_Pickup::ApplyQuantity(Tolva_Message const& rxMessage)
{
    ZT_Pickup_ZeroQuantity xQuantity;
    if (!xQuantity.Read(rxMessage.pData, rxMessage.pData ? rxMessage.uDataSize : 0u))
        return Refuse(Tolva_Entity::GetGuid(), rxMessage);
    // Any quantity is accepted, not just 0. It is stored before RefreshMagazine, so the refresh
    // finds the new value in place.
    m_uQuantity = xQuantity.uQuantity;
    RefreshMagazine();
}

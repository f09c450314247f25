/*
 * Builds the server half of an actor, loads its tuning from blueprints and answers for its role,
 * posture and aim. Construction lists the actor under its GUID and sets default flags and health
 * before a blueprint is set; Create can then apply another blueprint and makes the brain last.
 * Much of the work on physics, animation, reactions and the client half goes through one
 * replaceable ZT_Actor_Neighbours object, several of whose default answers are defined here.
 * Stance changes go through SetStance, which sends an AI actor that falls into GoDown, and from
 * there to a reaction or to death by damage.
 */
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_BrainInterface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_PhysicsObjectHandler.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_MultiThreadSystem.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <new>

namespace ZT_ServerEntity_Actor_Local
{
namespace
{
ZT_Actor_Neighbours g_xDefaultNeighbours;
// Never null: it starts at the default object and Install turns null back into that object, so Get
// can dereference it without a check.
ZT_Actor_Neighbours* g_pxNeighbours = &g_xDefaultNeighbours;

// The constructor assigns this as the whole first flag word. InitialiseBlueprintFlags later
// changes only the bits listed in kaxFlagParams.
constexpr unsigned int kuConstructionFlags = (1u << 0) | (1u << 13) | ZT_ServerEntity_Actor::kuFlagCountsAsEnemy;
constexpr unsigned int kuEnemyTypeBlueprintType = 0xAB844762u;
// Not a slot to equip but a marker: ChooseOnHandSlot answers it by picking from the unique items
// the actor holds.
constexpr unsigned int kuSlotMostRecent = 7;

struct FloatParam
{
    unsigned int uHash;
    float fDefault;
};
// Ties one blueprint bool to one bit. bSecondWord selects m_uFlags2 instead of m_uFlags, so the
// same uBit means different things in the two words.
struct FlagParam
{
    unsigned int uHash;
    bool bDefault;
    bool bSecondWord;
    unsigned int uBit;
};
// Two entries, 0x47FE2028 and 0xEF321B57, default to true. When the defaults apply, those two bits
// are set and the other six are cleared.
constexpr FlagParam kaxFlagParams[] = {
    {0xE1CF125Au, false, true, 1u << 12},  {0x8A848F30u, false, false, ZT_ServerEntity_Actor::kuFlagExternalControl},
    {0x05FDB2B3u, false, true, ZT_ServerEntity_Actor::kuFlag2VIP},  {0xFAA98B2Eu, false, true, 1u << 27},
    {0x67AB52CDu, false, true, 1u << 30},  {0x47FE2028u, true, true, 1u << 31},
    {0x3659C0A9u, false, true, ZT_ServerEntity_Actor::kuFlag2BodyAlertRange},  {0xEF321B57u, true, false, ZT_ServerEntity_Actor::kuFlagStaysThroughCutscenes},
};

float Clamped(float f) { return f < -1.0f ? -1.0f : f > 1.0f ? 1.0f : f; }
// A NaN component would pass a plain clamp and reach every reader: it is refused.
bool IsFinite(Tolva_Vector_3 const& x) { return __builtin_isfinite(x.x) && __builtin_isfinite(x.y) && __builtin_isfinite(x.z); }
} // namespace
} // namespace ZT_ServerEntity_Actor_Local

// Only the pointer is kept, so the installed object must outlive its use here. Passing null brings
// the default object back.
void ZT_Actor_Neighbours::Install(ZT_Actor_Neighbours* pxNeighbours)
{
    using namespace ZT_ServerEntity_Actor_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

ZT_Actor_Neighbours& ZT_Actor_Neighbours::Get() { return *ZT_ServerEntity_Actor_Local::g_pxNeighbours; }

// Bit n is set when slot n holds a unique item, so slots 0 and 2 give 5. ChooseOnHandSlot tests
// the same bit layout.
unsigned int ZT_Actor_Neighbours::GetUniqueItemSlots(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Inventory_Interface const& rxInventory = rxActor.GetInventory();
    unsigned int uSlots = 0;
    for (unsigned int uSlot = 0; uSlot < 3; ++uSlot)
        if (rxInventory.HasUniqueItem(static_cast<ZT_EINVENTORYSLOT>(uSlot)))
            uSlots |= 1u << uSlot;
    return uSlots;
}

// Gives -1 when there is no equipment to ask. SwapOnHandToSlot ignores negative slots, so this
// answer can be handed to it unchecked.
int ZT_Actor_Neighbours::GetLastOnHandSlot(ZT_ServerEntity_Actor const& rxActor) const
{
    ZT_Equipment_Interface const& rxEquipment = rxActor.GetEquipment(0);
    return rxActor.GetEquipmentCount() && rxEquipment.Exists() ? static_cast<int>(rxEquipment.LastUsedOnHandSlot()) : -1;
}

void ZT_Actor_Neighbours::SwapOnHandToSlot(ZT_ServerEntity_Actor& rxActor, int iSlot)
{
    if (rxActor.GetEquipmentCount() && iSlot >= 0)
        rxActor.GetEquipment(0).SwapOnHandToSlot(static_cast<unsigned int>(iSlot));
}

// Does nothing for an item that is already stowed, so repeated calls do not start a second stow.
void ZT_Actor_Neighbours::StowCurrentItem(ZT_ServerEntity_Actor& rxActor)
{
    if (rxActor.GetEquipmentCount() && !rxActor.GetEquipment(0).IsCurrentStowed())
        rxActor.GetEquipment(0).StowCurrent(false);
}

// Sequence 0 stands for no sequence and is reported as not playing, as is any sequence on an actor
// without a brain.
bool ZT_Actor_Neighbours::BrainPlaysSequence(ZT_ServerEntity_Actor const& rxActor, unsigned int uSequence) const
{
    Kovo_Brain const* const pxBrain = rxActor.GetBrain();
    return pxBrain && uSequence != 0 && !pxBrain->AnimSequenceIsFinished(uSequence);
}

// The -1 keeps "no project brain" apart from a real alert state of 0.
int ZT_Actor_Neighbours::GetBrainAnimAlertState(ZT_ServerEntity_Actor const& rxActor) const
{
    Kovo_Project_Brain const* const pxBrain = rxActor.GetProjectBrain();
    return pxBrain ? static_cast<int>(pxBrain->GetAnimAlertState()) : -1;
}

// Only active, living AI actors with a project brain are counted. States 1, 3 and 2 give 3, and
// with nobody to count the answer is 0, the same as when everyone counted is at state 0.
unsigned int ZT_Actor_Neighbours::GetHighestAIAlertState() const
{
    unsigned int uHighest = 0;
    ZT_ServerEntity_Actor::GetList().ForEach([&uHighest](ZT_ServerEntity_Actor* pxActor) {
        Kovo_Project_Brain const* const pxBrain = pxActor->GetProjectBrain();
        if (pxBrain && pxActor->IsAIActor() && pxActor->IsEntityActive() && pxActor->GetHealth() > 0.0f)
            uHighest = std::max(uHighest, pxBrain->GetAnimAlertState());
    });
    return uHighest;
}

void ZT_Actor_Neighbours::UpdateBestKnowledge(ZT_ServerEntity_Actor& rxActor)
{
    Kovo_Project_Brain* const pxBrain = rxActor.GetProjectBrain();
    if (ZT_Knowledge_System_Actor* const pxKnowledge = pxBrain ? pxBrain->GetKnowledgeSystem() : nullptr)
        pxKnowledge->UpdateBestKnowledge();
}

// The list is a local static, built on first use, so it exists for any caller however early.
// Actors enter it in their constructor and leave it in their destructor.
Tolva_EntityHashTable<ZT_ServerEntity_Actor>& ZT_ServerEntity_Actor::GetList()
{
    static Tolva_EntityHashTable<ZT_ServerEntity_Actor> s_xList;
    return s_xList;
}

ZT_ServerEntity_Actor* ZT_ServerEntity_Actor::FindActor(unsigned int uGuid) { return GetList().FindEntity(uGuid, true); }

ZT_ServerEntity_Actor* ZT_ServerEntity_Actor::FindActor(unsigned int uGuid, Tolva_EntityFindCache& rxCache)
{
    return GetList().FindEntity(uGuid, true, rxCache);
}

// -------------------------------------------------------------------------
// Construction.

ZT_ServerEntity_Actor::ZT_ServerEntity_Actor(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid), ZT_ServerEntity_PhysicalObject(usClassID, uGuid)
{
    using namespace ZT_ServerEntity_Actor_Local;
    // Listed first, so the neighbour calls further down already work with an actor that is in the
    // list, though it is still only partly built.
    GetList().AddEntity(this);
    Tolva_RandomGenerator& rxRandom = Tolva_Random::s_xSharedGenerator;
    // The shift drops the generator's lowest bit before the range is cut: a raw 13 becomes 6, and
    // 6 & 3 gives 2. The three draws share one generator, so adding, removing or reordering one
    // changes the values drawn after it.
    m_iMeleeVariant = static_cast<int>((rxRandom.Step() >> 1) & 3u);
    // The remainder of 101 gives 0 to 100 with both ends included.
    m_iReviveVariation = static_cast<int>((rxRandom.Step() >> 1) % 101u);
    m_ucVariation = static_cast<unsigned char>((rxRandom.Step() >> 1) & 0xFFu);
    m_uFlags = kuConstructionFlags;
    m_uFlags2 = kuFlag2Visible;
    SetPhysicalObjectFlags(GetPhysicalObjectFlags() | 1u);
    // InitialiseFromBlueprint copies the current health into m_fHealthLastSeen, so health must
    // hold a value before a blueprint is applied.
    SetMaxHealth(100.0f);
    SetHealth(100.0f);
    // The result is remembered because SetStance sends collision settings only to actors that have
    // a handler.
    m_bPhysicsHandler = g_pxNeighbours->CreatePhysicsHandler(*this);
    if (m_bPhysicsHandler)
        g_pxNeighbours->ResetPhysicsHandler(*this, GetDefaultCollisionDescriptor());
    m_xAnimSaveData.Reset();
    SetBlueprint(kuKindHash, GetBlueprintHash());
    InitialiseLightSampling();
    // The flag is raised here and in the destructor, so both a new actor and a lost one ask for a
    // refresh.
    s_bBVHRefreshRequired = true;
}

// The transform, sample and luminance buffers only get capacity and stay empty, so filling them up
// to kuLightSampleBones entries does not reallocate. The weights and the excluded bones get their
// contents here.
void ZT_ServerEntity_Actor::InitialiseLightSampling()
{
    // Keep the number of values equal to kuLightExcludedBones. Too many will not compile, but too
    // few are silently padded with zeros, which repeats bone 0.
    static constexpr unsigned int kauExcluded[kuLightExcludedBones] = {0, 3, 6, 8, 11, 13, 14, 15, 16, 18, 20, 21, 23, 24, 25, 26};
    for (std::vector<Tolva_Animation_Matrix4>& raxBuffer : m_xLightSampling.axBoneTransforms)
        raxBuffer.reserve(kuLightSampleBones);
    m_xLightSampling.auSampleValues.reserve(kuLightSampleBones);
    m_xLightSampling.afLuminance.reserve(kuLightSampleBones);
    m_xLightSampling.afSampleWeights.assign(kuLightSampleBones, 1.0f);
    m_xLightSampling.auExcludedBones.assign(kauExcluded, kauExcluded + kuLightExcludedBones);
}

// The client half's answer is preferred when that half exists. Without it the eyes are estimated
// from the server's own position and orientation.
void ZT_ServerEntity_Actor::GetEyesPosition(Tolva_Vector_3& rxOut) const
{
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid()))
    {
        pxClient->GetEyesPosition(rxOut);
        return;
    }
    // The approximation receives the position only through rxOut, so it has to be written before
    // the call.
    rxOut = GetPosition();
    ZT_ClientEntity_Actor::GetApproximateEyesPosition(nullptr, GetOrientation(), rxOut);
}

// Uses the same choice between client half and estimate as GetEyesPosition.
void ZT_ServerEntity_Actor::GetChestPosition(Tolva_Vector_3& rxOut) const
{
    if (ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(GetGuid()))
    {
        pxClient->GetChestPosition(rxOut);
        return;
    }
    rxOut = GetPosition();
    ZT_ClientEntity_Actor::GetApproximateChestPosition(nullptr, GetOrientation(), rxOut);
}

ZT_ServerEntity_Actor::~ZT_ServerEntity_Actor()
{
    using namespace ZT_ServerEntity_Actor_Local;
    // A living player that goes (a level ends, a player leaves) is no
    // target any more: the vision store would keep a record under a guid
    // that names nothing, or the next entity to take it.
    if (m_bRegisteredAsAITarget)
        Kovo_Project_System::UnregisterTarget(GetGuid());
    // The anchor point is told to let go of this actor, or it would go on naming one that no
    // longer exists. kuNoGuid means no anchor is held.
    if (m_uAnchorPointGuid != kuNoGuid)
        g_pxNeighbours->ClearAnchorPointActor(m_uAnchorPointGuid, *this);
    // This body runs before the members and base classes are destroyed, so the actor leaves the
    // multithread list, the BVH and the GUID list while its GUID can still be read.
    Tolva_Entity_MultiThreadSystem::RemoveFromList(this);
    s_bBVHRefreshRequired = true;
    RemoveFromBVH(this);
    GetList().InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* ZT_ServerEntity_Actor::Create(unsigned int uGuid) { return Create(uGuid, 0, 0); }

// Returns null when the allocation fails. With a construct override installed, its result is
// returned as it is: the blueprint, spawn value and brain steps below are not applied to it.
Tolva_Entity_Server* ZT_ServerEntity_Actor::Create(unsigned int uGuid, unsigned int uBlueprintHash, unsigned int uValue)
{
    if (s_pfnConstructOverride)
        return s_pfnConstructOverride(kusClassID, uGuid);
    ZT_ServerEntity_Actor* const pxActor = new (std::nothrow) ZT_ServerEntity_Actor(kusClassID, uGuid);
    if (!pxActor)
        return nullptr;
    // Hash 0 means no override, and the blueprint set by the constructor stays.
    if (uBlueprintHash)
        pxActor->SetBlueprint(pxActor->GetBlueprintTypeHash(), uBlueprintHash);
    pxActor->m_uSpawnValue = uValue;
    // The brain comes last, so it is created for an actor whose blueprint and spawn value are
    // already final.
    pxActor->CreateAndInitialiseBrain();
    return pxActor;
}

// The interface is made before either kind of brain because both are constructed on it. If it
// cannot be allocated there is no brain, and null is returned.
Kovo_Brain* ZT_ServerEntity_Actor::CreateBrain()
{
    ZT_Actor_BrainInterface* const pxInterface = new (std::nothrow) ZT_Actor_BrainInterface(*this);
    SetBrainInterface(pxInterface);
    if (!pxInterface)
        return nullptr;
    // A test's recorder may make a brain of its own; the game's is the
    // actor brain.
    m_bProjectBrain = false;
    if (Kovo_Brain* pxBrain = ZT_Actor_Neighbours::Get().CreateBrain(*this, *pxInterface))
        return pxBrain;
    Kovo_Project_Brain* const pxBrain = new (std::nothrow) Kovo_Project_Brain(pxInterface);
    // True only when the brain really is a Kovo_Project_Brain. It was cleared before the neighbour
    // was asked, so a brain supplied from there is not marked as one.
    m_bProjectBrain = pxBrain != nullptr;
    return pxBrain;
}

// The cast is unchecked and relies on CreateBrain, which sets a ZT_Actor_BrainInterface. A null
// interface stays null, so callers have to test the result.
ZT_Actor_BrainInterface* ZT_ServerEntity_Actor::GetActorBrainInterface() const { return static_cast<ZT_Actor_BrainInterface*>(GetBrainInterface()); }

// Builds a wake message addressed to this actor and hands it straight to HandleMessage, so waking
// takes the same path as a message that was received. The message is destroyed as soon as the
// handler returns.
void ZT_ServerEntity_Actor::WakeBrain()
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgWakeBrain, 8, GetClassID(), nullptr);
    if (!pxMessage)
        return;
    static_cast<unsigned char*>(pxMessage->pData)[4] = 0;
    pxMessage->uTargetGuid = GetGuid();
    pxMessage->uEntityGuid = GetGuid();
    HandleMessage(pxMessage);
    Tolva_Network::DestroyMessage(pxMessage);
}

bool ZT_ServerEntity_Actor::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || ZT_ServerEntity_PhysicalObject::IsBaseOrDerivativeOf(usClassID);
}

// -------------------------------------------------------------------------
// Blueprint.

void ZT_ServerEntity_Actor::ResetPostBulletCamInvulnerability()
{
    // Uses the same parameter and default as InitialiseFromBlueprint, so a reset restores the
    // loaded value. A blueprint that cannot be found also gives 1.0.
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(GetBlueprintTypeHash(), GetBlueprintHash());
    m_fPostBulletCamInvulnerability = pxBlueprint ? pxBlueprint->GetParameterAsFloat(0x98BEF1D6u, 1.0f) : 1.0f;
}

void ZT_ServerEntity_Actor::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    Tolva_Blueprint const& b = rxBlueprint;
    m_fPostBulletCamInvulnerability = b.GetParameterAsFloat(0x98BEF1D6u, 1.0f);
    m_fIncapacitationDuration = b.GetParameterAsFloat(0x972806B9u, 20.0f);
    static constexpr ZT_ServerEntity_Actor_Local::FloatParam kaxKept[4] = {
        {0xCA24F0EDu, 100.0f}, {0x05F6D915u, 15.0f}, {0xB800FC3Bu, 30.0f}, {0x16CE3877u, 40.0f}};
    for (unsigned int u = 0; u < 4; ++u)
        m_afKeptTuning[u] = b.GetParameterAsFloat(kaxKept[u].uHash, kaxKept[u].fDefault);
    m_fReviveDuration = b.GetParameterAsFloat(0x19D5C472u, 10.0f);
    m_afReviveTuning[0] = b.GetParameterAsFloat(0x3B6B2AA2u, 2.0f);
    m_afReviveTuning[1] = b.GetParameterAsFloat(0xE10DE20Bu, 1.0f);
    m_afReviveTuning[2] = b.GetParameterAsFloat(0xD57F205Au, 5.0f);
    m_fHealthLastSeen = GetHealth();
    // KillByLastAttacker uses this value as the damage it deals.
    m_fMaximumHealth = b.GetParameterAsFloat(kuParamMaxHealth, 100.0f);
    m_uActorHash = b.GetParameterAsHash(0x85595743u, 0);
    m_uNationality = static_cast<unsigned int>(b.GetParameterAsInt(kuParamNationality, 6));
    InitialiseBlueprintFlags(b);
    SetEnemyType(static_cast<unsigned char>(FindEnemyType(b.GetParameterAsHash(0xC1281540u, 0))));
    m_bBlueprintBool = b.GetParameterAsBool(0x784C5589u, false);
    InitialiseEnemyTypeHashes(b);
    m_auAppearanceHashes[1] = b.GetParameterAsHash(0x97D7B3B8u, 0x0033155Fu);
    m_auAppearanceHashes[2] = b.GetParameterAsHash(0xE3B7E176u, 0);
    m_iAppearanceInteger = b.GetParameterAsInt(0x0588BDBCu, 0);
    // Must follow InitialiseBlueprintFlags, which sets or clears the external control bit read
    // here.
    ZT_Actor_Neighbours::Get().SetExternalControlPhysics(*this, (m_uFlags & kuFlagExternalControl) != 0);
}

void ZT_ServerEntity_Actor::InitialiseBlueprintFlags(Tolva_Blueprint const& rxBlueprint)
{
    for (ZT_ServerEntity_Actor_Local::FlagParam const& rxParam : ZT_ServerEntity_Actor_Local::kaxFlagParams)
    {
        unsigned int& ruWord = rxParam.bSecondWord ? m_uFlags2 : m_uFlags;
        bool const bSet = rxBlueprint.GetParameterAsBool(rxParam.uHash, rxParam.bDefault);
        // The bit is cleared as well as set, so applying a second blueprint does not leave flags
        // behind from the first.
        ruWord = bSet ? (ruWord | rxParam.uBit) : (ruWord & ~rxParam.uBit);
    }
}

// The blueprint's own pair is used only when both hashes are non-zero. A single one is ignored and
// both are taken from the enemy type's blueprint. If that is not found either, the stored hashes
// stay as they were.
void ZT_ServerEntity_Actor::InitialiseEnemyTypeHashes(Tolva_Blueprint const& rxBlueprint)
{
    unsigned int const uA = rxBlueprint.GetParameterAsHash(0x4DDC676Cu, 0);
    unsigned int const uB = rxBlueprint.GetParameterAsHash(0x4DDE4A0Au, 0);
    if (uA && uB)
    {
        m_auEnemyTypeHashes[0] = uA;
        m_auEnemyTypeHashes[1] = uB;
        return;
    }
    // The same parameter that InitialiseFromBlueprint passes to FindEnemyType, used here as the
    // blueprint's hash.
    unsigned int const uName = rxBlueprint.GetParameterAsHash(0xC1281540u, 0);
    Tolva_Blueprint const* const pxEnemyType = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_ServerEntity_Actor_Local::kuEnemyTypeBlueprintType, uName);
    if (!pxEnemyType)
        return;
    m_auEnemyTypeHashes[0] = pxEnemyType->GetParameterAsHash(0xBF738AB0u, 0);
    m_auEnemyTypeHashes[1] = pxEnemyType->GetParameterAsHash(0xB6EB03F2u, 0);
}

// -------------------------------------------------------------------------
// Role.

unsigned int ZT_ServerEntity_Actor::GetAllegianceID() const
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // AI actors in any mode, and players outside adversarial modes, keep the allegiance of the
    // base class.
    if (IsAIActor() || !ZT_GameMode::IsAdversarialMP(uMode))
        return ZT_ServerEntity_PhysicalObject::GetAllegianceID();
    // Without teams each player is a side of their own, so the GUID of the player info serves as
    // the allegiance.
    if (!ZT_GameMode::IsTeamBased(uMode))
        return m_uPlayerInfoGuid;
    // A player whose info cannot be found falls back to the base class's allegiance.
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
    return pxInfo ? pxInfo->GetMultiplayerTeam() : ZT_ServerEntity_PhysicalObject::GetAllegianceID();
}

float ZT_ServerEntity_Actor::GetHealthPerSegment() const
{
    // 20 is only the starting value. The settings call takes it by reference and may change it.
    float fSegment = 20.0f;
    ZT_Settings::ApplyAMPPlayerHealthServerSettings(fSegment);
    return fSegment;
}

void ZT_ServerEntity_Actor::InitialiseCharacterSkillTreePerks()
{
    ZT_ServerEntity_PlayerInfo const* const pxInfo = ZT_ServerEntity_PlayerInfo::s_xList.FindEntity(m_uPlayerInfoGuid, true);
    if (!pxInfo)
        return;
    // The reset has to come before the loop because ApplyPerk adds to the floats. Two type 12
    // perks worth 0.25 each give 1.5; without the reset a second call would reach 2.0. It also
    // comes after the lookup, so a missing player info leaves the earlier perks in place.
    m_uPerkInteger = 0;
    m_afPerkFloats[0] = 1.0f;
    m_afPerkFloats[1] = 1.0f;
    m_ucPerkByte = 0;
    for (unsigned int uLevel = 0; uLevel < ZT_ServerEntity_PlayerInfo::kuSkills; ++uLevel)
        if (Tolva_Blueprint const* const pxPerk = ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(uLevel, pxInfo->GetPlayerSkillForLevel(uLevel)))
            ApplyPerk(*pxPerk);
}

// Types 5 and 11 overwrite, so the perk of the highest skill level wins, while type 12 adds up
// over the levels. Types not listed have no effect.
void ZT_ServerEntity_Actor::ApplyPerk(Tolva_Blueprint const& rxPerk)
{
    int const iType = rxPerk.GetParameterAsInt(0x245579EBu, 0);
    float const fValue = rxPerk.GetParameterAsFloat(0x4B677DC1u, 0.0f);
    if (iType == 3)
        ZT_Actor_Neighbours::Get().SetTargetFocusSkillFromPerk(m_uPlayerInfoGuid, fValue);
    else if (iType == 5)
        m_uPerkInteger = rxPerk.GetParameterAsUInt(0x4B1A6A3Au, 0);
    else if (iType == 11)
        m_ucPerkByte = static_cast<unsigned char>(rxPerk.GetParameterAsUInt(0x2C8EA9E2u, 0));
    else if (iType == 12)
    {
        m_afPerkFloats[0] += rxPerk.GetParameterAsFloat(0x967C0CD7u, 0.0f);
        m_afPerkFloats[1] += fValue;
    }
}

// -------------------------------------------------------------------------
// Posture and aim.

unsigned int ZT_ServerEntity_Actor::GetStanceCollisionDescriptor(int iStance, bool bPlayer)
{
    // Prone and incapacitated use one descriptor for players and AI alike; only standing and
    // crouching differ. An unknown stance gives 0.
    switch (iStance)
    {
    case ZT_ACTORSTANCE_CROUCHING: return bPlayer ? kuDescriptorPlayerCrouching : kuDescriptorAICrouching;
    case ZT_ACTORSTANCE_PRONE: return kuDescriptorProne;
    case ZT_ACTORSTANCE_STANDING: return bPlayer ? kuDescriptorPlayerStanding : kuDescriptorAIStanding;
    case ZT_ACTORSTANCE_INCAPACITATED: return kuDescriptorIncapacitated;
    default: return 0;
    }
}

// m_iStance is written last, so everything called from here still sees the stance being left, and
// SetSettingsForStance is given both the new and the old one. The second parameter is unnamed and
// has no effect.
void ZT_ServerEntity_Actor::SetStance(int iStance, bool, bool bForce)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    // An actor that is not a player stays down once incapacitated unless the caller forces the
    // change. Players are not held by this test.
    if (!IsPlayer() && m_iStance == ZT_ACTORSTANCE_INCAPACITATED && !bForce)
        return;
    // Repeating the current stance does nothing, which also keeps GoDown from running again for an
    // actor already down. ZT_ACTORSTANCE_INCAPACITATED is the highest value accepted.
    if (iStance == m_iStance || iStance < 0 || iStance > ZT_ACTORSTANCE_INCAPACITATED)
        return;
    unsigned int const uDescriptor = GetStanceCollisionDescriptor(iStance, IsPlayer());
    if (IsAIActor() && iStance == ZT_ACTORSTANCE_INCAPACITATED)
        GoDown();
    if (IsAIActor() && iStance == ZT_ACTORSTANCE_STANDING)
        rxNeighbours.StandClientIfTransitioning(GetGuid());
    if (m_bPhysicsHandler)
    {
        int const iMode = (iStance == ZT_ACTORSTANCE_CROUCHING || iStance == ZT_ACTORSTANCE_STANDING) ? 2 : 0;
        rxNeighbours.SetSettingsForStance(*this, iStance, m_iStance, uDescriptor, iMode);
    }
    // Cover is dropped only when a player under AI control stands up while the client half still
    // reports cover.
    if (iStance == ZT_ACTORSTANCE_STANDING && (m_uFlags & kuFlagPlayerUnderAI) && rxNeighbours.ClientReportsCover(GetGuid()))
        m_iCoverState = 0;
    if (iStance == ZT_ACTORSTANCE_CROUCHING || iStance == ZT_ACTORSTANCE_PRONE)
        m_uFlags2 &= ~kuFlag2ClearedOnLowStance;
    m_iStance = iStance;
}

// The timer restarts on every call, even when SetStance returns early because the player is
// already down. It starts from the blueprint's duration, 20 by default.
void ZT_ServerEntity_Actor::SetupPlayerIncapacitationState()
{
    SetStance(ZT_ACTORSTANCE_INCAPACITATED, false, false);
    m_fIncapacitationTime = m_fIncapacitationDuration;
    SetToIncapacitatedCollisionGroup();
    ZT_Actor_Neighbours::Get().RunPlayerIncapacitatedReaction(*this);
    ZT_StatTracker::RecordPlayerIncapacitation(m_uPlayerInfoGuid);
}

bool ZT_ServerEntity_Actor::IsRagdoll() const { return ZT_Actor_Neighbours::Get().IsClientRagdoll(GetGuid()); }

// An AI actor goes down in one of two ways. If its client half is already in the down-and-finished
// sequence it is killed at once; otherwise it stops aiming, drops any dressing animation, plays
// the incapacitated reaction and stows its item.
void ZT_ServerEntity_Actor::GoDown()
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    rxNeighbours.RegisterIncapacitated(*this);
    m_bAIIncapacitated = true;
    unsigned int uSequence = 0;
    bool bClientIsAI = false;
    // Which sequence counts as finished depends on what the client half says it is, not on this
    // half's own role. When no client sequence can be read, the actor takes the reaction path.
    if (rxNeighbours.GetClientSequence(GetGuid(), uSequence, bClientIsAI) &&
        uSequence == (bClientIsAI ? kuAIDownAndFinishedSequence : kuPlayerDownAndFinishedSequence))
    {
        KillByLastAttacker();
        return;
    }
    m_iAimingState = 0;
    rxNeighbours.CancelDressingAnimation(*this);
    rxNeighbours.TriggerAIReaction(*this, kuIncapacitatedReactionHash);
    rxNeighbours.StowCurrentItem(*this);
}

// Death is dealt as damage from the instigator instead of by setting health, so it runs through
// the normal damage handling. The amount is the blueprint's maximum health, 100 by default, and
// the request takes a shot ticket as its attack ID.
void ZT_ServerEntity_Actor::KillByLastAttacker()
{
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uSourceGuid = GetInstigator();
    xRequest.m_uVictimGuid = GetGuid();
    xRequest.m_fDamage = m_fMaximumHealth;
    xRequest.m_uAttackID = ZT_Actor_Neighbours::Get().TakeShotTicket();
    TakeDamageExtended(xRequest, false, false);
}

// A direction that is not finite is ignored and the previous one stays. Components are clamped one
// by one, not normalised: (2, -0.5, 0) becomes (1, -0.5, 0), so readers must not count on unit
// length.
void ZT_ServerEntity_Actor::SetAimDirection(Tolva_Vector_3 const& xDirection)
{
    using namespace ZT_ServerEntity_Actor_Local;
    if (!IsFinite(xDirection))
        return;
    m_xAimDirection = Tolva_Vector_3(Clamped(xDirection.x), Clamped(xDirection.y), Clamped(xDirection.z));
}

Tolva_Vector_3 ZT_ServerEntity_Actor::GetAimDirection(unsigned int) const { return m_xAimDirection; }

// For players the whole decision is left to TakeAim, and m_iAimingState is not written here. The
// tests below apply to other actors.
void ZT_ServerEntity_Actor::SetAimingState(int iState)
{
    ZT_Actor_Neighbours& rxNeighbours = ZT_Actor_Neighbours::Get();
    if (IsPlayer())
    {
        rxNeighbours.TakeAim(*this, iState);
        return;
    }
    ZT_Actor_BrainInterface const* const pxInterface = GetActorBrainInterface();
    // Tested before reloading, so a flinch or the no-aim sequence ends the aim whatever else is
    // going on. A reloading actor keeps the requested state only in movement behaviour mode 1.
    if ((pxInterface && pxInterface->IsFlinching(false)) || rxNeighbours.BrainPlaysSequence(*this, kuNoAimSequence))
        m_iAimingState = 0;
    else if (rxNeighbours.IsReloading(*this))
        m_iAimingState = rxNeighbours.GetMovementBehaviourMode(*this) == 1 ? iState : 0;
    else
        m_iAimingState = iState;
}

// A last slot other than the marker 7 is returned unchanged, including -1. For 7 the lowest held
// unique slot wins, except that bRocketMan passes over slot 0. Slots 0 and 2 held (5) give 0, or 2
// with bRocketMan; slot 0 alone with bRocketMan gives -1.
int ZT_ServerEntity_Actor::ChooseOnHandSlot(int iLastSlot, unsigned int uUniqueSlots, bool bRocketMan)
{
    if (iLastSlot != static_cast<int>(ZT_ServerEntity_Actor_Local::kuSlotMostRecent))
        return iLastSlot;
    if ((uUniqueSlots & 1u) && !bRocketMan)
        return 0;
    if (uUniqueSlots & 2u)
        return 1;
    if (uUniqueSlots & 4u)
        return 2;
    return -1;
}

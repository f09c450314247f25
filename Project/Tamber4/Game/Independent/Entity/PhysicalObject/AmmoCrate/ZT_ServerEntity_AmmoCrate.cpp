/*
 * Runs the server's side of a crate from blueprint to removal. InitialiseFromBlueprint fills the
 * settings, and PostLoadInitialise then gives the crate either a linked container or a skin.
 * Damage leads through OnApplyDamage to Explode, after which Update counts down to destruction.
 * Requests enter through HandleMessage, which picks a handler; the handler checks the payload
 * length, updates the search or contents state and sends the result to all clients.
 * WriteToChunkStream and ReadOwnFields must agree on the order of the saved fields.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <cstring>
#include <new>
#include <vector>

// Holds each live crate under its guid: the constructor inserts it and the destructor takes it
// out, so Find and GetList reach a crate only between the two.
Tolva_EntityHashTable<ZT_ServerEntity_AmmoCrate> ZT_ServerEntity_AmmoCrate::s_xList(32);

namespace ZT_ServerEntity_AmmoCrate_Local
{
namespace
{
// Works on a copy, so setting hash 0 leaves the shared s_xOnState as it was for other users.
Tolva_Container_InputState StateWithHash(unsigned int uHash)
{
    Tolva_Container_InputState xState = Tolva_Container_InputState::s_xOnState;
    xState.SetHash(0, uHash);
    return xState;
}

bool Refused(ZT_ServerEntity_AmmoCrate const& rxCrate, Tolva_Message const& rxMessage)
{
    // A message without data is reported as 0 bytes, whatever size it claims.
    Tolva_CommandConsole::Printf("Ammunition crate %u: message 0x%04X refused: %u bytes is too short\n", rxCrate.GetGuid(),
                                 rxMessage.usMsgID, rxMessage.pData ? rxMessage.uDataSize : 0u);
    return true;
}
} // namespace
} // namespace ZT_ServerEntity_AmmoCrate_Local

// Tolva_ServerEntity_PhysicalObject is a virtual base, so this class, as the most derived one, has
// to construct it itself. Both initialisers need the same class ID and guid.
ZT_ServerEntity_AmmoCrate::ZT_ServerEntity_AmmoCrate(unsigned int uGuid)
    : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), ZT_ServerEntity_PhysicalObject(kusClassID, uGuid)
{
    m_axContents.reserve(kuMaxEntries);
    // A placed prop's static body: its skin's collision object (set once
    // loaded) is what blasts and bullets find of the crate.
    if (Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_STATIC))
        SetPhysicsObject(pxBody);
    s_xList.InternalInsert(uGuid, this);
}

ZT_ServerEntity_AmmoCrate::~ZT_ServerEntity_AmmoCrate() { s_xList.InternalErase(GetGuid(), this); }

// If the crate object cannot be allocated the result is null instead of an exception, so callers
// have to check it.
Tolva_Entity_Server* ZT_ServerEntity_AmmoCrate::Create(unsigned int uGuid) { return new (std::nothrow) ZT_ServerEntity_AmmoCrate(uGuid); }

void ZT_ServerEntity_AmmoCrate::InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint)
{
    ZT_ServerEntity_PhysicalObject::InitialiseFromBlueprint(rxBlueprint);
    // A blueprint that names no kind gives an endless ammunition crate, and each hash it lacks
    // becomes 0.
    m_iKind = rxBlueprint.GetParameterAsInt(kuParamKind, KIND_ENDLESS_AMMO);
    m_uHashA = rxBlueprint.GetParameterAsHash(kuParamHashA, 0);
    m_uSuccessSound = rxBlueprint.GetParameterAsHash(kuParamSuccessSound, 0);
    m_uFailureSound = rxBlueprint.GetParameterAsHash(kuParamFailureSound, 0);
    m_uPresentation3 = rxBlueprint.GetParameterAsHash(kuParamPresentation3, 0);
    m_uPresentation4 = rxBlueprint.GetParameterAsHash(kuParamPresentation4, 0);
    m_uHashF = rxBlueprint.GetParameterAsHash(kuParamHashF, 0);
    // The blast settings are read for an explosive crate alone; for the other kinds they stay as
    // they were, which is zero from construction.
    if (m_iKind != KIND_EXPLOSIVE)
        return;
    m_uExplosionDamageType = rxBlueprint.GetParameterAsHash(kuParamDamageType, 0);
    m_uExplosionEffect = rxBlueprint.GetParameterAsHash(kuParamEffect, 0);
    m_uExplosionCameraShake = rxBlueprint.GetParameterAsHash(kuParamCameraShake, 0);
    m_fExplosionRadius = rxBlueprint.GetParameterAsFloat(kuParamRadius, 0.0f);
    m_fExplosionInnerRadius = rxBlueprint.GetParameterAsFloat(kuParamInnerRadius, 0.0f);
    m_fExplosionDamage = rxBlueprint.GetParameterAsFloat(kuParamDamage, 0.0f);
    m_fExplosionImpulse = rxBlueprint.GetParameterAsFloat(kuParamImpulse, 0.0f);
}

// ---- Container -------------------------------------------------------------------

void ZT_ServerEntity_AmmoCrate::PostLoadInitialise()
{
    ZT_ServerEntity_PhysicalObject::PostLoadInitialise();
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uSkin = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamSkin, 0) : 0u;
    unsigned int const uContainer = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamContainer, 0) : 0u;
    // The container wins: with both hashes set the skin is not applied, and with neither the crate
    // gets no collision object here.
    if (uContainer)
        LinkContainer(uContainer);
    else if (uSkin)
    {
        SetSkinID(0, uSkin);
        // The skin has to be set before this call, because the collision object is taken from it.
        ResetCollisionObject();
    }
}

// Keeps the crate's container or makes one. The guid may come from a save record: if that
// container still exists, nothing is made. If it is gone, a new one is created, but without
// clearing placed ones, since that search runs only while no guid is held.
void ZT_ServerEntity_AmmoCrate::LinkContainer(unsigned int uContainerBlueprint)
{
    // A container of the crate's own blueprint placed on the crate by hand
    // gives way to the crate's.
    if (m_uContainerGuid == kuNoGuid)
    {
        std::vector<Tolva_ServerEntity_Container*> axPlaced;
        Tolva_ServerEntity_Container::s_xList.ForEach([&](Tolva_ServerEntity_Container* pxContainer) {
            Tolva_Vector_3 const xOffset = pxContainer->GetPosition() - GetPosition();
            // The distance is compared squared, 0.01 standing for a range of 0.1. An offset of
            // (0.05, 0, 0.05) gives 0.005 and matches; (0.1, 0, 0.1) gives 0.02 and does not.
            if (!pxContainer->IsDestroyed() && pxContainer->GetBlueprintHash() == uContainerBlueprint &&
                xOffset.Dot(xOffset) < kfContainerReplaceRangeSqd)
                axPlaced.push_back(pxContainer);
        });
        // Destruction waits until ForEach has finished, so that no container is destroyed while
        // the list is being walked.
        for (Tolva_ServerEntity_Container* pxPlaced : axPlaced)
            pxPlaced->SetThisAndClientsAsDestroyed();
    }
    if (Tolva_ServerEntity_Container::s_xList.FindEntity(m_uContainerGuid, true))
        return;
    // The flag must be set before the container is made: its starting state is built from it, and
    // SwitchContainer later compares against it.
    m_bContainerOn = IsEntityActive();
    Tolva_ServerEntity_Container* const pxContainer = Tolva_ServerEntity_Container::Create(
        uContainerBlueprint, ContainerState(m_bContainerOn), GetPosition(), Tolva_Quat(GetOrientation()));
    // If creation fails the guid stays at kuNoGuid, so SwitchContainer has nothing to find and
    // does nothing.
    m_uContainerGuid = pxContainer ? pxContainer->GetGuid() : kuNoGuid;
}

void ZT_ServerEntity_AmmoCrate::SwitchContainer(bool bOn)
{
    Tolva_ServerEntity_Container* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(m_uContainerGuid, true);
    // The state is changed only when it differs from the last one set, so a second activation in a
    // row sends nothing to the container. Without a container the flag is left alone too.
    if (!pxContainer || bOn == m_bContainerOn)
        return;
    m_bContainerOn = bOn;
    pxContainer->ChangeState(ContainerState(bOn), false);
}

// The on state takes its hash from the crate's blueprint, or 0 if that names none. The off state
// is the fixed kuOffState for all crates.
Tolva_Container_InputState ZT_ServerEntity_AmmoCrate::ContainerState(bool bOn) const
{
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    unsigned int const uOn = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuParamOnState, 0) : 0u;
    return ZT_ServerEntity_AmmoCrate_Local::StateWithHash(bOn ? uOn : kuOffState);
}

void ZT_ServerEntity_AmmoCrate::OnEntityActivate()
{
    ZT_ServerEntity_PhysicalObject::OnEntityActivate();
    SwitchContainer(true);
}

void ZT_ServerEntity_AmmoCrate::OnEntityDeactivate()
{
    ZT_ServerEntity_PhysicalObject::OnEntityDeactivate();
    SwitchContainer(false);
}

// ---- Explosion -------------------------------------------------------------------

void ZT_ServerEntity_AmmoCrate::OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage)
{
    // The base has to take the damage first, so that the test below sees the health this hit has
    // left.
    ZT_ServerEntity_PhysicalObject::OnApplyDamage(rxDamage);
    if (m_iKind == KIND_EXPLOSIVE && GetHealth() <= 0.0f)
        Explode();
}

void ZT_ServerEntity_AmmoCrate::Explode()
{
    // Further hits at zero health call Explode again, and outside code may call it as well; the
    // flag lets only the first call through.
    if (m_bExploded)
        return;
    // Set before Apply, so that damage reaching this crate during its own blast cannot start
    // another. It also starts the countdown in Update.
    m_bExploded = true;
    ZT_EntityDamage_RequestRadial xBlast;
    xBlast.m_uDamageTypeHash = m_uExplosionDamageType;
    xBlast.m_uItemHash = GetBlueprintHash();
    // The crate is named both as the source and as the entity to ignore, while the instigator is
    // whoever GetInstigator reports.
    xBlast.m_uSourceGuid = GetGuid();
    xBlast.m_uIgnoredGuid = GetGuid();
    xBlast.m_uInstigatorGuid = GetInstigator();
    xBlast.m_bPlayerOwned = false;
    xBlast.m_fDamage = m_fExplosionDamage;
    xBlast.m_fImpulse = m_fExplosionImpulse;
    xBlast.m_fInnerRadius = m_fExplosionInnerRadius;
    xBlast.m_fOuterRadius = m_fExplosionRadius;
    xBlast.m_xCentre = GetPosition();
    xBlast.m_uCameraShakeHash = m_uExplosionCameraShake;
    xBlast.m_uEffectHash = ZT_EntityDamage_RequestRadial::EffectOverGround(GetPosition(), m_fExplosionRadius, m_uExplosionEffect);
    xBlast.m_bLOSTest = true;
    // kuNoGuid says that the blast has no directly hit victim.
    xBlast.m_uDirectHitVictim = kuNoGuid;
    xBlast.Apply();
}

void ZT_ServerEntity_AmmoCrate::Update()
{
    ZT_ServerEntity_PhysicalObject::Update();
    if (!m_bExploded || IsDestroyed())
        return;
    // The countdown runs in game time and only after Explode. From 0.5 with steps of 0.2 it goes
    // to 0.3, 0.1 and -0.1, so the crate is destroyed on the third update.
    m_fDestroyDelay -= Tolva_Timers::GetGameTime();
    if (m_fDestroyDelay <= 0.0f)
        SetThisAndClientsAsDestroyed();
}

// ---- Messages --------------------------------------------------------------------

bool ZT_ServerEntity_AmmoCrate::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // The four requests below count as handled even when their payload is refused, so the base
    // class never sees them.
    switch (pxMessage->usMsgID)
    {
    case kusMsgTakeSearch:
        HandleTakeSearch(*pxMessage);
        return true;
    case kusMsgSearchState:
        HandleSearchState(*pxMessage);
        return true;
    case kusMsgItemTaken:
        HandleItemTaken(*pxMessage);
        return true;
    case kusMsgRollRequest:
        HandleRollRequest(*pxMessage);
        return true;
    default:
        return ZT_ServerEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

// Gives the search to the first actor who asks. kuNoGuid marks the crate as free: if actor 12 asks
// and then actor 15, the searcher stays 12 until a search state from 12 gives the claim up.
void ZT_ServerEntity_AmmoCrate::HandleTakeSearch(Tolva_Message const& rxMessage)
{
    unsigned int uActor = kuNoGuid;
    if (!rxMessage.pData || rxMessage.uDataSize < sizeof uActor)
    {
        ZT_ServerEntity_AmmoCrate_Local::Refused(*this, rxMessage);
        return;
    }
    // The payload need not be aligned for an unsigned int, so the guid is copied out bytewise.
    // Bytes after the guid are ignored.
    std::memcpy(&uActor, rxMessage.pData, sizeof uActor);
    if (m_uSearcherGuid == kuNoGuid)
        m_uSearcherGuid = uActor;
    SendSearcher(uActor);
}

void ZT_ServerEntity_AmmoCrate::HandleSearchState(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_SearchState xState;
    if (!xState.Read(rxMessage.pData, rxMessage.uDataSize))
    {
        ZT_ServerEntity_AmmoCrate_Local::Refused(*this, rxMessage);
        return;
    }
    // Only the actor holding the search can change the stored state, and only on a supply crate. A
    // report from another actor is still forwarded below, but changes nothing here.
    if (m_iKind == KIND_SUPPLY && xState.uActorGuid == m_uSearcherGuid)
    {
        m_bSearched = xState.bSearched;
        // A finished search keeps its searcher, while an unfinished one frees the claim for the
        // next HandleTakeSearch. The progress is stored either way, so after an unfinished report
        // of 0.4 the next answer from SendSearcher carries 0.4.
        if (m_bSearched)
            SendMessagesForEvent(kiEventSearched);
        else
            m_uSearcherGuid = kuNoGuid;
        m_fSearchProgress = xState.fSearchProgress;
        m_fLastRevealTime = xState.fLastRevealTime;
    }
    SendToClients(kusMsgSearchState, xState);
}

void ZT_ServerEntity_AmmoCrate::HandleItemTaken(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_TakeItem xTaken;
    if (!xTaken.Read(rxMessage.pData, rxMessage.uDataSize))
    {
        ZT_ServerEntity_AmmoCrate_Local::Refused(*this, rxMessage);
        return;
    }
    if (xTaken.bCollectible)
    {
        // The two -1 values also go into the save record and the client create stream, so the
        // removal outlasts this message.
        m_iCollectibleIndex = -1;
        m_iCollectibleType = -1;
        SendMessagesForEvent(kiEventCollectibleTaken);
    }
    else
        for (ZT_AmmoCrate_Entry& rxEntry : m_axContents)
            if (rxEntry.uItemHash == xTaken.uItemHash)
            {
                // Only the first match is emptied: with hashes 5, 7, 7 and item 7 taken, the list
                // becomes 5, 0, 7. The entry keeps its place with hash 0 and still counts in the
                // save record.
                rxEntry.uItemHash = 0;
                break;
            }
    SendToClients(kusMsgItemTaken, xTaken);
}

void ZT_ServerEntity_AmmoCrate::HandleRollRequest(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_RollRequest xRequest;
    if (!xRequest.Read(rxMessage.pData, rxMessage.uDataSize))
    {
        ZT_ServerEntity_AmmoCrate_Local::Refused(*this, rxMessage);
        return;
    }
    // The first asker's roll is every asker's.
    Tolva_Blueprint const* const pxCrate = GetBlueprint();
    unsigned int const uItems = pxCrate ? pxCrate->GetParameterAsHash(kuParamContents, 0) : 0u;
    // pxItems is null when the crate has no blueprint, names no contents or names an unknown one.
    // Nothing is drawn then, the list is sent as it stands, and the generated flag stays false so
    // that a later request can try again.
    Tolva_Blueprint const* const pxItems = uItems ? Tolva_Blueprint_System::GetBlueprintByHashID(kuContentsBlueprintType, uItems) : nullptr;
    if (!m_bContentsGenerated && pxItems)
    {
        ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(xRequest.uActorGuid);
        // The draw object gathers its results while EnumerateParameters walks the blueprint, so
        // GetResults has to come after that call.
        ZT_Blueprint_ParameterEnumerator_CorpseItems xDraw(pxActor, pxItems, xRequest.fA, xRequest.fC, true);
        pxItems->EnumerateParameters(ZT_Blueprint_ParameterEnumerator_CorpseItems::kuItemPrefixHash, 2, xDraw);
        SetGeneratedCrateItems(xDraw.GetResults());
    }
    SendContents();
}

void ZT_ServerEntity_AmmoCrate::SetGeneratedCrateItems(ZT_Actor_DiscoveredCorpseItem const (&axItems)[kuMaxEntries])
{
    m_axContents.clear();
    for (ZT_Actor_DiscoveredCorpseItem const& rxItem : axItems)
        if (rxItem.uItemHash != 0)
            m_axContents.push_back({rxItem.uItemHash, rxItem.fRevealTime, rxItem.uQuantity});
    // Set even when no item was drawn, so an empty result is final and is not rolled again.
    m_bContentsGenerated = true;
}

void ZT_ServerEntity_AmmoCrate::SendSearcher(unsigned int uRequester) const
{
    ZT_AmmoCrate_SearchState xState;
    xState.uActorGuid = uRequester;
    xState.bSearched = m_bSearched;
    xState.fSearchProgress = m_fSearchProgress;
    xState.fLastRevealTime = m_fLastRevealTime;
    SendToClients(kusMsgSearcher, xState);
}

void ZT_ServerEntity_AmmoCrate::SendContents() const
{
    ZT_AmmoCrate_Contents xContents;
    xContents.axEntries = m_axContents;
    SendToClients(kusMsgContents, xContents);
}


// ---- Records ---------------------------------------------------------------------

void ZT_ServerEntity_AmmoCrate::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The version goes ahead of the base record because the reader must know it before deciding
    // whether to read any further.
    rxStream << kuRecordVersion;
    ZT_ServerEntity_PhysicalObject::WriteToChunkStream(rxStream);
    // This order is what ReadOwnFields expects for version 4, so changing it needs a new version
    // number. It is eight words, 12 bytes for each entry and three more words: two entries make 32
    // + 24 + 12 = 68 bytes after the base record.
    rxStream << m_uHashA << m_uSuccessSound << m_uFailureSound << m_uHashF << static_cast<unsigned int>(m_iKind) << m_fSearchProgress
             << m_fLastRevealTime << static_cast<unsigned int>(m_axContents.size());
    for (ZT_AmmoCrate_Entry const& rxEntry : m_axContents)
        rxStream << rxEntry.uItemHash << rxEntry.fRevealTime << rxEntry.uQuantity;
    rxStream << m_iCollectibleType << m_iCollectibleIndex << m_uContainerGuid;
}

bool ZT_ServerEntity_AmmoCrate::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader serves the version word alone. The base class then reads from the stream
        // itself, and ReadOwnFields makes a reader of its own.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Ammunition crate %u: record cut short before its version\n", GetGuid());
            return false;
        }
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Ammunition crate %u: record version %u is newer than %u; not read\n", GetGuid(), uVersion,
                                     kuRecordVersion);
        // A newer record is not treated as a failure: the crate keeps its present values and the
        // caller gets true.
        return true;
    }
    if (!ZT_ServerEntity_PhysicalObject::ReadFromChunkStream(rxStream))
        return false;
    if (ReadOwnFields(rxStream, uVersion))
        return true;
    Tolva_CommandConsole::Printf("Ammunition crate %u: version %u record cut short or its count past the bytes; crate unchanged\n",
                                 GetGuid(), uVersion);
    return false;
}

// Reads into locals and copies them to the members only at the end, so a record that breaks off
// leaves this class's fields as they were.
bool ZT_ServerEntity_AmmoCrate::ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    Tolva_RecordReader xIn(rxStream);
    // A field missing from an old version ends up with its starting value here. Failure sound,
    // hash F, progress, reveal time, collectible index and container guid keep what the crate has
    // now; the kind becomes endless ammunition, the collectible type -1 and the contents empty.
    unsigned int uHashA = 0, uSuccess = 0, uFailure = m_uFailureSound, uHashF = m_uHashF, uKind = KIND_ENDLESS_AMMO, uCount = 0;
    float fProgress = m_fSearchProgress, fReveal = m_fLastRevealTime;
    int iCollectibleType = -1, iCollectibleIndex = m_iCollectibleIndex;
    unsigned int uContainer = m_uContainerGuid;
    std::vector<ZT_AmmoCrate_Entry> axContents;
    unsigned char ucSkipped = 0;
    // Versions 0 and 1 have 17 unused bytes ahead of hash A. Version 0 thus takes 17 + 8 = 25
    // bytes here, and version 1, with the failure sound, 29.
    if (uVersion <= 1 && !xIn.Skip(17))
        return false;
    if (!xIn.Read(uHashA) || !xIn.Read(uSuccess) || (uVersion >= 1 && !xIn.Read(uFailure)))
        return false;
    // Only version 2 has an unused byte in front of hash F.
    if (uVersion == 2 && (!xIn.Read(ucSkipped) || !xIn.Read(uHashF)))
        return false;
    if (uVersion >= 3)
    {
        // The count is checked against the limit and against the bytes left before the resize, so
        // a damaged count cannot cause a huge allocation. An entry takes 12 bytes, so a count of 3
        // needs 36.
        if (!xIn.Read(uHashF) || !xIn.Read(uKind) || !xIn.Read(fProgress) || !xIn.Read(fReveal) || !xIn.Read(uCount) ||
            uCount > kuMaxEntries || !xIn.HasRoomFor(uCount, 12))
            return false;
        axContents.resize(uCount);
        for (ZT_AmmoCrate_Entry& rxEntry : axContents)
            if (!xIn.Read(rxEntry.uItemHash) || !xIn.Read(rxEntry.fRevealTime) || !xIn.Read(rxEntry.uQuantity))
                return false;
        if (!xIn.Read(iCollectibleType) || !xIn.Read(iCollectibleIndex))
            return false;
    }
    if (uVersion >= 4 && !xIn.Read(uContainer))
        return false;
    m_uHashA = uHashA;
    m_uSuccessSound = uSuccess;
    m_uFailureSound = uFailure;
    m_uHashF = uHashF;
    m_iKind = static_cast<int>(uKind);
    m_fSearchProgress = fProgress;
    m_fLastRevealTime = fReveal;
    m_axContents = std::move(axContents);
    m_iCollectibleType = iCollectibleType;
    m_iCollectibleIndex = iCollectibleIndex;
    m_uContainerGuid = uContainer;
    return true;
}

void ZT_ServerEntity_AmmoCrate::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    ZT_ServerEntity_PhysicalObject::WriteToClientCreateStream(rxStream);
    // Contents and search progress are not part of this stream; SendContents and SendSearcher
    // deliver them. The two presentation hashes are sent here but not saved, since they come from
    // the blueprint.
    rxStream << static_cast<unsigned int>(m_iKind) << m_uHashA << m_uSuccessSound << m_uPresentation3 << m_uPresentation4 << m_uFailureSound
             << m_uHashF << m_iCollectibleType << m_iCollectibleIndex;
}

/*
 * Holds a client's copy of a crate and exchanges messages about it with the server. Create data
 * fills the kind, sounds and collectible, then PostCreateInitialise uses that kind to decide which
 * blueprint parameters to read. Requests leave through SendToServer, while replies enter through
 * HandleMessage, which hands each to an Apply method. GenerateCrateItems and ApplyContents share
 * the pending and received flags, which keep one request in flight at a time and stop further ones
 * once contents are marked received.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ServerEntity_AmmoCrate.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <algorithm>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_AmmoCrate> ZT_ClientEntity_AmmoCrate::s_xList(32);
std::vector<ZT_ClientEntity_AmmoCrate*> ZT_ClientEntity_AmmoCrate::s_apxCreationOrder;

using Server = ZT_ServerEntity_AmmoCrate;

// Tolva_Entity and Tolva_ClientEntity_PhysicalObject are virtual bases, so this constructor has to
// initialise them itself when the crate is the complete object.
ZT_ClientEntity_AmmoCrate::ZT_ClientEntity_AmmoCrate(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_PhysicalObject(kusClassID, uGuid)
{
    m_axContents.reserve(ZT_AmmoCrate_Contents::kuMaxEntries);
    // A crate refused by the list (its guid is held) is left out of both.
    if (s_xList.InternalInsert(uGuid, this))
        s_apxCreationOrder.push_back(this);
}

ZT_ClientEntity_AmmoCrate::~ZT_ClientEntity_AmmoCrate()
{
    s_xList.InternalErase(Tolva_Entity::GetGuid(), this);
    auto const it = std::find(s_apxCreationOrder.begin(), s_apxCreationOrder.end(), this);
    // A crate that the list refused was never added to the order, so the search can come back
    // empty. Erasing in place keeps the remaining crates in creation order.
    if (it != s_apxCreationOrder.end())
        s_apxCreationOrder.erase(it);
}

Tolva_Entity* ZT_ClientEntity_AmmoCrate::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload || !pxMessage->pData)
        return nullptr;
    ZT_ClientEntity_AmmoCrate* const pxCrate = new (std::nothrow) ZT_ClientEntity_AmmoCrate(pxMessage->uEntityGuid);
    // The message is handled only once construction is complete, so virtual calls made on the way
    // reach this class's overrides. The result is not examined: the crate is returned even if its
    // payload was refused, and then keeps its default values.
    if (pxCrate)
        pxCrate->HandleMessage(pxMessage);
    return pxCrate;
}

// Everything is read into locals first, and the crate's own members are assigned only after the
// last step that can fail.
bool ZT_ClientEntity_AmmoCrate::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPhysicalObjectBytes = 0;
    std::vector<unsigned char> aucPhysicalObject;
    unsigned int uKind = 0, uHashA = 0, uSuccess = 0, uPresentation3 = 0, uPresentation4 = 0, uFailure = 0, uHashF = 0;
    int iCollectibleType = -1, iCollectibleIndex = 0;
    // The length comes from the stream, so it is checked against what the stream still holds
    // before it sizes the buffer.
    bool bRead = xIn.Read(uPhysicalObjectBytes) && xIn.HasRoomFor(uPhysicalObjectBytes, 1);
    if (bRead)
    {
        aucPhysicalObject.resize(uPhysicalObjectBytes);
        // The order of these reads is the stream's layout. The chain stops at the first failed
        // read, so one test afterwards covers them all.
        bRead = xIn.ReadBytes(aucPhysicalObject.data(), uPhysicalObjectBytes) && xIn.Read(uKind) && xIn.Read(uHashA) &&
                xIn.Read(uSuccess) && xIn.Read(uPresentation3) && xIn.Read(uPresentation4) && xIn.Read(uFailure) && xIn.Read(uHashF) &&
                xIn.Read(iCollectibleType) && xIn.Read(iCollectibleIndex);
    }
    if (!bRead)
    {
        Tolva_CommandConsole::Printf("Ammunition crate %u: create data cut short; crate unchanged\n", Tolva_Entity::GetGuid());
        return false;
    }
    // An empty block is valid: the base reader is skipped and the crate's own fields are still
    // taken.
    if (uPhysicalObjectBytes != 0)
    {
        Tolva_BitUnpacker xUnpacker(aucPhysicalObject.data(), uPhysicalObjectBytes);
        if (!ZT_ClientEntity_PhysicalObject::ReadFromClientCreateStream(xUnpacker, fTime))
            return false;
    }
    m_iKind = static_cast<int>(uKind);
    m_uHashA = uHashA;
    m_uSuccessSound = uSuccess;
    m_uPresentation3 = uPresentation3;
    m_uPresentation4 = uPresentation4;
    m_uFailureSound = uFailure;
    m_uHashF = uHashF;
    m_iCollectibleType = iCollectibleType;
    m_iCollectibleIndex = iCollectibleIndex;
    return true;
}

// If the parameter is absent or names no known blueprint, the three times keep their present
// values. The fallbacks given below equal the member initialisers, so a blueprint lacking one
// entry yields the same default as having no blueprint.
void ZT_ClientEntity_AmmoCrate::ReadUseTimes(Tolva_Blueprint const& rxBlueprint)
{
    unsigned int const uTimes = rxBlueprint.GetParameterAsHash(kuParamUseTimes, 0);
    Tolva_Blueprint const* const pxTimes = uTimes ? Tolva_Blueprint_System::GetBlueprintByHashID(kuUseTimesBlueprintType, uTimes) : nullptr;
    if (!pxTimes)
        return;
    m_fCollectibleRevealTime = pxTimes->GetParameterAsFloat(kuParamCollectibleRevealTime, 0.0f);
    m_fSearchDuration = pxTimes->GetParameterAsFloat(kuParamSearchDuration, 10.0f);
    m_fRevealInterval = pxTimes->GetParameterAsFloat(kuParamRevealInterval, 0.2f);
}

// Must run after the create data has been read, because m_iKind selects what is loaded here. A
// crate without a blueprint keeps its member defaults but can still get a body.
void ZT_ClientEntity_AmmoCrate::PostCreateInitialise()
{
    ZT_ClientEntity_PhysicalObject::PostCreateInitialise();
    if (Tolva_Blueprint const* const pxBlueprint = GetBlueprint())
    {
        if (m_iKind == Server::KIND_ENDLESS_AMMO || m_iKind == Server::KIND_SUPPLY)
            ReadUseTimes(*pxBlueprint);
        static constexpr float kafDefaultBounds[3] = {0.575f, 0.415f, 0.0f};
        for (unsigned int u = 0; u < 3; ++u)
            m_afUseBounds[u] = pxBlueprint->GetParameterAsFloat(kauParamUseBounds[u], kafDefaultBounds[u]);
        m_fOffsetX = pxBlueprint->GetParameterAsFloat(kuParamOffsetX, 0.0f);
        m_fOffsetZ = pxBlueprint->GetParameterAsFloat(kuParamOffsetZ, 0.0f);
        m_fFurtherFloat = pxBlueprint->GetParameterAsFloat(kuParamFurtherFloat, 0.0f);
        if (m_iKind == Server::KIND_ENDLESS_AMMO)
        {
            // Starting again from zero lets a repeated call rebuild the list instead of running
            // past the array. Hashes that are set are packed to the front: if only parameters 0
            // and 3 are present, they become entries 0 and 1 and the count is 2.
            m_uExcludedAmmoCount = 0;
            for (unsigned int u = 0; u < kuMaxExcludedAmmo; ++u)
                if (unsigned int const uAmmo = pxBlueprint->GetParameterAsHash(Tolva_ConcatenateHashID(kuParamExcludedAmmoPrefix, u, 0), 0))
                    m_auExcludedAmmo[m_uExcludedAmmoCount++] = uAmmo;
        }
    }
    // Without a local server nothing else gives the crate a body.
    if (!Tolva_Network::IsServer() && !GetOwnPhysicsObject())
        CreatePhysicsObject(0);
}

void ZT_ClientEntity_AmmoCrate::GetCrateUseBounds(float& rfA, float& rfB, float& rfC) const
{
    rfA = m_afUseBounds[0];
    rfB = m_afUseBounds[1];
    rfC = m_afUseBounds[2];
}

bool ZT_ClientEntity_AmmoCrate::IsExcludedAmmoType(unsigned int uAmmoHash) const
{
    // Only the counted entries are compared, so the 999 filling the unused slots never matches.
    for (unsigned int u = 0; u < m_uExcludedAmmoCount; ++u)
        if (m_auExcludedAmmo[u] == uAmmoHash)
            return true;
    return false;
}

// ---- Requests ----------------------------------------------------------------------

void ZT_ClientEntity_AmmoCrate::SendToServer(unsigned short usMsgID, std::vector<unsigned char> const& raucPayload) const
{
    unsigned int const uBytes = static_cast<unsigned int>(raucPayload.size());
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usMsgID, uBytes, kusClassID, nullptr);
    // A message that came without room for its payload is never sent, so it has to be destroyed
    // here. An empty payload needs no data block and passes this test.
    if (!pxMessage || (uBytes && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return;
    }
    if (uBytes)
        std::memcpy(pxMessage->pData, raucPayload.data(), uBytes);
    pxMessage->uTargetGuid = Tolva_Entity::GetGuid();
    pxMessage->uEntityGuid = Tolva_Entity::GetGuid();
    pxMessage->bGuaranteed = true;
    // The message is handed over here and must not be touched afterwards.
    Tolva_Network::Send(pxMessage, true, true);
}

void ZT_ClientEntity_AmmoCrate::GenerateCrateItems(ZT_ClientEntity_Actor const* pxActor, float fA, unsigned int uB, float fC)
{
    if (m_bRequestPending || !pxActor || m_bContentsReceived || m_bBlocked)
        return;
    // Set before sending, so that if a reply were handled during the send, ApplyContents would
    // clear the flag last. Setting it afterwards would leave the crate waiting for a reply it
    // already had.
    m_bRequestPending = true;
    ZT_AmmoCrate_RollRequest xRequest;
    xRequest.uActorGuid = pxActor->GetGuid();
    xRequest.uB = uB;
    xRequest.fA = fA;
    xRequest.fC = fC;
    std::vector<unsigned char> aucPayload;
    xRequest.Write(aucPayload);
    SendToServer(Server::kusMsgRollRequest, aucPayload);
}

void ZT_ClientEntity_AmmoCrate::SendCrateSearchedMsg(ZT_ClientEntity_Actor const* pxActor)
{
    if (!pxActor)
        return;
    // The payload is a snapshot of the members, so SetSearched and SetSearchProgress have to be
    // called before this for their values to be sent.
    ZT_AmmoCrate_SearchState xState;
    xState.uActorGuid = pxActor->GetGuid();
    xState.bSearched = m_bSearched;
    xState.fSearchProgress = m_fSearchProgress;
    xState.fLastRevealTime = m_fLastRevealTime;
    std::vector<unsigned char> aucPayload;
    xState.Write(aucPayload);
    SendToServer(Server::kusMsgSearchState, aucPayload);
}

// ---- Messages from the server --------------------------------------------------------

bool ZT_ClientEntity_AmmoCrate::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    // True means that the message was recognised, not that it was applied: a payload refused by an
    // Apply method still returns true. Anything else, the create message included, goes to the
    // base class.
    switch (pxMessage->usMsgID)
    {
    case Server::kusMsgSearcher:
        ApplySearcher(*pxMessage);
        return true;
    case Server::kusMsgSearchState:
        ApplySearchState(*pxMessage);
        return true;
    case Server::kusMsgItemTaken:
        ApplyItemTaken(*pxMessage);
        return true;
    case Server::kusMsgContents:
        ApplyContents(*pxMessage);
        return true;
    default:
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

namespace ZT_ClientEntity_AmmoCrate_Local
{
namespace
{
void Refuse(unsigned int uGuid, Tolva_Message const& rxMessage)
{
    // A message with no data is reported as 0 bytes, whatever size it states.
    Tolva_CommandConsole::Printf("Ammunition crate %u: message 0x%04X refused: its %u bytes do not hold it\n", uGuid, rxMessage.usMsgID,
                                 rxMessage.pData ? rxMessage.uDataSize : 0u);
}
} // namespace
} // namespace ZT_ClientEntity_AmmoCrate_Local

// Takes the whole state whatever the crate's kind, and is the one place where a searcher's guid is
// stored from a message.
void ZT_ClientEntity_AmmoCrate::ApplySearcher(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_SearchState xState;
    if (!xState.Read(rxMessage.pData, rxMessage.uDataSize))
        return ZT_ClientEntity_AmmoCrate_Local::Refuse(Tolva_Entity::GetGuid(), rxMessage);
    m_uSearcherGuid = xState.uActorGuid;
    m_bSearched = xState.bSearched;
    m_fSearchProgress = xState.fSearchProgress;
    m_fLastRevealTime = xState.fLastRevealTime;
}

void ZT_ClientEntity_AmmoCrate::ApplySearchState(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_SearchState xState;
    if (!xState.Read(rxMessage.pData, rxMessage.uDataSize))
        return ZT_ClientEntity_AmmoCrate_Local::Refuse(Tolva_Entity::GetGuid(), rxMessage);
    // An endless crate takes none of the values sent: any well-formed state message just returns
    // its progress to zero.
    if (m_iKind == Server::KIND_ENDLESS_AMMO)
    {
        m_fSearchProgress = 0.0f;
        return;
    }
    if (m_iKind != Server::KIND_SUPPLY)
        return;
    m_bSearched = xState.bSearched;
    // A state that is not searched also releases the searcher, while a searched one leaves the
    // guid as ApplySearcher set it. The actor in this payload is not used.
    if (!m_bSearched)
        m_uSearcherGuid = kuNoGuid;
    m_fSearchProgress = xState.fSearchProgress;
    m_fLastRevealTime = xState.fLastRevealTime;
}

void ZT_ClientEntity_AmmoCrate::ApplyItemTaken(Tolva_Message const& rxMessage)
{
    ZT_AmmoCrate_TakeItem xTaken;
    if (!xTaken.Read(rxMessage.pData, rxMessage.uDataSize))
        return ZT_ClientEntity_AmmoCrate_Local::Refuse(Tolva_Entity::GetGuid(), rxMessage);
    // Only a collectible changes the crate: type and index both become -1, whereas a crate whose
    // create data was never read has type -1 and index 0.
    if (xTaken.bCollectible)
    {
        m_iCollectibleIndex = -1;
        m_iCollectibleType = -1;
    }
}

void ZT_ClientEntity_AmmoCrate::ApplyContents(Tolva_Message const& rxMessage)
{
    // Cleared before the payload is checked, so a refused reply does not block GenerateCrateItems
    // from asking again.
    m_bRequestPending = false;
    ZT_AmmoCrate_Contents xContents;
    if (!xContents.Read(rxMessage.pData, rxMessage.uDataSize))
        return ZT_ClientEntity_AmmoCrate_Local::Refuse(Tolva_Entity::GetGuid(), rxMessage);
    // The first contents marked as received stay. GetContents gives callers a reference they can
    // modify, and a later message would otherwise overwrite their changes.
    if (m_bContentsReceived)
        return;
    // The flag is the sender's, not simply true. If it arrives false, the entries are stored but
    // the crate may ask again, and the next reply replaces them.
    m_bContentsReceived = xContents.bReceived;
    m_axContents = std::move(xContents.axEntries);
}

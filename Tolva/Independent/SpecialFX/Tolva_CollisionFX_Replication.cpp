// Collision effects across the network: the server's per-frame list of live
// effects (219) and the decals they place (220), and a client's copies.
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Effect_DefaultImplementation.h"
#include "Tolva/Independent/SpecialFX/Tolva_CFX_Handles.h"
#include "Tolva/Independent/SpecialFX/Tolva_CollisionFX_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_Message_CFX.h"

#include <cmath>

namespace
{
// This number and the next are repeated as literals in Tolva_CollisionFX_System::Initialise, where
// the handlers are registered; each pair must change together.
constexpr unsigned short kusCFXReplicationUpdate = 219;
constexpr unsigned short kusCFXReplicationDecal = 220;
constexpr unsigned short kusCFXReplicationClassification = 9;
// How far an update's stamp may lag behind server time before the client refuses it.
constexpr float kfCFXReplicationOldestUpdate = 1.0f;
// Life given to a client entry that is named in an update but can't be updated from it.
constexpr float kfCFXReplicationKeepAlive = 1.0f;
// The creation flags a peer may name: the cameras, no lights, carried particles.
constexpr uint32_t kuCFXReplicationPeerParticleFlags = 0x2Fu;
// Any one of these bits tells a client to start the effect, or to restart the one it has; without
// them a message only adjusts.
constexpr uint32_t kuCFXReplicationPartStarted = Tolva_CFX_Effect::kuSoundStartedSinceSend |
                                                 Tolva_CFX_Effect::kuParticlesStartedSinceSend |
                                                 Tolva_CFX_Effect::kuAutomationChangedSinceSend;
// Cleared once an effect has been copied into a message, so each bit means "since the last copy".
constexpr uint32_t kuCFXReplicationSendBits = 0xFC000000u; // state bits 26 to 31

float CFXReplication_Now()
{
    return Tolva_Timers::GetLocalScaledTime();
}

// Sends a message even when uBytes is 0, because an empty update has a meaning for the client.
// Nothing is sent if the message can't be created.
void CFXReplication_Send(unsigned short usType, Tolva_BitPacker const& rxPacker, uint32_t uBytes)
{
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(usType, uBytes, 0, nullptr);
    if (!pxMessage)
        return;
    pxMessage->usEntityClassification = kusCFXReplicationClassification;
    pxMessage->uEntityGuid = 0;
    if (uBytes)
    {
        unsigned int uUsed = 0;
        unsigned char const* const pucData = rxPacker.GetResult(uUsed);
        // The smaller of the two sizes is copied, so neither the message buffer nor the packer's
        // result is overrun.
        __builtin_memcpy(pxMessage->pData, pucData, uBytes < uUsed ? uBytes : uUsed);
    }
    Tolva_Network::Send(pxMessage, true, true);
}

void CFXReplication_Copy(Tolva_CollisionFX_Entry const& rxEntry, Tolva_CFX_Effect& rxEffect, Tolva_Message_CFX_ClientUpdate_Entry& rxOut)
{
    // The slots live in a static message and are reused, so they go back to defaults first. An
    // effect without a sound, for example, would otherwise carry the hash of an earlier one.
    rxOut = Tolva_Message_CFX_ClientUpdate_Entry();
    rxOut.m_uFirstGuid = rxEntry.m_uFirstGuid;
    rxOut.m_uSecondGuid = rxEntry.m_uSecondGuid;
    rxOut.m_iFirstBody = rxEntry.m_iFirstBody;
    rxOut.m_iSecondBody = rxEntry.m_iSecondBody;
    rxOut.m_iKind = rxEntry.m_iKind;
    // Configuration bits stay behind; the client picks its own when it builds the effect.
    rxOut.m_uFlags = rxEffect.GetFlags() & ~Tolva_CFX_Effect::kuConfigurationMask;
    if (Tolva_CFX_SE_Handle const* const pxSound = rxEffect.GetSEHandle())
    {
        rxOut.m_uSoundHash = pxSound->GetHash();
        rxOut.m_fVolume = pxSound->GetVolumeScale();
    }
    if (Tolva_CFX_PFX_Handle const* const pxParticles = rxEffect.GetPFXHandle())
    {
        rxOut.m_uParticleHash = pxParticles->GetHash();
        rxOut.m_uParticleFlags = pxParticles->GetCreationFlags();
        // The normal comes from the particle handle, so an effect without particles sends the
        // default one.
        rxOut.m_xNormal = pxParticles->GetDirection();
    }
    if (Tolva_CFX_SoundAutomation_Handle const* const pxAutomation = rxEffect.GetSoundAutomationHandle())
    {
        rxOut.m_uAutomationHash = pxAutomation->GetPresetHash();
        rxOut.m_fAutomationParameter = pxAutomation->GetParameter();
    }
    rxOut.m_xPosition = rxEffect.GetLastPosition();
}

bool CFXReplication_IsFinite(Tolva_Vector_3 const& rxVector)
{
    return std::isfinite(rxVector.x) && std::isfinite(rxVector.y) && std::isfinite(rxVector.z);
}
} // namespace

bool Tolva_CollisionFX_System::ShouldSendMessageToClients()
{
    return s_bEnableCFXClientUpdateMessages && Tolva_Network::IsExternalNetworkActive() && Tolva_Network::IsServer();
}

bool Tolva_CollisionFX_System::ShouldSendCreateClientDecalMessages()
{
    return s_bEnableCreateClientDecalMessages && Tolva_Network::IsExternalNetworkActive() && Tolva_Network::IsServer();
}

// Collects the started effects that are not local-only, and leaves rbFilled false and the packer
// untouched when there are none.
void Tolva_CollisionFX_System::FillAndPackUpdateMessage(Tolva_BitPacker& rxPacker, bool& rbFilled)
{
    rbFilled = false;
    static Tolva_Message_CFX_ClientUpdate s_xMessage; // 2.3 KB kept off the stack
    s_xMessage.m_uCount = 0;
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
        for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
        {
            // This leaves only the inner loop, but the count stays full, so later rows stop at
            // their first node. Effects passed over this way keep their send bits.
            if (s_xMessage.m_uCount == Tolva_Message_CFX_ClientUpdate::kuMaxEntries)
                break;
            Tolva_CollisionFX_Entry const& rxEntry = *pxNode->pxObject;
            Tolva_CFX_Effect* const pxEffect = rxEntry.m_pxEffect;
            if (!pxEffect || !pxEffect->IsStarted() || pxEffect->HasFlag(Tolva_CFX_Effect::kuLocalOnly))
                continue;
            CFXReplication_Copy(rxEntry, *pxEffect, s_xMessage.m_axEntries[s_xMessage.m_uCount++]);
            // Must follow the copy, which reads these very bits.
            pxEffect->SetState(kuCFXReplicationSendBits, false);
        }
    if (s_xMessage.m_uCount == 0)
        return;
    s_xMessage.Pack(rxPacker);
    rbFilled = true;
}

void Tolva_CollisionFX_System::SendClientUpdateMessage()
{
    if (!s_pxCFXSystem)
        return;
    // Zero stands for a frame in which no payload was sent.
    s_uDataSizeInBytes = 0;
    // An empty table sends nothing at all, unlike a table whose entries have no effect to report,
    // which sends an empty message.
    if (!ShouldSendMessageToClients() || s_xCollisionList.GetCount() == 0)
        return;
    static Tolva_BitPacker s_xPacker(Tolva_Message_CFX_ClientUpdate::kuPackerBytes);
    // The packer is static and still holds the previous frame's bits.
    s_xPacker.Reset();
    bool bFilled = false;
    FillAndPackUpdateMessage(s_xPacker, bFilled);
    // With 0 bytes the client has no entries to read and goes straight to StopEntriesNotInMessage.
    uint32_t const uBytes = bFilled && !s_xPacker.HasOverflowed() ? s_xPacker.GetBytesUsed() : 0u;
    s_uDataSizeInBytes = uBytes;
    CFXReplication_Send(kusCFXReplicationUpdate, s_xPacker, uBytes);
}

// Sends one decal to the clients as it is placed, apart from the per-frame update. A null pxTop
// means the decal has no preferred top direction.
void Tolva_CollisionFX_System::SendClientCreateDecalMessage(Tolva_CFX_Decal_Handle const* pxHandle, Tolva_Vector_3 const& rxPosition,
                                                            Tolva_Vector_3 const& rxNormal, Tolva_Vector_3 const* pxTop)
{
    if (!pxHandle || !ShouldSendCreateClientDecalMessages())
        return;
    Tolva_Message_CFX_ClientCreateDecal xMessage;
    xMessage.m_xProperties = pxHandle->GetProperties();
    xMessage.m_bStarted = pxHandle->IsStarted();
    xMessage.m_xPosition = rxPosition;
    xMessage.m_xNormal = rxNormal;
    if (pxTop)
    {
        xMessage.m_bHasTop = true;
        xMessage.m_xTop = *pxTop;
        // A zero vector has no direction and is sent as it is, since normalising it would divide
        // by zero.
        if (xMessage.m_xTop.MagnitudeSqd() > 0.0f)
            xMessage.m_xTop.Normalise();
    }
    Tolva_BitPacker xPacker(Tolva_Message_CFX_ClientCreateDecal::kuPackerBytes);
    xMessage.Pack(xPacker);
    CFXReplication_Send(kusCFXReplicationDecal, xPacker, xPacker.GetBytesUsed());
}

void Tolva_CollisionFX_System::HandleClientCreateDecalMessage(Tolva_Message const* pxMessage)
{
    // An empty payload is refused here, whereas HandleClientUpdateMessage accepts one.
    if (!pxMessage || Tolva_Network::IsServer() || pxMessage->usMsgID != kusCFXReplicationDecal || !pxMessage->pData ||
        !pxMessage->uDataSize)
        return;
    Tolva_Message_CFX_ClientCreateDecal xMessage;
    Tolva_BitUnpacker xIn(pxMessage->pData, pxMessage->uDataSize);
    if (!xMessage.Unpack(xIn) || !CFXReplication_IsFinite(xMessage.m_xPosition))
    {
        Tolva_CommandConsole::Printf("Collision effects: a decal message of %u bytes is cut short or damaged; ignored",
                                     pxMessage->uDataSize);
        return;
    }
    Tolva_Vector_3 xTop;
    // Without a usable top direction the decal is created through the constructor that takes none.
    if (xMessage.GetTopDirection(xTop))
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(xMessage.m_xPosition, xMessage.m_xNormal, xTop, xMessage.m_xProperties));
    else
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(xMessage.m_xPosition, xMessage.m_xNormal, xMessage.m_xProperties));
}

// Applies one server update to the client's table, then stops whatever the update did not mention.
// The payload is not tested at the start because an empty update is valid.
void Tolva_CollisionFX_System::HandleClientUpdateMessage(Tolva_Message const* pxMessage)
{
    if (!s_pxCFXSystem || !pxMessage || Tolva_Network::IsServer() || pxMessage->usMsgID != kusCFXReplicationUpdate)
        return;
    float const fStamp = pxMessage->fTime;
    // A stamp that is not a number is neither old nor new: refused.
    if (!std::isfinite(fStamp) || fStamp < Tolva_Timers::GetServerAbsoluteTime() - kfCFXReplicationOldestUpdate)
        return;
    // Example: the newest stamp is 20.0 and server time is 20.3. A message stamped 19.8 is stale
    // but above the limit of 19.3, so it may add entries or keep them alive, yet it neither
    // updates nor stops effects. One stamped 19.2 was refused above.
    bool const bStale = fStamp < s_fLastClientUpdateTimestamp;
    if (!bStale)
        s_fLastClientUpdateTimestamp = fStamp;
    s_uDataSizeInBytes = 0;
    if (pxMessage->pData && pxMessage->uDataSize)
    {
        static Tolva_Message_CFX_ClientUpdate s_xMessage;
        Tolva_BitUnpacker xIn(pxMessage->pData, pxMessage->uDataSize);
        if (!s_xMessage.Unpack(xIn))
        {
            Tolva_CommandConsole::Printf("Collision effects: an update of %u bytes is cut short or damaged; ignored",
                                         pxMessage->uDataSize);
            // Leaving here also skips StopEntriesNotInMessage, so a damaged message does not
            // silence the effects that are playing.
            return;
        }
        s_uDataSizeInBytes = pxMessage->uDataSize;
        for (uint32_t u = 0; u < s_xMessage.m_uCount; ++u)
            HandleClientUpdateMessageData(s_xMessage.m_axEntries[u], bStale);
    }
    // A stale message lists an older set of effects, and stopping by it would cut off those
    // started since.
    if (!bStale)
        StopEntriesNotInMessage();
}

// An entry counts as named in the message if its m_fLastUpdateTime equals the present time, so
// this must run straight after the entries are handled, before the clock moves. Effects are only
// stopped here; UpdateDestroyOldEntries removes the entries when their time is up.
void Tolva_CollisionFX_System::StopEntriesNotInMessage()
{
    float const fNow = CFXReplication_Now();
    for (uint32_t uRow = 0; uRow < s_xCollisionList.GetNumRows(); ++uRow)
        for (Tolva_CollisionFX_List::Node* pxNode = s_xCollisionList.GetRow(uRow); pxNode; pxNode = pxNode->pxNext)
        {
            Tolva_CollisionFX_Entry& rxEntry = *pxNode->pxObject;
            if (rxEntry.m_fLastUpdateTime != fNow && rxEntry.m_pxEffect)
                rxEntry.m_pxEffect->StopClient();
        }
}

void Tolva_CollisionFX_System::HandleClientUpdateMessageData(Tolva_Message_CFX_ClientUpdate_Entry const& rxEntry, bool bStale)
{
    // A refused entry is not refreshed either, so StopEntriesNotInMessage treats it as absent.
    if (!CFXReplication_IsFinite(rxEntry.m_xPosition) || !CFXReplication_IsFinite(rxEntry.m_xNormal))
        return;
    Tolva_CollisionFX_Entry const xKey(rxEntry.m_uFirstGuid, rxEntry.m_uSecondGuid, rxEntry.m_iKind, rxEntry.m_iFirstBody,
                                       rxEntry.m_iSecondBody);
    Tolva_CollisionFX_Entry* const pxFound = FindEntry(xKey);
    // A one-per-report effect is not updated in place; its next start becomes another entry below.
    if (pxFound && !(pxFound->m_pxEffect && pxFound->m_pxEffect->HasFlag(Tolva_CFX_Effect::kuOnePerReport)))
    {
        // UpdateDestroyTime also stamps the entry with the present time, which spares it from the
        // stop pass.
        if (!pxFound->m_pxEffect || bStale)
            pxFound->UpdateDestroyTime(kfCFXReplicationKeepAlive);
        else
            UpdateExistingEntry(*pxFound, rxEntry);
        return;
    }
    // An unknown contact is added only when one of its parts has started. A message with just the
    // position bit set adds nothing.
    if (rxEntry.m_uFlags & kuCFXReplicationPartStarted)
        AddClientEntry(rxEntry, xKey);
}

// The caller has checked that the entry holds an effect, which is dereferenced here at once.
void Tolva_CollisionFX_System::UpdateExistingEntry(Tolva_CollisionFX_Entry& rxEntry, Tolva_Message_CFX_ClientUpdate_Entry const& rxMessage)
{
    Tolva_CFX_Effect& rxEffect = *rxEntry.m_pxEffect;
    uint32_t const uBits = rxMessage.m_uFlags;
    if (uBits & kuCFXReplicationPartStarted)
    {
        // A part is exchanged only if the client's effect already has a handle for it; no new part
        // is allocated here.
        if ((uBits & Tolva_CFX_Effect::kuSoundStartedSinceSend) && rxEffect.GetSEHandle())
        {
            *rxEffect.GetSEHandle() = Tolva_CFX_SE_Handle(rxMessage.m_uSoundHash, rxEffect.GetSEHandle()->GetVolumeScale());
            rxEffect.GetSEHandle()->SetVolumeScale(rxEffect, rxMessage.m_fVolume, false);
        }
        if ((uBits & Tolva_CFX_Effect::kuParticlesStartedSinceSend) && rxEffect.GetPFXHandle())
        {
            // Must come before the handle is overwritten, since the new handle no longer refers to
            // the particles that are running.
            rxEffect.GetPFXHandle()->Stop(false);
            *rxEffect.GetPFXHandle() =
                Tolva_CFX_PFX_Handle(rxMessage.m_uParticleHash, rxMessage.m_uParticleFlags & kuCFXReplicationPeerParticleFlags);
        }
        // The restart comes after the handles are exchanged, so the effect starts with the new
        // sound and particles.
        rxEffect.StopClient();
        rxEffect.StartClient(rxMessage.m_xPosition, rxMessage.m_xNormal, rxMessage.m_fAutomationParameter);
    }
    else
    {
        bool const bMoved = (uBits & Tolva_CFX_Effect::kuPositionChangedSinceSend) != 0;
        bool const bTurned = (uBits & Tolva_CFX_Effect::kuDirectionChangedSinceSend) != 0;
        bool const bLouder = (uBits & Tolva_CFX_Effect::kuVolumeChangedSinceSend) != 0;
        // A null pointer marks a value that has not changed since the server's last copy.
        rxEffect.UpdateClient(bMoved ? &rxMessage.m_xPosition : nullptr, bTurned ? &rxMessage.m_xNormal : nullptr,
                              bLouder ? &rxMessage.m_fVolume : nullptr);
    }
    rxEntry.UpdateDestroyTime(rxEffect.GetDestroyDelay());
}

void Tolva_CollisionFX_System::AddClientEntry(Tolva_Message_CFX_ClientUpdate_Entry const& rxMessage, Tolva_CollisionFX_Entry const& rxKey)
{
    // A peer naming ever new contacts must not grow the table without end.
    if (s_xCollisionList.GetCount() >= kuMaxClientEntries)
        return;
    Tolva_CollisionFX_Entry* const pxEntry = AddEntry(rxKey);
    if (!pxEntry)
        return;
    Tolva_CFX_Effect* const pxEffect = CreateRemoteClientEffect(rxMessage);
    if (!pxEffect)
    {
        pxEntry->UpdateDestroyTime(kfCFXReplicationKeepAlive);
        return;
    }
    // SetEffect makes the entry the owner and gives the effect its entry before it starts.
    pxEntry->SetEffect(pxEffect);
    pxEffect->StartClient(rxMessage.m_xPosition, rxMessage.m_xNormal, rxMessage.m_fAutomationParameter);
    pxEntry->UpdateDestroyTime(pxEffect->GetDestroyDelay());
}

// Builds an effect from the hashes in the message; a hash of 0 means the part is absent. The
// caller takes ownership.
Tolva_CFX_Effect* Tolva_CollisionFX_System::CreateRemoteClientEffect(Tolva_Message_CFX_ClientUpdate_Entry const& rxEntry)
{
    auto* const pxEffect =
        new Tolva_CFX_Effect_DefaultImplementation(Tolva_CFX_Effect::kuFollow | Tolva_CFX_Effect::kuOrient);
    // Example for the mask: flags of 0x35 from the message become 0x35 & 0x2F = 0x25 before the
    // defaults are added.
    if (rxEntry.m_uParticleHash)
    {
        // Only the creation flags a peer may ask for reach the particle system.
        uint32_t const uFlags = Tolva_CFX_PFX_Handle::kuDefaultCreationFlags | (rxEntry.m_uParticleFlags & kuCFXReplicationPeerParticleFlags);
        // Must come first, because the handle it allocates is dereferenced and replaced on the
        // next line.
        pxEffect->AllocatePFX(rxEntry.m_uParticleHash);
        *pxEffect->GetPFXHandle() = Tolva_CFX_PFX_Handle(rxEntry.m_uParticleHash, uFlags);
    }
    if (rxEntry.m_uSoundHash)
        pxEffect->AllocateSoundEvent(rxEntry.m_uSoundHash, rxEntry.m_fVolume);
    if (rxEntry.m_uAutomationHash)
        pxEffect->AllocateSoundAutomation(rxEntry.m_uAutomationHash);
    return pxEffect;
}

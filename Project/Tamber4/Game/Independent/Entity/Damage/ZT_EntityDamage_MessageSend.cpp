// The damage messages' sends and the victim request's cache.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

// Requests waiting for a flush, in the order they came. Slots below s_uCacheIndex are in use, sent
// ones included.
ZT_Message_EntityDamage_RequestVictim::CacheEntry
    ZT_Message_EntityDamage_RequestVictim::s_axRequestVictimCache[ZT_Message_EntityDamage_RequestVictim::kuCacheSize];
// Next free slot and number of slots used. It grows in Send and goes back to 0 in
// FlushAllCachedVictimMessages and Test_Reset.
unsigned int ZT_Message_EntityDamage_RequestVictim::s_uCacheIndex = 0;

bool ZT_Message_EntityDamage_RequestVictim::Send(ZT_EntityDamage_RequestVictim const& rxRequest, unsigned int uFirstGuid,
                                                 unsigned int uSecondGuid, float fDelay, bool bSendNow,
                                                 unsigned int uBufferTag, bool bMessageFlag)
{
    // Tested ahead of the cache as well, so Send puts no request with a NaN or an infinity into
    // it.
    if (!ZT_EntityDamage_Messages::IsSound(rxRequest))
    {
        ZT_EntityDamage_Messages::ReportRefused(kusPlainID, "a value out of range, not sent");
        return false;
    }
    if (!bSendNow)
    {
        // A full cache drops the request.
        if (s_uCacheIndex < kuCacheSize)
            s_axRequestVictimCache[s_uCacheIndex++] = CacheEntry{rxRequest, uFirstGuid, uSecondGuid, false};
        // Cached and dropped requests both answer false: true means that the message went to the
        // buffer, and false alone does not tell a failure.
        return false;
    }
    ZT_Message_EntityDamage_RequestVictim xMessage;
    xMessage.SetDamage(rxRequest);
    // The addressee (by which the server finds the entity) is the second guid.
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(uSecondGuid, uFirstGuid);
    if (!pxMessage)
        return false;
    // Only raised here; without bMessageFlag the message keeps the setting it was created with.
    if (bMessageFlag)
        pxMessage->bGuaranteed = true;
    ZT_MessageBuffer::Send(pxMessage, rxRequest.m_uAttackID, fDelay, uBufferTag, rxRequest.m_bPlayerOwned);
    return true;
}

// Sends one cached request straight through the network, without the buffer, delay or tag that
// Send uses. bSent is set last, so an entry whose message could not be created stays waiting for
// the next flush.
bool ZT_Message_EntityDamage_RequestVictim::SendCachedEntry(CacheEntry& rxEntry)
{
    ZT_Message_EntityDamage_RequestVictim xMessage;
    xMessage.SetDamage(rxEntry.xRequest);
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(rxEntry.uSecondGuid, rxEntry.uFirstGuid);
    if (!pxMessage)
        return false;
    Tolva_Network::Send(pxMessage, true, true);
    rxEntry.bSent = true;
    return true;
}

// Sends what waits for one victim and leaves the rest. Slots are marked, not freed: with entries
// for A, B and A, a flush of A sends slots 0 and 2 and the index stays 3; a full flush then sends
// slot 1 alone and empties the cache.
void ZT_Message_EntityDamage_RequestVictim::FlushCachedVictimMessage(unsigned int uVictimGuid)
{
    for (unsigned int i = 0; i < s_uCacheIndex; ++i)
    {
        CacheEntry& rxEntry = s_axRequestVictimCache[i];
        // A failed send ends the flush; entries already sent stay marked, so a later flush does
        // not send them twice.
        if (!rxEntry.bSent && rxEntry.xRequest.m_uVictimGuid == uVictimGuid && !SendCachedEntry(rxEntry))
            return;
    }
}

void ZT_Message_EntityDamage_RequestVictim::FlushAllCachedVictimMessages()
{
    for (unsigned int i = 0; i < s_uCacheIndex; ++i)
    {
        CacheEntry& rxEntry = s_axRequestVictimCache[i];
        if (!rxEntry.bSent && !SendCachedEntry(rxEntry))
            return;
    }
    // Reached only when every entry is sent. After a failure the index stays, so the next full
    // flush goes over the same slots and skips the sent ones.
    s_uCacheIndex = 0;
}

void ZT_Message_EntityDamage_RequestVictim::Test_Reset()
{
    for (CacheEntry& rxEntry : s_axRequestVictimCache)
        rxEntry = CacheEntry();
    s_uCacheIndex = 0;
}

// ---------------------------------------------------------------------------

bool ZT_Message_EntityDamage_ApplyToEntity::Send(ZT_EntityDamage_ApplyToEntity const& rxResult, unsigned int uSenderGuid,
                                                 unsigned int uDestination, bool bFlagged)
{
    if (!ZT_EntityDamage_Messages::IsSound(rxResult))
    {
        ZT_EntityDamage_Messages::ReportRefused(kusPlainID, "a value out of range, not sent");
        return false;
    }
    ZT_Message_EntityDamage_ApplyToEntity xMessage;
    xMessage.SetDamage(rxResult);
    // Destination first, sender second: the reverse of this method's own parameter order.
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(uDestination, uSenderGuid);
    if (!pxMessage)
        return false;
    if (bFlagged)
        pxMessage->bGuaranteed = true;
    // Goes to the network at once, unlike the exit, environment and trail sends, which pass
    // through the message buffer with a delay.
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool ZT_Message_EntityDamage_ApplyExit_ToEntity::Send(ZT_EntityDamage_ApplyExit_ToEntity const& rxResult,
                                                      unsigned int uSenderGuid, unsigned int uDestination, float fDelay,
                                                      unsigned int uBufferTag)
{
    if (!ZT_EntityDamage_Messages::IsSound(rxResult))
    {
        ZT_EntityDamage_Messages::ReportRefused(kusPlainID, "a value out of range, not sent");
        return false;
    }
    ZT_Message_EntityDamage_ApplyExit_ToEntity xMessage;
    xMessage.SetDamage(rxResult);
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(uDestination, uSenderGuid);
    if (!pxMessage)
        return false;
    ZT_MessageBuffer::Send(pxMessage, rxResult.m_uAttackID, fDelay, uBufferTag, false);
    return true;
}

bool ZT_Message_EntityDamage_ApplyToEnvironment::Send(ZT_EntityDamage_ApplyToEnvironment const& rxResult,
                                                      unsigned int uSenderGuid, unsigned int uDestination, float fDelay,
                                                      unsigned int uBufferTag)
{
    if (!ZT_EntityDamage_Messages::IsSound(rxResult))
    {
        ZT_EntityDamage_Messages::ReportRefused(kusPlainID, "a value out of range, not sent");
        return false;
    }
    ZT_Message_EntityDamage_ApplyToEnvironment xMessage;
    xMessage.SetDamage(rxResult);
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(uDestination, uSenderGuid);
    if (!pxMessage)
        return false;
    ZT_MessageBuffer::Send(pxMessage, rxResult.m_uAttackID, fDelay, uBufferTag, rxResult.m_bPlayerOwned);
    return true;
}

bool ZT_EntityDamage_Message_Trail::Send(ZT_BulletTrail_Data const& rxTrail, unsigned int uSenderGuid, float fDelay)
{
    // More than 32 points or a ricochet past the count would write past the
    // record on the other side: such a trail is not sent.
    if (!ZT_EntityDamage_Messages::IsSound(rxTrail))
    {
        ZT_EntityDamage_Messages::ReportRefused(kusPlainID, "a count or value out of range, not sent");
        return false;
    }
    ZT_EntityDamage_Message_Trail xMessage;
    xMessage.SetDamage(rxTrail);
    // A trail is addressed to the server, so unlike the results it takes no destination.
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(TOLVA_MSGTARGET_SERVER, uSenderGuid);
    if (!pxMessage)
        return false;
    // The two zeros stand where the other sends pass an attack ID and a buffer tag; the trail
    // record carries no attack ID.
    ZT_MessageBuffer::Send(pxMessage, 0, fDelay, 0, false);
    return true;
}

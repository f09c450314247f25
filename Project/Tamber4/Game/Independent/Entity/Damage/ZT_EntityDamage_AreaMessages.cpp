/*
 * Carries area damage requests from the machine that makes them to the server, which rebuilds and
 * applies them. Radial and cylindrical requests run through the same two templates and differ only
 * in the message and request types passed in. Sending checks the request before building a message
 * and queues it in the message buffer; receiving picks the request type from the message
 * identifier.
 */
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaMessages.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

namespace ZT_EntityDamage_AreaMessages_Local
{
namespace
{
template <class TMessage, class TRequest>
bool SendArea(TRequest const& rxRequest, unsigned int uSourceGuid, float fDelay, unsigned int uBufferTag)
{
    if (!ZT_EntityDamage_Messages::IsSound(rxRequest))
    {
        // No message exists yet at this point, so the refusal is reported under the plain
        // identifier whichever form would have been sent.
        ZT_EntityDamage_Messages::ReportRefused(TMessage::kusPlainID, "a value out of range");
        return false;
    }
    // The using-declaration makes CreateEngineMessage callable from this function through a local
    // type, without widening access to it on the message class itself.
    struct Sender : TMessage
    {
        using TMessage::CreateEngineMessage;
    } xMessage;
    xMessage.SetDamage(rxRequest);
    Tolva_Message* const pxMessage = xMessage.CreateEngineMessage(TOLVA_MSGTARGET_SERVER, uSourceGuid);
    if (!pxMessage)
        return false;
    // Success from here on means the message was handed to the buffer, not that the server has
    // received or applied it.
    ZT_MessageBuffer::Send(pxMessage, rxRequest.m_uAttackID, fDelay, uBufferTag, false);
    return true;
}

template <class TMessage, class TRequest>
void ReceiveArea(Tolva_Message const& rxMessage)
{
    // Starts from a fresh request so that fields the packed form leaves out hold their defaults.
    TRequest xRequest;
    // Apply runs only after a successful read, so a refused message does no damage.
    if (TMessage::Receive(xRequest, rxMessage.pData, rxMessage.uDataSize))
        xRequest.Apply();
}
} // namespace
} // namespace ZT_EntityDamage_AreaMessages_Local

bool ZT_Message_EntityDamage_RequestRadial::Send(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uSourceGuid, float fDelay,
                                                 unsigned int uBufferTag)
{
    return ZT_EntityDamage_AreaMessages_Local::SendArea<ZT_Message_EntityDamage_RequestRadial>(rxRequest, uSourceGuid, fDelay, uBufferTag);
}

bool ZT_Message_EntityDamage_RequestCylindrical::Send(ZT_EntityDamage_RequestCylindrical const& rxRequest, unsigned int uSourceGuid,
                                                      float fDelay, unsigned int uBufferTag)
{
    return ZT_EntityDamage_AreaMessages_Local::SendArea<ZT_Message_EntityDamage_RequestCylindrical>(rxRequest, uSourceGuid, fDelay,
                                                                                                     uBufferTag);
}

bool ZT_EntityDamage_AreaMessages::ReceiveAndApply(Tolva_Message const* pxMessage)
{
    using namespace ZT_EntityDamage_AreaMessages_Local;
    using IDs = ZT_EntityDamage_MessageIDs;
    if (!pxMessage)
        return false;
    unsigned short const usID = pxMessage->usMsgID;
    // Each kind owns two consecutive identifiers, plain then packed, and both go to the same
    // reader.
    if (usID == IDs::kusRequestRadial || usID == IDs::kusRequestRadial + 1)
        ReceiveArea<ZT_Message_EntityDamage_RequestRadial, ZT_EntityDamage_RequestRadial>(*pxMessage);
    else if (usID == IDs::kusRequestCylindrical || usID == IDs::kusRequestCylindrical + 1)
        ReceiveArea<ZT_Message_EntityDamage_RequestCylindrical, ZT_EntityDamage_RequestCylindrical>(*pxMessage);
    else
        return false;
    // Reports that the identifier was handled here, even if the request was refused on reading.
    return true;
}

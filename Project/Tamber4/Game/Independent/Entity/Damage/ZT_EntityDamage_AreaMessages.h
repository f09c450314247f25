#pragma once
// The area requests' messages: a radial (0x80B2 plain, 0x80B3 packed) or
// cylindrical (0x80B4, 0x80B5) request sent to the server, which applies
// it. Both forms follow ZT_EntityDamage_Messages.h (the layouts are listed
// there): the packed radial form does not carry the statistics flag, the
// packed cylindrical one neither the direct hit nor the second ignored
// guid; the receiver keeps a fresh request's values for them (false, 999,
// 0, 999). A request that is not sound (not finite, a negative radius,
// impulse or half height) is refused by the reader and by Send.
//
//   ZT_Message_EntityDamage_RequestRadial::Send(xBlast, uSource, 0.0f, 0);
//   ...on the server: ZT_EntityDamage_AreaMessages::ReceiveAndApply(pxMessage)
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_RequestRadial.h"

template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_RequestRadial>
{
    static constexpr unsigned int kuPlainBytes = 80;
    static constexpr unsigned int kuPackedCapacity = 112;
};
template <>
struct ZT_EntityDamage_Form<ZT_EntityDamage_RequestCylindrical>
{
    static constexpr unsigned int kuPlainBytes = 84;
    static constexpr unsigned int kuPackedCapacity = 112;
};

class ZT_Message_EntityDamage_RequestRadial
    : public ZT_EntityDamage_Message<ZT_EntityDamage_RequestRadial, ZT_EntityDamage_MessageIDs::kusRequestRadial,
                                     ZT_EntityDamage_MessageIDs::kusRequestRadial + 1>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    // To the server (first header word 0, second the source) through
    // ZT_MessageBuffer under the attack id. False when refused or no message
    // could be made.
    static bool Send(ZT_EntityDamage_RequestRadial const& rxRequest, unsigned int uSourceGuid, float fDelay, unsigned int uBufferTag);
};

class ZT_Message_EntityDamage_RequestCylindrical
    : public ZT_EntityDamage_Message<ZT_EntityDamage_RequestCylindrical, ZT_EntityDamage_MessageIDs::kusRequestCylindrical,
                                     ZT_EntityDamage_MessageIDs::kusRequestCylindrical + 1>
{
public:
    using ZT_EntityDamage_Message::ZT_EntityDamage_Message;
    static bool Send(ZT_EntityDamage_RequestCylindrical const& rxRequest, unsigned int uSourceGuid, float fDelay,
                     unsigned int uBufferTag);
};

class ZT_EntityDamage_AreaMessages
{
public:
    // The server's intake of the four identifiers: true when the message
    // was one of them (a sound request read is applied; a damaged one is
    // refused with a console line).
    static bool ReceiveAndApply(Tolva_Message const* pxMessage);
};

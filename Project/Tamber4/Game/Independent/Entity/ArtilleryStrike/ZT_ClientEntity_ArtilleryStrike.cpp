/*
 * Plays a strike's sounds and effects from what the server sends. The create payload supplies the
 * blueprint and positions, and PostCreateInitialise then looks up the sounds and effect that the
 * later handlers use. A barrage message is heard at once; an incoming shell whistles at once and
 * also queues an explosion on the local clock. Update takes due explosions off the front of that
 * queue, finds the surface by a ray and plays them there. Rays, sounds and effects go through
 * ZT_ArtilleryStrike_Neighbours, so an installed replacement sees them.
 */
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ClientEntity_ArtilleryStrike.h"

#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ArtilleryStrike_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/ArtilleryStrike/ZT_ServerEntity_ArtilleryStrike.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_ListMembership.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<ZT_ClientEntity_ArtilleryStrike> ZT_ClientEntity_ArtilleryStrike::s_xList(8);

namespace ZT_ClientEntity_ArtilleryStrike_Local
{
namespace
{
using Strike = ZT_ServerEntity_ArtilleryStrike;

Tolva_Sound_Event const* FindSound(Tolva_Blueprint const& rxBlueprint, unsigned int uParam)
{
    // Hash 0 stands for "no sound": a parameter the blueprint lacks gives null, and the callers
    // test the pointer before playing.
    unsigned int const uHash = rxBlueprint.GetParameterAsHash(uParam, 0);
    return uHash ? Tolva_Sound_Event_Storage::FindEvent(uHash) : nullptr;
}
} // namespace
} // namespace ZT_ClientEntity_ArtilleryStrike_Local

// Tolva_Entity is initialised here as well because it is a virtual base, which C++ leaves to the
// most derived class.
ZT_ClientEntity_ArtilleryStrike::ZT_ClientEntity_ArtilleryStrike(unsigned int uGuid)
    : Tolva_Entity(ZT_ServerEntity_ArtilleryStrike::kusClassID, uGuid), Tolva_Entity_Client(ZT_ServerEntity_ArtilleryStrike::kusClassID, uGuid)
{
    // Hash 0 is a placeholder until the create payload brings the real blueprint.
    SetBlueprint(ZT_ServerEntity_ArtilleryStrike::kuBlueprintType, 0);
    AddToUpdateableList();
    Tolva_Entity_ListMembership<ZT_ClientEntity_ArtilleryStrike>::JoinTable(s_xList, this, "artillery strike");
}

ZT_ClientEntity_ArtilleryStrike::~ZT_ClientEntity_ArtilleryStrike()
{
    Tolva_Entity_ListMembership<ZT_ClientEntity_ArtilleryStrike>::LeaveTable(s_xList, this);
}

Tolva_Entity* ZT_ClientEntity_ArtilleryStrike::Create(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != Tolva_Entity_Server::kusMsgCreateWithPayload)
        return nullptr;
    ZT_ClientEntity_ArtilleryStrike* const pxStrike = new (std::nothrow) ZT_ClientEntity_ArtilleryStrike(pxMessage->uEntityGuid);
    // The result is not looked at: a strike whose payload is refused is still returned, with its
    // positions at zero and no sounds or effect.
    if (pxStrike)
        pxStrike->HandleMessage(pxMessage);
    return pxStrike;
}

Tolva_EntityHashTable<ZT_ClientEntity_ArtilleryStrike> const& ZT_ClientEntity_ArtilleryStrike::GetList() { return s_xList; }

bool ZT_ClientEntity_ArtilleryStrike::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uBlueprint = 0;
    Tolva_Vector_3 xBattery, xWhizz;
    float fReplicated = 0.0f;
    // Read into locals first, so a stream that ends early leaves the members as they were. The
    // order must match WriteToClientCreateStream on the server.
    if (!xIn.Read(uBlueprint) || !xIn.Read(xBattery) || !xIn.Read(xWhizz) || !xIn.Read(fReplicated))
        return false;
    SetBlueprint(ZT_ServerEntity_ArtilleryStrike::kuBlueprintType, uBlueprint);
    m_xBatteryPosition = xBattery;
    m_xWhizzOffset = xWhizz;
    m_fReplicatedValue = fReplicated;
    return true;
}

void ZT_ClientEntity_ArtilleryStrike::PostCreateInitialise()
{
    using ZT_ClientEntity_ArtilleryStrike_Local::FindSound;
    Tolva_Blueprint const* const pxBlueprint = GetBlueprint();
    // The lookups need the blueprint set by ReadFromClientCreateStream, so HandleMessage calls
    // this after it. Without a blueprint the hash stays 0 and the pointers null, which silences
    // the strike.
    if (!pxBlueprint)
        return;
    m_uExplosionPFXHash = pxBlueprint->GetParameterAsHash(kuParamExplosionEffect, 0);
    m_pxBarrageSound = FindSound(*pxBlueprint, kuParamBarrageSound);
    m_pxWhizzdownSound = FindSound(*pxBlueprint, kuParamWhizzdownSound);
    m_pxExplosionSound = FindSound(*pxBlueprint, kuParamExplosionSound);
}

bool ZT_ClientEntity_ArtilleryStrike::HandleMessage(Tolva_Message const* pxMessage)
{
    using ZT_ClientEntity_ArtilleryStrike_Local::Strike;
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity_Server::kusMsgCreateWithPayload:
    {
        // A null payload counts as 0 bytes whatever its stated size, so the length test below
        // covers it too.
        unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
        Tolva_Chunk_Memory_Stream xIn(pxMessage->pData, uSize);
        if (uSize < kuCreateStreamBytes || !ReadFromClientCreateStream(xIn))
        {
            Tolva_CommandConsole::Printf("Artillery strike %u: create data of %u bytes is shorter than %u; ignored\n", GetGuid(), uSize,
                                         kuCreateStreamBytes);
            // True even when refused: the message was meant for this class and is not passed on to
            // the base.
            return true;
        }
        PostCreateInitialise();
        return true;
    }
    case Strike::kusMsgBarrage:
        PlayBarrageSound();
        return true;
    case Strike::kusMsgIncomingShell:
        HandleIncomingShellMessage(*pxMessage, Tolva_Timers::GetLocalScaledTime());
        return true;
    default:
        break;
    }
    return Tolva_Entity_Client::HandleMessage(pxMessage);
}

void ZT_ClientEntity_ArtilleryStrike::PlayBarrageSound()
{
    if (m_pxBarrageSound)
        ZT_ArtilleryStrike_Neighbours::Get().PlaySound(m_pxBarrageSound, m_xBatteryPosition, GetGuid());
}

void ZT_ClientEntity_ArtilleryStrike::HandleIncomingShellMessage(Tolva_Message const& rxMessage, float fNow)
{
    using ZT_ClientEntity_ArtilleryStrike_Local::Strike;
    unsigned int const uSize = rxMessage.pData ? rxMessage.uDataSize : 0u;
    if (uSize < Strike::kuIncomingShellBytes)
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: incoming shell of %u bytes is shorter than %u; ignored\n", GetGuid(), uSize,
                                     Strike::kuIncomingShellBytes);
        return;
    }
    float fSeconds = 0.0f;
    Tolva_Vector_3 xImpact;
    std::memcpy(&fSeconds, rxMessage.pData, sizeof(fSeconds));
    // The point follows the 4-byte time: 4 + 12 bytes make the 16 checked above. Copying bytes
    // avoids relying on the payload's alignment.
    std::memcpy(&xImpact, static_cast<unsigned char const*>(rxMessage.pData) + sizeof(fSeconds), sizeof(xImpact));
    // A time or point that is not finite would hold the time-ordered list up.
    if (!std::isfinite(fSeconds) || !std::isfinite(xImpact.x) || !std::isfinite(xImpact.y) || !std::isfinite(xImpact.z))
    {
        Tolva_CommandConsole::Printf("Artillery strike %u: incoming shell with a time or point that is not finite; ignored\n", GetGuid());
        return;
    }
    if (m_pxWhizzdownSound)
        ZT_ArtilleryStrike_Neighbours::Get().PlaySound(m_pxWhizzdownSound, xImpact + m_xWhizzOffset, GetGuid());
    // The message carries seconds left, not a clock time, so the server's clock need not match
    // this one. With 2.5 seconds left at local time 100, the explosion is due at 102.5.
    ScheduleExplosion(fNow + fSeconds, xImpact);
}

void ZT_ClientEntity_ArtilleryStrike::ScheduleExplosion(float fTime, Tolva_Vector_3 const& xPosition)
{
    // After every explosion of the same time or earlier: the order of arrival
    // is kept among equal times.
    auto const itAt = std::find_if(m_axScheduled.begin(), m_axScheduled.end(),
                                   [fTime](ZT_ScheduledExplosion const& rxOther) { return fTime < rxOther.fTime; });
    // With 5, 7, 7 pending, a new 6 goes before the first 7 and a new 7 goes last. When nothing is
    // later, itAt is end() and this appends. Update relies on this order.
    m_axScheduled.insert(itAt, ZT_ScheduledExplosion{fTime, xPosition});
}

void ZT_ClientEntity_ArtilleryStrike::Update()
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Y grows downwards here, so subtracting xDown raises a point. An impact at y = 3 is probed
    // from y = -7, and a hit at distance 10 gives y = 3 again.
    Tolva_Vector_3 const xDown(0.0f, 1.0f, 0.0f);
    unsigned int uDue = 0;
    // The list is sorted, so the first entry not yet due ends the search. The comparison is
    // strict: an explosion due exactly now waits for a later update.
    while (uDue < m_axScheduled.size() && m_axScheduled[uDue].fTime < fNow)
    {
        Tolva_Vector_3 const xStart = m_axScheduled[uDue].xPosition - xDown * kfExplosionProbeHeight;
        float fDistance = 0.0f;
        // When the ray meets nothing, the explosion passes without sound or effect, but it still
        // counts as due and is removed.
        if (ZT_ArtilleryStrike_Neighbours::Get().CastExplosionRay(xStart, xDown, GetGuid(), fDistance))
            PlayExplosionSoundAndPFX(xStart + xDown * fDistance);
        ++uDue;
    }
    // Erased in one go after the loop, so the indices used above stay valid.
    if (uDue)
        m_axScheduled.erase(m_axScheduled.begin(), m_axScheduled.begin() + uDue);
}

void ZT_ClientEntity_ArtilleryStrike::PlayExplosionSoundAndPFX(Tolva_Vector_3 const& xPosition)
{
    ZT_ArtilleryStrike_Neighbours& rxWorld = ZT_ArtilleryStrike_Neighbours::Get();
    // Sound and effect are independent: a blueprint may name either one, both or neither.
    if (m_pxExplosionSound)
        rxWorld.PlaySound(m_pxExplosionSound, xPosition, GetGuid());
    if (m_uExplosionPFXHash)
        rxWorld.StartEffect(m_uExplosionPFXHash, xPosition);
}

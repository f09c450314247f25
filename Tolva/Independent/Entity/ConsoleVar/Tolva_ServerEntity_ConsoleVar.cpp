/*
 * Runs the server side of a console-variable entity without writing the variable's storage: it
 * reads the value through the client half of the same guid and changes it only through message 88
 * to that half. Each update first passes a tracked trigger's count or time to SetData, which
 * compares it with the live value and hands real differences to SendChangeMessage, then looks for
 * a bool edge to raise as an event. With no client half on this machine GetVar yields null and no
 * change or event results. The level record and the create stream also take the name from the
 * client half, so it must exist when they are written.
 */
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cmath>
#include <cstring>
#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_ConsoleVar> Tolva_ServerEntity_ConsoleVar::s_xList(16);

namespace Tolva_ServerEntity_ConsoleVar_Local
{
namespace
{
typedef Tolva_CommandConsole_VarRepository::Var Var;

// Must pass before m_pvData is cast and read: a missing variable, one registered with another type
// or one without storage counts as no match instead of being read as the wrong type.
bool IsOfType(Var const* pxVar, Var::TYPE eType) { return pxVar && pxVar->GetType() == eType && pxVar->m_xData.m_pvData; }
} // namespace
} // namespace Tolva_ServerEntity_ConsoleVar_Local

Tolva_ServerEntity_ConsoleVar::Tolva_ServerEntity_ConsoleVar(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

// The list was given a raw pointer in the constructor, so it has to be removed here; the base part
// is still alive at this point, so GetGuid still gives the key.
Tolva_ServerEntity_ConsoleVar::~Tolva_ServerEntity_ConsoleVar() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_ConsoleVar::Create(unsigned int uGuid)
{
    // Yields null when memory runs out instead of throwing.
    return new (std::nothrow) Tolva_ServerEntity_ConsoleVar(kusClassID, uGuid);
}

void Tolva_ServerEntity_ConsoleVar::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_ConsoleVar::CreateFromCreateMessage, nullptr, false);
}

Tolva_ClientEntity_ConsoleVar const* Tolva_ServerEntity_ConsoleVar::GetClient() const
{
    // Looked up by guid on every call, not cached, so a client half that appears later is found
    // and one that has gone leaves no stale pointer.
    return Tolva_ClientEntity_ConsoleVar::s_xList.FindEntity(GetGuid(), false);
}

Tolva_ServerEntity_ConsoleVar::Var* Tolva_ServerEntity_ConsoleVar::GetVar() const
{
    Tolva_ClientEntity_ConsoleVar const* const pxClient = GetClient();
    return pxClient ? pxClient->FindVar() : nullptr;
}

bool Tolva_ServerEntity_ConsoleVar::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == Tolva_ClientEntity_ConsoleVar::kusMsgChange)
    {
        Tolva_Network::Forward(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY, GetGuid(), true, true);
        // A forwarded change restarts the interval too, so on an external network a tracked time
        // cannot follow it within 0.1 s.
        m_fLastChangeTime = Tolva_Timers::GetServerAbsoluteTime();
        return true;
    }
    return Tolva_Entity_Server::HandleMessage(pxMessage);
}

void Tolva_ServerEntity_ConsoleVar::Update()
{
    using namespace Tolva_ServerEntity_ConsoleVar_Local;
    Tolva_Entity::Update();
    if (m_uTrackedGuid != TOLVA_GUID_NONE)
    {
        // The tracked entity is found again each update; once it is gone the variable simply keeps
        // its last value.
        if (Tolva_Entity_Server const* const pxTracked = Tolva_Entity_Server::s_xList.FindEntity(m_uTrackedGuid, true))
        {
            int iCount = 0;
            float fRemaining = 0.0f;
            float fPeriod = 0.0f;
            // The class id is tested before the matching reader is called. With a period of 10 and
            // 3 remaining, a time trigger shows 3, or 7 when kuFlagTrackElapsed is set; the flag
            // has no effect on counts.
            if (pxTracked->GetClassID() == kusClassCountedTrigger && s_pfnGetCount && s_pfnGetCount(*pxTracked, iCount))
                SetData(iCount);
            else if (pxTracked->GetClassID() == kusClassTimeTrigger && s_pfnGetTimes && s_pfnGetTimes(*pxTracked, fRemaining, fPeriod))
                SetData((m_uFlags & kuFlagTrackElapsed) ? fPeriod - fRemaining : fRemaining, true);
        }
    }
    Var const* const pxVar = GetVar();
    if (!IsOfType(pxVar, Var::eTYPE_BOOL))
        return;
    bool const bNow = *static_cast<bool const*>(pxVar->m_xData.m_pvData);
    // The last seen value lives in m_uFlags, which the level record saves, so a reloaded entity
    // does not raise the same edge again. It starts clear, so a variable that is already true
    // raises kiEventBecameTrue on the first update that sees it. SetTracking replaces this bit
    // along with the others.
    bool const bLast = (m_uFlags & kuFlagLastBool) != 0;
    if (bNow == bLast)
        return;
    m_uFlags = bNow ? (m_uFlags | kuFlagLastBool) : (m_uFlags & ~kuFlagLastBool);
    SendMessagesForEvent(bNow ? kiEventBecameTrue : kiEventBecameFalse);
}

void Tolva_ServerEntity_ConsoleVar::SetData(float fValue, bool bFromTracking)
{
    using namespace Tolva_ServerEntity_ConsoleVar_Local;
    // A NaN time would look changed on every update and never settle.
    if (std::isnan(fValue))
        return;
    Var const* const pxVar = GetVar();
    bool bChanged = false;
    int iRounded = 0;
    // The comparison is made in the variable's own type: for an int variable holding 3, a value of
    // 2.6 rounds to 3 and sends nothing, and for a bool any non-zero value counts as true. The
    // message still carries the unrounded value.
    if (IsOfType(pxVar, Var::eTYPE_FLOAT))
        bChanged = *static_cast<float const*>(pxVar->m_xData.m_pvData) != fValue;
    else if (IsOfType(pxVar, Var::eTYPE_INT))
        bChanged = Tolva_ClientEntity_ConsoleVar::RoundHalfAwayFromZero(fValue, iRounded) &&
                   *static_cast<int const*>(pxVar->m_xData.m_pvData) != iRounded;
    else if (IsOfType(pxVar, Var::eTYPE_BOOL))
        bChanged = *static_cast<bool const*>(pxVar->m_xData.m_pvData) != (fValue != 0.0f);
    if (bChanged)
        SendChangeMessage(fValue, !bFromTracking);
}

void Tolva_ServerEntity_ConsoleVar::SetData(int iValue)
{
    using namespace Tolva_ServerEntity_ConsoleVar_Local;
    Var const* const pxVar = GetVar();
    bool bChanged = false;
    if (IsOfType(pxVar, Var::eTYPE_FLOAT))
        bChanged = *static_cast<float const*>(pxVar->m_xData.m_pvData) != static_cast<float>(iValue);
    else if (IsOfType(pxVar, Var::eTYPE_INT))
        bChanged = *static_cast<int const*>(pxVar->m_xData.m_pvData) != iValue;
    else if (IsOfType(pxVar, Var::eTYPE_BOOL))
        bChanged = *static_cast<bool const*>(pxVar->m_xData.m_pvData) != (iValue != 0);
    if (bChanged)
        SendChangeMessage(static_cast<float>(iValue), true);
}

void Tolva_ServerEntity_ConsoleVar::SendChangeMessage(float fValue, bool bForce)
{
    float const fNow = Tolva_Timers::GetServerAbsoluteTime();
    // Drops an unforced change that comes too soon, such as one at 5.05 after one at 5.0. Nothing
    // is queued: the next update compares the trigger with the variable again and retries with the
    // newer value. If the clock has gone back below the last change time, the change passes, so a
    // restarted clock cannot block tracking.
    if (!bForce && Tolva_Network::IsExternalNetworkActive() && fNow >= m_fLastChangeTime &&
        fNow - m_fLastChangeTime < kfMinChangeInterval)
        return;
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(Tolva_ClientEntity_ConsoleVar::kusMsgChange, 8, 0, nullptr);
    if (!pxMessage)
        return;
    // Operation set in the first byte, three zero bytes, the value.
    unsigned char aucPayload[8] = {};
    // The float sits at offset 4, after the i32 holding the operation; the zeroed first byte is
    // OPERATION_SET. Setting 1.0 on a little-endian machine gives 00 00 00 00 00 00 80 3F.
    std::memcpy(aucPayload + 4, &fValue, sizeof fValue);
    std::memcpy(pxMessage->pData, aucPayload, sizeof aucPayload);
    pxMessage->bGuaranteed = bForce;
    Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
    // Reached only when a message was sent, so a dropped change or a failed creation does not
    // extend the wait.
    m_fLastChangeTime = fNow;
}

bool Tolva_ServerEntity_ConsoleVar::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    using namespace Tolva_ServerEntity_ConsoleVar_Local;
    if (uNameHash != kuPropFloat && uNameHash != kuPropInt && uNameHash != kuPropBool)
        return Tolva_Entity_Server::GetProperty(uNameHash, rxOut, xArgument);
    // There is no conversion between types: asking for the int property of a float variable, or of
    // a missing one, leaves rxOut as the caller passed it and still returns true.
    Var const* const pxVar = GetVar();
    if (uNameHash == kuPropFloat && IsOfType(pxVar, Var::eTYPE_FLOAT))
        rxOut = *static_cast<float const*>(pxVar->m_xData.m_pvData);
    else if (uNameHash == kuPropInt && IsOfType(pxVar, Var::eTYPE_INT))
        rxOut = *static_cast<int const*>(pxVar->m_xData.m_pvData);
    else if (uNameHash == kuPropBool && IsOfType(pxVar, Var::eTYPE_BOOL))
        rxOut = *static_cast<bool const*>(pxVar->m_xData.m_pvData);
    return true;
}

bool Tolva_ServerEntity_ConsoleVar::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int32_t iVersion = 0;
    {
        // This reader is confined to its own block because the base class reads the stream
        // directly before the remaining fields are read.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("Console variable entity %u: record cut short before its version", GetGuid());
            return false;
        }
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    // Such a record has no fields of its own, so the type, tracking and flags keep their present
    // values.
    if (iVersion < 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    int32_t iType = 0;
    uint32_t uLength = 0;
    uint32_t uTracked = TOLVA_GUID_NONE;
    uint32_t uFlags = 0;
    // The name is skipped because the client half holds it, and its length is checked against the
    // stream first. In version 1, "Door" has length 5; starting at a multiple of 4, it is followed
    // by 3 bytes of padding before the tracked guid.
    if (!xIn.Read(iType) || !xIn.Read(uLength) || !xIn.HasRoomFor(uLength, 1) || !xIn.Skip(uLength) ||
        (iVersion < 2 && uLength != 0 && !xIn.SkipToAlignment4()) || (iVersion >= 1 && (!xIn.Read(uTracked) || !xIn.Read(uFlags))))
    {
        Tolva_CommandConsole::Printf("Console variable entity %u: record (version %d, name length %u) cut short", GetGuid(), iVersion,
                                     uLength);
        return false;
    }
    // Members are assigned only after every field has been read, so a record cut short here leaves
    // them unchanged.
    m_iType = iType;
    if (iVersion >= 1)
    {
        m_uTrackedGuid = uTracked;
        m_uFlags = uFlags;
    }
    return true;
}

void Tolva_ServerEntity_ConsoleVar::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The field order must match ReadFromChunkStream, and the client half reads the same record,
    // so a layout change needs a new version handled in both.
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    Tolva_ClientEntity_ConsoleVar const* const pxClient = GetClient();
    char const* const szName = pxClient ? pxClient->GetName() : nullptr;
    // Counts the terminator, so "Door" gives 5; without a client half or a name it is 0 and no
    // bytes follow.
    unsigned int const uLength = szName ? static_cast<unsigned int>(std::strlen(szName)) + 1 : 0u;
    rxStream << m_iType << uLength;
    if (uLength)
        rxStream.Write(uLength, szName);
    rxStream << m_uTrackedGuid << m_uFlags;
}

void Tolva_ServerEntity_ConsoleVar::MakeCreateMessage(unsigned int uMachine, bool bFlagged)
{
    if (uMachine == Tolva_Network::GetClientID())
        return;
    Tolva_Entity_Server::MakeCreateMessage(uMachine, bFlagged);
}

void Tolva_ServerEntity_ConsoleVar::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    using namespace Tolva_ServerEntity_ConsoleVar_Local;
    Tolva_ClientEntity_ConsoleVar const* const pxClient = GetClient();
    char const* const szName = pxClient ? pxClient->GetName() : nullptr;
    rxStream << m_iType << m_uFlags;
    if (szName)
        rxStream << szName;
    else
        rxStream << Tolva_Chunk_Stream::kuNullStringMarker;
    // The type sent first tells the reader whether a value follows, so a type outside bool, int
    // and float ends the stream here.
    if (m_iType < Tolva_ClientEntity_ConsoleVar::TYPE_BOOL || m_iType > Tolva_ClientEntity_ConsoleVar::TYPE_FLOAT)
        return;
    Var const* const pxVar = GetVar();
    // Stays 0 when the variable is missing or its type differs from m_iType, and is still written
    // so that the stream keeps its layout.
    float fValue = 0.0f;
    if (m_iType == Tolva_ClientEntity_ConsoleVar::TYPE_BOOL && IsOfType(pxVar, Var::eTYPE_BOOL))
        fValue = *static_cast<bool const*>(pxVar->m_xData.m_pvData) ? 1.0f : 0.0f;
    else if (m_iType == Tolva_ClientEntity_ConsoleVar::TYPE_INT && IsOfType(pxVar, Var::eTYPE_INT))
        fValue = static_cast<float>(*static_cast<int const*>(pxVar->m_xData.m_pvData));
    else if (m_iType == Tolva_ClientEntity_ConsoleVar::TYPE_FLOAT && IsOfType(pxVar, Var::eTYPE_FLOAT))
        fValue = *static_cast<float const*>(pxVar->m_xData.m_pvData);
    rxStream << fValue;
}

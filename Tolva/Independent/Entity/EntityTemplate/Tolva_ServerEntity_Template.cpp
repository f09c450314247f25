/*
 * Runs a placed group of entities as one unit. Its data arrives through ReadFromChunkStream or the
 * setters, which copy it into arrays the instance owns, with a count beside each. Messages then
 * select a static message block by key, while status changes go to the members, whose guids are
 * looked up afresh on each pass. Update has work only until the initial triggers have fired;
 * UpdateWhilePending decides that from the flag bit and the number of keys, so the flags must be
 * in place before the keys are set.
 */
#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <new>
#include <vector>

namespace Tolva_ServerEntity_Template_Local
{
namespace
{
constexpr char kszName[] = "Template instance";

// One stored input or output: key and block index, up to version 8 two
// bytes more. Below version 13 the index is no block of this level.
bool ReadEntries(Tolva_RecordReader& rxIn, unsigned int uVersion, std::vector<Tolva_ServerEntity_Template::Entry>& rxOut,
                 char const* szWhat, unsigned int uGuid)
{
    int iCount = 0;
    if (!rxIn.Read(iCount))
        return false;
    // One stored entry takes 4 bytes of key and 2 of index, plus the 2 further bytes of the old
    // versions. The room check needs this size before the resize, so that a damaged count is
    // refused instead of asking for a huge allocation: 1000 entries of version 18 need 6000 bytes
    // left in the record.
    unsigned int const uEntryBytes = uVersion <= 8 ? 8 : 6;
    if (iCount < 0 || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), uEntryBytes))
    {
        Tolva_CommandConsole::Printf("Template instance %u: %d %s cannot fit the record", uGuid, iCount, szWhat);
        return false;
    }
    rxOut.resize(static_cast<unsigned int>(iCount));
    for (Tolva_ServerEntity_Template::Entry& rxEntry : rxOut)
    {
        // The reads follow the stored order and stop at the first failure. The list may then be
        // half filled, which does no harm because ReadFromChunkStream copies nothing out of its
        // lists unless the whole record was good.
        if (!rxIn.Read(rxEntry.uKey) || !rxEntry.xBlock.ReadFromRecord(rxIn, uVersion < 13) || (uVersion <= 8 && !rxIn.Skip(2)))
            return false;
    }
    return true;
}

// A u32 count and that many u32 words.
bool ReadWords(Tolva_RecordReader& rxIn, std::vector<unsigned int>& rxOut, char const* szWhat, unsigned int uGuid)
{
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The count is unsigned, so there is no negative case to test: a stored -1 arrives as
    // 4294967295 and is left to the room check.
    if (!rxIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Template instance %u: %u %s cannot fit the record", uGuid, uCount, szWhat);
        return false;
    }
    rxOut.resize(uCount);
    for (unsigned int& ruWord : rxOut)
        if (!rxIn.Read(ruWord))
            return false;
    return true;
}

template <class T>
void Assign(std::unique_ptr<T[]>& rpxOut, std::vector<T> const& xFrom)
{
    // An empty list becomes a null pointer, not an array of length 0. The getters then return null
    // together with a count of 0, so callers must go by the count.
    rpxOut.reset(xFrom.empty() ? nullptr : new T[xFrom.size()]);
    for (size_t i = 0; i < xFrom.size(); ++i)
        rpxOut[i] = xFrom[i];
}
} // namespace
} // namespace Tolva_ServerEntity_Template_Local

Tolva_ServerEntity_Template::Tolva_ServerEntity_Template(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    // There are no keys yet, so this takes the new instance off updating. SetInitialTriggers puts
    // it back when there is something to fire.
    UpdateWhilePending();
}

Tolva_ServerEntity_Template::~Tolva_ServerEntity_Template() = default;

Tolva_Entity_Server* Tolva_ServerEntity_Template::Create(unsigned int uGuid)
{
    // When memory for the instance runs out this returns null instead of throwing, so the caller
    // has to test the result.
    return new (std::nothrow) Tolva_ServerEntity_Template(kusClassID, uGuid);
}

Tolva_Entity_Server* Tolva_ServerEntity_Template::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_Template>(rxStream, Tolva_ServerEntity_Template::kusClassID, uGuid);
}

void Tolva_ServerEntity_Template::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

void Tolva_ServerEntity_Template::SetEntries(std::unique_ptr<Entry[]>& rpxEntries, int& riCount, unsigned int uCount, Entry const* pxEntries)
{
    // The old array is freed here, before the copy, so pxEntries must not point into the array
    // being replaced, for example one taken from GetInputs. With a count of 0 pxEntries is not
    // read and may be null.
    rpxEntries.reset(uCount ? new Entry[uCount] : nullptr);
    for (unsigned int u = 0; u < uCount; ++u)
        rpxEntries[u] = pxEntries[u];
    riCount = static_cast<int>(uCount);
}

void Tolva_ServerEntity_Template::SetMembers(unsigned int uCount, unsigned int const* puGuids)
{
    // The temporary vector is filled before the old array goes, so unlike in SetEntries the source
    // may be the current member array itself.
    Tolva_ServerEntity_Template_Local::Assign(m_puMembers, std::vector<unsigned int>(puGuids, puGuids + uCount));
    m_uNumMembers = uCount;
}

void Tolva_ServerEntity_Template::SetInitialTriggers(unsigned int uCount, unsigned int const* puKeys)
{
    Tolva_ServerEntity_Template_Local::Assign(m_puInitialTriggers, std::vector<unsigned int>(puKeys, puKeys + uCount));
    m_uNumInitialTriggers = uCount;
    UpdateWhilePending();
}

void Tolva_ServerEntity_Template::UpdateWhilePending()
{
    // Three keys and a clear flag give false, and the instance updates; the same keys with the
    // flag set, or no keys at all, give true, and it does not.
    SetNeverUpdates((m_uFlags & kuFlagInitialTriggersFired) != 0 || m_uNumInitialTriggers == 0);
}

template <class Fn>
void Tolva_ServerEntity_Template::ForEachMember(Fn const& fn) const
{
    // Members are held as guids and not as pointers, so an entity that has gone away between two
    // status changes cannot leave a dangling pointer here.
    for (unsigned int u = 0; u < m_uNumMembers; ++u)
        if (Tolva_Entity_Server* const pxMember = Tolva_Entity_Server::s_xList.FindEntity(m_puMembers[u], true))
            fn(*pxMember);
}

void Tolva_ServerEntity_Template::OnStatusChanged(Status eOld, Status eNew)
{
    Tolva_Entity_Server::OnStatusChanged(eOld, eNew);
    // The exclusive or leaves just the bits that differ. Going from active to active and frozen
    // leaves the frozen bit, so the members are frozen and the active part below is not reached.
    if ((eOld ^ eNew) & kStatusFrozen)
    {
        bool const bFrozen = (eNew & kStatusFrozen) != 0;
        ForEachMember([bFrozen](Tolva_Entity_Server& rxMember) { rxMember.SetTemplateInstanceFrozen(bFrozen); });
        return;
    }
    bool const bWasActive = (eOld & kStatusActive) != 0;
    bool const bIsActive = (eNew & kStatusActive) != 0;
    // In both directions the event is sent while the members are active: after they are switched
    // on, and before they are switched off. Turning either pair round would send it to a group
    // that is inactive.
    if (!bWasActive && bIsActive)
    {
        ForEachMember([](Tolva_Entity_Server& rxMember) { rxMember.SetTemplateInstanceActive(true); });
        SendMessagesForEvent(kiEventActivated);
    }
    else if (bWasActive && !bIsActive)
    {
        SendMessagesForEvent(kiEventDeactivated);
        ForEachMember([](Tolva_Entity_Server& rxMember) { rxMember.SetTemplateInstanceActive(false); });
    }
}

void Tolva_ServerEntity_Template::TriggerInput(unsigned int uKey)
{
    // The search ends at the first match, so if two inputs share a key the later one cannot be
    // reached. Update uses this same path for the initial triggers.
    for (int i = 0; i < m_iNumInputs; ++i)
    {
        if (m_pxInputs[static_cast<unsigned int>(i)].uKey == uKey)
        {
            m_pxInputs[static_cast<unsigned int>(i)].xBlock.SendMessages(GetGuid(), 0.0f);
            return;
        }
    }
}

void Tolva_ServerEntity_Template::TriggerOutput(unsigned int uKey)
{
    // Inputs and outputs are searched separately, so the same key may stand in both lists without
    // a clash.
    for (int i = 0; i < m_iNumOutputs; ++i)
    {
        if (m_pxOutputs[static_cast<unsigned int>(i)].uKey == uKey)
        {
            m_pxOutputs[static_cast<unsigned int>(i)].xBlock.SendMessages(GetGuid(), 0.0f);
            return;
        }
    }
}

void Tolva_ServerEntity_Template::HandleProxyTriggerMessage(Tolva_Message const* pxMessage)
{
    Tolva_Message_TemplateProxyTrigger_Target xPayload;
    // A payload that cannot be read, or that names no proxy, ends the call before a message is
    // created, so nothing has to be freed.
    if (!pxMessage || !Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, Tolva_ServerEntity_Template_Local::kszName) ||
        xPayload.m_uProxyTriggerGuid == TOLVA_GUID_NONE)
        return;
    // The incoming and outgoing ids run in step, so one subtraction serves the three of them:
    // going by the ids in the header, 144 less 89 gives 55.
    unsigned short const usID =
        static_cast<unsigned short>(pxMessage->usMsgID - Tolva_Message_TemplateProxyTrigger_Target::kiProxyTriggerMessageOffset);
    Tolva_Message* const pxOut = Tolva_Network::CreateMessage(usID, sizeof(Tolva_Message_ProxyTrigger_Target), 0, nullptr);
    // A message that came back without its data buffer is not sent, so it has to be destroyed
    // here.
    if (!pxOut || !pxOut->pData)
    {
        if (pxOut)
            Tolva_Network::DestroyMessage(pxOut);
        return;
    }
    Tolva_Message_ProxyTrigger_Target& rxTarget = *static_cast<Tolva_Message_ProxyTrigger_Target*>(pxOut->pData);
    // Initialise runs before the target guid is stored, so that nothing it sets can overwrite the
    // guid.
    Tolva_Message_ProxyTrigger_Target::Initialise(rxTarget);
    rxTarget.m_uTargetGuid = xPayload.m_uTargetGuid;
    Send(pxOut, xPayload.m_uProxyTriggerGuid);
}

bool Tolva_ServerEntity_Template::HandleMessage(Tolva_Message const* pxMessage)
{
    // Once the instance is destroyed, or while all entities are being torn down, messages are
    // reported as handled and dropped. No trigger then reaches entities that are going away
    // themselves.
    if (IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return true;
    if (!pxMessage)
        return Tolva_Entity_Server::HandleMessage(pxMessage);
    switch (pxMessage->usMsgID)
    {
    case kusMsgDestroy:
        // The instance is marked first, so a message that comes back to it while the members are
        // being told is dropped by the test at the top.
        SetAsDestroyed();
        for (unsigned int u = 0; u < m_uNumMembers; ++u)
            Tolva_Network::Forward(pxMessage, m_puMembers[u], TOLVA_GUID_NONE, false, true);
        return true;
    case kusMsgTriggerInput:
    case kusMsgTriggerOutput:
    {
        Tolva_Message_Template_Trigger xPayload;
        // A payload that fails to read fires nothing, but the message still counts as handled.
        if (Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, Tolva_ServerEntity_Template_Local::kszName))
        {
            if (pxMessage->usMsgID == kusMsgTriggerInput)
                TriggerInput(xPayload.m_uHash);
            else
                TriggerOutput(xPayload.m_uHash);
        }
        return true;
    }
    default:
        break;
    }
    if (pxMessage->usMsgID >= kusMsgFirstProxyTrigger && pxMessage->usMsgID <= kusMsgLastProxyTrigger)
    {
        HandleProxyTriggerMessage(pxMessage);
        return true;
    }
    // The base class's answer is dropped: whatever it returns, a message that gets this far is
    // reported as handled.
    Tolva_Entity_Server::HandleMessage(pxMessage);
    return true;
}

void Tolva_ServerEntity_Template::Update()
{
    if (!(m_uFlags & kuFlagInitialTriggersFired))
    {
        // The keys are looked up among the inputs, so one without a matching input does nothing.
        // The flag is set after the whole list has run, which marks the list as fired even when no
        // key matched.
        for (unsigned int u = 0; u < m_uNumInitialTriggers; ++u)
            TriggerInput(m_puInitialTriggers[u]);
        m_uFlags |= kuFlagInitialTriggersFired;
    }
    SetNeverUpdates(true);
}

bool Tolva_ServerEntity_Template::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPosition)
    {
        rxOut = m_xPosition;
        return true;
    }
    return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_Template::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_Template_Local;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Template instance %u: record cut short before its version", GetGuid());
        return false;
    }
    // The version is written signed but read unsigned, so a negative one becomes a very large
    // number and also leaves here, with the instance's fields as they were.
    if (uVersion > static_cast<unsigned int>(kiRecordVersion))
        return true;
    int iStored = 0;
    std::vector<Entry> xInputs, xOutputs;
    std::vector<unsigned int> xMembers, xInitial;
    unsigned int uFlags = 0;
    int iSkipped = 0;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
    // The chain stops at the first failed read, and each version test guards a field that older
    // records lack. A version 7 record holds the stored flag, inputs, outputs and the skipped
    // length, then goes straight to the server record; its members, flags, placement and initial
    // triggers keep the empty values declared above.
    bool bOk = xIn.Read(iStored) && ReadEntries(xIn, uVersion, xInputs, "inputs", GetGuid()) &&
               ReadEntries(xIn, uVersion, xOutputs, "outputs", GetGuid()) &&
               (uVersion < 8 || ReadWords(xIn, xMembers, "members", GetGuid())) && (uVersion < 9 || xIn.Read(uFlags)) && xIn.Read(iSkipped);
    // The length is tested for being negative before the cast, since -1 would otherwise turn into
    // a skip of 4294967295 bytes.
    if (bOk && (iSkipped < 0 || !xIn.Skip(static_cast<unsigned int>(iSkipped))))
    {
        Tolva_CommandConsole::Printf("Template instance %u: %d skipped bytes cannot fit the record", GetGuid(), iSkipped);
        bOk = false;
    }
    bOk = bOk && (uVersion < 14 || (xIn.Read(xPosition) && xIn.Read(xOrientation))) &&
          (uVersion < 9 || ReadWords(xIn, xInitial, "initial triggers", GetGuid()));
    if (bOk && uVersion >= 6)
    {
        // The base class reads from the stream itself, past xIn. The reader must therefore be
        // brought level with the stream before its state is asked for.
        bOk = Tolva_Entity_Server::ReadFromChunkStream(rxStream);
        xIn.Resynchronise();
        bOk = bOk && xIn.IsOk();
    }
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Template instance %u (version %u): record cut short or damaged", GetGuid(), uVersion);
        return false;
    }
    // From here on nothing can be refused. The fields of this class are changed only now, so a
    // damaged record leaves them alone, although the base class may already have taken over its
    // part.
    m_bStoredFlag = iStored != 0;
    SetEntries(m_pxInputs, m_iNumInputs, static_cast<unsigned int>(xInputs.size()), xInputs.data());
    SetEntries(m_pxOutputs, m_iNumOutputs, static_cast<unsigned int>(xOutputs.size()), xOutputs.data());
    SetMembers(static_cast<unsigned int>(xMembers.size()), xMembers.data());
    // The flags go in before SetInitialTriggers, which calls UpdateWhilePending. The other way
    // round, an instance that had already fired would be judged by its old flags and put back on
    // updating.
    m_uFlags = uFlags;
    m_xPosition = xPosition;
    m_xOrientation = xOrientation;
    SetInitialTriggers(static_cast<unsigned int>(xInitial.size()), xInitial.data());
    return true;
}

void Tolva_ServerEntity_Template::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The order and widths must match ReadFromChunkStream field by field. A change of layout needs
    // a higher kiRecordVersion and a version test on the reading side.
    rxStream << kiRecordVersion << static_cast<int>(m_bStoredFlag ? 1 : 0) << m_iNumInputs;
    for (int i = 0; i < m_iNumInputs; ++i)
    {
        rxStream << m_pxInputs[static_cast<unsigned int>(i)].uKey;
        m_pxInputs[static_cast<unsigned int>(i)].xBlock.WriteToChunkStream(rxStream);
    }
    rxStream << m_iNumOutputs;
    for (int i = 0; i < m_iNumOutputs; ++i)
    {
        rxStream << m_pxOutputs[static_cast<unsigned int>(i)].uKey;
        m_pxOutputs[static_cast<unsigned int>(i)].xBlock.WriteToChunkStream(rxStream);
    }
    rxStream << m_uNumMembers;
    for (unsigned int u = 0; u < m_uNumMembers; ++u)
        rxStream << m_puMembers[u];
    // The literal 0 is the length of the skipped bytes: none follow, so the reader goes straight
    // on to the position. It has to stay an int, as that is the width read back.
    rxStream << m_uFlags << 0 << m_xPosition << m_xOrientation << m_uNumInitialTriggers;
    for (unsigned int u = 0; u < m_uNumInitialTriggers; ++u)
        rxStream << m_puInitialTriggers[u];
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
}

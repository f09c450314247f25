/*
 * Passes a trigger on to a list of outputs, each a static message block with an enabled bit and a
 * weight. OnTrigger chooses the outputs and TriggerOutput either sends a block or parks its delay
 * in m_pfTimers; Update counts that down and calls TriggerOutput again without a delay. The timer
 * array exists only for delays that are not queued with the messages, and it must be as long as
 * the output array. Sending may lead back into this object, so state is settled before a send and
 * loops that go on afterwards test their bounds again.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"

#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ActivatableRules.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_LevelLogicRecord.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_TriggerMessagePayload.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace Tolva_ServerEntity_SplitterBlock_Local
{
namespace
{
constexpr char kszRecord[] = "Splitter block";

// A delay that is negative, NaN or infinite would park an output on a
// timer that never comes down to 0: it fires at once instead.
float UsableDelay(float fSeconds)
{
    return std::isfinite(fSeconds) && fSeconds > 0.0f ? fSeconds : 0.0f;
}
} // namespace
} // namespace Tolva_ServerEntity_SplitterBlock_Local

Tolva_ServerEntity_SplitterBlock::Tolva_ServerEntity_SplitterBlock(unsigned short usClassID)
    : Tolva_ServerEntity_Activatable(usClassID, true)
{
}

Tolva_ServerEntity_SplitterBlock::Tolva_ServerEntity_SplitterBlock(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerEntity_Activatable(usClassID, uGuid)
{
}

Tolva_Entity_Server* Tolva_ServerEntity_SplitterBlock::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_SplitterBlock(kusClassID, uGuid);
}

void Tolva_ServerEntity_SplitterBlock::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Entity_Server* Tolva_ServerEntity_SplitterBlock::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<Tolva_ServerEntity_SplitterBlock>(rxStream, kusClassID, uGuid);
}

// Answers to the splitter's own class and to the class the object was constructed with. A class
// between those two would not be matched and needs its own override.
bool Tolva_ServerEntity_SplitterBlock::IsBaseOrDerivativeOf(unsigned short usClassID) const
{
    return usClassID == kusClassID || usClassID == GetClassID();
}

bool Tolva_ServerEntity_SplitterBlock::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (m_xPosition.GetProperty(uNameHash, rxOut))
        return true;
    return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_SplitterBlock::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgActivateOutput:
    case kusMsgDeactivateOutput:
    case kusMsgTriggerOutput:
    {
        Tolva_Message_SplitterBlock_Output xPayload;
        // A payload that cannot be read, like an index past the last output below, changes nothing
        // but still counts as handled, so the base class does not see the message.
        if (!Tolva_TriggerMessagePayload::Read(*pxMessage, xPayload, "Splitter block"))
            return true;
        unsigned int const uIndex = xPayload.m_uOutputIndex;
        if (uIndex >= m_uOutputCount)
            return true;
        Tolva_SplitterBlockOutput& rxOutput = m_pxOutputs[uIndex];
        // Enabling and disabling also work while the splitter is inactive; only firing needs both
        // an active splitter and an enabled output.
        if (pxMessage->usMsgID == kusMsgActivateOutput)
            rxOutput.usFlags |= Tolva_SplitterBlockOutput::kusEnabled;
        else if (pxMessage->usMsgID == kusMsgDeactivateOutput)
        {
            rxOutput.usFlags &= static_cast<unsigned short>(~Tolva_SplitterBlockOutput::kusEnabled);
            // Without this the pending firing would still happen, because Update does not test the
            // enabled bit. A delay already handed over with the messages is not called back.
            if (m_pfTimers)
                m_pfTimers[uIndex] = 0.0f;
        }
        else if (IsEntityActive() && (rxOutput.usFlags & Tolva_SplitterBlockOutput::kusEnabled) != 0)
            TriggerOutput(static_cast<int>(uIndex), (m_uFlags & kuFlagDelayed) != 0);
        return true;
    }
    case kusMsgResetSequence:
        m_uSequencePosition = 0;
        return true;
    default:
        return Tolva_ServerEntity_Activatable::HandleMessage(pxMessage);
    }
}

float Tolva_ServerEntity_SplitterBlock::DrawDelay() const
{
    float const fUnit = Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // With a minimum of 2, a maximum of 6 and a draw of 0.25 the delay is 2 + 0.25 * 4 = 3
    // seconds. With -1 and 1 the same draw gives -0.5, which becomes 0 and fires at once.
    return Tolva_ServerEntity_SplitterBlock_Local::UsableDelay(m_fMinimumDelay + fUnit * (m_fMaximumDelay - m_fMinimumDelay));
}

// Does not test the enabled bit: OnTrigger and HandleMessage do so before calling, and any new
// caller must as well.
void Tolva_ServerEntity_SplitterBlock::TriggerOutput(int iIndex, bool bDelayed)
{
    if (iIndex < 0 || static_cast<unsigned int>(iIndex) >= m_uOutputCount)
        return;
    unsigned int const uIndex = static_cast<unsigned int>(iIndex);
    float const fDelay = bDelayed ? DrawDelay() : 0.0f;
    // When the timers are absent although the flags ask for them, the delay is not lost: it goes
    // out with the messages below.
    if (fDelay != 0.0f && (m_uFlags & kuFlagQueueDelays) == 0 && m_pfTimers)
    {
        float& rfTimer = m_pfTimers[uIndex];
        // Firings that overlap merge into one, at the earlier time. With 3 seconds left, a new
        // delay of 1.5 shortens the wait to 1.5, while a new delay of 4 leaves it at 3.
        rfTimer = rfTimer <= 0.0f ? fDelay : std::fmin(rfTimer, fDelay);
        return;
    }
    Tolva_SplitterBlockOutput& rxOutput = m_pxOutputs[uIndex];
    // Reached when the block is really sent, not when a timer starts, so a waiting one-shot output
    // still counts as enabled. The bit goes before the send, so a trigger that comes back during
    // it finds the output disabled.
    if ((m_uFlags & kuFlagOneShot) != 0)
        rxOutput.usFlags &= static_cast<unsigned short>(~Tolva_SplitterBlockOutput::kusEnabled);
    // A copy, because SetOutputs replaces the array that rxOutput refers to, and the send must not
    // depend on that array staying in place.
    Tolva_Entity_StaticMessageBlock const xBlock = rxOutput.xBlock;
    xBlock.SendMessages(GetGuid(), fDelay);
}

void Tolva_ServerEntity_SplitterBlock::OnTrigger()
{
    bool const bDelayed = (m_uFlags & kuFlagDelayed) != 0;
    unsigned int const uCount = m_uOutputCount;
    if ((m_uFlags & kuFlagSequence) != 0)
    {
        // At most one full round, so the loop ends when all outputs are disabled. With three
        // outputs, position 1 and output 1 disabled, it skips 1, fires 2 and leaves position 3,
        // which the next trigger wraps to 0.
        for (unsigned int uTry = 0; uTry < uCount; ++uTry)
        {
            // Also catches a position from a record, or from before SetOutputs, that lies beyond
            // the present count.
            if (m_uSequencePosition >= uCount)
                m_uSequencePosition = 0;
            unsigned int const uIndex = m_uSequencePosition++;
            if ((m_pxOutputs[uIndex].usFlags & Tolva_SplitterBlockOutput::kusEnabled) != 0)
            {
                TriggerOutput(static_cast<int>(uIndex), bDelayed);
                return;
            }
        }
        return;
    }
    if ((m_uFlags & kuFlagRandom) != 0)
    {
        // Summed in 64 bits: large designer weights must not wrap to a
        // total that skips most outputs.
        uint64_t ullTotal = 0;
        for (unsigned int u = 0; u < uCount; ++u)
            if ((m_pxOutputs[u].usFlags & Tolva_SplitterBlockOutput::kusEnabled) != 0)
                ullTotal += m_pxOutputs[u].uWeight;
        // Keeps the remainder below from dividing by zero when no enabled output has weight.
        if (ullTotal == 0)
            return;
        uint64_t ullPick = (Tolva_Random::s_xSharedGenerator.Step() >> 1) % ullTotal;
        // Must skip the same outputs as the sum above, or the pick could run past the last one.
        // With weights 1, 3 and 2 the total is 6; a pick of 3 is not below 1, drops to 2, is below
        // 3 and fires output 1. An output of weight 0 is never chosen.
        for (unsigned int u = 0; u < uCount; ++u)
        {
            Tolva_SplitterBlockOutput const& rxOutput = m_pxOutputs[u];
            if ((rxOutput.usFlags & Tolva_SplitterBlockOutput::kusEnabled) == 0)
                continue;
            if (ullPick < rxOutput.uWeight)
            {
                TriggerOutput(static_cast<int>(u), bDelayed);
                return;
            }
            ullPick -= rxOutput.uWeight;
        }
        return;
    }
    // Reads the member afresh on each pass instead of uCount, so that a list replaced by a shorter
    // one during a send is not overrun.
    for (unsigned int u = 0; u < m_uOutputCount; ++u)
        if ((m_pxOutputs[u].usFlags & Tolva_SplitterBlockOutput::kusEnabled) != 0)
            TriggerOutput(static_cast<int>(u), bDelayed);
}

void Tolva_ServerEntity_SplitterBlock::OnDeactivation()
{
    for (unsigned int u = 0; m_pfTimers && u < m_uOutputCount; ++u)
        m_pfTimers[u] = 0.0f;
}

void Tolva_ServerEntity_SplitterBlock::Update()
{
    // Timers stand still while the splitter is swallowing messages; they are not cleared.
    if (!m_pfTimers || !IsEntityActive() || Tolva_ActivatableRules::IsSwallowingMessages(*this))
        return;
    float const fStep = Tolva_Timers::GetGameTime();
    // The timer pointer and the count are tested on each pass, since firing an output can replace
    // both arrays.
    for (unsigned int u = 0; m_pfTimers && u < m_uOutputCount; ++u)
    {
        if (m_pfTimers[u] <= 0.0f)
            continue;
        m_pfTimers[u] -= fStep;
        if (m_pfTimers[u] <= 0.0f)
        {
            // Set to 0 before the firing: a negative rest is dropped, and a delay started during
            // the send is not overwritten afterwards.
            m_pfTimers[u] = 0.0f;
            // The wait is over, so no delay is asked for; passing true would draw another one and
            // park the output again.
            TriggerOutput(static_cast<int>(u), false);
        }
    }
}

void Tolva_ServerEntity_SplitterBlock::SetOutputs(unsigned int uCount, Tolva_SplitterBlockOutput const* pxOutputs)
{
    Tolva_LevelLogicRecord::CopyList(m_pxOutputs, m_uOutputCount, uCount, pxOutputs);
    // Called with unchanged flags only to rebuild the timers for the new count. Firings pending on
    // the old outputs are dropped.
    SetFlags(m_uFlags);
}

void Tolva_ServerEntity_SplitterBlock::SetFlags(unsigned int uFlags)
{
    m_uFlags = uFlags;
    // The empty parentheses set each timer to 0, which means nothing pending. Even setting the
    // same flags again cancels pending firings, as the array is replaced each time.
    m_pfTimers.reset(WantsTimers(uFlags) ? new (std::nothrow) float[m_uOutputCount]() : nullptr);
}

void Tolva_ServerEntity_SplitterBlock::ApplyLevelFix()
{
    // The hook is tested before it is called, and the entity's identifier first of all, so other
    // splitters leave at once.
    if (GetGuid() != kuFixGuid || !Tolva_StaticMessage_System::s_pfnGetBaseMissionHash ||
        Tolva_StaticMessage_System::s_pfnGetBaseMissionHash() != kuFixMissionHash)
        return;
    for (unsigned int u = 0; u < m_uOutputCount; ++u)
    {
        Tolva_StaticMessageBlock* const pxBlock = Tolva_StaticMessage_System::s_xHandler.GetMessageBlock(m_pxOutputs[u].xBlock.GetIndex());
        // A missing block is passed over by the loop condition. The delay is set, not added, and
        // it is written into the message system's block, so applying this twice still gives 5
        // seconds.
        for (unsigned int m = 0; pxBlock && m < pxBlock->GetNumMessages(); ++m)
            if (pxBlock->GetMessagePointer(m)->m_uTargetGuid == kuFixDestinationGuid)
                pxBlock->GetMessagePointer(m)->m_fDelay = kfFixDelay;
    }
}

bool Tolva_ServerEntity_SplitterBlock::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_SplitterBlock_Local;
    if (!Tolva_ServerEntity_Activatable::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    int iVersion = 0;
    if (!Tolva_LevelLogicRecord::ReadVersion(xIn, iVersion, kszRecord))
        return false;
    Tolva_Vector_3 xPosition(0.0f, 0.0f, 0.0f);
    bool bHasPosition = false;
    if (iVersion >= 8 && (!xIn.ReadBool(bHasPosition) || !xIn.Read(xPosition)))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    unsigned int uFlags = 0;
    if (!xIn.Read(uFlags))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    // In records up to version 2 these two bits are ignored, so such a splitter fires in sequence
    // or fires all enabled outputs.
    if (iVersion <= 2)
        uFlags &= ~(kuFlagRandom | kuFlagOneShot);
    unsigned int uCount = 0;
    if (!Tolva_LevelLogicRecord::ReadCount(xIn, uCount, 8, kszRecord))
        return false;
    // The same rule as WantsTimers, applied to locals because the members are not set yet. It also
    // decides whether each output is followed by a timer: flags 0x004 read one, 0x104 and 0x000 do
    // not. A wrong answer would shift all later fields.
    bool const bTimers = uCount != 0 && (uFlags & (kuFlagDelayed | kuFlagQueueDelays)) == kuFlagDelayed;
    std::unique_ptr<Tolva_SplitterBlockOutput[]> pxOutputs(uCount ? new (std::nothrow) Tolva_SplitterBlockOutput[uCount] : nullptr);
    std::unique_ptr<float[]> pfTimers(bTimers ? new (std::nothrow) float[uCount]() : nullptr);
    if ((uCount && !pxOutputs) || (bTimers && !pfTimers))
    {
        Tolva_CommandConsole::Printf("%s record: no memory for %u outputs", kszRecord, uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_SplitterBlockOutput& rxOutput = pxOutputs[u];
        if (!rxOutput.xBlock.ReadFromRecord(xIn, iVersion < 7) || !xIn.Read(rxOutput.usFlags) || !xIn.Read(rxOutput.uWeight))
            return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
        // The oldest records keep only the enabled bit; any other output flag is cleared.
        if (iVersion <= 1)
            rxOutput.usFlags &= Tolva_SplitterBlockOutput::kusEnabled;
        if (bTimers)
        {
            if (!xIn.Read(pfTimers[u]))
                return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
            pfTimers[u] = UsableDelay(pfTimers[u]);
        }
    }
    float fMinimum = 0.0f;
    float fMaximum = 0.0f;
    unsigned int uSequence = 0;
    // Records below version 3 leave both delays at 0, so a delayed trigger fires at once, and
    // those below version 4 start the sequence at output 0.
    if ((iVersion >= 3 && (!xIn.Read(fMinimum) || !xIn.Read(fMaximum))) || (iVersion >= 4 && !xIn.Read(uSequence)))
        return Tolva_LevelLogicRecord::CutShort(kszRecord, iVersion);
    if (iVersion >= 5 && !Tolva_LevelLogicRecord::SkipExtra(xIn, kszRecord))
        return false;
    // No read or allocation is left from here on, so a refused record never leaves new outputs
    // beside old timers or an old count.
    m_xPosition = Tolva_LevelLogicPosition(xPosition, bHasPosition);
    m_uFlags = uFlags;
    m_uOutputCount = uCount;
    m_pxOutputs = std::move(pxOutputs);
    m_pfTimers = std::move(pfTimers);
    m_fMinimumDelay = fMinimum;
    m_fMaximumDelay = fMaximum;
    m_uSequencePosition = uSequence;
    if (uCount != 0 && !bTimers)
        SetNeverUpdates(true);
    // Has to follow the moves above, since it walks m_pxOutputs and m_uOutputCount.
    ApplyLevelFix();
    return true;
}

void Tolva_ServerEntity_SplitterBlock::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerEntity_Activatable::WriteToChunkStream(rxStream);
    rxStream << kiRecordVersion << HasPosition() << GetPosition().x << GetPosition().y << GetPosition().z << m_uFlags << m_uOutputCount;
    for (unsigned int u = 0; u < m_uOutputCount; ++u)
    {
        m_pxOutputs[u].xBlock.WriteToChunkStream(rxStream);
        rxStream << m_pxOutputs[u].usFlags << m_pxOutputs[u].uWeight;
        // Written straight after its own output, where the reader looks for it, and not as a
        // separate list.
        if (m_pfTimers)
            rxStream << m_pfTimers[u];
    }
    // The closing 0 is the length of the extra data: none follows, and the reader has nothing to
    // skip.
    rxStream << m_fMinimumDelay << m_fMaximumDelay << m_uSequencePosition << 0;
}

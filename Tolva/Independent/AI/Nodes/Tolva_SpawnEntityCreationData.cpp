/*
 * Reads spawn messages and weighted spawn entries, draws an entry at random, and counts spawns
 * against two limits. Message payloads are checked for size before any output is written, and
 * entry records are read whole before they replace anything. The draw remembers recent choices as
 * cool-downs by entry position. The tally keeps a running total and a list of guids in play; limit
 * messages change the limits, and CanSpawn compares both counts with them.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnEntityCreationData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cmath>
#include <cstring>

bool Tolva_SpawnMessages::ReadSpawn(Tolva_Message const* pxMessage, Tolva_Message_Spawn& rxOut)
{
    // A null message or null data becomes a size of 0, so the one size test below covers those
    // cases too.
    unsigned char const* const puc = pxMessage ? static_cast<unsigned char const*>(pxMessage->pData) : nullptr;
    unsigned int const uSize = puc ? pxMessage->uDataSize : 0u;
    if (uSize < kuSpawnPayloadSize)
    {
        Tolva_CommandConsole::Printf("Spawn message: %u bytes, %u needed; ignored", uSize, kuSpawnPayloadSize);
        return false;
    }
    // The payload is copied by byte offset, since its address need not be aligned for 32-bit
    // reads. The words start at byte 0, the guid sits at 12 and the two switches at 16 and 17.
    std::memcpy(rxOut.m_auWords, puc, sizeof(rxOut.m_auWords));
    std::memcpy(&rxOut.m_uGuid, puc + 12, 4);
    // The switches are bytes on the wire; any non-zero byte is on.
    rxOut.m_bFirstSwitch = puc[16] != 0;
    rxOut.m_bSecondSwitch = puc[17] != 0;
    return true;
}

// The first four bytes are the relative field and the next four the amount. Longer payloads are
// accepted and the rest ignored; on a short one rxOut is left alone.
bool Tolva_SpawnMessages::ReadLimit(Tolva_Message const* pxMessage, Tolva_Message_SpawnLimit& rxOut)
{
    unsigned char const* const puc = pxMessage ? static_cast<unsigned char const*>(pxMessage->pData) : nullptr;
    unsigned int const uSize = puc ? pxMessage->uDataSize : 0u;
    if (uSize < 8)
    {
        Tolva_CommandConsole::Printf("Spawn limit message: %u bytes, 8 needed; ignored", uSize);
        return false;
    }
    std::memcpy(&rxOut.m_iRelative, puc, 4);
    std::memcpy(&rxOut.m_iAmount, puc + 4, 4);
    return true;
}

// Reads the fields without a version, so the caller must have dealt with that first. A short read
// changes no member.
bool Tolva_SpawnTypeBlueprintAndWeight::ReadBareFields(Tolva_RecordReader& rxIn)
{
    uint32_t uType = 0, uBlueprint = 0, uParameter = 0;
    float fWeight = 0.0f;
    if (!rxIn.Read(uType) || !rxIn.Read(uBlueprint) || !rxIn.Read(fWeight) || !rxIn.Read(uParameter))
        return false;
    m_uBlueprintTypeHash = uType;
    m_uBlueprintHash = uBlueprint;
    // A negative, NaN or infinite weight becomes 0, which keeps the entry in the list, and so the
    // positions of the others, but ChooseEntry will not draw it.
    m_fWeight = std::isfinite(fWeight) && fWeight > 0.0f ? fWeight : 0.0f;
    m_uParameter = uParameter;
    return true;
}

bool Tolva_SpawnTypeBlueprintAndWeight::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Spawn-type entry: cut short before its version; not read");
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Spawn-type entry: version %u not known; not read", uVersion);
        return false;
    }
    Tolva_SpawnTypeBlueprintAndWeight xRead;
    if (!xRead.ReadBareFields(xIn))
    {
        Tolva_CommandConsole::Printf("Spawn-type entry: cut short; not read");
        return false;
    }
    SetEngineFields(xRead);
    return true;
}

void Tolva_SpawnTypeBlueprintAndWeight::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // After the version, the order must match ReadBareFields.
    rxStream << kuRecordVersion << m_uBlueprintTypeHash << m_uBlueprintHash << m_fWeight << m_uParameter;
}

// Draws an entry with a chance proportional to its weight. Null entries and those without a
// positive finite weight are passed over; if none is left the answer is kiNone and no cool-down is
// counted down.
int Tolva_SpawnTypeScheme::ChooseEntry(Tolva_SpawnTypeBlueprintAndWeight const* const* ppxEntries, unsigned int uNumEntries)
{
    // Cool-downs belong to positions, not to entries: a change in the number of entries clears
    // them all, while a reordering of the same number would leave them with whatever now stands
    // there.
    if (m_xCoolDowns.size() != uNumEntries)
        m_xCoolDowns.assign(uNumEntries, 0);
    // Sums in double: many large weights must not reach infinity.
    double dFree = 0.0, dAll = 0.0;
    for (unsigned int u = 0; u < uNumEntries; ++u)
    {
        float const fWeight = ppxEntries[u] ? ppxEntries[u]->m_fWeight : 0.0f;
        if (!(fWeight > 0.0f) || !std::isfinite(fWeight))
            continue;
        dAll += fWeight;
        if (m_xCoolDowns[u] == 0)
            dFree += fWeight;
    }
    if (dAll <= 0.0)
        return kiNone;
    // With every entry cooling down the cool-downs give way.
    bool const bFreeOnly = dFree > 0.0;
    // With free weights 1 and 3 the total is 4; a unit value of 0.5 picks 2, which is not below
    // the running sum 1 but is below 4, so the second entry is chosen.
    double const dPick = static_cast<double>(Tolva_Random::s_xSharedGenerator.GetUnitFloat()) * (bFreeOnly ? dFree : dAll);
    int iChosen = kiNone;
    double dRun = 0.0;
    for (unsigned int u = 0; u < uNumEntries; ++u)
    {
        float const fWeight = ppxEntries[u] ? ppxEntries[u]->m_fWeight : 0.0f;
        // This must pass over the same entries as the summing loop, or the running sum would not
        // end at the total the pick was scaled by.
        if (!(fWeight > 0.0f) || !std::isfinite(fWeight) || (bFreeOnly && m_xCoolDowns[u] != 0))
            continue;
        iChosen = static_cast<int>(u); // the last candidate takes what rounding leaves
        dRun += fWeight;
        if (dPick < dRun)
            break;
    }
    // Older cool-downs count down before the new one is set, so the chosen entry gets its full
    // count. A count of 2 would keep it out of the next two choices and free it for the third,
    // unless all usable entries are cooling.
    for (uint8_t& rucCoolDown : m_xCoolDowns)
        if (rucCoolDown)
            --rucCoolDown;
    // iChosen is a real index here: a positive total means the loop above met at least one
    // candidate.
    m_xCoolDowns[static_cast<unsigned int>(iChosen)] = static_cast<uint8_t>(kuCoolDownChoices);
    return iChosen;
}

bool Tolva_SpawnEntityCreationData::TakeBlueprintFromMessage(Tolva_Message_Spawn const& rxMessage)
{
    uint32_t const uTypeHash = Tolva_SpawnMessages::GetBlueprintTypeHash(rxMessage);
    uint32_t const uBlueprintHash = Tolva_SpawnMessages::GetBlueprintHash(rxMessage);
    // Both hashes are needed. If either is 0 nothing is taken, not even the parameter, and the
    // earlier blueprint stays.
    if (uTypeHash == 0 || uBlueprintHash == 0)
        return false;
    m_uBlueprintTypeHash = uTypeHash;
    m_uBlueprintHash = uBlueprintHash;
    m_uParameter = Tolva_SpawnMessages::GetParameter(rxMessage);
    return true;
}

bool Tolva_SpawnTally::CanSpawn(bool bBeyondInPlayLimit) const
{
    // A negative spawn limit means no limit on the total, and testing the sign first keeps the
    // cast from turning it into a large number. The flag does not lift this limit: with 3 of 3
    // spawned the answer is false either way.
    if (m_iSpawnLimit >= 0 && m_uNumSpawned >= static_cast<unsigned int>(m_iSpawnLimit))
        return false;
    // The count is made signed so that a negative in-play limit refuses, as 0 does, rather than
    // comparing as a huge unsigned value.
    return bBeyondInPlayLimit || static_cast<long long>(m_xInPlay.size()) < m_iInPlayLimit;
}

// The message id picks the limit, and the new value is worked out from the current one. Null,
// other ids and short payloads change nothing, and a lowered limit takes nothing out of play.
void Tolva_SpawnTally::ApplyLimitMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage && pxMessage->usMsgID == Tolva_SpawnMessages::kusMsgInPlayLimit)
    {
        Tolva_Message_SetMaxInPlay xLimit;
        if (Tolva_SpawnMessages::ReadLimit(pxMessage, xLimit))
            m_iInPlayLimit = xLimit.GetNewLimit(m_iInPlayLimit);
    }
    else if (pxMessage && pxMessage->usMsgID == Tolva_SpawnMessages::kusMsgSpawnLimit)
    {
        Tolva_Message_SetMaxToSpawn xLimit;
        if (Tolva_SpawnMessages::ReadLimit(pxMessage, xLimit))
            m_iSpawnLimit = xLimit.GetNewLimit(m_iSpawnLimit);
    }
}

void Tolva_SpawnTally::RecordSpawn(unsigned int uGuid)
{
    // The total stops at its maximum; wrapping to 0 would open a used-up spawn limit again.
    if (m_uNumSpawned < 0xFFFFFFFFu)
        ++m_uNumSpawned;
    // A guid already in play still adds to the total but is listed once, so one RemoveFromPlay is
    // enough to clear it.
    if (std::find(m_xInPlay.begin(), m_xInPlay.end(), uGuid) == m_xInPlay.end())
        m_xInPlay.push_back(uGuid);
}

// Makes room under the in-play limit only; the spawned total does not go down. A guid not in the
// list, such as one removed twice, answers false.
bool Tolva_SpawnTally::RemoveFromPlay(unsigned int uGuid)
{
    auto const it = std::find(m_xInPlay.begin(), m_xInPlay.end(), uGuid);
    if (it == m_xInPlay.end())
        return false;
    m_xInPlay.erase(it);
    return true;
}

/*
 * Works out new spawn limits and turns the 135, 136 and 121 payloads into values and, for 121,
 * back into bytes. Each reader checks the size before it copies a field and leaves its outputs
 * untouched when it refuses. Fields are copied with memcpy, so a payload may start at any address.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_SpawnLimits.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <algorithm>
#include <cstring>

int Tolva_SpawnLimits::ApplyInPlayLimit(int iCurrent, int iValue, bool bRelative)
{
    if (!bRelative)
        return iValue;
    // Summed in 64 bits, where two ints cannot overflow. A current limit of 3 with a value of -5
    // gives -2, which is kept at 1.
    long long const llSum = static_cast<long long>(iCurrent) + iValue;
    return static_cast<int>(std::clamp<long long>(llSum, 1, kiMaxLimit));
}

int Tolva_SpawnLimits::ApplySpawnLimit(int iCurrent, int iValue, bool bRelative)
{
    long long const llResult = bRelative ? static_cast<long long>(iCurrent) + iValue : iValue;
    // 5 with a relative -8 gives -3, and a plain -3 lands here as well: both mean no limit.
    if (llResult < 0)
        return kiNoLimit;
    return static_cast<int>(std::min<long long>(llResult, kiMaxLimit));
}

bool Tolva_SpawnLimits::ReadLimitMessage(Tolva_Message const* pxMessage, int& riValue, bool& rbRelative)
{
    if (!pxMessage || !pxMessage->pData || pxMessage->uDataSize < 5)
    {
        Tolva_CommandConsole::Printf("Spawn limit message: %u bytes, 5 needed; ignored", pxMessage && pxMessage->pData ? pxMessage->uDataSize : 0u);
        return false;
    }
    unsigned char const* const puc = static_cast<unsigned char const*>(pxMessage->pData);
    std::memcpy(&riValue, puc, 4);
    rbRelative = puc[4] != 0;
    return true;
}

bool Tolva_Message_Spawn::ReadFromMessage(void const* pData, unsigned int uSize)
{
    unsigned char const* const puc = static_cast<unsigned char const*>(pData);
    if (!puc || uSize < 4)
    {
        Tolva_CommandConsole::Printf("Spawn message: cut short before its version; ignored");
        return false;
    }
    uint32_t uVersion = 0;
    std::memcpy(&uVersion, puc, 4);
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Spawn message: version %u not known; ignored", uVersion);
        return false;
    }
    // The version picks the size: 16 bytes are enough for version 0, 18 for version 1. Bytes
    // beyond that are accepted and not read.
    unsigned int const uNeeded = uVersion >= 1 ? kuSize : kuSizeVersion0;
    if (uSize < uNeeded)
    {
        Tolva_CommandConsole::Printf("Spawn message: %u bytes, %u needed; ignored", uSize, uNeeded);
        return false;
    }
    std::memcpy(&m_uBlueprintTypeHash, puc + 4, 4);
    std::memcpy(&m_uBlueprintHash, puc + 8, 4);
    std::memcpy(&m_uParameter, puc + 12, 4);
    // The version is tested first: a version 0 payload may end at byte 15, so bytes 16 and 17 are
    // not touched and both switches read false.
    m_bIgnoreInPlayLimit = uVersion >= 1 && puc[16] != 0;
    m_bSpawnWhenInactive = uVersion >= 1 && puc[17] != 0;
    return true;
}

void Tolva_Message_Spawn::WriteToBuffer(unsigned char (&aucOut)[kuSize]) const
{
    uint32_t const uVersion = kuVersion;
    std::memcpy(aucOut, &uVersion, 4);
    std::memcpy(aucOut + 4, &m_uBlueprintTypeHash, 4);
    std::memcpy(aucOut + 8, &m_uBlueprintHash, 4);
    std::memcpy(aucOut + 12, &m_uParameter, 4);
    aucOut[16] = m_bIgnoreInPlayLimit ? 1 : 0;
    aucOut[17] = m_bSpawnWhenInactive ? 1 : 0;
}

/*
 * Holds one unlocked flag per achievement index and stores them as a count followed by one flag
 * each. The first unlock of an index requests a profile save through the current neighbours
 * object. Reading decodes into a local array first, so a refused record leaves the flags as they
 * were.
 */
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Achievements.h"

#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_PlayerProfile_Achievements::SetLocalToDefaults()
{
    for (bool& rbUnlocked : m_abUnlocked)
        rbUnlocked = false;
}

bool ZT_PlayerProfile_Achievements::UnlockAchievement(unsigned int uIndex)
{
    // Indices come from reward blueprints; one past the flags would write
    // past them.
    if (uIndex >= kuNumAchievements || m_abUnlocked[uIndex])
        return false;
    m_abUnlocked[uIndex] = true;
    ZT_PlayerProfile_Neighbours::Get().RequestProfileSave();
    return true;
}

void ZT_PlayerProfile_Achievements::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNumAchievements;
    for (bool bUnlocked : m_abUnlocked)
        rxStream << bUnlocked;
}

bool ZT_PlayerProfile_Achievements::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion != kuVersion)
        return false;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // The bound on the count keeps the loop below inside abRead. A smaller count is accepted.
    if (uCount > kuNumAchievements || !rxIn.HasRoomFor(uCount, 1))
    {
        Tolva_CommandConsole::Printf("Profile: %u achievements do not fit the achievements record\n", uCount);
        return false;
    }
    bool abRead[kuNumAchievements] = {};
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.ReadBool(abRead[u]))
            return false;
    // Copies all 100 flags, not just uCount: after a record of 60, indices 60 to 99 end up locked.
    for (unsigned int u = 0; u < kuNumAchievements; ++u)
        m_abUnlocked[u] = abRead[u];
    return true;
}

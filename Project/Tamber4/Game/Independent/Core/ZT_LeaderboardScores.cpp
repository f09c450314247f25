/*
 * Holds one score and upload flag per board in a fixed array and moves them to and from the
 * profile's record. The writer stores the count and the entries but no version, so the reader
 * depends on its caller for that.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_LeaderboardScores.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_LeaderboardScores::SetScore(unsigned int uBoard, unsigned int uScore, bool bUpload)
{
    if (uBoard >= kuNumLeaderboards)
        return;
    m_axEntries[uBoard].uScore = uScore;
    m_axEntries[uBoard].bUpload = bUpload;
}

void ZT_LeaderboardScores::Reset()
{
    for (Entry& rxEntry : m_axEntries)
        rxEntry = Entry();
}

void ZT_LeaderboardScores::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNumLeaderboards;
    for (Entry const& rxEntry : m_axEntries)
        rxStream << rxEntry.uScore << rxEntry.bUpload;
}

bool ZT_LeaderboardScores::ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (uVersion != kuVersion)
        return false;
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount))
        return false;
    // An entry takes 5 bytes, 4 for the score and 1 for the flag, so 18 boards need 90. The count
    // limit also keeps the loop below inside axRead.
    if (uCount > kuNumLeaderboards || !rxIn.HasRoomFor(uCount, 5))
    {
        Tolva_CommandConsole::Printf("Profile: %u leaderboards do not fit the leaderboard record\n", uCount);
        return false;
    }
    // Read into a local array so that a failure halfway leaves the members alone. After a count of
    // 3, boards 3 to 17 are set to score 0 with no upload.
    Entry axRead[kuNumLeaderboards];
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Read(axRead[u].uScore) || !rxIn.ReadBool(axRead[u].bUpload))
            return false;
    for (unsigned int u = 0; u < kuNumLeaderboards; ++u)
        m_axEntries[u] = axRead[u];
    return true;
}

#pragma once
// ZT_LeaderboardScores: the player's best score on each of the game's 18
// leaderboards (0 to 17) and whether it is still to be uploaded. Boards
// past 17 are ignored: setting changes nothing, asking answers 0 / false.
//
// Stored form: the player profile's tagged extra "LDRB", version 1: u32 n
// (at most 18), then n entries of u32 best score and one byte upload flag,
// from board 0. A count above 18 refuses the record.
//
// Threads: main thread.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_LeaderboardScores
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumLeaderboards = 18;

    ZT_LeaderboardScores() { Reset(); }
    bool operator==(ZT_LeaderboardScores const&) const = default;

    void SetScore(unsigned int uBoard, unsigned int uScore, bool bUpload);
    unsigned int GetScore(unsigned int uBoard) const { return uBoard < kuNumLeaderboards ? m_axEntries[uBoard].uScore : 0; }
    bool ShouldUploadScore(unsigned int uBoard) const
    {
        return uBoard < kuNumLeaderboards && m_axEntries[uBoard].bUpload;
    }
    void Reset();

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (nothing changed) for another version, too many boards or a
    // record cut short.
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

private:
    struct Entry
    {
        unsigned int uScore = 0;
        bool bUpload = false;
        bool operator==(Entry const&) const = default;
    };
    Entry m_axEntries[kuNumLeaderboards];
};

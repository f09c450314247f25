#pragma once
// ZT_PlayerProfile_Achievements: which of the game's 100 achievements
// (indices 0 to 99) the player has unlocked. An index past 99 is refused:
// unlocking answers false and changes nothing, asking answers false.
//
// Stored form: the profile's tagged extra "ACHV", version 1: u32 n (at most
// 100), then n bytes, one flag per index from 0. More than 100 refuses it.
//
// Threads: main thread.

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_PlayerProfile_Achievements
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumAchievements = 100;

    ZT_PlayerProfile_Achievements() { SetLocalToDefaults(); }
    bool operator==(ZT_PlayerProfile_Achievements const&) const = default;

    void SetLocalToDefaults();
    // True when it was locked before (and a profile save is then requested).
    bool UnlockAchievement(unsigned int uIndex);
    bool IsAchievementUnlocked(unsigned int uIndex) const { return uIndex < kuNumAchievements && m_abUnlocked[uIndex]; }

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

private:
    bool m_abUnlocked[kuNumAchievements];
};

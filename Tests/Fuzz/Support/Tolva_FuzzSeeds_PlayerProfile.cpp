// Seeds of the player_profile harness (part of tolva_fuzz_seeds): the first
// byte picks the reader (0 profile, 1 player loadout, 2 loadout), then the
// record as the game writes it, or an older loadout version built field by
// field.
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Writes profiles and loadouts through their own writers, and two older player loadout versions by
// streaming each field. Both routes end in a reader byte followed by the stream's bytes, so the
// byte given must fit the record type. The played profile is filled through its sections first,
// then serialized twice: once as it stands and once with a byte changed.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_PlayerProfile_Local
{
namespace
{
constexpr char kszHarness[] = "player_profile";

// Takes the stream only up to its write position, so the seed's length is one byte more than what
// was written.
Bytes Picked(unsigned char ucReader, Tolva_Chunk_Memory_Stream const& rxStream)
{
    Bytes x{ucReader};
    x.insert(x.end(), rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
    return x;
}

template <class T>
Bytes Written(unsigned char ucReader, T const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return Picked(ucReader, xOut);
}
} // namespace
} // namespace Tolva_FuzzSeeds_PlayerProfile_Local

void PlayerProfileRecords()
{
    using namespace Tolva_FuzzSeeds_PlayerProfile_Local;
    ZT_PlayerProfile xDefaults;
    Put(kszHarness, "seed_profile_defaults", Written(0, xDefaults));

    ZT_PlayerProfile xPlayed;
    // Has to be a reference: the calls below fill xPlayed itself, and a copy would leave its
    // general settings at their defaults.
    ZT_GeneralGameSettings& rxGeneral = xPlayed.GetGeneralGameSettings();
    // Mission 16 and hash 0xABCD recur in the calls below, so the completion, long shot, objective
    // and collectible data refer to the same level.
    rxGeneral.SetCurrentMission(16, 0xABCDu);
    rxGeneral.SetLevelCompleted(16, 0xABCDu, ZT_Difficulty::kuHard, true);
    rxGeneral.SetLevelLongShotData(16, 0xABCDu, 2, 3, 412.5f);
    rxGeneral.SetProfileObjectiveData(0xABCDu, 1, {{2, 0x77u, 9, 1.5f}});
    rxGeneral.SetCollectibleFound(0x501u, 0xABCDu, 4);
    rxGeneral.SetTutorialPromptShown(70);
    int aiPreset[ZT_GeneralGameSettings::kuNumPresetValues] = {};
    rxGeneral.SavePlayerPresetData(4, aiPreset);
    // The entries are initialised before an ID is added, the order every loadout here follows.
    xPlayed.GetItems().GetLoadout(1).InitialiseUnslottedEntries(1);
    xPlayed.GetItems().GetLoadout(1).AddUnslottedID(0x99u, 3);
    xPlayed.GetItems().SetSelectedLoadoutSlot(1);
    // Item 0x700 is added first, so the status update on the next line refers to an item already
    // there.
    xPlayed.GetPlayerProgress().AddAvailableItem(0x700u);
    xPlayed.GetPlayerProgress().UpdateItemStatus(0x700u, 0x7u, true);
    xPlayed.GetPlayerProgress().AddUnlockedSkin(0x800u);
    xPlayed.GetAchievements().UnlockAchievement(42);
    xPlayed.GetDifficulty().SetDifficulty(ZT_Difficulty::kuAuthentic);
    xPlayed.GetLeaderboardScores().SetScore(4, 3100u, true);
    Put(kszHarness, "seed_profile_played", Written(0, xPlayed));
    {
        // The leaderboard extra claims one board more than there are: it
        // alone goes back to its defaults.
        Bytes xDamaged = Written(0, xPlayed);
        // Finds the section by its four-letter tag, as its offset depends on what was written
        // before it. The search skips the reader byte and the four bytes after it, and the bound
        // keeps the compare inside the data: with 20 bytes the last u is 16, reading 16 to 19.
        for (size_t u = 5; u + 4 <= xDamaged.size(); ++u)
            if (xDamaged[u] == 'L' && xDamaged[u + 1] == 'D' && xDamaged[u + 2] == 'R' && xDamaged[u + 3] == 'B')
            {
                xDamaged[u + 16] = 19;
                // Stops at the first match, so a later run of the same letters is left alone.
                break;
            }
        Put(kszHarness, "seed_profile_damaged_leaderboards", xDamaged);
    }

    ZT_PlayerLoadout xPlayer;
    xPlayer.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(6), 0x66u);
    xPlayer.SetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_1, 2, 0x2222u);
    xPlayer.InitialiseUnslottedEntries(2);
    xPlayer.AddUnslottedID(0x77u, 2);
    Put(kszHarness, "seed_playerloadout_newest", Written(1, xPlayer));
    {
        // Version 9: 7 words, a count of 1, a flag, the word, 6 words, a byte and a flag.
        Tolva_Chunk_Memory_Stream xOut(128u);
        // In order: version 9, the seven words 1 to 7, the count 1, the flag, then the word 8. The
        // u suffix makes each a 32-bit word, while true goes out as a bool.
        xOut << 9u << 1u << 2u << 3u << 4u << 5u << 6u << 7u << 1u << true << 8u;
        for (unsigned int u = 0; u < 6; ++u)
            xOut << u;
        xOut << static_cast<unsigned char>(1) << false;
        Put(kszHarness, "seed_playerloadout_version9", Picked(1, xOut));
    }
    {
        // Version 13 over a version 10 base record (4 unique items).
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << 13u << 10u << 0x600u << 1u << 2u << 3u << 4u << 0u << 5u << 6u;
        // The 22 words count up from 0 to 21, so a word read from the wrong place shows in its
        // value.
        for (unsigned int u = 0; u < 10 + 12; ++u)
            xOut << u;
        // Addition binds tighter than the shift, so each pass writes a byte and then one word: for
        // u = 2, the byte 2 and the word 0x102.
        for (unsigned int u = 0; u < 3; ++u)
            xOut << static_cast<unsigned char>(u) << 0x100u + u;
        xOut << static_cast<unsigned char>(2) << static_cast<unsigned char>(7) << static_cast<unsigned char>(8);
        Put(kszHarness, "seed_playerloadout_version13", Picked(1, xOut));
    }
    ZT_Loadout xPlain;
    xPlain.SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_2, 0x22u);
    xPlain.InitialiseUnslottedEntries(1);
    xPlain.AddUnslottedID(0x33u, 4);
    Put(kszHarness, "seed_loadout_newest", Written(2, xPlain));
}
} // namespace Tolva_FuzzSeeds

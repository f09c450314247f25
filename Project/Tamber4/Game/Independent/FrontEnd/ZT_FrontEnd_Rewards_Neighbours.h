#pragma once
// ZT_FrontEnd_Rewards_Neighbours: what the rewards panel asks of the game
// and of systems that are not its own. Installable; the default answers from
// the built systems (the rank thresholds, the campaign end sequence, the
// loader's continue flags, the tuning and reward blueprints, the "Menu"
// texts) and neutrally where a system is not built yet:
// - the end-of-game statistics (issue 108): total 0, nothing earned, rank 0
//   at the level's start, no rewards;
// - the sound events (issue 171): played and stopped events are counted
//   only, none stays playing;
// - the rows' widgets (issue 169, sample rewards page): none, so no row is laid out.
//
//   ZT_FrontEnd_Rewards_Neighbours::Set(&xFake);   // until Set(nullptr)
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_LoadingScreen_Rewards.h"

class ZT_FrontEnd_Rewards_Neighbours
{
public:
    virtual ~ZT_FrontEnd_Rewards_Neighbours() = default;
    static ZT_FrontEnd_Rewards_Neighbours& Get();
    // Null restores the default.
    static void Set(ZT_FrontEnd_Rewards_Neighbours* pxNeighbours);

    virtual int GetTotalXP() const { return 0; }
    virtual int GetEarnedXP() const { return 0; }
    virtual unsigned char GetStartRank() const { return 0; }
    // The next end-of-game reward, removed; false when there is none.
    virtual bool PopReward(unsigned int& ruReward, unsigned int& ruType, int& riValue, int& riCount)
    {
        ruReward = ruType = 0;
        riValue = riCount = 0;
        return false;
    }
    virtual int CalculateXPForRank(unsigned char ucRank) const;
    virtual bool IsCampaignEndSequence() const;
    virtual bool RewardBlueprintExists(unsigned int uReward) const;
    virtual bool GetRowLayout(ZT_FrontEnd_LoadingScreen_Rewards::ERow, ZT_FrontEnd_LoadingScreen_Rewards::Layout&) const { return false; }
    virtual int PlaySound(unsigned int /*uEvent*/, bool /*bKeepHandle*/)
    {
        ++m_uSoundsPlayed;
        return -1;
    }
    virtual void StopSound(int& riHandle) { riHandle = -1; }
    virtual bool IsSoundPlaying(int iHandle) const { return iHandle >= 0; }
    virtual void SetLoaderContinue();
    // The campaign's next mission after a won level: in a single-player
    // campaign game, no lobby requested, the level won and not left by hand,
    // true when the finished mission has a successor in the campaign's
    // active level filter.
    virtual bool ShouldContinueToNextMission() const;
    // The front end's root menu (kept for GetRootMenu too).
    virtual void SetRootMenu(unsigned int uMenu);

    unsigned int GetSoundsPlayed() const { return m_uSoundsPlayed; }
    unsigned int GetRootMenu() const { return m_uRootMenu; }

private:
    unsigned int m_uSoundsPlayed = 0;
    unsigned int m_uRootMenu = 0;
};

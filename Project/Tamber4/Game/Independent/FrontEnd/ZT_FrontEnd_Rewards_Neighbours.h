#pragma once
// ZT_FrontEnd_Rewards_Neighbours: what the rewards panel asks of the game
// and of systems that are not its own. Installable; the default answers from
// the built systems: the end-of-game statistics (the front end's instance,
// ZT_FrontEnd::GetEndGameStats, and the experience statistic's total), the
// rank thresholds, names and icons, the campaign end sequence, the loader's
// continue flags and the front-end loading state's time-out, the tuning and
// reward blueprints, the "Menu" texts, the sound events, and the rows' card
// widgets on the rewards loading page (ZT_FrontEnd_Rewards_Widgets.cpp).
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

    // ---- End-of-game statistics ---------------------------------------
    virtual int GetTotalXP() const;
    virtual int GetEarnedXP() const;
    virtual unsigned char GetStartRank() const;
    // The next end-of-game reward, removed; false when there is none.
    virtual bool PopReward(unsigned int& ruReward, unsigned int& ruType, int& riValue, int& riCount);
    virtual int CalculateXPForRank(unsigned char ucRank) const;
    virtual bool IsCampaignEndSequence() const;

    // ---- Reward blueprints ----------------------------------------------
    virtual bool RewardBlueprintExists(unsigned int uReward) const;
    // The card's texts (name, first text, sheet) and icon from the reward's
    // blueprint (nothing when it is missing).
    virtual void FillRewardCard(unsigned int uReward, unsigned int uType, ZT_FrontEnd_LoadingScreen_Rewards::Card& rxCard) const;
    // The total of the statistic of that name (0 when there is none).
    virtual int GetStatisticTotal(unsigned int uStatistic) const;

    // ---- Widgets ----------------------------------------------------------
    // The row's card stamp (its layout group) and the visible area around
    // it; false without a group widget of that hash.
    virtual bool GetRowLayout(ZT_FrontEnd_LoadingScreen_Rewards::ERow eRow, ZT_FrontEnd_LoadingScreen_Rewards::Layout& rxLayout) const;
    // Stamps one card with its template's group widget; false without it.
    virtual bool DrawCard(ZT_FrontEnd_LoadingScreen_Rewards::Card const& rxCard, float fFrameTime);
    // The current menu image: a tile (true when the hash names one), a
    // texture, the rank's small icon, or blank.
    virtual bool ShowTile(unsigned int uTile);
    virtual bool ShowRankIcon(unsigned char ucRank);
    virtual void ShowBlankImage();
    virtual unsigned int GetRankLargeIconHash(unsigned char ucRank) const;
    virtual unsigned int GetRankNameHash(unsigned char ucRank) const;
    // A text of a sheet, or null.
    virtual wchar_t const* GetText(unsigned int uSheet, unsigned int uText) const;

    // ---- Sound events (volume and pitch 1, group 999) ----------------------
    // Plays the event; its handle when kept (-1 when not or when it did not play).
    virtual int PlaySound(unsigned int uEvent, bool bKeepHandle);
    virtual void StopSound(int& riHandle);
    virtual bool IsSoundPlaying(int iHandle) const;

    // ---- Continue -----------------------------------------------------------
    virtual void SetLoaderContinue();
    // The front-end loading state's automatic-continue time left, seconds.
    virtual float GetAutoContinueSeconds() const;
    virtual bool IsSinglePlayer() const;
    // The campaign's next mission after a won level: in a single-player
    // campaign game, no lobby requested, the level won and not left by hand,
    // true when the finished mission has a successor in the campaign's
    // active level filter.
    virtual bool ShouldContinueToNextMission() const;
    // The front end's root menu (kept for GetRootMenu too).
    virtual void SetRootMenu(unsigned int uMenu);

    unsigned int GetSoundsPlayed() const { return m_uSoundsPlayed; }
    unsigned int GetRootMenu() const { return m_uRootMenu; }

protected:
    unsigned int m_uSoundsPlayed = 0;

private:
    unsigned int m_uRootMenu = 0;
};

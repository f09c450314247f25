#pragma once
// The notice policies: tutorial prompts, adversarial-multiplayer (AMP)
// messages, rivalry messages, collectibles and rewards. Included by
// ZT_HUD_NotificationPolicy.h; each policy owns one queue.
//
// Tutorial: one field, the prompt blueprint's text ("TextPage",
// "TutorialText"). A tutorial counts as shown (the profile's general game
// settings) when it leaves the front of its queue, or when the viewer page
// that opened it directly clears the instant tutorial. A prompt blueprint's
// "TutorialViewerLink" names the "Tutorials" page the viewer shows.
//
//   ZT_HUD_NotificationPolicy_Tutorial::CreateAndQueueNotification(static_cast<ZT_HUD_PROMPT_ID>(79));
//
// AMP: four fields (message, player name or second text, value or third
// text, the player's team); at most the newest capture-the-flag notice is
// queued. Rivalry: one field. Collectible: pick-ups of the nine collectible
// kinds and the progress of tracked collections (eleven fields). Reward:
// unlocks, ranks, perks and upgrades (five fields). Every text made from a
// format goes through ZT_HUD_CheckedFormat into a bounded buffer.
//
// PlayerFeed: the side list of what the player just gained. Requests wait
// in a list and become notifications one per feed delay (0.2 s unless the
// "HUD_PlayerFeed" blueprint's "FeedDelay" says otherwise); every shown
// entry's timer runs; the list box shows them newest first.
//
// ShotScore: one notification per attack that earned experience: distance,
// the primary callout, up to four secondary callouts, experience, a new
// long-shot rank and, in adversarial play, the victim. The callouts (slots
// 1-100) are the children of the "ShotScore_Callouts" HUD blueprint.
//
// Threads: main thread only.

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"

#include <deque>
#include <vector>

struct ZT_Message_ApplyAttackScore;

class ZT_HUD_NotificationPolicy_Tutorial : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Tutorial>
{
public:
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuTutorialTextParam = Tolva_GetHashID("TutorialText");
    static constexpr unsigned int kuViewerLinkParam = Tolva_GetHashID("TutorialViewerLink");
    static constexpr unsigned int kuTutorialsType = Tolva_GetHashID("Tutorials");
    static constexpr unsigned int kuRewardTypeTutorial = 10;

    static char const* GetName() { return "Tutorial"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    // True when the notification was made and queued (a missing HUD
    // blueprint or a refused duplicate makes none).
    static bool CreateAndQueueNotification(unsigned int uBlueprintHash);
    static bool CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID);
    static void RemoveNotification(unsigned int uBlueprintHash);
    // After the queue's own update: counts a front that left as shown.
    static void Update();
    static bool IsTutorialNotificationShowing();
    static void OnUserRequestTutorial();
    static void HandleJumpToTutorialViewer();
    static void SetInstantTutorialID(unsigned int uBlueprintHash);
    // The first tutorial prompt (65-128) of the blueprint; HUD_PROMPT_NONE when none.
    static unsigned int FindNotificationIDFromBPHash(unsigned int uBlueprintHash);

    static unsigned int GetFrontBPHash() { return s_uFrontBPHash; }
    static unsigned int GetUserRequestedTutorialID() { return s_uUserRequestedTutorialID; }
    // The statistics menus' recent-reward list opens a tutorial's page.
    static void SetUserRequestedTutorialID(unsigned int uBlueprintHash) { s_uUserRequestedTutorialID = uBlueprintHash; }
    static unsigned int GetInstantTutorialID() { return s_uInstantTutorialID; }
    static void Test_Reset() { s_uFrontBPHash = s_uUserRequestedTutorialID = s_uInstantTutorialID = 0; }

private:
    static unsigned int FrontBlueprintHash();

    static inline unsigned int s_uFrontBPHash = 0;
    static inline unsigned int s_uUserRequestedTutorialID = 0;
    static inline unsigned int s_uInstantTutorialID = 0;
};

class Tolva_Blueprint;
class Tolva_Value;

class ZT_HUD_NotificationPolicy_AMP : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_AMP>
{
public:
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuMessageTextParam = Tolva_GetHashID("AMPMessageText");
    static constexpr unsigned int kuMenuPage = Tolva_GetHashID("Menu");
    static constexpr unsigned int kuValueFormat = Tolva_GetHashID("HUD_AMP_ValueFormat");
    static constexpr unsigned int kuValueChars = 16;
    static constexpr unsigned int kuFlagReturnChars = 128;
    static constexpr unsigned int kauCTF[8] = {0x933E3E93u, 0xF79755CDu, 0x793B3770u, 0xEF011A1Eu,
                                               0x8274FAA7u, 0x4B55FC27u, 0xF586ECAAu, 0xC00AC6B4u};

    static char const* GetName() { return "AMPNotification"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 4; }

    static void CreateAndQueueNotification(unsigned int uBlueprintHash, unsigned int uPlayerGuid, float fValue);
    // Empty texts stand for none.
    static void CreateAndQueueNotification(unsigned int uBlueprintHash, wchar_t const* wszText0, wchar_t const* wszText1,
                                           wchar_t const* wszText2);
    static bool CTFNotification(unsigned int uHash);
    static bool FlagReturnNotification(unsigned int uHash) { return uHash == 0xEF011A1Eu || uHash == 0x8274FAA7u; }
    static bool KillStreakNotification(unsigned int uHash)
    {
        return uHash == 0xB92BAD0Bu || uHash == 0xF98EEBA0u || uHash == 0x784C520Fu;
    }
    static void RemoveAllCTFNotifications();
    static void RemoveAllNotifications();
};

class ZT_HUD_NotificationPolicy_Rivalry : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Rivalry>
{
public:
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuRivalryTextParam = Tolva_GetHashID("RivalryText");

    static char const* GetName() { return "Rivalry"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 1; }

    static void CreateAndQueueNotification(unsigned int uBlueprintHash);
};

// What the collectible and reward notices ask of systems not built yet (installable).
class ZT_HUD_NoticeNeighbours
{
public:
    virtual ~ZT_HUD_NoticeNeighbours() = default;
    static ZT_HUD_NoticeNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_NoticeNeighbours* pxNeighbours);

    // The front end's collectible details: the "collectibles" blueprint of a
    // kind and index (the details' name of it; null when no such blueprint
    // is loaded), and the pop-up hand-over (the details' pop-up collectible,
    // with no list).
    virtual Tolva_Blueprint const* FindSpecificCollectibleBP(unsigned int uType, int iIndex);
    virtual void SetPopUpCollectible(unsigned int uBlueprintHash, unsigned int uType, int iIndex);
    // The player's current rank (the "Rank" total) and character skill level (the profile's progress).
    virtual int GetCurrentRank();
    virtual unsigned int GetCharacterSkillLevel();
    // The perk blueprint of a skill level and slot (the profile's progress).
    virtual Tolva_Blueprint const* GetCharacterPerkBP(unsigned int uSkillLevel, unsigned int uPerk);
};

class ZT_HUD_NotificationPolicy_Collectible : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Collectible>
{
public:
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuHeadingParam = Tolva_GetHashID("CollectibleHeading");
    static constexpr unsigned int kuCollectiblesType = Tolva_GetHashID("collectibles");
    static constexpr unsigned int kuNamePageParam = Tolva_GetHashID("NamePage");
    static constexpr unsigned int kuNameParam = Tolva_GetHashID("Name");
    static constexpr unsigned int kuSmallIconParam = Tolva_GetHashID("SmallIcon");
    static constexpr unsigned int kuProgressBlueprint = 0x27A5B31Cu;
    static constexpr unsigned int kuProgressHeading = Tolva_GetHashID("HUD_Collectible_ProgressHeading");
    static constexpr unsigned int kuRewardTypeCollectible = 5;
    static constexpr unsigned int kuTextChars = 128;

    static char const* GetName() { return "Collectible"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 11; }

    // Type: ZT_PICKUP_COLLECTIBLE_TYPE (0-8).
    static void CreateAndQueueNotification(int iType, int iIndex);
    // Reward type: ZT_REWARD_TYPE (8 an upgrade, 6 an achievement).
    static void CreateAndQueueNotification(Tolva_Blueprint const* pxRewardBlueprint, Tolva_Value const& rxValue,
                                           Tolva_Value const& rxMaxValue, unsigned int uRewardType);
    // 0 for a type outside 0-8.
    static unsigned int FindBPHashFromCollectibleType(int iType);
    static bool IsCollectibleNotificationShowing();
    static void SetPopupCollectibleData();
};

class ZT_HUD_NotificationPolicy_Reward : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_Reward>
{
public:
    static constexpr unsigned int kuRewardBlueprint = 0x3E2B496Bu;
    static constexpr unsigned int kuStatsType = Tolva_GetHashID("Stats");
    static constexpr unsigned int kuLevelIconBase = 0x49D5CA2Fu; // + level 1-10: "SmallIcon0".."SmallIcon9"
    static constexpr unsigned int kuMenuPage = Tolva_GetHashID("Menu");
    static constexpr unsigned int kuCountFormat = Tolva_GetHashID("HUD_Reward_CountFormat");
    static constexpr unsigned int kuRankRewardFormat = Tolva_GetHashID("HUD_Reward_RankFormat");
    static constexpr unsigned int kuPerkFormat = Tolva_GetHashID("HUD_Reward_PerkFormat");
    static constexpr unsigned int kuDescriptionParam = Tolva_GetHashID("Description");
    static constexpr unsigned int kuRankPage = Tolva_GetHashID("Ranks");
    static constexpr unsigned int kuLargeRankIcons = Tolva_GetHashID("LargeRankIcons");
    static constexpr unsigned int kuPerkTable = Tolva_GetHashID("PerkTable");
    static constexpr unsigned int kuPerksType = Tolva_GetHashID("Perks");
    static constexpr unsigned int kuCountChars = 8;
    static constexpr unsigned int kuRankChars = 32;
    static constexpr unsigned int kuPerkChars = 256;

    static char const* GetName() { return "RewardNotification"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 5; }

    static void CreateAndQueueNotification(unsigned int uRewardHash, unsigned int uRewardType, int iValue, int iLevel);
};

// What the player feed asks of the item types (installable; the default
// answers from the item type store).
class ZT_HUD_PlayerFeedNeighbours
{
public:
    struct ItemFacts
    {
        unsigned int uNamePage = 0;
        unsigned int uNameString = 0;
        unsigned int uClass = 0;  // the low six bits of the type's flags
        bool bSubsonicAmmo = false;
    };
    virtual ~ZT_HUD_PlayerFeedNeighbours() = default;
    static ZT_HUD_PlayerFeedNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_PlayerFeedNeighbours* pxNeighbours);
    // False when the hash names no item type; subsonic when the hash names
    // an ammunition type with the subsonic flag.
    virtual bool GetItemFacts(unsigned int uItemHash, ItemFacts& rxFacts);
};

class ZT_HUD_NotificationPolicy_PlayerFeed : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_PlayerFeed>
{
public:
    static constexpr unsigned int kuFeedBlueprint = Tolva_GetHashID("HUD_PlayerFeed");
    static constexpr unsigned int kuDelayParam = Tolva_GetHashID("FeedDelay");
    static constexpr unsigned int kuTextPageParam = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuFormatParam = Tolva_GetHashID("FeedFormat");
    static constexpr unsigned int kuFeedIconParam = Tolva_GetHashID("FeedIcon");
    static constexpr unsigned int kuItemTypesType = Tolva_GetHashID("ItemTypes");
    static constexpr unsigned int kuStatsType = Tolva_GetHashID("Stats");
    static constexpr unsigned int kuContainerContentsType = Tolva_GetHashID("ContainerContents");
    static constexpr unsigned int kuRankPage = Tolva_GetHashID("Ranks");
    static constexpr unsigned int kuLineChars = 64;
    static constexpr unsigned int kuNumTimers = 10;
    static constexpr unsigned int kuItemClassFirearm = 2;

    struct QueueEntry
    {
        unsigned int uBlueprintHash = 0;
        unsigned int uPageHash = 0;
        unsigned int uStringHash = 0;
        int iValue = -1;
        unsigned int uExtraHash = 0;
    };

    static char const* GetName() { return "PlayerFeedNotification"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 3; }

    static void Initialise();
    static void Shutdown();
    static void CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID, unsigned int uStringHash, unsigned int uPageHash, int iValue,
                                           unsigned int uExtraHash);
    static void CreateAndQueueNotification(ZT_HUD_PROMPT_ID eID, unsigned int uItemHash, int iValue);
    static void Update();
    static void UpdateTimerVars();
    static void ResetDelayTimer() { s_fNotificationDelayTimer = s_fNotificationDelay; }
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();

    static bool Listbox_PopulatePlayerFeedEntry(unsigned int uEntry, bool bHelp1, bool bHelp2);
    static bool Listbox_VisibilityPlayerFeedEntry(unsigned int uEntry, bool bHelp1, bool bHelp2);
    static bool Listbox_EntryTemplateLookup(unsigned int uEntry, bool bHelp1, bool bHelp2);
    static bool Listbox_PopulatePlayerFeedImage(unsigned int uEntry, bool bHelp1, bool bHelp2);

    static unsigned int GetNumWaiting() { return static_cast<unsigned int>(s_xQueueBuffer.size()); }
    static bool IsNewEntryAdded() { return s_bNewEntryAddedToQueue; }
    static float GetNotificationDelay() { return s_fNotificationDelay; }
    static float GetTimer(unsigned int uEntry) { return uEntry < kuNumTimers ? s_xNotificationTimers[uEntry] : 0.0f; }

private:
    // The queue position of list-box entry uEntry (0 the newest); false past the count.
    static bool EntryPosition(unsigned int uEntry, unsigned int& ruPosition);
    static void MakeLine(QueueEntry const& rxEntry);

    static inline std::deque<QueueEntry> s_xQueueBuffer;
    static inline float s_fNotificationDelay = 0.2f;
    static inline float s_fNotificationDelayTimer = 0.0f;
    static inline bool s_bNewEntryAddedToQueue = false;
    static inline float s_xNotificationTimers[kuNumTimers] = {};
};

// What the shot scores ask of systems not built yet (installable).
class ZT_HUD_ShotScoreNeighbours
{
public:
    virtual ~ZT_HUD_ShotScoreNeighbours() = default;
    static ZT_HUD_ShotScoreNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_ShotScoreNeighbours* pxNeighbours);
    // The item category of an item type (0 without one): the item type store's.
    virtual unsigned int GetItemCategory(unsigned int uItemHash);
    // The long-shot rank (0-4) of a distance: the local player's long-shot
    // ranks (ZT_HUD_ShotScore_PlayerAnswers.cpp).
    virtual unsigned int GetLongShotRank(float fDistance);
    // The victim's player name (the client actor's player info); null when none.
    virtual wchar_t const* GetVictimPlayerName(unsigned int uVictimGuid, unsigned int& ruPlayerInfoGuid);
    // The lobby's rank of a player: the rank byte of the engine lobby's
    // player of that guid; false without one (ZT_HUD_ShotScore_PlayerAnswers.cpp).
    virtual bool GetLobbyRank(unsigned int uPlayerInfoGuid, int& riRank);
};

class ZT_HUD_NotificationPolicy_ShotScore : public ZT_HUD_NotificationPolicy_Base<ZT_HUD_NotificationPolicy_ShotScore>
{
public:
    static constexpr unsigned int kuNumCallouts = 101;
    static constexpr unsigned int s_uMaxNumSecondaryAttributes = 4;
    static constexpr unsigned int kuNotificationBlueprint = Tolva_GetHashID("ShotScoreNotification");
    static constexpr unsigned int kuThresholdsBlueprint = Tolva_GetHashID("ShotScore_Thresholds");
    static constexpr unsigned int kuCalloutListBlueprint = Tolva_GetHashID("ShotScore_Callouts");
    static constexpr unsigned int kuParamCalloutIndex = Tolva_GetHashID("CalloutIndex");
    static constexpr unsigned int kuParamPrimary = Tolva_GetHashID("IsPrimary");
    static constexpr unsigned int kuParamPriority = Tolva_GetHashID("Priority");
    static constexpr unsigned int kuParamText = Tolva_GetHashID("Text");
    static constexpr char const* kszParamGameMode = "GameMode";
    static constexpr unsigned int kuParamTextPage = Tolva_GetHashID("TextPage");
    static constexpr unsigned int kuParamDistanceFormat = Tolva_GetHashID("DistanceFormat");
    static constexpr unsigned int kuParamXPFormat = Tolva_GetHashID("XPFormat");
    static constexpr unsigned int kuMenuPage = Tolva_GetHashID("Menu");
    static constexpr unsigned int kuSeparator = Tolva_GetHashID("HUD_ShotScore_Separator");
    static constexpr unsigned int kuRankPage = Tolva_GetHashID("Ranks");
    static constexpr unsigned int kuLineChars = 128;

    struct CalloutEntry
    {
        bool bPrimary = false;
        unsigned int uTextHash = 0;
        int iPriority = 0;
        bool bActive = false;
        bool bValidForGameMode = false;
    };

    static char const* GetName() { return "ShotScoreNotification"; }
    static constexpr unsigned int GetNumOfNotificationFields() { return 10; }

    static void Initialise();
    static void Shutdown();
    static void InitialiseShotScoreThresholdValues();
    static void InitialiseShotScoreCalloutList();
    static void CreateAndQueueNotification(ZT_Message_ApplyAttackScore const& rxMessage, int iXP);
    static void InterpretAttackScoreMessage(ZT_Message_ApplyAttackScore const& rxMessage);
    static unsigned int FindPrimaryAttributeTextHash(ZT_Message_ApplyAttackScore const& rxMessage);
    static void CreateSecondaryAttributeString(ZT_Message_ApplyAttackScore const& rxMessage, ZT_HUD_Notification& rxNotification);
    static void ResetDisplayData();
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    static bool Cmd_LongShotRankChanged(bool bHelp);

    static std::vector<CalloutEntry> const& GetCalloutList() { return s_xCalloutList; }
    static bool IsActive(unsigned int uSlot) { return uSlot < s_xCalloutList.size() && s_xCalloutList[uSlot].bActive; }
    static void SetLongShotRank(unsigned char ucRank) { s_eLongShotRank = ucRank; }
    static unsigned char GetLongShotRank() { return s_eLongShotRank; }

    static inline float s_fNearAMPObjectDistKillThreshold = 15.0f;
    static inline float s_fLongDistKillThreshold = 150.0f;
    static inline float s_fExtremeDistKillThreshold = 200.0f;
    static inline float s_fLowHealthThreshold = 0.25f;
    static inline float s_fSnapShotThreshold = 1.0f;
    static inline float s_fWhisperDistKillThreshold = 150.0f;

private:
    // InterpretAttackScoreMessage's steps.
    static void InterpretKillSlots(ZT_Message_ApplyAttackScore const& rxM, unsigned int uKillType, bool bAlt);
    static bool InterpretTargetSlots(ZT_Message_ApplyAttackScore const& rxM, bool bAlt);
    static void InterpretShotFlagSlots(ZT_Message_ApplyAttackScore const& rxM, unsigned int uKillType, bool bGrenadeKill);
    static void Set(unsigned int uSlot, bool bValue)
    {
        if (uSlot < s_xCalloutList.size())
            s_xCalloutList[uSlot].bActive = bValue;
    }

    static inline std::vector<CalloutEntry> s_xCalloutList;
    static inline unsigned char s_eLongShotRank = 0;
};

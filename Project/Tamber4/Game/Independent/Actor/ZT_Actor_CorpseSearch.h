#pragma once
// ZT_Actor_CorpseSearch: the local player's search of a dead body and the
// booby trap set on one. The searcher side runs each frame while the search
// control is held: it asks the body's server half for the items, waits the
// start delay, then grows the body's progress and hands over every item the
// reveal rule makes due; the body side keeps the items, the progress and
// the search clock and says when a search ends (a body whose time ran out
// with items still on it starts over).
//
//   ZT_CorpseSearch_Settings xSettings;
//   xSettings.ReadSearchSettings(pxActorBlueprint);             // at blueprint initialisation
//   ZT_Actor_CorpseSearch xSearch(uPlayerGuid, xSettings, xNeighbours);
//   xSearch.Update(fFrameTime, uSearchControlValue);            // interact state 2
//
// Timing: progress per second is the search rate - (1 - the body's search
// modifier); a rate of 0 or below makes no progress, and the HUD's search
// indication then lasts the minimum indicator time.
//
// Bodies, the inventory, the HUD, sounds, the player feed and the messages
// to the bodies go through ZT_Actor_CorpseSearch_Neighbours (tests record).
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Actor/ZT_Blueprint_ParameterEnumerator_CorpseItems.h"

class Tolva_Blueprint;

struct ZT_CorpseSearch_Settings
{
    static constexpr unsigned int kuSearchBlueprintParam = 0xA298EC5Au;
    static constexpr unsigned int kuSearchBlueprintType = 0x82785424u;
    static constexpr unsigned int kuBoobyTrapBlueprintParam = 0xA29FC454u;
    static constexpr unsigned int kuBoobyTrapBlueprintType = 0xF18ED04Au;

    // Read from the blueprint the actor blueprint names; without one the
    // defaults stay.
    void ReadSearchSettings(Tolva_Blueprint const* pxActorBlueprint);
    void ReadBoobyTrapSettings(Tolva_Blueprint const* pxActorBlueprint);
    // The progress per second a body with this search modifier gets.
    float GetProgressRate(float fCorpseModifier) const { return fSearchRate - (1.0f - fCorpseModifier); }
    // The HUD indication for the progress left: at least the minimum
    // indicator time (also when the rate gives no progress).
    float GetIndicatorTime(float fCorpseProgress, float fCorpseModifier) const;

    float fRevealThreshold = 0.0f;
    float fSearchDuration = 10.0f;
    float fStartDelay = 0.2f;
    float fStandoff = 0.3f;
    float fSearchRate = 2.0f;
    float fMinIndicatorTime = 1.0f;
    unsigned int uCollectibleSound = 0;
    unsigned int uCompleteSound = 0;
    unsigned int uCancelSound = 0;
    float fBoobyTrapDuration = 10.0f;
    float fBoobyTrapStandoff = 0.3f;
};

// What a body keeps of its search.
struct ZT_CorpseSearch_Corpse
{
    static constexpr unsigned int kuNoGuid = 999;
    unsigned int uGuid = kuNoGuid;
    ZT_Actor_DiscoveredCorpseItem axItems[ZT_Blueprint_ParameterEnumerator_CorpseItems::kuSlots];
    unsigned int uSearcherGuid = kuNoGuid;
    float fProgress = 0.0f;
    float fLastRevealProgress = 0.0f;
    float fRemainingTime = 0.0f;
    float fSearchModifier = 0.0f;
    float fRevealThreshold = 0.0f;
    bool bSearched = false;
    bool bItemsGenerated = false;
    bool bItemsRequested = false;
    bool bRequestPending = false;
    int iCollectibleId = -1;
    unsigned int uCollectibleType = 0;

    // An item still present and not yet offered is due when its reveal time
    // is -1 and the progress is past the reveal threshold (strictly), or
    // when its time lies in [last reveal progress, progress].
    bool IsItemDue(ZT_Actor_DiscoveredCorpseItem const& rxItem) const;
    bool HasItems() const;       // any record, taken or not
    bool HasItemsLeft() const;   // any item still present
    // The 16 bytes of message 0x80CC for the searcher; a body whose time ran
    // out with items left starts over (last reveal 0, not searched, progress
    // sent as 0).
    void PrepareSearchedMessage(unsigned int uSearcher, unsigned char (&rauPayload)[16]);
};

class ZT_Actor_CorpseSearch_Neighbours
{
public:
    virtual ~ZT_Actor_CorpseSearch_Neighbours() = default;
    virtual ZT_CorpseSearch_Corpse* FindCorpse(unsigned int uGuid) = 0;
    // Gives up to the quantity; answers how many were taken.
    virtual unsigned int GiveItem(unsigned int uItem, unsigned int uQuantity) = 0;
    virtual void TakeItem(unsigned int /*uItem*/, unsigned int /*uQuantity*/) {}
    virtual bool IsInventoryMaster() const { return true; }
    virtual bool CanCollect(unsigned int /*uItem*/) const { return true; }
    virtual void SendToCorpse(unsigned int uCorpse, unsigned short usMessage, unsigned char const* pucPayload, unsigned int uBytes) = 0;
    virtual void SendLevelSpecificItemFound(unsigned int /*uItem*/, unsigned int /*uCorpse*/) {}
    virtual void SendPickUpCollectible(int /*iId*/, unsigned int /*uType*/) {}
    virtual void PlayerFeedNotice(unsigned int /*uNotice*/, unsigned int /*uItem*/, int /*iValue*/) {}
    virtual void InfoPrompt(unsigned int /*uPrompt*/, unsigned int /*uItem*/, int /*iValue*/) {}
    virtual void EndIndicatingMove(unsigned int /*uIndicator*/) {}
    // A sound heard by the searcher alone (not placed in the world), the
    // pickup sound of an item given and a character dialogue line.
    virtual void PlaySound(unsigned int /*uSound*/) {}
    virtual void PlayPickupSound(unsigned int /*uItem*/) {}
    // The discover sound of a found item (none without the item's blueprint).
    virtual void PlayDiscoverSound(unsigned int /*uItem*/) {}
    virtual void PlayCharacterDialogue(unsigned int /*uDialogue*/) {}
    virtual void StatisticsEvent(unsigned int /*uEvent*/) {}
    // The item a found item becomes in an overwatch game (itself otherwise).
    virtual unsigned int OverwatchAmmoSwap(unsigned int uItem) { return uItem; }
};

class ZT_Actor_CorpseSearch
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned short kusMsgCorpseSearched = 0x80CC;
    static constexpr unsigned short kusMsgGenerateCorpseItems = 0x812D;
    static constexpr unsigned short kusMsgDiscovered = 0x812F;
    static constexpr unsigned short kusMsgBoobyTrapSet = 0x813A;
    static constexpr unsigned int kuSearchIndicator = 9, kuBoobyTrapIndicator = 14;
    static constexpr unsigned int kuNoticeFound = 141, kuNoticeNothingFound = 142, kuPromptFull = 132;
    static constexpr unsigned int kuLevelSpecificCategory = 9;

    ZT_Actor_CorpseSearch(unsigned int uSearcherGuid, ZT_CorpseSearch_Settings const& rxSettings, ZT_Actor_CorpseSearch_Neighbours& rxNeighbours)
        : m_uSearcherGuid(uSearcherGuid), m_rxSettings(rxSettings), m_rxNeighbours(rxNeighbours)
    {
    }

    // Starts a search of the body (the search move began): the target, the
    // timer 0, every item offered again, the body's clock set to the
    // indicator time.
    void Start(unsigned int uCorpse);
    // One frame with the search control's value; answers the interact
    // state (2 while searching, 0 once it ended).
    unsigned int Update(float fFrameTime, float fSearchControl);
    void DiscoverCorpseItems(ZT_CorpseSearch_Corpse& rxCorpse);
    void OnCorpseSearched();
    void CancelCorpseSearch();
    // The search given up without a sound (the body taken by another
    // searcher, or a traversal started): the body told, both guids 999.
    void AbandonCorpseSearch();
    // The loot multiplier and empty-weight override sent with the request.
    void SetPerkValues(float fLootMultiplier, float fEmptyWeightOverride)
    {
        m_fLootMultiplier = fLootMultiplier;
        m_fEmptyWeightOverride = fEmptyWeightOverride;
    }
    float GetLootMultiplier() const { return m_fLootMultiplier; }
    float GetEmptyWeightOverride() const { return m_fEmptyWeightOverride; }
    void GenerateCorpseItems(ZT_CorpseSearch_Corpse& rxCorpse, unsigned int uForcedGuid);
    // Whether the body is worth searching: not yet generated, a collectible
    // on it, nothing left, or something the searcher can take; a body whose
    // items the searcher cannot take only while its search time lasts.
    bool CanSearchCorpse(unsigned int uCorpse);
    // Hands over a body's collectible and level items (searched, picked up
    // or carried); without its items yet they are asked for and handed over
    // by UpdateCollectLevelSpecificItems once they arrive.
    void CollectCollectiblesFromActor(ZT_CorpseSearch_Corpse& rxCorpse);
    void UpdateCollectLevelSpecificItems();
    unsigned int GetPendingLevelSpecificGuid() const { return m_uPendingLevelSpecific; }

    // Booby traps: started with the off-hand type (interact state 11 once
    // the move reached it); Update runs the timer. Answers true once set.
    void StartBoobyTrap(unsigned int uCorpse, unsigned int uOffHandType);
    void SetBoobyTrapInteractState(unsigned int uState) { m_uInteractState = uState; }
    bool UpdateBoobyTrap(float fFrameTime, float fItemHoldControl);
    bool IsSettingBoobyTrap() const { return m_bSettingBoobyTrap; }
    unsigned int GetBoobyTrapTarget() const { return m_uBoobyTrapTarget; }
    // The trap given up (the body already trapped or searched by another):
    // the body told with type 0, the state, timer and target cleared.
    void AbandonBoobyTrap();
    unsigned int GetInteractState() const { return m_uInteractState; }
    // Hands over what must not stay on a body (collectibles, level items and
    // every item revealed at the threshold), then tells the body whether it
    // was emptied.
    void ForceCorpseCollection(ZT_CorpseSearch_Corpse& rxCorpse);

    unsigned int GetTarget() const { return m_uTarget; }
    float GetTimer() const { return m_fTimer; }
    ZT_CorpseSearch_Settings const& GetSettings() const { return m_rxSettings; }

private:
    void GiveDueItem(ZT_CorpseSearch_Corpse& rxCorpse, ZT_Actor_DiscoveredCorpseItem& rxItem, bool bSound);
    void SendDiscover(unsigned int uCorpse, unsigned int uItem, bool bCollectible);
    void CollectCollectibles(ZT_CorpseSearch_Corpse& rxCorpse);
    void CollectLevelSpecificItems(ZT_CorpseSearch_Corpse& rxCorpse);

    unsigned int m_uSearcherGuid;
    ZT_CorpseSearch_Settings const& m_rxSettings;
    ZT_Actor_CorpseSearch_Neighbours& m_rxNeighbours;
    unsigned int m_uTarget = kuNoGuid;
    float m_fTimer = 0.0f;
    float m_fLootMultiplier = 1.0f;
    float m_fEmptyWeightOverride = -1.0f;
    unsigned int m_uBoobyTrapTarget = kuNoGuid;
    unsigned int m_uPendingLevelSpecific = kuNoGuid;
    unsigned int m_uBoobyTrapType = 0;
    unsigned int m_uInteractState = 0;
    float m_fBoobyTrapTimer = 0.0f;
    bool m_bSettingBoobyTrap = false;
};

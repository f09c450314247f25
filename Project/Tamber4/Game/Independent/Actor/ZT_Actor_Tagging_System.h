#pragma once
// ZT_Actor_Tagging_System: the local player's tagging of enemies and things.
// Looking through the binoculars at a taggable thing makes it the potential
// tag; the tag action (control 111) tags or untags it within the player's
// limit. Shots tag their victims, survival waves auto-tag the last enemies,
// and in co-operative play a spot in the environment can be tagged. Every
// add and remove is announced with a tag message (0x80C3,
// ZT_Message_Tag_Complete). The system also draws the tag silhouettes.
//
// One system per process, made by the player object with the local player's
// guid, updated once a frame, reset with the player and destroyed with it:
//
//   ZT_Actor_Tagging_System* pxTagging = ZT_Actor_Tagging_System::Create(uLocalPlayer);
//   pxTagging->Update();            // each frame, before the HUD manager
//   delete pxTagging;
//
// What it asks of the world goes through ZT_Tagging_Neighbours.
// Times in seconds, distances in metres.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_FocusInfoHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tagging_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

class Tolva_Animation;
class Tolva_Message;
class Tolva_Blueprint;
class ZT_MeshRenderEffect_Silhouette;
class ZT_Tag;

// The guids shot this frame, at most the capacity.
class ZT_Shot_Tag_Data
{
public:
    static constexpr unsigned int kuMinimumCapacity = 1;
    static constexpr unsigned int kuMaximumCapacity = 64;
    explicit ZT_Shot_Tag_Data(unsigned int uCapacity = 8) { SetCapacity(uCapacity); }
    // Clamped to 1-64: the capacity comes from data and sizes the reservation.
    void SetCapacity(unsigned int uCapacity);
    unsigned int GetCapacity() const { return m_uCapacity; }
    void AddActorToTagList(unsigned int uGuid);
    void Reset() { m_auGuids.clear(); }
    std::vector<unsigned int> const& GetGuids() const { return m_auGuids; }

private:
    std::vector<unsigned int> m_auGuids;
    unsigned int m_uCapacity = 8;
};

class ZT_Actor_Tagging_System
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int uZT_MAXIMUM_TAGS_ALLOWED = 200;
    static constexpr unsigned int uZT_MAXIMUM_QUEUED_TARGET_FOCUS_MESSAGES = 20;
    static constexpr unsigned int kuControlTag = 111;
    static constexpr unsigned int kuControlEnvironmentTag = 58;
    static constexpr unsigned int kuLOSFlags = 0x1008;
    static constexpr unsigned int kuIsTaggable = 0xFEEEEFA7u;
    static constexpr unsigned int kuTaggedBySecondPlayer = 0xC477F51Bu;
    static constexpr unsigned int kuSilhouetteStep = 0x3DE170D1u;

    // Null when a system already exists.
    static ZT_Actor_Tagging_System* Create(unsigned int uOwnerGuid);
    explicit ZT_Actor_Tagging_System(unsigned int uOwnerGuid);
    ~ZT_Actor_Tagging_System();
    ZT_Actor_Tagging_System(ZT_Actor_Tagging_System const&) = delete;
    ZT_Actor_Tagging_System& operator=(ZT_Actor_Tagging_System const&) = delete;

    void Reset();
    void Update();
    // The console names (called by the in-game front end).
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // Marks the entity classes the tagging line of sight may hit (actors,
    // vehicles, traps) as taggable in the game's line-of-sight class table;
    // called once at the entity classes' start-up.
    static void RegisterTaggableClasses();
    // The game's tag messages (0x80C3) through the network. On the server
    // a checked message goes to the tagged server object and a copy marked
    // relayed to the other clients (an environment tag: the copy alone); on
    // a client the live system mirrors it and the tagged client object takes
    // it. False for any other message; a damaged one is taken (a console
    // line).
    static bool RelayTagMessageOnServer(Tolva_Message const* pxMessage);
    static bool RouteTagMessageOnClient(Tolva_Message const* pxMessage);
    // The client's revealed-lines message (0x80C8) to the live system's
    // HandleFocusMessage; false for any other message, a damaged one taken
    // (a console line).
    static bool RouteFocusMessageOnClient(Tolva_Message const* pxMessage);
    // The taggable classes, for tests.
    static unsigned short const* GetTaggableClasses(unsigned int& ruCount);

    void AddTag(unsigned int uGuid, unsigned int uOwnerGuid, bool bTeam, bool bByPlayer, bool bSilent, bool bShot);
    void RemoveTag(unsigned int uGuid);
    void RemoveAllTags();
    // Updates every tag (newest first) and deletes the finished ones; a
    // confirmed kill ends the pass. Part of Update.
    void UpdateCurrentTags();
    void RemoveTagsForOwner(unsigned int uOwnerGuid);
    void AddLocalEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal);
    void AddRemoteEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal);
    void AddEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal, unsigned int uPseudoGuid);
    void TagAllHostileEnemies();
    static void TagAllOppositionPlayers();
    void AddGuidToShotTagData(unsigned int uGuid);
    void ProcessShotTagData();
    unsigned int GetOwnerCurrentTags() const;
    // The blueprint's base plus the binoculars' tagging upgrade (0-7); at
    // least 1.
    unsigned int GetOwnerMaxTags() const;

    bool PerformLOSTestForPhysicalTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uIgnoreGuid,
                                      unsigned int* puOutGuid);
    bool PerformLOSTestForEnvironmentTag(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxDirection, unsigned int uIgnoreGuid,
                                         Tolva_Vector_3* pxOutPosition, Tolva_Vector_3* pxOutNormal);
    void CreateTagMessage(unsigned int uTargetGuid, unsigned int uAddress, bool bAdd, bool bShot, bool bExpired);
    void CreateEnvironmentTagMessage(Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal);
    void CreateTagNotification(unsigned int uTargetGuid);
    static unsigned int GetTaggingSystemBlueprintHash();

    // The player object's handling of a tag message on a client: checked
    // (ZT_Message_Tag_Complete::Decode), then mirrored. False when dropped.
    bool HandleTagMessage(void const* pData, unsigned int uSize, unsigned int uSender, bool bFromServer);

    // Silhouettes: the frame step 0x3DE170D1.
    static void DoRenderSilhouettes();
    void RenderSilhouettes();
    static void RenderSilhouette(ZT_MeshRenderEffect_Silhouette* pxEffect, unsigned int uGuid, unsigned int uColour);
    static bool RenderSilhouette_SingleAnimation(ZT_MeshRenderEffect_Silhouette& rxEffect, Tolva_Animation& rxAnimation, unsigned int uColour);
    // The effect's parameters before a draw: the colour, then -1, 0, 1, 0.
    static void SetSilhouetteParameters(ZT_MeshRenderEffect_Silhouette& rxEffect, unsigned int uColour);
    // The view test: false when the box (centre, half extents) is outside
    // any of the five planes (d - c.n + e.|n| < 0).
    static bool IsBoxInView(Tolva_Vector_3 const& rxCentre, Tolva_Vector_3 const& rxExtents, Tolva_Vector_3 const (&axNormals)[5],
                            float const (&afDistances)[5]);

    // ---- focus ------------------------------------------------------------
    // A focus line: a header and the texts it prints into the focus list box.
    class FocusInfoLine
    {
    public:
        FocusInfoLine(unsigned int uType, unsigned int uHeaderPage, unsigned int uHeader, unsigned int uTextPage);
        virtual ~FocusInfoLine() = default;
        // Prints the line's value on the console (the list box reads it); the
        // first print plays the info popup sound.
        virtual void PrintInfo();
        void PrintHeader() const;
        unsigned int m_uHeaderPage;   // 0: no header
        unsigned int m_uHeader;
        unsigned int m_uTextPage;
        std::vector<unsigned int> m_auTexts;
        unsigned int m_uLineType;
        bool m_bPopupPlayed = false;
    };
    enum ZT_FOCUS_INFO_TYPE : unsigned int
    {
        FOCUS_WEAPON = 1,
        FOCUS_ITEM = 2,
        FOCUS_SPECIAL_ITEM = 3,
        FOCUS_CONTAINER_INFO = 4,
        FOCUS_OBJECTIVE = 5,
        FOCUS_OBJECTIVE_STATUS = 6,
        FOCUS_IDENTITY = 7,
        FOCUS_VEHICLE_WEAK_SPOT = 8,
        FOCUS_VEHICLE_DRIVER = 9,
        FOCUS_VEHICLE_GUNNER = 10,
        FOCUS_AMMO = 11,
        FOCUS_TRAP_PLANTED_BY = 13,
        FOCUS_CONTAINER_STATUS = 14,
        FOCUS_TRAP_BLAST_RADIUS = 15,
        FOCUS_ACTOR_STATUS = 16,
    };
    enum ZT_FOCUS_INFO_OBJECT_TYPE : unsigned int
    {
        FOCUS_OBJECT_INFANTRY,
        FOCUS_OBJECT_CORPSE,
    };
    // A target's focus record: its lines in display order.
    struct TargetFocusInfo
    {
        bool bCorpse = false;
        bool bWaitingForItems = false;
        unsigned int uSearchableLines = 0;
        unsigned int uSearchableLinesRevealed = 0;
        std::vector<std::unique_ptr<FocusInfoLine>> axLines;
    };
    static constexpr unsigned int kuMenuPage = 0x0033155Fu;
    static constexpr unsigned int kuInfoPage = 0x003164AEu;
    static constexpr unsigned int kuVehicleTextPage = 0x9372777Fu;
    // Makes the target's lines (none for 999 or a full table of 200; an
    // existing entry is kept unless forced or the target is a dead actor).
    void PrepareFocusInfo(unsigned int uGuid, bool bForce);
    bool IsFocusInfoReady(unsigned int uGuid) const;
    // 0xFFFFFFFF without an entry.
    unsigned int GetNumFocusTargetLines(unsigned int uGuid) const;
    TargetFocusInfo const* FindFocusInfo(unsigned int uGuid) const;
    // Every frame: entries waiting for their target's items are built once
    // the items exist.
    void UpdateCorpseInfo();
    // The focus target's refreshes (statuses, weak spots, the corpse-search
    // share, container status).
    void UpdateInfantryStatus();
    void UpdateVehicleWeakspots();
    void UpdateSearchCorpseModifier();
    void UpdateContainerStatus();
    void UpdateObjectiveStatus(unsigned int uObjectiveGuid);
    // The popup sound counts as played for the lines revealed before the last.
    void UpdateFocusInfoSFXStatus(unsigned int uGuid, unsigned int uRevealed);
    static unsigned int GetInfantryCurrentStatusHashID(ZT_Tagging_Neighbours::FocusActor const& rxActor);
    static wchar_t const* GetFocusLineInfo(unsigned int uPage, unsigned int uText);
    // The entity-type indicator for a new focus target.
    static void SetEntityIcon(unsigned int uGuid);
    static float GetEntityTypeTimeline() { return s_fEntityTypeTimeline; }
    static void PrintEntityTitle(unsigned int uGuid);
    // The focus list box's console commands (index, help, query).
    static bool Cmd_ListboxSlotEntryLookup(unsigned int uIndex, bool bHelp, bool bQuery);
    static bool Cmd_PopulateTagInfo(unsigned int uIndex, bool bHelp, bool bQuery);
    static bool Cmd_PopulateTagInfoHeaders(unsigned int uIndex, bool bHelp, bool bQuery);
    unsigned int GetInfoPopupSound() const { return m_uInfoPopupSound; }
    unsigned int GetMaxFocusLines() const { return m_uMaxFocusLines; }
    // Focus-target changes wait until the new target's information is ready.
    void QueueFocusTargetMessage(unsigned int uOldTarget, unsigned int uNewTarget);
    void DispatchFocusTargetMessages();
    void CreateFocusTargetMessage(unsigned int uOldTarget, unsigned int uNewTarget);
    unsigned int GetQueuedFocusMessages() const { return static_cast<unsigned int>(m_xFocusTargetMessages.size()); }
    // The client's focus messages: 0x80C5 (a watcher joined or left, for the
    // target uTarget), 0x80C6 (complete) and 0x80C8 (revealed lines), each
    // read through its checked reader. False when dropped.
    bool HandleFocusMessage(unsigned short usId, unsigned int uTarget, void const* pData, unsigned int uSize);
    ZT_Actor_FocusInfoHandler& GetFocusInfoHandler() { return m_xFocusInfoHandler; }
    ZT_Actor_FocusInfoHandler const& GetFocusInfoHandler() const { return m_xFocusInfoHandler; }

    // ---- reads -----------------------------------------------------------
    static ZT_Actor_Tagging_System* GetLive() { return s_pxTaggingSystem; }
    static unsigned int GetOwnerGuid() { return s_uOwnerGuid; }
    static unsigned int GetOwnerPuppetGuid() { return s_uOwnerPuppetGuid; }
    static void SetOwnerPuppetGuid(unsigned int uGuid) { s_uOwnerPuppetGuid = uGuid; }
    static bool GetDisplayInfo() { return s_bDisplayInfo; }
    static bool GetPotentialTagAvailable() { return s_bPotentialTagAvailable; }
    static bool GetTaggedAllHostileEnemies() { return s_bTaggedAllHostileEnemies; }
    static float GetAutoTagDelay() { return s_fAutoTagDelay; }
    static float GetAutoTagDelayTimer() { return s_fAutoTagDelayTimer; }
    // The wave-description handler's start of a wave.
    static void StartAutoTagWave()
    {
        s_fAutoTagDelayTimer = s_fAutoTagDelay;
        s_bAllowTagAllHostileEnemies = false;
        s_bTaggedAllHostileEnemies = false;
    }
    static int GetKillTallyAutoTagThreshold() { return s_iKillTallyAutoTagThreshold; }
    static void SetKillTallyAutoTagThreshold(int iThreshold) { s_iKillTallyAutoTagThreshold = iThreshold; }
    static bool GetAllowTagAllHostileEnemies() { return s_bAllowTagAllHostileEnemies; }
    static void SetAllowTagAllHostileEnemies(bool bAllow) { s_bAllowTagAllHostileEnemies = bAllow; }
    static float GetBoundingSphereMultiplier(unsigned int uMovement) { return uMovement < 4 ? s_afBoundingSphereMultiplier[uMovement] : 1.0f; }

    unsigned int GetPotentialTagGuid() const { return m_uPotentialTagGuid; }
    unsigned int GetLookedAtTagGuid() const { return m_uLookedAtTagGuid; }
    unsigned int GetFocusTargetGuid() const { return m_uFocusTargetGuid; }
    float GetTagLifeTime() const { return m_fTagLifeTime; }
    float GetPlayerTagLifeTime() const { return m_fPlayerTagLifeTime; }
    float GetShotTagLifeTime() const { return m_fShotTagLifeTime; }
    int GetMaxTagsBase() const { return m_iMaxTagsBase; }
    // The focus range at a zoom index; an index past 3 uses the last range.
    float GetFocusRangeByZoom(unsigned int uZoomIndex) const { return m_afFocusRangeByZoom[uZoomIndex < 4 ? uZoomIndex : 3]; }
    float GetFocusRange() const { return m_fFocusRange; }
    bool IsTagInputArmed() const { return m_bTagInputArmed; }
    bool AreTagPromptsAllowed() const { return m_bTagPromptsAllowed; }
    bool IsEnvironmentHitFirst() const { return m_bEnvironmentHitFirst; }
    ZT_Shot_Tag_Data const& GetShotTagData() const { return m_xShotTagData; }

    // Tests: every static back to its default (deletes a live system's tags
    // only through the system).
    static void Test_Reset();

private:
    void InitialiseFromBlueprint();
    void UpdatePotentialTag();
    void ProcessPlayerInput();
    void UpdateFocusTarget();
    void UpdateSurvivalAutoTagging();
    // Replaces (or, with bKeep, finds) the target's entry; the revealed
    // count survives a replacement. Null when the table is full.
    TargetFocusInfo* GetFocusInfoIterator(unsigned int uGuid, bool bKeep);
    void SetInfantryFocusInfo(unsigned int uGuid, bool bForce);
    void SetCorpseFocusInfo(unsigned int uGuid, bool bForce);
    void SetVehicleFocusInfo(unsigned int uGuid);
    void SetTrapFocusInfo(unsigned int uGuid);
    void SetContainerFocusInfo(unsigned int uGuid);
    // The item lines; true when a special-items header (category 9) was shown.
    bool SetGeneratedItemFocusInfo(ZT_Tagging_Neighbours::FocusActor& rxActor, TargetFocusInfo& rxEntry, bool bDead);
    void SetCollectibleItemFocusInfo(ZT_Tagging_Neighbours::FocusActor const& rxActor, TargetFocusInfo& rxEntry, bool bHeaderShown);
    // Deletes the first tag on each guid.
    static void DeleteFirstTags(std::vector<unsigned int> const& rauGuids);
    // Remakes the tag mirror when the list changed.
    void MirrorTags();
    // The facts of every tag's target, in list order, into m_axTagFacts.
    void GatherTagFacts();
    // The silhouette requests of the tags, the killer and the team-mates.
    void CollectSilhouetteRequests(unsigned int uKiller);
    // Keeps the entries inside the view and draws them at once.
    static void CullAndDrawSilhouettes(ZT_MeshRenderEffect_Silhouette& rxEffect, Tolva_Vector_3 const (&axNormals)[5],
                                       float const (&afDistances)[5], std::vector<ZT_Tagging_Neighbours::SilhouetteDraw>& raxDraws);

    unsigned int m_uPotentialTagGuid = kuNoGuid;
    unsigned int m_uLookedAtTagGuid = kuNoGuid;
    unsigned int m_uFocusTargetGuid = kuNoGuid;
    unsigned int m_uPreviousLookedAtTagGuid = kuNoGuid;
    unsigned int m_uPreviousFocusTargetGuid = kuNoGuid;
    Tolva_Blueprint const* m_pxBlueprint = nullptr;
    float m_fTagLifeTime = 5.0f;
    float m_fPlayerTagLifeTime = 5.0f;
    float m_fShotTagLifeTime = 1.0f;
    float m_fDisplayInfoDelayReset = 0.0f;
    float m_afFocusRangeByZoom[4] = {50.999f, 100.999f, 200.999f, 500.999f};
    float m_fFocusRange = 250.999f;
    int m_iMaxTagsBase = 7;
    bool m_bTagInputArmed = false;
    bool m_bEnvironmentHitFirst = false;
    bool m_bTagPromptsAllowed = false;
    unsigned int m_uInfoPopupSound = 0;
    unsigned int m_uMaxFocusLines = 0;
    ZT_Shot_Tag_Data m_xShotTagData;
    std::map<unsigned int, TargetFocusInfo> m_xTargetFocusInfo;
    std::vector<std::pair<unsigned int, unsigned int>> m_xFocusTargetMessages;
    ZT_Actor_FocusInfoHandler m_xFocusInfoHandler;
    // Scratch lists kept between frames so that the pass allocates nothing.
    std::vector<unsigned int> m_auCollected;
    std::vector<unsigned int> m_auScratch;
    // The tag list in its order and its targets, remade when the list
    // changes: the passes walk these rather than the list's nodes.
    std::vector<ZT_Tag*> m_apxTags;
    std::vector<unsigned int> m_auTagGuids;
    unsigned int m_uTagsGeneration = 0;
    bool m_bTagsMirrored = false;
    std::vector<ZT_Tagging_Neighbours::TagFacts> m_axTagFacts;
    std::vector<ZT_Tagging_Neighbours::SilhouetteRequest> m_axSilhouetteRequests;
    std::vector<ZT_Tagging_Neighbours::SilhouetteDraw> m_axSilhouettes;

    static ZT_Actor_Tagging_System* s_pxTaggingSystem;
    static unsigned int s_uOwnerGuid;
    static unsigned int s_uOwnerPuppetGuid;
    static bool s_bDisplayInfo;
    static bool s_bTaggedAllHostileEnemies;
    static bool s_bAllowTagAllHostileEnemies;
    static bool s_bPotentialTagAvailable;
    static float s_fDisplayInfoDelay;
    static float s_fAutoTagDelay;
    static float s_fAutoTagDelayTimer;
    static int s_iKillTallyAutoTagThreshold;
    static float s_afBoundingSphereMultiplier[4];   // stand, walk, run, sprint
    static float s_fEntityTypeTimeline;
    static float s_fScaledTaggingTimer;
    static bool s_bIsTagging;
    static bool s_bLookingAtTag;
    static float s_fCurrentTagDistance;
};

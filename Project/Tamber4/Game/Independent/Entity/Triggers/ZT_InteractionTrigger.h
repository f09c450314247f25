#pragma once
// ZT_ServerEntity_InteractionTrigger and ZT_ClientEntity_InteractionTrigger
// (class 0x801A, over the engine's volume trigger halves): a volume in which
// the local player may perform one of two interactions with a nearby object
// (search, plant or defuse a charge, sabotage, open a door...).
//
// The client half decides whether the player may interact (CanBeTriggered:
// player and slot rules, host rule, occupancy, facing cone, then the
// prompts), turns an accepted press (SetTriggered) into the interaction at
// its next update and tells its server half (5 first, 0x8147 second; 8 bytes:
// u32 actor guid, u8 interaction index, 3 padding). The server half fires
// the designer's blocks (event 2 first, 10076 second), tells its clients (5
// or 0x8147, no payload) and the actor which interaction to play (0x813C or
// 0x8147: u32 target guid, i32 type). When the interactor leaves, or a search
// interaction's sequence ends, the interacting player's machine resets the
// trigger and tells the server (10); the server resets (event 4) and tells
// its clients (10). A used search prompt shows its used text from then on.
//
// The server takes an interaction only from the machine the named actor
// plays on, for a live player actor inside the volume, with an index of 0 or
// 1; it takes a reset (10) only from the machine of the actor that
// interacted. Anything else is refused with a console line.
//
// Server record, version 11 (ReadFromChunkStream reads 3 to 11): see
// WriteToChunkStream. Client create data after the engine's: see
// WriteToClientCreateStream. Damaged bytes are refused with a console line
// and change nothing.
//
// What they ask of the systems around them goes through
// ZT_InteractionTrigger_Neighbours (installable).
//
// Threads: main thread (the engine's threaded occupancy test asks
// GetOccupierGuid, which only reads).
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ClientEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"

#include <array>
#include <cstdint>

class Tolva_Quat;
class Tolva_RecordReader;
class ZT_ClientEntity_Actor;

struct ZT_InteractionInfo
{
    uint32_t uTextPage = 0;
    uint32_t uTextString = 0;
    bool bQueueUnvalidated = false;
    bool bAllowedInStance1 = false;
    uint32_t uTargetGuid = 999;
    int32_t iType = 0;
    int32_t iControlAction = 151;
};

struct ZT_Interaction
{
    using Pair = std::array<ZT_InteractionInfo, 2>;

    static constexpr unsigned short kusClassID = 0x801A;
    static constexpr char const* kszClassName = "ZT_ENTITYCLASS_INTERACTION_TRIGGER";
    static constexpr unsigned short kusMsgFirst = 5;
    static constexpr unsigned short kusMsgSecond = 0x8147;
    static constexpr unsigned short kusMsgActorFirst = 0x813C;
    static constexpr unsigned short kusMsgReset = 10;
    static constexpr unsigned int kuTriggeredBytes = 8;
    static constexpr int kiEventFirst = 2;
    static constexpr int kiEventSecond = 10076;
    static constexpr unsigned int kuPromptID = 46;
    static constexpr unsigned int kuTutorialType4 = 70;
    static constexpr unsigned int kuTutorialType7 = 88;
    static constexpr unsigned int kuMarkerHash = 0xE5A85D03u;
    static constexpr int kiMaxType = 38;
    // Search prompts and what they read once used.
    static constexpr uint32_t kauSearchTexts[2] = {0x659AA2A2u, 0xECA5CC0Au};
    static constexpr uint32_t kauUsedSearchTexts[2] = {0xAAD8B39Cu, 0x4DCB86D0u};

    // Types 15, 16 and 18 need a clear line to their target.
    static bool NeedsLineOfSight(int iType) { return iType == 15 || iType == 16 || iType == 18; }
    static bool IsSearchText(uint32_t uString) { return uString == kauSearchTexts[0] || uString == kauSearchTexts[1]; }
    static bool HasSearchText(Pair const& rxPair) { return IsSearchText(rxPair[0].uTextString) || IsSearchText(rxPair[1].uTextString); }
    // The used forms replace the search texts for good.
    static void UseSearchTexts(Pair& rxPair);
    // The first interaction with a target (999 none).
    static unsigned int FirstTarget(Pair const& rxPair);
    // The line-of-sight rule from the actor's marker to the target
    // container: passes when either is missing, nothing blocks, or the
    // target itself is hit.
    static bool TargetInSight(Pair const& rxPair, unsigned int uActorGuid);

    // 5 / 0x8147 payload.
    static void WriteTriggered(unsigned char (&aucOut)[kuTriggeredBytes], unsigned int uActorGuid, unsigned char ucIndex);
    static bool ReadTriggered(void const* pData, unsigned int uBytes, unsigned int& ruActorGuid, unsigned char& rucIndex);
};

class ZT_ServerEntity_InteractionTrigger : public Tolva_ServerEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = ZT_Interaction::kusClassID;
    static constexpr unsigned int kuRecordVersion = 11;
    static constexpr unsigned int kuOldestVersion = 3;

    ZT_ServerEntity_InteractionTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_InteractionTrigger() override;

    static Tolva_Entity_Server* CreateForClass(unsigned int uGuid);
    // A run-time satchel-charge trigger on the target (see the .cpp).
    static ZT_ServerEntity_InteractionTrigger* Create(unsigned int uTargetGuid, Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation);

    // 5 / 0x8147 (checked against the sender), 10 from the interactor's
    // machine; the rest as the activatable.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return true; }
    bool GetHasCreateMessage() const override { return true; }
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void OnTrigger() override;
    void OnUnTrigger() override;
    bool IsTriggered() const override { return m_bFirstDone && m_bSecondDone; }
    unsigned int GetTriggeringEntity() const override { return m_uTriggeringEntity; }
    unsigned int GetOccupierGuid() const override;
    int GetNumOccupiers() const override { return 0; }
    bool ShouldSkipUpdate() const override { return !IsTriggered(); }

    ZT_Interaction::Pair const& GetInteractions() const { return m_axInteractions; }
    ZT_Interaction::Pair& GetInteractions() { return m_axInteractions; }
    bool IsFirstDone() const { return m_bFirstDone; }
    bool IsSecondDone() const { return m_bSecondDone; }
    unsigned char GetCurrentInteraction() const { return m_ucCurrentInteraction; }
    bool IsCreatedAtRunTime() const { return m_bCreatedAtRunTime; }

    struct Options
    {
        bool bFacingTest = false;
        bool bFirstPlayerOnly = false;
        bool bSecondPlayerOnly = false;
        bool bHostOnlyInMultiplayer = false;
        float fFacingAngle = 0.0f;
        Tolva_Vector_3 xFacingDirection{0.0f, 0.0f, 0.0f};
    };
    Options const& GetOptions() const { return m_xOptions; }
    void SetOptions(Options const& xOptions) { m_xOptions = xOptions; }

    // The live instances of the class.
    static Tolva_EntityHashTable<ZT_ServerEntity_InteractionTrigger>& GetList();

private:
    // Whether the sender may speak for that actor now (a console line when not).
    bool MaySpeakFor(Tolva_Message const& rxMessage, unsigned int uActorGuid, unsigned char ucIndex) const;
    bool ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void SendToClients(unsigned short usMsgID) const;

    Options m_xOptions;
    bool m_bCreatedAtRunTime = false;
    bool m_bFirstDone = false;
    bool m_bSecondDone = false;
    unsigned char m_ucCurrentInteraction = 0;
    unsigned int m_uTriggeringEntity = 999;
    ZT_Interaction::Pair m_axInteractions;
};

class ZT_ClientEntity_InteractionTrigger : public Tolva_ClientEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = ZT_Interaction::kusClassID;

    ZT_ClientEntity_InteractionTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_InteractionTrigger() override;

    // Message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 5 / 0x8147 from the server half; the rest as the engine's.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnTrigger() override;
    void OnUnTrigger() override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    bool ShouldTrigger() override { return m_bFirstPending || m_bSecondPending; }
    bool ShouldUnTrigger() override;
    bool IsVolumeOccupied() const override;
    unsigned int GetTriggeringEntity() const override { return m_uTriggeringEntity; }

    // Whether the local player may interact now; queues the prompts.
    bool CanBeTriggered();
    // A press of the first (false) or second (true) interaction.
    void SetTriggered(bool bSecond) { (bSecond ? m_bSecondPending : m_bFirstPending) = true; }
    void CreateTriggerMessage(bool bSecond) const;
    void CheckAndTriggerTutorialNotifications(unsigned int uContainerGuid) const;

    ZT_Interaction::Pair const& GetInteractions() const { return m_axInteractions; }
    bool IsFirstDone() const { return m_bFirstDone; }
    bool IsSecondDone() const { return m_bSecondDone; }
    bool IsFirstPending() const { return m_bFirstPending; }
    bool IsSecondPending() const { return m_bSecondPending; }
    float GetFacingCosine() const { return m_fFacingCosine; }
    bool IsFirstPlayerOnly() const { return m_bFirstPlayerOnly; }
    bool IsSecondPlayerOnly() const { return m_bSecondPlayerOnly; }

    // The live instances of the class.
    static Tolva_EntityHashTable<ZT_ClientEntity_InteractionTrigger>& GetList();

protected:
    // The facing cone: the flattened aim strictly inside (true without a
    // facing test).
    bool PassesFacing(ZT_ClientEntity_Actor& rxActor) const;
    bool IsInverted() const { return (GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagInverted) != 0; }

private:
    bool PassesPlayerRules(ZT_ClientEntity_Actor& rxActor) const;
    bool PassesOccupancy() const;
    void QueuePrompts(ZT_ClientEntity_Actor& rxActor) const;

    unsigned int m_uTriggeringEntity = 999;
    bool m_bFacingTest = false;
    bool m_bFirstPlayerOnly = false;
    bool m_bSecondPlayerOnly = false;
    float m_fFacingCosine = 0.0f;
    Tolva_Vector_3 m_xFacingDirection{0.0f, 0.0f, 0.0f};
    bool m_bFirstPending = false;
    bool m_bSecondPending = false;
    bool m_bFirstDone = false;
    bool m_bSecondDone = false;
    bool m_bHostOnlyInMultiplayer = false;
    ZT_Interaction::Pair m_axInteractions;
};

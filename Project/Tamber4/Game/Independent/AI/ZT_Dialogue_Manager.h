#pragma once
// ZT_Dialogue_Manager: what enemy soldiers say. Barks are played by
// category (0-59) through the speaker's squad (ZT_SquadBarkHandler), each
// category with its own cooldown; while the area is calm two patrolling
// soldiers of one nationality may hold one of the mission's scripted
// conversations, line by line. Everything is static: the level-play states
// start it with a level's players (Initialise), reset it with the level and
// shut it down when the level ends; the AI system's update runs Update and
// its save record holds the conversation state (v0).
//
//   ZT_Dialogue_Manager::PlayDialogue(uCategory, pxActor);      // cooled down, permitted
//   ZT_Dialogue_Manager::PlayPriorityBark(uCategory, pxActor);  // forced
//   ZT_Dialogue_Manager::SetupConversation(uGuidA, uGuidB);     // a patrol pairs two
//
// Loading reads "Dialogue" blueprints (type 0xF20FD9D8): the cooldown
// blueprint, one bark blueprint per voice (a line per category), the seven
// call/response combinations (a dialogue blueprint per category 0-23) and
// the current mission's conversations (its children, each with two role
// children naming Line_01 to Line_24). A missing blueprint leaves its
// entries at their defaults (cooldown 0, line 0, voice 14).
//
// At most one conversation is active in the whole game; it moves from
// available through active (roles assigned, both speakers meet, become
// ready and speak in line order) to finished (EndCurrentConversation: not
// chosen again this level), or back to available when reset.
//
// What the manager reads of actors, brains, squads, volumes and the sound
// systems goes through ZT_Dialogue_Neighbours (installable; by default the
// built entities and systems, ZT_Dialogue_Neighbours.cpp).
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SquadBarkHandler.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_ServerEntity_Actor;

// One speaker of a conversation.
struct ZT_ConversationRole
{
    static constexpr unsigned int kuNoGuid = 999;
    unsigned int uRoleID = 0;
    unsigned int uVoice = 0;
    bool bHasReacted = false;
    bool bReady = false;
    unsigned int uActorGuid = kuNoGuid;

    bool IsAssigned() const { return uActorGuid != kuNoGuid; }
    void Clear()
    {
        bHasReacted = bReady = false;
        uActorGuid = kuNoGuid;
    }
};

// One line of a conversation: its number (1-24), the dialogue line, whether
// it is being spoken, and which role speaks it (0 or 1).
struct ZT_ConversationLine
{
    unsigned int uLineNumber = 0;
    unsigned int uLineHash = 0;
    bool bStarted = false;
    int iRole = 0;
};

struct ZT_Conversation
{
    static constexpr unsigned int kuMaxLines = 25;

    ZT_ConversationRole axRoles[2];
    bool bFinished = false;
    bool bCloseToPartner = false;
    bool bVolumeOnly = false;
    unsigned int uCurrentLine = 0;
    Tolva_Vector_3 xMeetingPosition;
    unsigned int uBlueprintHash = 0;
    std::vector<ZT_ConversationLine> axLines; // by line number; at most kuMaxLines

    // Keeps the line order: a number already present goes before the
    // existing line. False (nothing added) once the conversation is full.
    bool InsertLine(ZT_ConversationLine const& rxLine);
    // The first unassigned role of that identifier whose voice is the
    // actor's (any voice when the actor's is 0) takes the actor.
    bool AssignActorToRole(unsigned int uActorGuid, unsigned int uRoleID, unsigned int uVoice);
    // The role this actor holds; -1 for none.
    int FindRoleOfActor(unsigned int uActorGuid) const;
    void ResetRoles();
};

// What the dialogue manager reads and asks of other systems.
class ZT_Dialogue_Neighbours
{
public:
    struct Speaker
    {
        Tolva_Vector_3 xPosition;
        float fHealth = 0.0f;
        int iStance = 0;
        int iEnemyType = 0;
        bool bHasBrain = false;
        bool bHasSquad = false;
        bool bInCombat = false;
        bool bLastAIInCombat = false;
        unsigned int uNationality = 6;
        unsigned int uConversationRole = 0;  // the brain's (0 without one)
        unsigned int uConversationVoice = 0; // the actor blueprint's (0 without one)
        unsigned int uVoice = 14;            // the brain's bark voice
        float fVoiceTime = 0.0f;             // the brain's voice time
    };

    virtual ~ZT_Dialogue_Neighbours() = default;
    // The server actor of the guid; false when there is none.
    virtual bool FindActor(unsigned int uGuid, Speaker& rxSpeaker) const;
    // The actor's squad's bark handler: PlayBark (forced) and PlayDialogue
    // (call/response allowed).
    virtual bool PlaySquadBark(unsigned int uCategory, unsigned int uActorGuid);
    virtual bool PlaySquadDialogue(unsigned int uCategory, unsigned int uActorGuid);
    // The actor says the line (through its client half).
    virtual void PlayLine(unsigned int uActorGuid, unsigned int uLineHash, bool bForce);
    virtual bool IsPlayingDialogue(unsigned int uActorGuid) const;
    virtual void SetBrainVoice(unsigned int uActorGuid, unsigned int uVoice);
    virtual bool IsCutsceneControllingCamera() const;
    virtual bool AreAnyDialogueGraphsExecuting() const;
    virtual bool IsPlayerInInitialLevelArea() const;
    // Some player has a last known position held by the AI (by default the
    // last-known-position records' shared flag).
    virtual bool DoesAnyPlayerHaveLKP() const;
    virtual float GetLocalScaledTime() const;
    virtual unsigned int GetMissionHash() const;
    // The active conversation volume holding a that also holds b: its
    // conversation (blueprint) hash; false when there is none.
    virtual bool FindConversationVolume(Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, unsigned int& ruConversation) const;
    virtual void TriggerConversationEnd(unsigned int uConversationHash);
    // The meeting point for a midpoint: a valid navigation position, then
    // one not occupied in the lock space.
    virtual Tolva_Vector_3 ResolveMeetingPosition(Tolva_Vector_3 const& rxMidpoint) const;
    // The engine's shared generator.
    virtual unsigned int NextRandom();

    static void Install(ZT_Dialogue_Neighbours* pxNeighbours);
    static ZT_Dialogue_Neighbours& Get();

private:
    static inline ZT_Dialogue_Neighbours* s_pxCurrent = nullptr;
};

class ZT_Dialogue_Manager
{
public:
    static constexpr unsigned int kuNumCategories = 60;
    static constexpr unsigned int kuNumVoices = 14;
    static constexpr unsigned int kuNoVoice = 14;
    static constexpr unsigned int kuNumCombinations = 7;
    static constexpr unsigned int kuNumCallResponseCategories = 24;
    static constexpr unsigned int kuMaxConversations = 30;
    static constexpr unsigned int kuNumConversationLines = 24;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuSaveVersion = 0;

    static constexpr unsigned int kuDialogueType = 0xF20FD9D8u; // "Dialogue"
    static constexpr unsigned int kuCooldownBlueprint = 0x5C999F90u;
    static constexpr unsigned int kuParamRoleID = 0x0F59734Bu;
    static constexpr unsigned int kuParamVoice = 0x6D041429u;
    static constexpr unsigned int kuParamVolumeOnly = 0xCF3CC9E6u;
    static constexpr unsigned int kuParamLinePrefix = 0x06234EEBu; // "Line_"
    static constexpr unsigned int kuParamCallLine = 0x508DA836u;
    static constexpr unsigned int kuParamResponseLine = 0x7A9B9619u;
    static constexpr unsigned int kuParamCallVoice = 0xC3497290u;
    static constexpr unsigned int kuParamResponseVoice = 0x3B56A373u;
    static constexpr unsigned int kuParamCallResponseA = 0xC7A66182u;
    static constexpr unsigned int kuParamCallResponseB = 0xC7A66094u;
    static constexpr unsigned int kuParamActorConversationVoice = 0x6F36AAFEu;

    static constexpr unsigned int kuNationalityGerman = 16;
    static constexpr unsigned int kuNationalityItalian = 32;
    static constexpr unsigned int kuNationalityPartisan = 8;
    static constexpr unsigned int kuNationalityNone = 6;

    static constexpr float fZT_DISTANCE_TOO_CLOSE_FOR_CONVERSATION = 1.0f;
    static constexpr float fZT_MIN_DISTANCE_FOR_CONVERSATION_MOVEMENT = 3.0f;
    static constexpr float fZT_MAX_STRAIGHTLINE_DISTANCE_FOR_CONVERSATION_SQ = 100.0f;
    static constexpr float kfConversationCooldown = 30.0f;
    static constexpr float kfConversationResetCooldown = 5.0f;
    static constexpr float kfSwapVoiceInterval = 30.0f;

    static constexpr unsigned int kuCategoryConversationEnd = 23;
    static constexpr unsigned int kuCategoryAlwaysAllowed = 35;
    static constexpr unsigned int kuCategoryOfficerBarred = 52;
    static constexpr unsigned int kuMissionOfficerBarred = 0x37D74934u;
    static constexpr int kiEnemyTypeOfficer = 2;
    static constexpr int kiStanceIncapacitated = 3;

    // Each bark category's parameter name (index: category).
    static constexpr unsigned int s_auCategoryIDs[kuNumCategories] = {
        0xDB4D83E1u, 0x32DBD5A2u, 0xCAD0DE23u, 0x058BDF41u, 0x17C6F31Au, 0x8D2F27D7u, 0x196747BCu, 0xE8023A25u, 0x83D3BC3Fu, 0x7D4B3579u,
        0x8E1694DDu, 0x0030DD42u, 0xAF6089ECu, 0xCF17F6F9u, 0x4E228AAFu, 0x5FB01620u, 0xE6B80280u, 0xA3C418C2u, 0x073B8067u, 0xA156960Bu,
        0xE084E581u, 0x166103A9u, 0xC9FA65A8u, 0xD8B9B79Bu, 0x98D0BA4Eu, 0xF06BB94Cu, 0x67284F63u, 0x05B09274u, 0x1D971480u, 0x74137EB9u,
        0x87B46F09u, 0x54700C0Au, 0xFC050825u, 0xFB7C3F50u, 0xFB7443A6u, 0xB51A689Au, 0xEF495C41u, 0x62E93D12u, 0xC8DB937Au, 0xCD969FB3u,
        0x2BA6E7D8u, 0x65A481D3u, 0xE2DFD58Au, 0x716A7B66u, 0x4D847E27u, 0x88092B89u, 0xA04866E9u, 0x10D5604Bu, 0x033E3C41u, 0x0C7C0BFFu,
        0xA48215FAu, 0x9CCB4F1Fu, 0xCEFE4FB2u, 0x0587F826u, 0xBD6BC405u, 0x11460D42u, 0x849C1D7Fu, 0x0001C13Au, 0x2910F833u, 0x1B501C19u,
    };
    // Each voice's bark blueprint (index: voice).
    static constexpr unsigned int s_auBarkVoiceoverIDs[kuNumVoices] = {
        0xEDD56846u, 0xEDD56847u, 0x6ED59A8Cu, 0x6ED59A8Du, 0x792545E9u, 0x792545EAu, 0xCCD3E9E3u,
        0xA885978Cu, 0x8F610F88u, 0x8F610F89u, 0xDC14794Eu, 0xDC14794Fu, 0x025784CBu, 0x025784CCu,
    };
    // The call/response combinations' blueprints.
    static constexpr unsigned int s_auCallResponseComboBPIDs[kuNumCombinations] = {
        0x8B11657Cu, 0x0C1E26F6u, 0x0F121A7Cu, 0xD18FC63Cu, 0x25205D38u, 0xF05FC83Eu, 0xB2DD73FEu,
    };

    // -- life cycle ------------------------------------------------------------------
    static void Initialise();
    static void Reset();
    static void Shutdown();
    // Everything back to how the program starts: the tables, lists, the
    // conversation cooldown and the run's counters.
    static void Test_Reset();
    static void Update(float fTimeStep);

    // -- barks -----------------------------------------------------------------------
    static bool PlayDialogue(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor);
    static bool PlayDialogue(unsigned int uCategory, unsigned int uActorGuid);
    static bool CanPlayDialogue(unsigned int uCategory, unsigned int uActorGuid);
    static bool ValidateCategory(unsigned int uCategory, unsigned int uActorGuid);
    static bool PlayPriorityBark(unsigned int uCategory, ZT_ServerEntity_Actor const* pxActor);
    static bool PlayPriorityBark(unsigned int uCategory, unsigned int uActorGuid);
    static unsigned int ChooseRandomVoice(unsigned int uActorTypeHash, unsigned int uNationality);
    static bool SwapVoice(unsigned int uActorGuid, unsigned int uVoice, bool bForce);
    // A voice's bark line of a category (0: none, or out of range).
    static unsigned int GetBarkLine(unsigned int uVoice, unsigned int uCategory);
    // A combination's call/response record of a category 0-23; null when
    // the combination was not loaded.
    static ZT_CallResponseScript* FindCallResponseScript(unsigned int uComboHash, unsigned int uCategory);
    static float GetConfiguredCooldown(unsigned int uCategory);
    static float GetRemainingCooldown(unsigned int uCategory);
    // Barks played through PlayDialogue and PlayPriorityBark since the
    // start (the run's line).
    static unsigned int GetNumBarksPlayed() { return s_uBarksPlayed; }
    // Barks asked for through them (played or not).
    static unsigned int GetNumBarksAsked() { return s_uBarksAsked; }
    // The run's line: "Dialogue: N conversations, A barks asked, P played,
    // C conversations started, L lines spoken" (the level's conversations,
    // then totals since the start).
    static void PrintRunLine();

    // -- conversations ---------------------------------------------------------------
    static bool SetupConversation(unsigned int uGuidA, unsigned int uGuidB);
    static bool FindConversation(unsigned int uGuidA, unsigned int uGuidB);
    static bool ResolveConversationPosition(unsigned int uGuidA, unsigned int uGuidB);
    // The active conversation volume holding both actors: its conversation
    // hash (0: it names none); false outside such a volume.
    static bool GetConversationVolume(unsigned int uGuidA, unsigned int uGuidB, unsigned int& ruConversation);
    static std::vector<ZT_Conversation>* GetConversationListFromActorNationality(unsigned int uNationality);
    static unsigned int GetNationalityFromVoice(unsigned int uVoiceA, unsigned int uVoiceB);
    static void EndCurrentConversation();
    static void ResetCurrentConversation();
    static bool HasActiveConversation() { return s_pxActiveConversation != nullptr; }
    static bool IsConversationOnCooldown() { return s_fConversationCooldownTimer > 0.0f; }
    static bool HasConversationFinished();
    static Tolva_Vector_3 GetConversationPosition();
    static unsigned int GetPartnerGuid(unsigned int uGuid);
    static void SetActorReady(unsigned int uGuid);
    static bool AreBothActorsReady();
    static bool SetHasReacted(unsigned int uGuid);
    static bool HasPartnerReacted(unsigned int uGuid);
    static bool IsCloseToPartner();
    static bool AreAnyDialogueGraphsExecuting();
    static unsigned int FindLevelConversationBlueprintID();
    static ZT_Conversation const* GetActiveConversation() { return s_pxActiveConversation; }
    static std::vector<ZT_Conversation> const& GetGermanConversations() { return s_xGermanLevelConversations; }
    static std::vector<ZT_Conversation> const& GetItalianConversations() { return s_xItalianLevelConversations; }
    static float GetConversationCooldown() { return s_fConversationCooldownTimer; }
    // Conversations started and lines spoken since the start (the run's line).
    static unsigned int GetNumConversationsStarted() { return s_uConversationsStarted; }
    static unsigned int GetNumConversationLinesSpoken() { return s_uConversationLinesSpoken; }

    // -- save data -------------------------------------------------------------------
    static void WriteToChunkStream(Tolva_Chunk_Stream& rxStream);
    // False (nothing changed) when the record is cut short or a count does
    // not fit the bytes left; a version other than 0 reads nothing more.
    static bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static bool ReadFromRecord(Tolva_RecordReader& rxIn);

private:
    static void InitialiseDialogueCooldowns();
    static void InitialiseBarks();
    static void InitialiseCallResponses();
    static void DeinitialiseCallResponses();
    static void InitialiseConversations();
    static void CreateConversationFromVoice(unsigned int uConversationHash);
    static void BuildConversationRole(ZT_Conversation& rxConversation, unsigned int uRoleHash, int iRoleIndex);
    static bool SpeakersCanConverse(ZT_Dialogue_Neighbours::Speaker const& rxA, ZT_Dialogue_Neighbours::Speaker const& rxB);
    static void UpdateConversationLines();
    static ZT_Conversation* ChooseConversation(std::vector<ZT_Conversation>& raxList, unsigned int const auRoles[2],
                                               unsigned int const auVoices[2], bool bInVolume, unsigned int uVolumeConversation);
    static bool Qualifies(ZT_Conversation const& rxConversation, unsigned int const auRoles[2], unsigned int const auVoices[2]);
    static ZT_Conversation* FindConversationByIdentity(unsigned int uIdentity);
    static bool ReadConversation(Tolva_RecordReader& rxIn, ZT_Conversation& rxConversation);
    static void WriteConversation(Tolva_Chunk_Stream& rxStream, ZT_Conversation const& rxConversation);

    static unsigned int s_auBarkVoices[kuNumVoices][kuNumCategories];
    static float s_axBarkCategoryCooldowns[kuNumCategories][2]; // configured, remaining
    // Each combination's 24 records and whether it is loaded. The records
    // never move or go: a squad's bark handler holds the one it runs and
    // frees it when its squad goes, which may be after the manager has shut
    // down.
    static ZT_CallResponseScript s_axCallResponseTable[kuNumCombinations][kuNumCallResponseCategories];
    static bool s_abCallResponseLoaded[kuNumCombinations];
    static std::vector<ZT_Conversation> s_xGermanLevelConversations;
    static std::vector<ZT_Conversation> s_xItalianLevelConversations;
    static ZT_Conversation* s_pxActiveConversation;
    static float s_fConversationCooldownTimer;
    static unsigned int s_uBarksPlayed;
    static unsigned int s_uBarksAsked;
    static unsigned int s_uConversationsStarted;
    static unsigned int s_uConversationLinesSpoken;
};

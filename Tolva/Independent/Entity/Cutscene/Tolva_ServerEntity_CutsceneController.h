#pragma once
// Tolva_ServerEntity_CutsceneController: the server half of a cutscene
// controller (class 3), naming one cutscene. It takes the level logic's
// activate (3), deactivate (4), timed activate (19), event group enable and
// disable (22, 23; groups 1 to 32, others ignored), camera (84) and
// profiling (177) messages, decides whether the cutscene plays and at what
// time, and tells its client half (Tolva_ClientEntity_CutsceneController),
// which plays it.
//
// Controller flags: bit 0 first update pending (starts an opening
// cutscene), 1 disabled, 2 disabled through SetDisabled, 3 playing, 4 resume
// pending (after loading: the next update starts again at the saved time),
// 5 messages only (activation sends the cutscene's messages without playing
// it), 6 join in progress (the next start catches up silently).
//
// Skips chain: a skippable cutscene activated while another is being skipped
// is skipped too, after the outer activation returns; each controller at
// most once per outer activation, so cutscenes whose messages activate each
// other cannot skip each other for ever.
//
// Record (version 7 written): u32 version; from 7 the server record; the
// cutscene name; v >= 1 u32 flags (v 1 keeps bit 0 only, v 2 clears bit 2);
// v 4-5 f32 time; v >= 6 f32 time and u32 enabled event flags. A start time
// that is not finite is refused. A loaded playing controller resumes.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_CutsceneController_Messages.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_Cutscene;

class Tolva_ServerEntity_CutsceneController : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = Tolva_CutsceneController_Messages::kusClassID;
    static constexpr char const* kszClassName = "TolvaEntityClass_CutsceneController";
    static constexpr unsigned int kuRecordVersion = 7;
    static constexpr unsigned int kuFlagFirstUpdate = 1u << 0;
    static constexpr unsigned int kuFlagDisabled = 1u << 1;
    static constexpr unsigned int kuFlagDisabledByCall = 1u << 2;
    static constexpr unsigned int kuFlagPlaying = 1u << 3;
    static constexpr unsigned int kuFlagResumePending = 1u << 4;
    static constexpr unsigned int kuFlagMessagesOnly = 1u << 5;
    static constexpr unsigned int kuFlagJoinInProgress = 1u << 6;

    Tolva_ServerEntity_CutsceneController(unsigned short usClassID, unsigned int uGuid);
    Tolva_ServerEntity_CutsceneController(unsigned short usClassID, Tolva_String const& rxName, unsigned int uGuid);
    ~Tolva_ServerEntity_CutsceneController() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Both halves' factories.
    static void RegisterClass();

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    void Activate(bool bFirstUpdateStart, float fStartTime, bool bSkip);
    void UpdatePlayingFlag();
    void SetDisabled(bool bDisabled);
    void ReInitialise(float fTime, unsigned int uEnabledEventFlags, bool bPlaying, bool bDisabled, bool bHonourOpening);

    Tolva_Cutscene* GetCutscene() const;
    Tolva_String const& GetCutsceneName() const { return m_xCutsceneName; }
    void SetCutsceneName(Tolva_String const& rxName) { m_xCutsceneName = rxName; }
    unsigned int GetControllerFlags() const { return m_uFlags; }
    void SetControllerFlags(unsigned int uFlags) { m_uFlags = uFlags; }
    unsigned int GetEnabledEventFlags() const { return m_uEnabledEventFlags; }
    float GetTime() const { return m_fTime; }
    bool IsPlaying() const { return (m_uFlags & kuFlagPlaying) != 0; }

    // Null for guids none has (a destroyed one counts as absent unless asked).
    static Tolva_ServerEntity_CutsceneController* Find(unsigned int uGuid, bool bSkipDestroyed = true) { return s_xList.FindEntity(uGuid, bSkipDestroyed); }
    static Tolva_EntityHashTable<Tolva_ServerEntity_CutsceneController> const& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<Tolva_ServerEntity_CutsceneController> s_xList;
    void ActivateMain(bool bFirstUpdateStart, float fStartTime, bool bSkip);
    void RunQueuedAutoSkips();
    void HandleDeactivate();
    void HandleEventGroup(Tolva_Message const* pxMessage, bool bEnable);
    void HandleSetCamera(Tolva_Message const* pxMessage);
    bool HandleProfile();
    void SendStart(unsigned short usMsgID, Tolva_CutsceneController_Messages::StartRecord const& rxRecord);
    void SendWord(unsigned short usMsgID, unsigned int uWord);

    Tolva_String m_xCutsceneName;
    unsigned int m_uFlags = kuFlagFirstUpdate;
    unsigned int m_uEnabledEventFlags = 0xFFFFFFFFu;
    float m_fTime = 0.0f;
    // The outer activation that last auto-skipped this controller.
    unsigned int m_uAutoSkippedIn = 0;

    static inline unsigned int s_uActivateRecursionCount = 0;
    static inline Tolva_ServerEntity_CutsceneController* s_pxCutsceneQueuedForAutoSkip = nullptr;
    static inline unsigned int s_uOuterActivation = 0;
};

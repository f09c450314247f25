#pragma once
// Tolva_ServerEntity_DialogueController (class 85,
// "TolvaEntityClass_DialogueController"): plays the lines of one dialogue
// event when triggered: in order once through (0), in order looping (1),
// weighted random (2) or from a shuffled deck without repeats (3). Each line
// has its enable switch, an optional delay after it, a weight, a continue
// flag and start and end message blocks; the controller maps dialogue
// characters to the entities that speak them. Server half only.
//
// The dialogue system plays the line (217) and answers 192 when it has
// finished, or at once when it cannot play it. Until playback exists the
// requests go through Tolva_DialogueController_Playback (installable; the
// default sends 217 and 218 to every client side).
//
//   pxController->HandleMessage(&xTrigger);   // 5: 217 for the first line
//   pxController->HandleMessage(&xFinished);  // 192 {0, 0}: next line or idle
//
// Record (version 2 written, after the activatable record): play-once,
// random delay, minimum and maximum delay, event hash, current index,
// remaining delay, state, the lines (each: i32 version (3), hash, start and
// end message blocks, weight, enabled, continue, from version 2 the delay),
// the mappings (character hash, speaker guid), then from version 2 the
// trigger-probability flag and the last trigger time relative to now. Line
// and mapping counts that the bytes left cannot hold are refused.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"

#include <cstdint>
#include <memory>

class Tolva_Dialogue_Event;

struct Tolva_DialogueController_Line
{
    uint32_t m_uLineHash = 0;
    float m_fDelay = 0.0f; // 0: the controller's random delay setting decides
    Tolva_Entity_StaticMessageBlock m_xStartMessages;
    Tolva_Entity_StaticMessageBlock m_xEndMessages;
    uint8_t m_ucWeight = 0;
    bool m_bEnabled = false;
    bool m_bContinue = false;
    bool m_bValid = false; // computed on reading: the event lists the line

    bool IsPlayable() const { return m_bValid && m_bEnabled; }
};

struct Tolva_DialogueController_Mapping
{
    uint32_t m_uCharacterHash = 0;
    uint32_t m_uSpeakerGuid = 999;
    uint16_t m_usUnused = 0;
};

// Payload of 217 (play a line), 24 bytes.
struct Tolva_DialogueController_PlayRequest
{
    uint32_t m_uLineHash = 0;
    uint32_t m_uSpeakerGuid = 999;
    uint8_t m_ucPriority = 100;
    uint8_t m_aucZero[3] = {0, 0, 0};
    uint32_t m_uZero = 0;
    uint32_t m_uEventTemplateHash = 0;
    uint32_t m_uDirectIndex = 0; // line index + 1 for a direct play, else 0
};
static_assert(sizeof(Tolva_DialogueController_PlayRequest) == 24);

// Payload of 218 (stop a line), 8 bytes.
struct Tolva_DialogueController_StopRequest
{
    uint32_t m_uLineHash = 0;
    uint32_t m_uZero = 0;
};
static_assert(sizeof(Tolva_DialogueController_StopRequest) == 8);

// Where the controller's play and stop requests go.
struct Tolva_DialogueController_Playback
{
    void (*m_pfnPlayLine)(unsigned int uControllerGuid, Tolva_DialogueController_PlayRequest const& rxPlay) = nullptr;
    void (*m_pfnStopLine)(unsigned int uControllerGuid, Tolva_DialogueController_StopRequest const& rxStop) = nullptr;

    // Sends 217 / 218 with target 8 and the controller's guid.
    static Tolva_DialogueController_Playback const& GetDefault();
    static Tolva_DialogueController_Playback const& Get();
    // Null entries fall back to the default's.
    static void Install(Tolva_DialogueController_Playback const& rxPlayback);
    static void Restore();
};

class Tolva_ServerEntity_DialogueController : public Tolva_ServerEntity_Activatable
{
public:
    static constexpr unsigned short kusClassID = 85;
    static constexpr char const* kszClassName = "TolvaEntityClass_DialogueController";
    static constexpr int32_t kiVersion = 2;
    static constexpr int32_t kiLineVersion = 3;
    static constexpr unsigned short kusMsgToggleLine = 108;
    static constexpr unsigned short kusMsgInterrupt = 109;
    static constexpr unsigned short kusMsgTriggerLine = 115;
    static constexpr unsigned short kusMsgLineFinished = 192;
    static constexpr unsigned short kusMsgPlayLine = 217;
    static constexpr unsigned short kusMsgStopLine = 218;
    static constexpr int kiEventAllLinesPlayed = 12;
    static constexpr unsigned int kuNoSpeaker = 999;
    static constexpr unsigned char kucDefaultPriority = 100;

    enum State : int32_t
    {
        STATE_IDLE = 1,
        STATE_WAITING = 2,
        STATE_PLAYING = 3,
    };

    explicit Tolva_ServerEntity_DialogueController(unsigned int uGuid);
    ~Tolva_ServerEntity_DialogueController() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }

    virtual unsigned int GetNumMappings() const;
    virtual void PlayNextLine();
    virtual void PlayLine(int iIndex, bool bDirect);
    virtual int GetNextLineToPlay();
    virtual void BuildCDRandomList();
    virtual void CheckSendFinalMessages();

    void OnTrigger() override;
    virtual bool IsTriggered() const { return m_iState != STATE_IDLE; }
    // Swallowed while destroyed or while every entity is destroyed; a
    // payload too short for its message is refused with a console line.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    // False (a console line) for a record cut short, of a negative version,
    // or with counts the bytes left cannot hold; the old lines are gone then.
    // The record's last trigger time is relative to the server clock: it
    // is placed at the post-load step (the loader's thread may read the
    // record), or as it is read in a restore.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void PostLoadInitialise() override;

    int GetState() const { return m_iState; }
    int GetCurrentIndex() const { return m_iCurrentIndex; }
    float GetRemainingDelay() const { return m_fRemainingDelay; }
    unsigned int GetNumLines() const { return m_uNumLines; }
    Tolva_DialogueController_Line const* GetLines() const { return m_pxLines.get(); }
    Tolva_Dialogue_Event const* GetEvent() const { return m_pxEvent; }
    bool IsTriggerProbabilityPending() const { return m_bTriggerProbabilityPending; }
    float GetLastTriggerTime() const { return m_fLastTriggerTime; }

    static Tolva_EntityHashTable<Tolva_ServerEntity_DialogueController> s_xList;

private:
    friend struct Tolva_DialogueControllerTestAccess;

    void OnLineFinished(int32_t iDirectIndex);
    void ResolveEventAndLines();
    // The record's relative last trigger time becomes a server time (main
    // thread).
    void PlaceLastTriggerTime();
    unsigned int FindSpeaker(unsigned int uCharacterHash) const;

    std::unique_ptr<Tolva_DialogueController_Mapping[]> m_pxMappings;
    unsigned int m_uNumMappings = 0;
    bool m_bPlayOnce = false;
    bool m_bRandomDelay = false;
    float m_fMinDelay = 0.0f;
    float m_fMaxDelay = 0.0f;
    std::unique_ptr<Tolva_DialogueController_Line[]> m_pxLines;
    unsigned int m_uNumLines = 0;
    uint32_t m_uEventHash = 0;
    Tolva_Dialogue_Event* m_pxEvent = nullptr;
    int32_t m_iCurrentIndex = -1;
    float m_fRemainingDelay = 0.0f;
    int32_t m_iState = STATE_IDLE;
    std::unique_ptr<uint32_t[]> m_puDeck;
    uint32_t m_uDeckLength = 0;
    int32_t m_iDeckPosition = -1;
    bool m_bTriggerProbabilityPending = true;
    float m_fLastTriggerTime = -1.0f;
    // m_fLastTriggerTime holds the record's relative value, not yet placed.
    bool m_bLastTriggerTimeRelative = false;
};

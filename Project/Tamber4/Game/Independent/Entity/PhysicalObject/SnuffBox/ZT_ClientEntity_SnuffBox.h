#pragma once
// ZT_ClientEntity_SnuffBox (class 0x8039): the presenting half of the snuff
// box on every machine. It mirrors the server's state changes into class
// statics the HUD and menus read through the "ZT.Multiplayer.SnuffBox."
// commands and variables, sends the local player's interaction requests,
// drives the interaction indicator (13) and prompts, awards the local
// player's statistics and experience for captures and detonations, plays
// the detonation stingers and reports analytics.
//
//   create message 169 -> ReadFromClientCreateStream -> blueprint tuning
//   0x8116 start / 0x8117 end of an interaction, 0x8119 state change
//   Update each frame: pulse, tagging, countdowns, the captured flag
//
// One box exists at a time; its public state lives in the class statics,
// written by whichever box last received a message. A new box resets them
// (the stolen flag, the owner team and the scoring window excepted).
//
// Outside bytes: the create data and the three messages are read through
// ZT_SnuffBox_Messages.h; a short, cut or out-of-range payload is refused
// with a console line and changes nothing.
//
// Threads: main thread; GetSnuffBoxObjectBVH from the local player's update.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Messages.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"

class ZT_ClientEntity_SnuffBox final : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8039;
    static constexpr unsigned int kuBlueprintType = 0x2184E15Au;
    static constexpr unsigned int kuTextPage = 0x0033155Fu;
    static constexpr unsigned int kuIndicator = 13;
    static constexpr unsigned int kuActionPrompt = 9;
    static constexpr unsigned int kuNameChars = 128;

    // Blueprint parameters (the current values are the defaults).
    static constexpr unsigned int kuParamPulsePeriod = 0xDD1A5C74u;
    static constexpr unsigned int kuParamPulseFadeTime = 0x4A281D2Cu;
    static constexpr unsigned int kuParamRespawnCountdown = 0x0307B4A9u;
    static constexpr unsigned int kuParamCaptureTime = 0xF418B247u;
    static constexpr unsigned int kuParamOwnTeamTime = 0x0BD05C33u;
    static constexpr unsigned int kuParamOtherTeamTime = 0xFA3E8634u;
    static constexpr unsigned int kuParamCountdown = 0xFF76C1E2u;
    static constexpr unsigned int kuParamTagDuration = 0x5EBC1294u;
    static constexpr unsigned int kuParamSpawnedPrompt = 0x6265D77Du;
    static constexpr unsigned int kuParamOwnerPrompt = 0xAE13864Du;
    static constexpr unsigned int kuParamOtherPrompt = 0x614C6A30u;

    // Statistics events and attributes, stingers.
    static constexpr unsigned int kuStatSpawned = 127, kuStatFirstCapture = 83, kuStatRecapture = 84, kuStatCaptured = 155;
    static constexpr unsigned int kuStatLostBox = 119, kuStatDetonatedOwn = 85, kuStatDetonatedOther = 126;
    static constexpr unsigned int kuAttrProgress = 82, kuAttrByLocalPlayer = 121;
    static constexpr unsigned int kuStingerWin = 0xFC8E9F96u, kuStingerLose = 0x19846B9Bu;

    explicit ZT_ClientEntity_SnuffBox(unsigned int uGuid);
    ~ZT_ClientEntity_SnuffBox() override;
    // Message 169 with a payload: the box, which then reads it; null for
    // any other message.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_SnuffBox* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ClientEntity_SnuffBox> const& GetList() { return s_xList; }
    // The live boxes' tree by line-of-sight box, refitted at most once a frame.
    static Tolva_DynamicBVH<ZT_ClientEntity_SnuffBox> const& GetSnuffBoxObjectBVH();
    // The "ZT.Multiplayer.SnuffBox." commands and variables.
    static void CreateConsoleVars();
    static void RemoveConsoleVars();

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void GetLineOfSightAABB(Tolva_Bounding_Box& rxBox) const override;
    void GetLocalBoundingBox(Tolva_Bounding_Box& rxBox) const;

    // ---- the local player's interaction ------------------------------------
    // Sends the start once and takes the player as interacting; true when the
    // player is the interacting one now.
    bool StartInteraction(unsigned int uPlayerGuid);
    void AbortInteraction();
    bool IsBlocked(unsigned int uPlayerGuid) const;
    void UpdatePrompt(unsigned int uPlayerGuid) const;

    // ---- what the HUD reads ---------------------------------------------------
    bool IsVisibleOnHUD() const { return m_uState >= 1 && m_uState <= 11; }
    bool IsVisibleOnRadar() const { return m_uState >= 6 && m_uState <= 10; }
    float GetInteractionTime() const;
    unsigned int GetInteractingPlayerTeam(unsigned int uPlayerGuid) const;
    void OnStateChange(unsigned int uState);

    unsigned int GetState() const { return m_uState; }
    unsigned int GetInteractingPlayer() const { return m_uInteractingPlayer; }
    unsigned int GetOwnerTeam() const { return m_uOwnerTeam; }
    unsigned int GetBlockingMode() const { return m_uBlockingMode; }
    unsigned int GetBoxBlueprintHash() const { return m_uBlueprintHash; }
    float GetPulseValue() const { return m_fPulseValue; }
    float GetPulseTimer() const { return m_fPulseTimer; }
    float GetTagTimer() const { return m_fTagTimer; }
    float GetCountdownTime() const { return m_fCountdownTime; }
    float GetRespawnCountdownTime() const { return m_fRespawnCountdownTime; }

    // ---- the class statics (what the commands and variables read) -----------
    struct Statics
    {
        unsigned int uState, uUserGuid, uOwnerGuid, uOwnerTeam;
        float fProgress, fCountdown, fCountdownEndTime, fTeamOwnershipColourParametric, fTeamCapturingColourParametric;
        float fRespawningParametric, fInteractionStartTime, fCapturingParametric, fCaptureStartTime, fCaptureEndTime;
        bool bHasBeenCollected, bHasBeenStolen, bMatchPointAwarded, bHasBeenCaptured, bCachedHasBeenCaptured;
    };
    static Statics GetStatics();
    // Program start's values (tests).
    static void Test_Reset();

private:
    friend struct ZT_ClientEntity_SnuffBox_Console;
    static Tolva_EntityHashTable<ZT_ClientEntity_SnuffBox> s_xList;
    static bool s_bListHasChanged;
    static Tolva_DynamicBVH<ZT_ClientEntity_SnuffBox> s_xBVHTree;
    static ZT_SNUFFBOX_STATE s_eState;
    static unsigned int s_uUserGuid;
    static unsigned int s_uOwnerGuid;
    static unsigned int s_eOwnerTeam;
    static float s_fProgress;
    static float s_fCountdown;
    static float s_fCountdownEndTime;
    static float s_fTeamOwnershipColourParametric;
    static float s_fTeamCapturingColourParametric;
    static float s_fRespawningParametric;
    static float s_fInteractionStartTime;
    static float s_fCapturingParametric;
    static float s_fCaptureStartTime;
    static float s_fCaptureEndTime;
    static bool s_bHasBeenCollected;
    static bool s_bHasBeenStolen;
    static bool s_bMatchPointAwarded;
    static bool s_bHasBeenCaptured;
    static bool s_bCachedHasBeenCaptured;

    void ReadBlueprint(Tolva_Blueprint const& rxBlueprint);
    void HandleStartInteraction(Tolva_Message const* pxMessage);
    void HandleEndInteraction(Tolva_Message const* pxMessage);
    void HandleStateChange(Tolva_Message const* pxMessage);
    void OnScoring(ZT_Message_SnuffBoxStateChange const& rxChange, unsigned int uPreviousTeam, bool bOwnerActor);
    void OnDetonated(bool bOwnerActor);
    void Report(unsigned int uState) const;
    void ReleasePlayer(unsigned int uPlayerGuid) const;
    void SendRequest(unsigned short usMsgID, unsigned char const* pucPayload, unsigned int uBytes) const;
    void UpdatePulse(float fNow, float fDt);

    unsigned int m_uState = ZT_SNUFFBOX_SPAWNED;
    unsigned int m_uInteractingPlayer = kuNoGuid;
    unsigned int m_uOwnerTeam = 2;
    unsigned int m_uBlockingMode = 0;
    float m_fPulsePeriod = 3.0f;
    float m_fPulseFadeTime = 2.0f;
    float m_fPulseTimer = 0.0f;
    float m_fPulseValue = 0.0f;
    float m_fRespawnCountdownTime = 5.0f;
    float m_fCaptureTime = 1.0f;
    float m_fOwnTeamInteractionTime = 1.0f;
    float m_fOtherTeamInteractionTime = 3.0f;
    float m_fCountdownTime = 20.0f;
    float m_fTagDuration = 0.0f;
    float m_fTagTimer = 0.0f;
    unsigned int m_uSpawnedPromptText = 0;
    unsigned int m_uOwnerPromptText = 0;
    unsigned int m_uOtherPromptText = 0;
    Tolva_Vector_3 m_xHalfExtents{0.5f, 0.5f, 1.0f};
    unsigned int m_uBlueprintHash = 0;
};

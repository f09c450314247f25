#pragma once
// ZT_HUD_AI_State: the short text about how the enemy AI regards the player
// (unaware, alerted, cover blown) and about the last-known-position (LKP)
// events the AI reports, plus the shot-risk line, published through console
// names the HUD page reads ("ZT.HUD.PopulateAIAlertness" and others). Each
// text shows for 3 s after its last request; a new state text waits 0.5 s
// before it replaces the shown one.
//
// The HUD manager makes it outside adversarial multiplayer. What it asks of
// the player and of unbuilt systems goes through ZT_HUD_AI_StateNeighbours.
//
// Threads: main thread only.

#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <vector>

enum ZT_HUD_AI_LKP_EVENT : unsigned char
{
    ZT_HUD_AI_LKP_EVENT_COUNT = 12,
    ZT_HUD_AI_LKP_EVENT_NONE = 12,
};

class ZT_HUD_AI_StateNeighbours
{
public:
    struct Facts
    {
        bool bHasPlayer = false;
        int iGeneralState = 4;
        int iAlertState = 4;
        bool bHasPlayerInfo = false;
        unsigned int uDetectionPercent = 0;
        float fExposure = 0.0f;
        bool bDetectedBefore = false; // the detection once reached 100
    };
    virtual ~ZT_HUD_AI_StateNeighbours() = default;
    static ZT_HUD_AI_StateNeighbours& Get();
    // Null restores the default.
    static void Set(ZT_HUD_AI_StateNeighbours* pxNeighbours);

    // The local player's threat states and its player info's detection:
    // the detection percentage and exposure value its client update brought.
    virtual void GetFacts(Facts& rxFacts);
    // The player's triangulation value: the client player info keeps none, 0.
    virtual float GetTriangulationValue() { return 0.0f; }
    // A statistics event of the local player with its count (ZT_HUD_StatisticsAnswers.cpp).
    virtual void SendStatisticEvent(unsigned int uEvent, int iCount);
    // The cover-blown analytics report with the player actor's recon data,
    // when the player actor exists (ZT_Recon_GameReports.cpp).
    virtual void ReportCoverBlown();
    // An unpositioned sound at volume 1.
    virtual void PlaySoundEvent(unsigned int uHash);
};

class ZT_HUD_AI_State
{
public:
    static constexpr float kfDisplayTime = 3.0f;
    static constexpr float kfPendingDelay = 0.5f;
    static constexpr unsigned int kuTextUnawareDetectedBefore = 0xB65BB51Fu;
    static constexpr unsigned int kuTextUnaware = 0xCF5924F9u;
    static constexpr unsigned int kuTextCoverBlown = 0x37684932u;
    static constexpr unsigned int kuTextAlerted = 0x63236C52u;
    static constexpr unsigned int kuShotRiskLabel = 0xF206174Cu;
    static constexpr unsigned int kauShotRisk[3] = {0x934C84ECu, 0x3913056Bu, 0xD6AB8B5Eu};
    static constexpr unsigned int kauEventTexts[12] = {0xE801203Bu, 0x3EBA5B2Bu, 0x9B52927Au, 0x8095766Fu, 0xF3BAC8B4u, 0x4E3902E2u,
                                                       0x83944995u, 0xBC541E6Fu, 0x882376C6u, 0x19CCFA64u, 0x886AA2F1u, 0x22A5C53Du};
    static constexpr unsigned int kuPassiveSound = 0x33D21CE7u;
    static constexpr unsigned int kuPriorityTextsBlueprint = Tolva_GetHashID("HUD_AIText_Priority");
    static constexpr char const* kszPriorityTextParam = "PriorityText";

    struct DisplayedTextInfo
    {
        float fDisplayTimer = 0.0f;
        unsigned int uShownText = 0;
        bool bDelayed = false;
        unsigned int uPendingText = 0;
        float fPendingDelay = 0.0f;

        void AddRequest(unsigned int uText);
        // True when the shown text expired in this call.
        bool Update(float fStep);
        void ApplyRequest(float fTime);
        void Reset();
        bool IsBusy() const { return fDisplayTimer > 0.0f || fPendingDelay > 0.0f; }
    };

    ZT_HUD_AI_State();
    ~ZT_HUD_AI_State();
    ZT_HUD_AI_State(ZT_HUD_AI_State const&) = delete;
    ZT_HUD_AI_State& operator=(ZT_HUD_AI_State const&) = delete;

    void Update();
    void HandleNewLKPEvent(unsigned int uEvent);
    unsigned int CalculateCurrentAIStateText() const;
    static bool IsPriorityEvent(unsigned int uTextHash);
    static void AddCmdsAndVars();
    static void RemoveCmdsAndVars();
    // 0 low, 1 medium, 2 high.
    static unsigned int GetShotRiskLevel(float fTriangulation);

    static unsigned int GetCurrentTextID() { return s_uCurrentTextID; }
    static bool IsNewLKPEvent() { return s_bNewLKPEvent; }
    static bool IsDisplayStateText() { return s_bDisplayStateText; }
    DisplayedTextInfo const& GetStateSlot() const { return m_xState; }
    DisplayedTextInfo const& GetEventSlot() const { return m_xEvent; }

    static bool Cmd_PopulateAIAlertness(bool bHelp);
    static bool Cmd_PopulateShotRisk(bool bHelp);
    static bool Cmd_ShotRiskVisibility(bool bHelp);
    static bool Cmd_IsPriorityType(bool bHelp);

private:
    void UpdateEnterPassiveEvent(ZT_HUD_AI_StateNeighbours::Facts const& rxFacts);

    unsigned int m_uLastStateText = 0;
    unsigned int m_uLastDisplayedText = 0;
    DisplayedTextInfo m_xState;
    DisplayedTextInfo m_xEvent;
    bool m_bPassiveEntryPending = false;
    unsigned char m_ucPendingEvent = ZT_HUD_AI_LKP_EVENT_NONE;

    static inline unsigned int s_uCurrentTextID = 0;
    static inline bool s_bNewLKPEvent = false;
    static inline bool s_bDisplayStateText = false;
    static inline std::vector<unsigned int> s_xPriorityTextIDs;
};

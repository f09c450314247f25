#pragma once
// ZT_Actor_FocusInfoHandler: the reveal of a tagged target's focus lines.
// Watchers announce when they start or stop focusing on a target; the
// target's server object passes its accumulated focus time each update and
// one more line is revealed every "time per line" seconds, faster with
// several watchers (1 + bonus x (1 - 1 / watchers^2)). A member of the
// tagging system.
//
//   xHandler.UpdateWatchers(uTarget, uWatcher, uLines, fElapsed, +1);
//   xHandler.Update(uTarget, fAccumulated, bComplete);   // each server update
//
// Also the focus messages' payloads (0x80C4-0x80C9) with checked readers.
// Times in seconds.
//
// Threads: main thread only.
#include <map>
#include <memory>

class ZT_Actor_FocusInfoHandler
{
public:
    static constexpr unsigned short kusMsgFocusTarget = 0x80C4;     // 12 bytes
    static constexpr unsigned short kusMsgFocusWatchers = 0x80C5;   // 16 bytes
    static constexpr unsigned short kusMsgFocusComplete = 0x80C6;   // none
    static constexpr unsigned short kusMsgFocusDuration = 0x80C7;   // 4 bytes
    static constexpr unsigned short kusMsgFocusRevealed = 0x80C8;   // 8 bytes
    static constexpr unsigned short kusMsgCorpseSearchModifier = 0x80C9;   // 4 bytes
    // The routing code of every client machine (and this machine's client).
    static constexpr unsigned int kuAddressAllClients = 8;
    static constexpr float kfMinimumTimePerLine = 0.1f;
    static constexpr unsigned int kuReservedTargets = 200;

    struct FocusInfo
    {
        int iWatchers = 0;
        unsigned int uRevealed = 0;
        unsigned int uLines = 0;
        float fTimePerLine = 0.0f;
        bool bComplete = false;
    };

    // The payloads. Each Read is false, with a console line and the fields
    // untouched, for the wrong size or a float that is not finite.
    struct FocusTarget   // 0x80C4
    {
        unsigned int uTarget = 999, uWatcher = 999, uLines = 0;
        void Write(unsigned char (&aucOut)[12]) const;
        bool Read(void const* pData, unsigned int uSize);
    };
    struct FocusWatchers   // 0x80C5
    {
        unsigned int uTarget = 999, uWatcher = 999, uLines = 0;
        float fSeconds = 0.0f;
        void Write(unsigned char (&aucOut)[16]) const;
        bool Read(void const* pData, unsigned int uSize);
    };
    // 0x80C6 (empty), 0x80C7 (seconds) and 0x80C9 (revealed share).
    static bool ReadEmpty(void const* pData, unsigned int uSize, unsigned short usId);
    static bool ReadFloat(void const* pData, unsigned int uSize, unsigned short usId, float& rfOut);
    struct FocusRevealed   // 0x80C8
    {
        unsigned int uTarget = 999, uRevealed = 0;
        void Write(unsigned char (&aucOut)[8]) const;
        bool Read(void const* pData, unsigned int uSize);
    };

    ZT_Actor_FocusInfoHandler();
    // The watcher bonus from the tagging blueprint (0.4 without it).
    void InitialiseFromBlueprint();

    void UpdateWatchers(unsigned int uTarget, unsigned int uWatcherActor, unsigned int uLines, float fElapsed, int iDelta);
    void Update(unsigned int uTarget, float& rfAccumulated, bool& rbComplete);
    unsigned int GetNumOfRevealedInfo(unsigned int uTarget) const;
    int GetObjectWatchers(unsigned int uTarget) const;
    bool IsTargetFocusComplete(unsigned int uTarget) const;
    // Only for an existing entry; a count past the entry's lines is cut to
    // them (it comes from a peer).
    void SyncNumOfRevealedInfo(unsigned int uTarget, unsigned int uRevealed);
    void SetTargetFocusComplete(unsigned int uTarget);
    void Reset() { m_xInfo.clear(); }
    FocusInfo const* Find(unsigned int uTarget) const;
    // Every entry by target guid, ascending.
    std::map<unsigned int, FocusInfo> const& GetEntries() const { return m_xInfo; }
    float GetBonus() const { return m_fBonus; }

    void CreateFocusTargetDurationMessage(unsigned int uTarget, float fSeconds) const;
    void CreateSyncFocusTargetMessage(unsigned int uTarget, unsigned int uRevealed) const;
    // x times the tagging blueprint's skill factor (1); 0 without it.
    static float CalculateTargetFocusSkill(float fSkill);

private:
    std::map<unsigned int, FocusInfo> m_xInfo;
    float m_fBonus = 0.4f;
};

// A short ring of recent focus distances, read by the depth of field.
class ZT_Actor_FocusHistory
{
public:
    ZT_Actor_FocusHistory() = default;
    // count at least 1, every slot the value; the least period between
    // accepted values is 1 / rate, or 1 / 0.33 for a rate below 0.33.
    void Initialise(unsigned int uCount, float fValue, float fRate);
    void AddValueToFocusHistory(float fValue);
    float GetMinFocusValue() const;
    float GetMaxFocusValue() const;
    bool HistoryCanBeUpdated() const;
    void ToggleFocusFromReticle() { m_bFocusFromReticle = !m_bFocusFromReticle; }
    bool GetFocusFromReticleThisFrame() const { return m_bFocusFromReticle; }
    float GetMinimumPeriod() const { return m_fMinimumPeriod; }
    unsigned int GetCount() const { return m_uCount; }

private:
    std::unique_ptr<float[]> m_pfValues;
    unsigned int m_uPosition = 0;
    unsigned int m_uCount = 0;
    float m_fMinimumPeriod = 0.1f;
    float m_fLastUpdateTime = 0.0f;
    bool m_bFocusFromReticle = true;
};

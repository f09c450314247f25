#pragma once
// Tolva_Dialogue_Event: what a character may say on an occasion, as a list of
// event lines (each naming a dialogue line by hash) and the way one is picked.
// Kept by Tolva_Dialogue_Storage under the name hash; filled by the "DLEV"
// chunk (Tolva_Chunk_Dialogue_Event).
//
// Threads: filled by the thread that loads archives; read by the dialogue
// system's users afterwards.
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"

#include <memory>
#include <vector>

class Tolva_PrimeSearch;

class Tolva_Dialogue_EventLine
{
public:
    unsigned int GetLineHash() const { return m_uLineHash; }
    void SetLineHash(unsigned int u) { m_uLineHash = u; }
    unsigned int GetDistantLineHash() const { return m_uDistantLineHash; }
    void SetDistantLineHash(unsigned int u) { m_uDistantLineHash = u; }
    float GetDelay() const { return m_fDelay; }
    void SetDelay(float f) { m_fDelay = f; }
    unsigned char GetWeight() const { return m_ucWeight; }
    void SetWeight(unsigned char uc) { m_ucWeight = uc; }
    Tolva_String const& GetName() const { return m_xName; }
    bool HasName() const { return !m_xName.IsEmpty(); }
    void SetName(char const* sz) { m_xName = sz; }
    // The name takes no part.
    bool operator==(Tolva_Dialogue_EventLine const& rx) const
    {
        return m_uLineHash == rx.m_uLineHash && m_uDistantLineHash == rx.m_uDistantLineHash && m_fDelay == rx.m_fDelay &&
               m_ucWeight == rx.m_ucWeight;
    }

    unsigned int m_uLineHash = 0;
    unsigned int m_uDistantLineHash = 0; // 0: none
    float m_fDelay = 0.0f;
    unsigned char m_ucWeight = 0;
    Tolva_String m_xName; // empty when loaded from data
};

class Tolva_Dialogue_Event
{
public:
    enum PLAYBACK_TYPE : int
    {
        PLAYBACK_SEQUENTIAL = 0,
        PLAYBACK_CYCLIC = 1,
        PLAYBACK_WEIGHTED_RANDOM = 2,
        PLAYBACK_SHUFFLED = 3,
    };
    static constexpr unsigned int kuDefaultTemplateHash = Tolva_GetHashID("Default");

    explicit Tolva_Dialogue_Event(unsigned int uNameHash = 0);
    ~Tolva_Dialogue_Event();
    Tolva_Dialogue_Event(Tolva_Dialogue_Event&&) noexcept;
    Tolva_Dialogue_Event& operator=(Tolva_Dialogue_Event&&) noexcept;

    unsigned int GetNumEventLines() const { return static_cast<unsigned int>(m_xEventLines.size()); }
    Tolva_Dialogue_EventLine const& GetEventLineByIndex(unsigned int u) const { return m_xEventLines[u]; }
    Tolva_Dialogue_EventLine* GetEventLinePointerByIndex(unsigned int u)
    {
        return u < m_xEventLines.size() ? &m_xEventLines[u] : nullptr;
    }
    unsigned int GetNameHash() const { return m_uNameHash; }
    Tolva_PrimeSearch const* GetShuffle() const { return m_pxShuffle.get(); }

    // Whether the replay delay has passed since the event last played.
    bool CheckReplayDelayTime() const;
    // Probability 100 passes without a draw; otherwise one draw of the shared
    // generator, shifted right one bit, modulo 100, must be below it.
    bool CheckPlayProbability() const;
    void UpdateLastPlayedTime() const;
    // A shuffled event with lines gets its shuffle order (started at 0);
    // any other event has none.
    void CreateShuffle();
    // Forgets the level's play state: pre-picked line, last played time.
    void ResetInGameState();

    // The index of the line a non-sequential event plays next (-1 for none),
    // and the pick after it made ready: cyclic goes round in order, shuffled
    // and weighted random never give the previous line again when there is
    // more than one.
    int UpdateNextLineIndexToPlay();
    int UpdateNextLineIndexToPlay_Internal();
    // Every line's audio counts as loaded or streamed (lines are never
    // loaded on demand here), so the reference counts have nothing to count.
    bool HasDynamicLoadLines() const { return false; }
    bool IsLineLoadedOrStreamed(int iIndex) const { return iIndex >= 0 && iIndex < static_cast<int>(m_xEventLines.size()); }
    void IncrementBufferReferenceCount(int) {}
    void DecrementBufferReferenceCount(int) {}

    std::vector<Tolva_Dialogue_EventLine> m_xEventLines;
    unsigned int m_uNameHash = 0;
    unsigned int m_uTemplateHash = kuDefaultTemplateHash;
    int m_iPlaybackType = PLAYBACK_SHUFFLED;
    float m_fReplayDelay = 0.0f;
    float m_fMinStartDelay = 0.0f;
    float m_fMaxStartDelay = 0.0f;
    float m_fMinBetweenLinesDelay = 0.0f;
    float m_fMaxBetweenLinesDelay = 0.0f;
    mutable float m_fLastPlayedTime = 0.0f;
    bool m_bNextIndexUnset = true;
    int m_iNextIndex = -1;
    std::unique_ptr<Tolva_PrimeSearch> m_pxShuffle;
    unsigned char m_ucPlayProbability = 100;
    unsigned char m_ucPriority = 100;
    bool m_bKeptFlag = false; // carried by the data; not consulted
    bool m_bBetweenLines = false;
};

#pragma once
// Tolva_GUIMenu_Animator: one object's use of a shared animator sequence (by
// name hash), with its start condition, speed and start delay and its own
// play state: time, remaining delay, direction, whether it plays, the
// smoothed parametric position and the condition trigger bits.
//
// The time advances at most once a frame (the frame number guard), on the
// first value read or query of the frame; it wraps for looping sequences,
// folds back for ping-pong ones and clamps to 0 or the length otherwise.
// Trigger events (ProcessTriggerEvent) play, reverse, pause, jump or reset
// it and run the sequence triggers' side effects with the animator as the
// owner of the menu sounds it starts.
//
// Record (newest version 4): u32 version; sequence name (string, 127
// characters kept; the sequence is looked up in the storage when read);
// [v2+: start conditions, bool auto start]; f32 speed; [v1+: 4 bytes,
// skipped]; [v3+: f32 start delay]; [v4+: bool starts finished]. A speed or
// delay that is not a finite number fails the read.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/Core/Tolva_Colour.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_UV_Set.h"

#include <string>


class Tolva_GUIMenu_Animator
{
public:
    static constexpr unsigned int kuNewestVersion = 4;
    static constexpr unsigned int kuNoFrame = 0xFFFFFFFFu;

    Tolva_GUIMenu_Animator() = default;
    // Copies take the settings, the sequence, the smoothed position, the
    // condition bits and the flags; the time starts at 0, not yet advanced.
    Tolva_GUIMenu_Animator(Tolva_GUIMenu_Animator const& rxSource);
    Tolva_GUIMenu_Animator& operator=(Tolva_GUIMenu_Animator const& rxSource);
    // Menu sounds it started forget it as their owner.
    ~Tolva_GUIMenu_Animator();

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // The shared sequence (not owned; null: none). Reading the record sets
    // it; one read before its sequence is stored finds it at its next update
    // or trigger event.
    void SetSequence(Tolva_GUIMenu_Animator_Sequence const* pxSequence) { m_pxSequence = pxSequence; }
    Tolva_GUIMenu_Animator_Sequence const* GetSequence() const { return m_pxSequence; }

    // Play control.
    void Initialise(bool bRestart);
    // Time 0, the start delay renewed; the playing flag is kept.
    void Start();
    // Time at the end position, no delay left.
    void Finish();
    // Once per object update: start condition, condition triggers, the
    // cached parametric position.
    void Update();
    void ProcessTriggerEvent(unsigned int uEvent);

    // Queries.
    bool ShouldUseAnimator(unsigned int uRenderState) const;
    bool IsPlayingToEnd() const;
    bool IsAtEnd() const;
    bool IsLooping() const;
    // |length / speed| (0 without a sequence or at speed 0).
    float GetDuration() const;
    unsigned int GetModifyType() const;
    unsigned int GetStateFlags() const;
    unsigned int GetSequenceHash() const;
    bool IsPlaying() const { return m_bPlaying; }
    bool IsReverse() const { return m_bReverse; }
    float GetTime() const { return m_fTime; }
    float GetRemainingDelay() const { return m_fRemainingDelay; }
    float GetSmoothedPosition() const { return m_fSmoothedPosition; }
    unsigned int GetConditionTriggerBits() const { return m_uConditionTriggerBits; }

    // Values; each advances the time at most once a frame. Without a
    // sequence (or keys of another data type): 0, 0, the zero vector, white,
    // an all-zero UV set.
    float GetFloatData();
    int GetIntData();
    Tolva_Vector_2 GetVector2Data();
    Tolva_RGBA GetRGBAData();
    // True when the element is to cross-fade rxSet and rxSecond by rfBlend.
    bool GetUVSetData(Tolva_GUIMenu_UV_Set& rxSet, Tolva_GUIMenu_UV_Set& rxSecond, float& rfBlend);
    // The time advance and key lookup behind the values; false without a
    // sequence or without keys.
    bool UpdateInternal(unsigned int& ruKey, unsigned int& ruNextKey, float& rfFraction);

private:
    // What every read touches comes first (one cache line).
    Tolva_GUIMenu_Animator_Sequence const* m_pxSequence = nullptr;
    float m_fTime = 0.0f;
    float m_fRemainingDelay = 0.0f;
    float m_fSmoothedPosition = 0.0f;
    float m_fTargetPosition = 0.0f;
    unsigned int m_uLastUpdateFrame = kuNoFrame;
    unsigned int m_uConditionTriggerBits = 0;
    bool m_bStartConditionHeld = false;
    bool m_bPlaying = false;
    bool m_bReverse = false;

public:
    bool m_bAutoStart = true;
    float m_fSpeed = 1.0f;
    float m_fStartDelay = 0.0f;
    bool m_bStartsFinished = false;
    unsigned int m_uSequenceHash = 0;
    std::string m_xSequenceName;
    Tolva_GUIMenu_ConditionVarManager m_xStartConditions;

private:
    struct Sample
    {
        unsigned int uKey = 0, uNextKey = 0;
        float fFraction = 0.0f;
        bool bValid = false;
    };
    Sample Sampled();
    bool ResolveSequence();
    float GetEndPosition() const;
    void AdvanceTime();
    float GetPosition(bool bAdvanced);
    void RunTriggerData(unsigned int uEvent, unsigned int uActions);
};

// Asked of every animator of every element drawn, so inline.
inline bool Tolva_GUIMenu_Animator::ShouldUseAnimator(unsigned int uRenderState) const
{
    if (!Tolva_GUIMenu_Animator_Sequence::s_bUseOldAnimStateFlags)
        return m_bPlaying;
    if (!m_pxSequence)
        return false;
    return (m_pxSequence->m_uStateFlags & uRenderState) != 0 || IsPlayingToEnd();
}

inline unsigned int Tolva_GUIMenu_Animator::GetModifyType() const { return m_pxSequence ? m_pxSequence->m_uModifyType : 0; }

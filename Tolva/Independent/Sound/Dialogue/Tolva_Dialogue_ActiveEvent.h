#pragma once
// Tolva_Dialogue_ActiveEvent: one dialogue event being played, in a slot of
// Tolva_Dialogue_System (handles from 50), playing its lines one after
// another through an active line of its own. A sequential event plays every
// entry once in order, waiting each entry's delay after it; the others play
// one line picked by the event (cyclic, shuffled, weighted random) and
// complete, or, with the between-lines flag, keep picking lines after a
// drawn pause until stopped. A positive maximum start delay waits a drawn
// time before the first line.
//
// States: 0 a line is playing, 1 waiting, 2 completed (the initial state).
//
// Checkpoint record: u32 version (1); bool has line, then the line's record;
// u32 event hash; i32 current line index; float delay remaining; float gain;
// u32 speaker guid; bool has mappings, then the mapping list's record; three
// floats explicit position; bool has position; bool released; i32 state;
// i32 handle.
//
// Threads: the dialogue system's (see Tolva_Dialogue_System).
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_ActiveLine.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_CharacterMappingList.h"

#include <memory>

class Tolva_Dialogue_ActiveEvent
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr int kiStatePlaying = 0;
    static constexpr int kiStateWaiting = 1;
    static constexpr int kiStateCompleted = 2;

    // The plain fields a checkpoint keeps (the line and the mappings are
    // records of their own).
    struct Saved
    {
        unsigned int m_uEventHash = 0;
        int m_iCurrentLineIndex = -1;
        float m_fDelayRemaining = 0.0f;
        float m_fGain = 1.0f;
        unsigned int m_uSpeakerGuid = 999;
        float m_afPosition[3] = {};
        bool m_bHasPosition = false;
        bool m_bReleased = false;
        int m_iState = kiStateCompleted;
        int m_iHandle = -1;
    };

    explicit Tolva_Dialogue_ActiveEvent(int iHandle) { m_xSaved.m_iHandle = iHandle; }
    virtual ~Tolva_Dialogue_ActiveEvent();
    Tolva_Dialogue_ActiveEvent(Tolva_Dialogue_ActiveEvent const&) = delete;
    Tolva_Dialogue_ActiveEvent& operator=(Tolva_Dialogue_ActiveEvent const&) = delete;

    // False (completed) when the event is unknown or ends at once.
    bool Play(unsigned int uEventHash, Tolva_Dialogue_CharacterMappingList const* pxMappings, unsigned int const* puSpeakerGuid,
              Tolva_Vector_3 const* pxPosition);
    void PlayNextLine();
    void Update();
    // The mapped guid of the line's character; the event's speaker without
    // mappings, for a missing line or an unmapped character.
    unsigned int GetSpeakerForLine(unsigned int uLineHash) const;
    bool IsSequentialPlayback() const;
    bool IsGuidSpeaking(unsigned int uGuid) const { return m_pxLine && m_pxLine->IsGuidSpeaking(uGuid); }
    // The speaker or a mapped guid.
    bool IsGuidParticipating(unsigned int uGuid) const;
    bool IsVoiceOver() const;
    void SetPosition(Tolva_Vector_3 const& rxPosition);
    void SetGain(float fGain);
    unsigned int GetSpeaker() const { return m_xSaved.m_uSpeakerGuid; }
    void Pause();
    void Unpause();
    int GetState() const { return m_xSaved.m_iState; }

    int GetHandle() const { return m_xSaved.m_iHandle; }
    void Release() { m_xSaved.m_bReleased = true; }
    bool IsReleased() const { return m_xSaved.m_bReleased; }
    bool IsCompleted() const { return m_xSaved.m_iState == kiStateCompleted; }
    unsigned int GetEventHash() const { return m_xSaved.m_uEventHash; }
    Tolva_Dialogue_ActiveLine* GetActiveLine() const { return m_pxLine.get(); }
    Tolva_Dialogue_CharacterMappingList const* GetCharacterMappings() const { return m_pxMappings.get(); }

    // False, with the event unchanged, for another version or a cut record.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Saved m_xSaved;
    std::unique_ptr<Tolva_Dialogue_ActiveLine> m_pxLine;
    std::unique_ptr<Tolva_Dialogue_CharacterMappingList> m_pxMappings;

private:
    void AfterLine();
    bool m_bPaused = false;
};

#pragma once
// Tolva_Dialogue_ActiveEvent: one dialogue event being played, in a slot of
// Tolva_Dialogue_System (handles from 50), playing its lines one after
// another through an active line of its own. Only the state a checkpoint
// keeps exists so far; the playback itself is still to be built here.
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
        int m_iState = 0;
        int m_iHandle = -1;
    };

    explicit Tolva_Dialogue_ActiveEvent(int iHandle) { m_xSaved.m_iHandle = iHandle; }
    virtual ~Tolva_Dialogue_ActiveEvent();
    Tolva_Dialogue_ActiveEvent(Tolva_Dialogue_ActiveEvent const&) = delete;
    Tolva_Dialogue_ActiveEvent& operator=(Tolva_Dialogue_ActiveEvent const&) = delete;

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
};

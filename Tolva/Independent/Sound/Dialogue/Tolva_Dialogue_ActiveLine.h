#pragma once
// Tolva_Dialogue_ActiveLine: one dialogue line being played, stand-alone (in
// a slot of Tolva_Dialogue_System, with a handle below 50) or as the current
// line of an active event (handle -1). The game may make a subclass through
// the dialogue system's create-line hook. Only the state a checkpoint keeps
// exists so far; the playback itself is still to be built here.
//
// Checkpoint record: u32 version (3); i32 handle; u32 line hash, distant
// line hash, speaker guid, template hash; three floats explicit position;
// bool has position; bool released; u32 notification guid; i32
// notification value; u8 priority; i32 (0, skipped on reading); bool mixer
// preset queued; float gain. A restored line starts again from its intro
// (state 5).
//
// Threads: the dialogue system's (see Tolva_Dialogue_System).
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Vector_3;

class Tolva_Dialogue_ActiveLine
{
public:
    static constexpr unsigned int kuVersion = 3;
    static constexpr int kiStateRestored = 5;

    // The fields a checkpoint keeps.
    struct Saved
    {
        int m_iHandle = -1;
        unsigned int m_uLineHash = 0;
        unsigned int m_uDistantLineHash = 0;
        unsigned int m_uSpeakerGuid = 999;
        unsigned int m_uTemplateHash = 0;
        float m_afPosition[3] = {};
        bool m_bHasPosition = false;
        bool m_bReleased = false;
        unsigned int m_uNotificationGuid = 999;
        int m_iNotificationValue = 0;
        unsigned char m_ucPriority = 0;
        bool m_bMixerPresetQueued = false;
        float m_fGain = 1.0f;
    };

    explicit Tolva_Dialogue_ActiveLine(int iHandle) { m_xSaved.m_iHandle = iHandle; }
    virtual ~Tolva_Dialogue_ActiveLine() = default;
    Tolva_Dialogue_ActiveLine(Tolva_Dialogue_ActiveLine const&) = delete;
    Tolva_Dialogue_ActiveLine& operator=(Tolva_Dialogue_ActiveLine const&) = delete;

    // Stores the line, speaker and template and enters state 1.
    void Play(unsigned int uLineHash, unsigned int uSpeakerGuid, unsigned int uTemplateHash);

    int GetHandle() const { return m_xSaved.m_iHandle; }
    void Release() { m_xSaved.m_bReleased = true; }
    bool IsReleased() const { return m_xSaved.m_bReleased; }
    unsigned int GetLineHash() const { return m_xSaved.m_uLineHash; }
    unsigned int GetSpeaker() const { return m_xSaved.m_uSpeakerGuid; }
    int GetState() const { return m_iState; }
    unsigned int GetTemplateHash() const { return m_xSaved.m_uTemplateHash; }

    // One step of the line's playback, once a frame (nothing to step yet).
    virtual void Update() {}
    // Where the line is heard from: its explicit position when it has one;
    // false (the vector untouched) when it has none.
    virtual bool GetSoundPosition(Tolva_Vector_3& rxPosition) const;

    // False, with the line unchanged, for another version or a cut record.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    Saved m_xSaved;
    int m_iState = 0;
};

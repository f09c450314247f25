#pragma once
// Tolva_GUIMenu_Widget_AnimatingImage (type 2007): a flip-book. It keeps a
// table of up to 8 frames (a texture, a rectangle relative to the widget's
// position and a UV rectangle) and up to 4 sequences (frames per second and
// a list of frame indices), and draws one frame as one quad: the frame the
// current position names. Its children (image elements only) are the
// textures it may show and are not drawn by it.
//
// Play modes: 0 stopped, 1 play once, 2 loop, 3 back and forth. Other
// widgets start, reverse and stop it with data-change notifications sent
// as type 2007: the type word's high 16 bits 1 start, 2 start reversed,
// 3 stop; the value packs the sequence (bits 0-7), the mode (8-15) and
// the repeats (16-31; 0xFFFF repeats without end).
//
// Record, after the widget base record (version 0): the child objects;
// u32 frame count, then per frame u32 texture name hash, a string (the
// texture's name, not kept), f32 x, y, width, height, f32 u0, v0, u1, v1;
// u32 sequence count, then per sequence f32 frames per second, u16
// capacity, u16 count and that many u32 frame indices. A frame whose
// texture no child image shows, a ninth frame, a fifth sequence and frame
// indices past a sequence's capacity are read and dropped.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <vector>

class Tolva_GUIMenu_Widget_AnimatingImage : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2007;
    static constexpr unsigned int kuNewestVersion = 0;
    static constexpr unsigned int kuMaxFrames = 8;
    static constexpr unsigned int kuMaxSequences = 4;
    static constexpr unsigned short kusNoFrame = 0xFFFF;
    static constexpr unsigned int kuNoSequenceSlot = 0xFFFFFFFFu;
    static constexpr unsigned short kusNoSequence = 0xFFFF;
    static constexpr unsigned short kusEndless = 0xFFFF;
    static constexpr unsigned int kuEmptySlot = 0xFFFFFFFFu;

    enum Mode : unsigned short
    {
        eMODE_STOPPED = 0,
        eMODE_ONCE = 1,
        eMODE_LOOP = 2,
        eMODE_BACK_AND_FORTH = 3,
    };
    // Commands in the high 16 bits of a data change's type word.
    static constexpr unsigned int kuCommandStart = 1;
    static constexpr unsigned int kuCommandStartReversed = 2;
    static constexpr unsigned int kuCommandStop = 3;

    struct Frame
    {
        unsigned int uTextureNameHash = 0;
        int iTextureIndex = -1;
        float fX = 0.0f, fY = 0.0f, fWidth = 0.0f, fHeight = 0.0f; // relative to the widget's position
        float fU0 = 0.0f, fV0 = 0.0f, fU1 = 1.0f, fV1 = 1.0f;
    };
    struct Sequence
    {
        unsigned short usCapacity = 0;
        bool bHasList = false;
        float fFPS = 0.0f;
        // The filled slots in order; the others read 0xFFFFFFFF.
        std::vector<unsigned int> xFrames;
        unsigned short GetCount() const { return static_cast<unsigned short>(xFrames.size()); }
        unsigned int GetFrameIndex(unsigned int uSlot) const { return uSlot < xFrames.size() ? xFrames[uSlot] : kuEmptySlot; }
    };

    Tolva_GUIMenu_Widget_AnimatingImage() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // The frame at the current position as one quad; nothing while
    // rendering-disabled, without a valid current sequence or with the
    // position past the frames.
    void Render(unsigned int uRenderState) override;
    // The widget base's update, then the play steps the frame time holds.
    void Update(float fDeltaTime) override;
    // The widget base's copy only: frames and sequences are not copied.
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, nullptr); }
    // Only image elements (1001) are taken.
    bool AddToThisContainer(Tolva_GUIMenu_Root* pxObject) override;
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    // The play commands from a sender of type 2007; always handled.
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnEnable(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    void SetupDefaultElements() {}

    // Playing. Starts are ignored for a sequence out of range or without a
    // list; position and direction are kept (reversed: direction -1 from
    // the last frame).
    void StartAnim(unsigned int uSequence, unsigned int uMode, unsigned int uRepeats);
    void StartAnimReversed(unsigned int uSequence, unsigned int uMode, unsigned int uRepeats);
    void StopAnim();
    // Values below 0 are refused.
    void SetFPSScale(float fScale);
    float GetFPSScale() const { return m_fFPSScale; }
    void SetReverseDirection(bool bReverse) { m_sDirection = bReverse ? -1 : 1; }

    // Frames and sequences. AddFrame takes a texture only one of the child
    // images shows (the frame takes that child's name hash) and answers the
    // frame index, or 0xFFFF. CreateSequence answers the slot or 0xFFFFFFFF.
    unsigned short AddFrame(int iTextureIndex, float fU0, float fV0, float fU1, float fV1, Tolva_Bounding_Rectangle const& rxRect);
    unsigned int CreateSequence(unsigned short usCapacity, float fFPS);
    bool AddFrameToSequence(unsigned int uSequence, unsigned int uFrameIndex);
    bool DestroySequence(unsigned int uSequence);
    bool IsValidAnimSequence(unsigned int uSequence) const { return uSequence < kuMaxSequences && m_axSequences[uSequence].bHasList; }
    Frame const* GetFrame(unsigned int uIndex) const { return uIndex < m_uFrameCount ? &m_axFrames[uIndex] : nullptr; }
    unsigned int GetFrameCount() const { return m_uFrameCount; }
    Sequence const* GetSequence(unsigned int uIndex) const { return uIndex < kuMaxSequences ? &m_axSequences[uIndex] : nullptr; }

    // The play state.
    unsigned int GetPosition() const { return m_uPosition; }
    void SetPosition(unsigned int uPosition) { m_uPosition = uPosition; }
    unsigned short GetMode() const { return m_usMode; }
    unsigned short GetRepeatsLeft() const { return m_usRepeatsLeft; }
    unsigned short GetCurrentSequence() const { return m_usCurrentSequence; }
    short GetDirection() const { return m_sDirection; }
    float GetFrameTimer() const { return m_fFrameTimer; }

private:
    bool ReadFlipBookFields(Tolva_RecordReader& rxIn);
    // One step of the current mode over a sequence of n frames; the wrap or
    // bounce flag stays set for the later steps of the same update.
    void Step(unsigned int uCount, bool& rbCounted);

    float m_fFPSScale = 1.0f;
    float m_fFrameTimer = 0.0f;
    Frame m_axFrames[kuMaxFrames];
    unsigned int m_uFrameCount = 0;
    Sequence m_axSequences[kuMaxSequences];
    unsigned int m_uPosition = 0;
    unsigned short m_usMode = eMODE_STOPPED;
    short m_sBackAndForthStep = 1;
    unsigned short m_usRepeatCount = 0;
    unsigned short m_usRepeatsLeft = 0;
    short m_sDirection = 1;
    unsigned short m_usCurrentSequence = kusNoSequence;
};

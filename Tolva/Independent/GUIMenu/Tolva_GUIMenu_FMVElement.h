#pragma once
// Tolva_GUIMenu_Element_FMV (type 1006): an image whose texture is the
// target a movie plays into. The element registers its movie set-up with
// Tolva_GUIMenu_FMV_System (which owns the video) and keeps the handle;
// while its page has initialised it and it is shown it asks the registry to
// play (again each frame while refused), each draw keeps the video alive,
// and hiding, de-initialising or destroying the element stops it. A video
// element is never drawn as a tile.
//
// Record, read in place of the image record (version 0-2), after the
// element record: 4 f32 UV corners (u0, v0, u1, v1); u32 texture name hash
// (dropped: the path's is kept); string texture path (the render target,
// a full path); f32 rotation; string movie file name; u32 audio track;
// bool sound on; bool looped; v1+: bool video flag 4; v2: u32 mixer
// channel (0 keeps the default movie channel); the child objects. The movie
// is registered after the children.
//
// Game code reads the handle and asks the registry whether the movie has
// finished or failed (IsCompletedOrErrored).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"

class Tolva_GUIMenu_Element_FMV : public Tolva_GUIMenu_Element_Image
{
public:
    static constexpr unsigned int kuType = 1006;
    static constexpr unsigned int kuNewestVersion = 2;

    Tolva_GUIMenu_Element_FMV();
    // Stops the video when this element plays it, then withdraws the
    // registration.
    ~Tolva_GUIMenu_Element_FMV() override;

    using Tolva_GUIMenu_Element_Image::Render;
    // A heartbeat while playing, then the image's draw.
    void Render(unsigned int uRenderState, Tolva_Bounding_Rectangle const& rxRect) override;
    // The element's update, then: hidden, the video is stopped; shown and
    // requested but not playing, Play().
    void Update(float fDeltaTime) override;
    // The image's copy, the movie fields, and a registration of its own.
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, nullptr); }
    // Play requested from the page's init; stopped at its de-init.
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    void SetDoNotTile(bool) {}
    bool GetDoNotTile() const { return true; }

    // The registration again from the current fields (none without a
    // texture or a file name).
    void RegisterFMV();
    void Play();
    void Stop();
    // Sets the name only: the caller registers again.
    void SetFMVFilename(Tolva_String const& rxName) { m_xFileName = rxName; }
    Tolva_String const& GetFMVFilename() const { return m_xFileName; }
    int GetHandle() const { return m_iHandle; }
    bool IsPlaying() const { return m_bPlaying; }
    bool IsPlayRequested() const { return m_bPlayRequested; }

    unsigned int m_uAudioTrack = 0;
    bool m_bSoundOn = true;
    bool m_bLooped = false;
    bool m_bFlag4 = false;
    unsigned int m_uMixerChannel = 0;

private:
    Tolva_String m_xFileName;
    int m_iHandle = -1;
    bool m_bPlaying = false;
    bool m_bPlayRequested = false;
};

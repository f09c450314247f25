#pragma once
// Tolva_PhysicalObject_Playback: what a client physical object asks of the
// dialogue and sound-event systems to play one line and one event at a time
// for its guid. Those systems do not answer these questions yet: without an
// installed object nothing is held and nothing plays (tests install
// recording fakes).
//
//   Tolva_PhysicalObject_Playback::Set(&xFake);
//   int const iHandle = Tolva_PhysicalObject_Playback::Get().PlayLine(uLine, uGuid, 999);
//
// Threads: main thread only.
class Tolva_Vector_3;

class Tolva_PhysicalObject_Playback
{
public:
    static constexpr int kiNoHandle = -1;

    virtual ~Tolva_PhysicalObject_Playback() = default;

    // Dialogue lines.
    virtual bool HasLine(unsigned int) { return false; }
    // The handle of the line started (kiNoHandle when none).
    virtual int PlayLine(unsigned int, unsigned int, unsigned int) { return kiNoHandle; }
    virtual bool IsAnyLinePlayingFor(unsigned int) { return false; }
    // Whether the handle still plays; ruLine is its line then.
    virtual bool IsLinePlaying(int, unsigned int&) { return false; }
    virtual void StopAllLinesFor(unsigned int) {}
    virtual void MoveLine(int, Tolva_Vector_3 const&) {}

    // Sound events.
    virtual bool HasSoundEvent(unsigned int) { return false; }
    virtual int PlaySoundEvent(unsigned int, Tolva_Vector_3 const&, unsigned int) { return kiNoHandle; }
    // Whether the handle still plays; its event and whether it loops then.
    virtual bool IsSoundEventPlaying(int, unsigned int&, bool&) { return false; }
    virtual void StopSoundEvent(int) {}
    virtual void MoveSoundEvent(int, Tolva_Vector_3 const&) {}

    // Null restores the default; the object is not owned.
    static void Set(Tolva_PhysicalObject_Playback* pxPlayback);
    static Tolva_PhysicalObject_Playback& Get();
};

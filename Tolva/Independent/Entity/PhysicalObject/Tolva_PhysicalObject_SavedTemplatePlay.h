#pragma once
// Tolva_PhysicalObject_SavedTemplatePlay: what a save keeps of a client
// half's gamescene template play, beside its brain's record of the template
// (which names the template and how long it has played): where in the
// template the current entry started, and the template move's own time
// when a template move plays it. A load's client half takes both up
// (Tolva_ClientEntity_PhysicalObject::ResumeSavedTemplatePlay), so the
// move plays its clip from where the saved one's stood.
//
// Written as one flag byte, then, when it is set, the entry's start and the
// move's time (4-byte floats). Read with bounds: a flag byte other than 0
// or 1, a time that is not finite, negative or longer than kfMaxSeconds, or
// a move time that is negative but not kfNoMove is refused with a console
// line.
//
// Threads: whichever thread reads or writes the record.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct Tolva_PhysicalObject_SavedTemplatePlay
{
    static constexpr float kfNoMove = -1.0f;
    // Far longer than any template plays.
    static constexpr float kfMaxSeconds = 3600.0f;

    bool m_bPlaying = false;
    float m_fEntryStartTime = 0.0f;
    float m_fMoveTime = kfNoMove;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (a console line naming the owner's guid, this play untouched)
    // when the fields are cut short or out of bounds.
    bool Read(Tolva_RecordReader& rxIn, unsigned int uOwnerGuid);
};

#pragma once
// Tolva_PhysicalObject_SavedTemplatePlay: what a save keeps of a client
// half's gamescene template play, beside its brain's record of the template
// (which names the template and how long it has played): where in the
// template the current entry started, the template move's own time when a
// template move plays it, and where that move stands: its place, turn and
// velocity, and, when it runs toward the template's target, where its path
// and its turn started, the turn's reference, how long each has run and
// how long each runs in all (the move's start works the length out from
// the template's start time, which a resumed move does not start from). A
// load's client half takes them up
// (Tolva_ClientEntity_PhysicalObject::ResumeSavedTemplatePlay), so the
// move plays its clip from where the saved one's stood and goes on along
// the saved one's path and turn.
//
// Written as one flag byte, then, when it is set, the entry's start and the
// move's time (4-byte floats), then (with the move's stand, see Read) one
// byte of kuPart* bits and each part's fields in bit order: the place
// (position, orientation x y z w, velocity), the path (start, elapsed,
// duration) and the turn (start, reference, elapsed, duration; the
// durations from the physics prop record's version 10 on); a rotation that
// has drifted off
// unit length (by more than 1e-5 in its square) is written of unit length.
// Read with bounds: a flag byte other
// than 0 or 1, a time that is not finite, negative or longer than
// kfMaxSeconds (a duration too), a move time that is negative but not
// kfNoMove, an unknown
// part bit, a coordinate or velocity that is not finite or beyond
// kfMaxCoordinate or a rotation that is not of unit length is refused with
// a console line.
//
// Threads: whichever thread reads or writes the record.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

struct Tolva_PhysicalObject_SavedTemplatePlay
{
    static constexpr float kfNoMove = -1.0f;
    // Far longer than any template plays.
    static constexpr float kfMaxSeconds = 3600.0f;
    // Far beyond any level's extent (metres, and metres a second).
    static constexpr float kfMaxCoordinate = 1.0e6f;
    static constexpr unsigned char kuPartPlace = 0x1;
    static constexpr unsigned char kuPartPath = 0x2;
    static constexpr unsigned char kuPartTurn = 0x4;
    static constexpr unsigned char kuAllParts = kuPartPlace | kuPartPath | kuPartTurn;

    bool m_bPlaying = false;
    float m_fEntryStartTime = 0.0f;
    float m_fMoveTime = kfNoMove;

    // Which of the move's parts below are held (kuPart* bits).
    unsigned char m_ucMoveParts = 0;
    Tolva_Vector_3 m_xMovePosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xMoveOrientation{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Vector_3 m_xMoveVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xPathStart{0.0f, 0.0f, 0.0f};
    float m_fPathElapsed = 0.0f;
    Tolva_Quat m_xTurnStart{0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Quat m_xTurnReference{0.0f, 0.0f, 0.0f, 1.0f};
    float m_fTurnElapsed = 0.0f;
    // How long the path and the turn run in all (read from a record that
    // carries them, m_bDurations; else the resumed move keeps its own).
    float m_fPathDuration = 0.0f;
    float m_fTurnDuration = 0.0f;
    bool m_bDurations = false;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // False (a console line naming the owner's guid, this play untouched)
    // when the fields are cut short or out of bounds. bWithMoveStand: the
    // record carries the move's stand (the part bits and parts); without
    // it a play reads with no parts. bWithDurations: its path and turn
    // carry their durations.
    bool Read(Tolva_RecordReader& rxIn, unsigned int uOwnerGuid, bool bWithMoveStand, bool bWithDurations);
};

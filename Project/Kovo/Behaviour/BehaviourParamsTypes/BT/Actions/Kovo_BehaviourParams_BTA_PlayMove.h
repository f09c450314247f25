#pragma once
// Kovo_BehaviourParams_BTA_PlayMove (record type 111): the registered move a
// play-move action starts, with its start data, and whether its parent may
// end it early. The start data (a Tolva_Msg_Move of the description's size)
// belongs to the record; it is written and read by the move's description
// in Kovo_System's move registry.
//
// Record, version 3: u32 version, the action base record, u32 move hash,
// bool has data and, when set, u32 size and the data (size bytes), bool can
// be interrupted (true). Version 2 the same; 1 without the last flag; 0 the
// hash, then the data without flag or size when the description is known.
// Stored data of a description that is not known is skipped by its size;
// a description that reads more or less than the size is held to those
// bytes, and the record goes on after them. Versions 0 to 2 ask for an
// update on finish (as a new record does). The base is read before the
// version is tested.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"

struct Tolva_Msg_Move;
class Kovo_Move_DescNode;
class Tolva_RecordReader;

// A game's record derives from it: its own version word, then this record.
class Kovo_BehaviourParams_BTA_PlayMove : public Kovo_BehaviourParams_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 111;
    static constexpr unsigned int kuVersion = 3;
    // Stored move data larger than this is refused: no move carries more.
    static constexpr unsigned int kuMaxMoveDataBytes = 65536;
    explicit Kovo_BehaviourParams_BTA_PlayMove(unsigned int uBehaviourTypeID = kuTypeID);
    ~Kovo_BehaviourParams_BTA_PlayMove() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Takes the data (freed with ::operator delete); null clears it.
    void SetMoveData(Tolva_Msg_Move* pxData);
    Tolva_Msg_Move const* GetMoveData() const { return m_pxMoveData; }

    unsigned int m_uMoveHash = 0;
    bool m_bCanBeInterrupted = true;

    // The move data of a stored record: with bFlag a bool says whether it
    // is there; with bSized a u32 size comes first and the description is
    // held to that many bytes (skipped whole when it is not known); without
    // a size only a known description reads. Null when there is none; false
    // when the record is cut short.
    static bool ReadMoveData(Tolva_Chunk_Stream& rxStream, unsigned int uMoveHash, bool bFlag, bool bSized,
                             Tolva_Msg_Move*& rpxData);
    static void WriteMoveData(Tolva_Chunk_Stream& rxStream, unsigned int uMoveHash, Tolva_Msg_Move const* pxData);
    static Kovo_Move_DescNode const* FindDescription(unsigned int uMoveHash);
    static void FreeMoveData(Tolva_Msg_Move*& rpxData);

private:
    Tolva_Msg_Move* m_pxMoveData = nullptr;
};

#pragma once
// ZT_BehaviourParams_BTA_PlayMove (record 111): the game's play-move record,
// the framework's record (Kovo_BehaviourParams_BTA_PlayMove) with the extra
// data its move's description declares (the game's move with a target
// position and orientation keeps its meta values there).
//
// Record: u32 version 0, the framework's record, then the extra data as the
// description under the record's move hash reads and writes it (nothing for
// a description without extra data). A later version reads the framework's
// record only. A record whose move hash names no description is refused
// (whatever its version) with a console line: the length of its extra data
// is the description's to know, and such a move cannot be played.
//
// Threads: read on the loading thread, then only read.
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_PlayMove.h"

class ZT_BehaviourParams_BTA_PlayMove final : public Kovo_BehaviourParams_BTA_PlayMove
{
public:
    static constexpr unsigned int kuGameVersion = 0;

    explicit ZT_BehaviourParams_BTA_PlayMove(unsigned int uBehaviourTypeID = kuTypeID) : Kovo_BehaviourParams_BTA_PlayMove(uBehaviourTypeID) {}
    ~ZT_BehaviourParams_BTA_PlayMove() override;
    ZT_BehaviourParams_BTA_PlayMove(ZT_BehaviourParams_BTA_PlayMove const&) = delete;
    ZT_BehaviourParams_BTA_PlayMove& operator=(ZT_BehaviourParams_BTA_PlayMove const&) = delete;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // The description's extra data (null without); the record owns it.
    void const* GetExtraData() const { return m_pExtraData; }
    // Takes the data, made by the description of the record's move hash.
    void SetExtraData(void* pData);

private:
    void FreeExtraData();

    void* m_pExtraData = nullptr;
    // The move hash the extra data was made for.
    unsigned int m_uExtraDataMove = 0;
};

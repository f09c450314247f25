#pragma once
// ZT_Behaviour_BTA_PlayMove (type 111): the game's play-move, the
// framework's action (Kovo_Behaviour_BTA_PlayMove) whose move start is
// filled from its record's extra data (the game's move with a target
// position and orientation resolves its meta values against this node),
// and whose deactivation drops the client layers' waiting start, aborts
// their sequence and stops its move when the client half still plays it.
//
// Runtime record: u32 version 0 (read, not tested), the framework's record.
//
// Threads: as the framework's; Deactivate on the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_PlayMove.h"

class ZT_Behaviour_BTA_PlayMove final : public Kovo_Behaviour_BTA_PlayMove
{
public:
    static constexpr unsigned int kuVersion = 0;

    explicit ZT_Behaviour_BTA_PlayMove(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_PlayMove(rxBrain) {}

    void Deactivate() override;
    bool UpdateMessageData() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

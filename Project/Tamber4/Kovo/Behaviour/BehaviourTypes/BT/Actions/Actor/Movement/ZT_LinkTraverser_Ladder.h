#pragma once
// ZT_LinkTraverser_Ladder (kind 4): takes ladder links and cannot be paused
// while it runs; path finds made on a ladder start from its end-of-ladder
// point. Not built yet (docs/ARCHITECTURE.md, the placeholder table): it
// never starts, keeps no end point (zero) and its record is empty, so the
// movement's ladder-active flag is never set by it.
//
// Threads: inside the owning movement behaviour's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;

class ZT_LinkTraverser_Ladder : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 4;
    ZT_LinkTraverser_Ladder() : Kovo_LinkTraverser(kiKind) {}
    bool CanBePaused() const override { return false; }
    void Initialise() {}
    void ForceTermination() {}
    Tolva_Vector_3 const& GetEndOfLadderPoint() const { return m_xEndOfLadder; }
    // Saved with the movement while the ladder is active.
    bool ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
    void WriteToChunkStream(Tolva_Chunk_Stream&) const {}

private:
    Tolva_Vector_3 m_xEndOfLadder{};
};

#pragma once
// The route actions of an actor's tree, each done within its activation:
//   ZT_Behaviour_BTA_CreateTacticalRoute (1009) makes the brain's tactical
//   route from a start position to a destination, direct or flanking; it
//   fails for a bad input, a route type other than 0 and 1, no tactical
//   node at either end, a first node farther than the destination, or no
//   route (the brain's route is then emptied).
//   ZT_Behaviour_BTA_IncrementTacticalRouteIndex (1010) moves the route to
//   its next entry and fails once past the last (the index stays there).
// A flanking route swings to one side of the line; which side comes from
// the brain's generator (bit 1 of a draw flips both ends).
//
// Runtime records: 1009 u32 version 1, the action base record, destination
// and start (six f32), s32 route type (0: no fields); 1010 version 1, base
// only (0 alike). A newer version reads nothing after its word.
//
// Threads: those of the brain's tree update.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_CreateTacticalRoute final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1009;
    static constexpr unsigned int kuVersion = 1;

    explicit ZT_Behaviour_BTA_CreateTacticalRoute(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override { Kovo_Behaviour_BTA_Base::Deactivate(); }

    // The route between the stored start and destination into the brain's
    // tactical route data.
    bool CalculateTacticalRoute();
    // The same for any start (the tactical move-to starts from its actor):
    // the end nodes nearest each end in the route type's directions, drawn
    // sides from the brain's generator; a failed search empties the route.
    static bool CalculateTacticalRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxStart,
                                       Tolva_Vector_3 const& rxDestination, int iRouteType);
    Tolva_Vector_3 const& GetStart() const { return m_xStart; }
    Tolva_Vector_3 const& GetDestination() const { return m_xDestination; }
    int GetRouteType() const { return m_iRouteType; }

private:
    Tolva_Vector_3 m_xDestination;
    Tolva_Vector_3 m_xStart;
    int m_iRouteType = 0;
};

class ZT_Behaviour_BTA_IncrementTacticalRouteIndex final : public Kovo_Behaviour_BTA_Simple<1010, 1, 0>
{
public:
    using Kovo_Behaviour_BTA_Simple::Kovo_Behaviour_BTA_Simple;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
};

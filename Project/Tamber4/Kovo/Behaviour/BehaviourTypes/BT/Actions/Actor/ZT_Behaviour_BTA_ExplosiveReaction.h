#pragma once
// ZT_Behaviour_BTA_ExplosiveReaction: what the two explosive reactions
// (heard TNT 1078, react to satchel 1082) share: the owning actor brain,
// the flight and route searches they hold and give back, and the answers to pause and
// terminate, which the movement behaviour gives. Pausing stops the
// movement's search and lets the flight search go.
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;
namespace Tolva_Navigation
{
class AwayFromPathFindFunctor;
class SearchFunctor;
}

class ZT_Behaviour_BTA_ExplosiveReaction : public Kovo_Behaviour_BTA_Base
{
public:
    ZT_Behaviour_BTA_ExplosiveReaction(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain) {}
    ~ZT_Behaviour_BTA_ExplosiveReaction() override;

    void Pause() override;
    bool CanTerminate() const override;
    bool CanPause() const override;

protected:
    Kovo_Project_Brain* ProjectBrain() const;
    void ReleaseFunctors();

    Tolva_Navigation::AwayFromPathFindFunctor* m_pxFlightFunctor = nullptr;
    Tolva_Navigation::SearchFunctor* m_pxRouteFunctor = nullptr;
};

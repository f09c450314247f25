#pragma once
// Kovo_Behaviour_BTD_ForEach (type 817): runs its child once per
// guid-with-user-data item of a collection. On activation the record's
// collection (a vector of variants) is resolved and its guid-with-user-data
// items kept in order (other kinds are passed over); before each run the
// item is published on the choose-node board of the tree system (board
// 0x1819C256, variable 0x9DCBE3C6, written only when the variable exists
// and holds that kind), where the child's expressions and choose-node items
// read their candidate. A failing run fails the decorator; after the last
// successful run it succeeds. No items (or a collection that does not
// resolve): it succeeds at once without starting the child.
//
// Record: the tree-node record (the items are resolved again on
// activation).
//
// Threads: those of its brain; the board is shared by all brains.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <vector>

class Kovo_Behaviour_BTD_ForEach final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 817;

    explicit Kovo_Behaviour_BTD_ForEach(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;
    bool IsWalkedChild(Kovo_Behaviour const&) const override { return m_uNext < m_xItems.size(); }

    unsigned int GetNumItems() const { return static_cast<unsigned int>(m_xItems.size()); }
    // The item the child runs for now.
    unsigned int GetCurrentIndex() const { return m_uNext; }

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    void PublishCurrent() const;

    std::vector<Tolva_GuidAndUserData> m_xItems;
    unsigned int m_uNext = 0;
};

#pragma once
// ZT_IK_LOSFunctor: the entity half of an actor's foot probes.
//
//   pxLegChain->SetCustomTester(new ZT_IK_LOSFunctor(uActorGuid));
//
// Threads: runs inside the actor animation's bone update; it reads the
// entity walk and the client actors' death state, which nothing writes then.
#include "Tolva/Independent/Animation/IK/Tolva_Animation_IK_ChainKinds.h"

// The leg chains' ground probe past entities: never the actor itself, and
// living actors never stop a foot.
class ZT_IK_LOSFunctor : public Tolva_Animation_IK_Chain_LOS::CustomTester
{
public:
    explicit ZT_IK_LOSFunctor(unsigned int uGuid) : m_uGuid(uGuid) {}
    bool Test(Tolva_LOS_InputData const& rxQuery, Tolva_LOS_OutputData& rxAnswer) override;
    // Whether the entity with that guid is passed over.
    bool ShouldIgnore(unsigned int uGuid) const;
    unsigned int GetGuid() const { return m_uGuid; }

private:
    unsigned int m_uGuid;
};


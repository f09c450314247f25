// The cutscene layer's server actors: the live ones, taken in guid order
// when counted and found again by guid, so that an actor destroyed between
// the count and a question is no longer asked about. An actor's state is its
// first flag word, whose bits 20 and 21 are its cutscene state.
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"

namespace ZT_Cutscene_ServerActorAnswers_Local
{
namespace
{
ZT_ServerEntity_Actor* Find(std::vector<unsigned int> const& rauGuids, unsigned int uActor)
{
    return uActor < rauGuids.size() ? ZT_ServerEntity_Actor::FindActor(rauGuids[uActor]) : nullptr;
}
} // namespace
} // namespace ZT_Cutscene_ServerActorAnswers_Local

namespace ZCSA = ZT_Cutscene_ServerActorAnswers_Local;

unsigned int ZT_Cutscene_Neighbours::GetNumServerActors() const
{
    m_auServerActorGuids.clear();
    ZT_ServerEntity_Actor::GetList().ForEach([this](ZT_ServerEntity_Actor* pxActor) {
        if (pxActor && !pxActor->IsDestroyed())
            m_auServerActorGuids.push_back(pxActor->GetGuid());
    });
    return static_cast<unsigned int>(m_auServerActorGuids.size());
}

bool ZT_Cutscene_Neighbours::IsServerActorActive(unsigned int uActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZCSA::Find(m_auServerActorGuids, uActor);
    return !pxActor || pxActor->IsEntityActive();
}

uint32_t ZT_Cutscene_Neighbours::GetServerActorState(unsigned int uActor) const
{
    ZT_ServerEntity_Actor const* const pxActor = ZCSA::Find(m_auServerActorGuids, uActor);
    return pxActor ? pxActor->GetFlags() : 0u;
}

void ZT_Cutscene_Neighbours::SetServerActorState(unsigned int uActor, uint32_t uState)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZCSA::Find(m_auServerActorGuids, uActor))
    {
        // Only the cutscene state is the cutscene's to change.
        unsigned int const uCutscene = ZT_ServerEntity_Actor::kuFlagsCutsceneState;
        pxActor->SetFlags((pxActor->GetFlags() & ~uCutscene) | (uState & uCutscene));
    }
}

void ZT_Cutscene_Neighbours::SendServerActorActivate(unsigned int uActor)
{
    if (ZT_ServerEntity_Actor* const pxActor = ZCSA::Find(m_auServerActorGuids, uActor))
        pxActor->SendActivateToSelf();
}

// The client actor's meta-tag context for animation queries.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_Query.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_ClientEntity_Actor_MetaTags_Local
{
// The tags are 32-bit hashes; some are computed at compile time by Tolva_GetHashID and others
// stand as literal values. A query compares numbers, so a changed literal simply stops matching.
constexpr unsigned int kuTagAlerted = 0x445FDC04u;
constexpr unsigned int kuTagSuspicious = Tolva_GetHashID("Suspicious");
constexpr unsigned int kuTagPassive = Tolva_GetHashID("Passive");
constexpr unsigned int kuTagCrouching = 0x06175B89u;
constexpr unsigned int kuTagProne = Tolva_GetHashID("Prone");
constexpr unsigned int kuTagStand = Tolva_GetHashID("Stand");
constexpr unsigned int kuTagRun = Tolva_GetHashID("Run");
constexpr unsigned int kuTagWalk = Tolva_GetHashID("Walk");
constexpr unsigned int kuTagIdle = Tolva_GetHashID("Idle");
// Bit 23 of the role flags. While it is set the alerted tag is chosen whatever the alert state
// says.
constexpr unsigned int kuRoleAlerted = 1u << 23;
constexpr unsigned int kuTagValue = 1;

// A query never holds more than its 16 terms.
inline void AddTag(Tolva_MetaTag_Query& rxQuery, unsigned int uTag)
{
    // With 16 terms already held the tag is dropped silently, so the tags added last are the first
    // to go missing.
    if (rxQuery.m_uCount < Tolva_MetaTag_Query::kuMaxTerms)
        rxQuery.AddTerm(uTag, kuTagValue);
}
}  // namespace ZT_ClientEntity_Actor_MetaTags_Local

void ZT_ClientEntity_Actor::FetchCurrentMetaTagContext(Tolva_MetaTag_Query& rxQuery) const
{
    using namespace ZT_ClientEntity_Actor_MetaTags_Local;
    unsigned int const uAlert = GetAlertState();
    // Exactly one alert tag is tried: states 2 and 3 give alerted, state 1 suspicious, and any
    // other value, such as 0, passive.
    if ((GetRoleFlags() & kuRoleAlerted) || uAlert == 2 || uAlert == 3)
        AddTag(rxQuery, kuTagAlerted);
    else
        AddTag(rxQuery, uAlert == 1 ? kuTagSuspicious : kuTagPassive);
    // The equipment's forced stance is not known here: the actor's own.
    switch (GetStance())
    {
    case ZT_ACTORSTANCE_CROUCHING:
        AddTag(rxQuery, kuTagCrouching);
        break;
    case ZT_ACTORSTANCE_PRONE:
    // An incapacitated actor shares the prone tag, so animation queries cannot tell the two apart.
    case ZT_ACTORSTANCE_INCAPACITATED:
        AddTag(rxQuery, kuTagProne);
        break;
    case ZT_ACTORSTANCE_STANDING:
        AddTag(rxQuery, kuTagStand);
        break;
    // Any other stance adds no term, leaving the query without a stance tag.
    default:
        break;
    }
    switch (GetMovementSpeed())
    {
    case ZT_MOVEMENTSPEED_RUN:
    // Sprinting has no tag of its own here and is queried as running.
    case ZT_MOVEMENTSPEED_SPRINT:
        AddTag(rxQuery, kuTagRun);
        break;
    case ZT_MOVEMENTSPEED_WALK:
        AddTag(rxQuery, kuTagWalk);
        break;
    case ZT_MOVEMENTSPEED_IDLE:
        AddTag(rxQuery, kuTagIdle);
        break;
    default:
        break;
    }
}

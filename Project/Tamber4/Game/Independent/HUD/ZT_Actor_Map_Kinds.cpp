// ZT_Actor_Map's kinds: which entities get a dot, what each frame
// refreshes, and when a dot fades out or is destroyed. Every update walks
// its list from the front, refreshes or retires each dot, then builds the
// dots of entities that qualify and have none yet.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"

#include "Project/Kovo/Core/Kovo_Sound_Registry.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ClientEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/HUDMarkers/ZT_OverwatchMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ClientEntity_Objective.h"
#include "Project/Tamber4/Game/Independent/Entity/Objective/ZT_ObjectiveMarker.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_ClientEntity_AmmoCrate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ClientEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ClientEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_NPCListing.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Classified_List.h"

#include <algorithm>
#include <cmath>

namespace ZT_Actor_Map_Kinds_Local
{
namespace
{
// An objective in any other state gives no dots: BuildObjectivesList skips it before looking at
// its markers, and IsValidObjectiveMarker refuses the markers of one that leaves this state later.
constexpr unsigned int kuObjectiveActive = 1;
// Vehicles of this type have a dot that turns with their aim; NewVehicleDot compares against it
// once and records the outcome in m_bFixedOrientation.
constexpr unsigned int kuVehicleTypeAimed = 8;
// Planes move: their container dots follow them.
constexpr unsigned int kuContainerKindPlane = 17;
// A command post volume in this state counts as absent even while its entity is active. The build
// and the update both test it, so the dot goes and is not built again.
constexpr unsigned int kuCommandPostGone = 4;

// Takes the base class, so actors, vehicles and traps all share one test of the tagged state bit.
bool IsTagged(ZT_ClientEntity_PhysicalObject const& rxObject)
{
    return rxObject.HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
}

// Drops the height: the map plane is world x and z. A position of (10, 3, -4) becomes (10, -4), so
// two entities standing above one another land on the same map point.
Tolva_Vector_2 Ground(Tolva_Vector_3 const& rxPosition) { return Tolva_Vector_2(rxPosition.x, rxPosition.z); }

// The facing direction on the map plane, with the vertical part dropped. An unrotated object gives
// (0, 1), the same direction objective dots start with.
Tolva_Vector_2 Heading(ZT_ClientEntity_PhysicalObject const& rxObject)
{
    // The result is not normalised. An object pitched by 60 degrees with no turn gives (0, 0.5),
    // so use it for its direction and not for its length.
    Tolva_Matrix_3x3 const& rxOri = rxObject.GetCurrentOrientation();
    return Tolva_Vector_2(rxOri(0, 2), rxOri(2, 2));
}

// Whether a physical object is a vehicle, decided once per class
// identifier: every entity of one class is one C++ class, and the walk over
// the physical objects (actors and all) would otherwise ask the run-time
// type of each of them every frame.
ZT_ClientEntity_Vehicle* AsVehicle(ZT_ClientEntity_PhysicalObject* pxObject)
{
    // Zero-initialised and shared by all calls, so each class starts as unknown. The index is the
    // class identifier, which has to stay below 65536.
    static unsigned char s_aucVehicleClass[65536] = {}; // 0 unknown, 1 no, 2 yes
    if (!pxObject)
        return nullptr;
    // A reference into the table, so the answer written below stays there for the next object of
    // the same class.
    unsigned char& rucKnown = s_aucVehicleClass[pxObject->GetClassID()];
    if (rucKnown == 0)
        rucKnown = dynamic_cast<ZT_ClientEntity_Vehicle*>(pxObject) ? 2 : 1;
    // The static_cast is sound only because a 2 was stored after a successful dynamic_cast on an
    // object of the same class identifier. If two C++ classes shared an identifier, the first one
    // seen would decide for both.
    return rucKnown == 2 ? static_cast<ZT_ClientEntity_Vehicle*>(pxObject) : nullptr;
}

// Walks every client vehicle (the vehicles' own list).
template <class F>
void ForEachVehicle(F&& rxF)
{
    // Hands the callback a vehicle it may modify. Within the callback, return ends the work on
    // that vehicle only and the walk goes on.
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Vehicle> xIt(ZT_ClientEntity_Vehicle::GetList(), true); xIt.GetCurrent(); xIt.Next())
        rxF(*xIt.GetCurrent());
}

// Calls rxF once for each entity the iterator yields, in the table's own order. The builders use a
// return in their lambda the way a loop uses continue: it passes over one entity and does not stop
// the walk.
template <class T, class F>
void ForEach(Tolva_EntityHashTable<T> const& rxTable, F&& rxF)
{
    for (Tolva_EntityHashTable_ConstIt<T> xIt(rxTable, true); xIt.GetCurrent(); xIt.Next())
        rxF(*xIt.GetCurrent());
}

// The objective's category for the priority questions: 1 optional, 2 a
// challenge, else 0.
unsigned int CategoryOf(ZT_ClientEntity_Objective const& rxObjective)
{
    // Secondary is asked first, so an objective that is both secondary and a challenge gives 1.
    return rxObjective.IsSecondary() ? 1u : rxObjective.IsChallenge() ? 2u : 0u;
}
}  // namespace
}  // namespace ZT_Actor_Map_Kinds_Local

using namespace ZT_Actor_Map_Kinds_Local;

// -- Objectives ---------------------------------------------------------------------------

bool ZT_Actor_Map::IsValidObjectiveMarker(ZT_ClientEntity_ObjectiveMarker const* pxMarker,
                                          ZT_ClientEntity_Objective const* pxObjective,
                                          ZT_Actor_ObjectiveTracker const*, ZT_ClientEntity_PlayerInfo const* pxInfo) const
{
    // The objective is tested along with the marker, because a marker can still exist after its
    // objective has left the active state.
    if (!pxMarker || !pxObjective || pxObjective->GetState() != kuObjectiveActive)
        return false;
    ZT_ObjectiveMarker_Presentation const& rxFlags = pxMarker->GetPresentation();
    // A marker that asks for a custom texture but has a zero hash is refused outright rather than
    // shown with an ordinary icon.
    if (rxFlags.bUseCustomTexture && rxFlags.uCustomTextureHash == 0)
        return false;
    // Objectives meant for another player slot get no dot on this player's map.
    if (!pxObjective->IsCompatibleWithPlayerSlot(pxInfo))
        return false;
    // A marker with a parent is settled here by its active state alone, so the mystery zone rule
    // below does not apply to it even if both flags are set.
    if (rxFlags.bHasParentMarker)
        return pxMarker->IsEntityActive();
    // An active mystery zone gives way to the marker the tracker reports as in range: it is valid
    // only while that marker is absent or inactive. Markers that reach the end without matching
    // this condition are valid, and their active state plays no part.
    if (rxFlags.bMysteryZone && pxMarker->IsEntityActive())
    {
        // The guid may be that of any objective marker, not just the one being tested, and may
        // match none. A failed look-up counts as nothing in range and leaves the zone valid.
        unsigned int const uInRange = ZT_Actor_Map_Neighbours::Get().GetTrackerMarkerInRange();
        ZT_ClientEntity_ObjectiveMarker const* const pxInRange =
            ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(uInRange, true);
        return !pxInRange || !pxInRange->IsEntityActive();
    }
    return true;
}

// Adds a dot for each valid marker of each active objective. Dots are keyed by the marker's guid,
// so a marker shared by two objectives is listed once, under the objective walked first.
void ZT_Actor_Map::BuildObjectivesList()
{
    // The player info, the player's actor and the tracker are all needed, as they feed the
    // validity test and the priority questions. With one of them absent nothing is added.
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxNeighbours.GetLocalPlayerInfo();
    ZT_Actor_ObjectiveTracker const* const pxTracker = rxNeighbours.GetObjectiveTracker();
    if (!pxInfo || !rxNeighbours.GetLocalPlayerActor() || !rxNeighbours.HasObjectiveTracker())
        return;
    ForEach(ZT_ClientEntity_Objective::GetList(), [&](ZT_ClientEntity_Objective const& rxObjective) {
        if (rxObjective.GetState() != kuObjectiveActive)
            return;
        // One objective can own several markers, each judged separately, so some may have a dot
        // while others do not.
        for (unsigned int u = 0; u < rxObjective.GetNumMarkers(); ++u)
        {
            unsigned int const uMarker = rxObjective.GetMarker(u);
            ZT_ClientEntity_ObjectiveMarker const* const pxMarker =
                ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(uMarker, true);
            // The null test comes first, then the duplicate test, then the validity test. A marker
            // that already has a dot is left to UpdateObjectivesList, which refreshes it in place.
            if (!pxMarker || !IsNewEntry(uMarker, m_xObjectiveDots) ||
                !IsValidObjectiveMarker(pxMarker, &rxObjective, pxTracker, pxInfo))
                continue;
            ZT_ObjectiveMapDot* const pxDot = CreateObjectiveMapDot();
            ZT_ObjectiveMarker_Presentation const& rxFlags = pxMarker->GetPresentation();
            unsigned int const uCategory = CategoryOf(rxObjective);
            pxDot->m_uGuid = uMarker;
            // Both priorities use the category from CategoryOf and are asked again on every
            // update, since they can change while the dot stays listed.
            pxDot->m_bLocalPlayerPriority = rxNeighbours.IsMarkerPriorityForLocalPlayer(rxObjective.GetGuid(), uMarker, uCategory);
            pxDot->m_bCoopPartnerPriority = rxNeighbours.IsMarkerPriorityForCoopPartner(rxObjective.GetGuid(), uMarker, uCategory);
            pxDot->m_bAreaOutline = rxFlags.bMysteryZone;
            pxDot->m_uCustomTexture = rxFlags.uCustomTextureHash;
            pxDot->m_bCustomArea = rxFlags.bUseCustomTexture && rxFlags.uCustomTextureHash != 0;
            // The icon finder is handed the dot itself, so the priorities, outline and texture
            // fields are filled in before the call. The update keeps the same order.
            pxDot->m_eIcon = FindAppropriateObjectiveIcon(rxObjective.IsSecondary(), rxFlags.bIconVariant, pxDot);
            pxDot->m_xDirection = Tolva_Vector_2(0.0f, 1.0f);
            // A custom texture turns with the map.
            pxDot->m_bFixedOrientation = pxDot->m_uCustomTexture == 0;
            // Two guids are kept: m_uGuid finds the marker and m_uObjectiveGuid its objective. The
            // update needs both to repeat the validity test.
            pxDot->m_uObjectiveGuid = rxObjective.GetGuid();
            pxDot->m_xWorldPos = Ground(pxMarker->GetCurrentPosition());
            m_xObjectiveDots.PushFront(pxDot);
        }
    });
}

// Refreshes or fades the listed dots first and builds second, so new dots are not refreshed until
// the next call.
void ZT_Actor_Map::UpdateObjectivesList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = rxNeighbours.GetLocalPlayerInfo();
    ZT_Actor_ObjectiveTracker const* const pxTracker = rxNeighbours.GetObjectiveTracker();
    // With the player or tracker absent the whole list stands still: dots are neither refreshed
    // nor faded, and BuildObjectivesList is not reached.
    if (!pxInfo || !rxNeighbours.GetLocalPlayerActor() || !rxNeighbours.HasObjectiveTracker())
        return;
    for (DotList::Node* pxNode = m_xObjectiveDots.GetHead(); pxNode;)
    {
        // The next node is read before the dot is handled, since FadeOrRemove may take this node
        // out of the list and following it afterwards would be invalid. The other walks that can
        // remove a node do the same.
        DotList::Node* const pxNext = m_xObjectiveDots.GetNext(pxNode);
        // The list stores plain map dots. The cast holds because BuildObjectivesList fills this
        // list with dots from CreateObjectiveMapDot, and nothing of another type may be pushed
        // here.
        auto* const pxDot = static_cast<ZT_ObjectiveMapDot*>(pxNode->m_xData);
        if (pxDot)
        {
            ZT_ClientEntity_Objective const* const pxObjective =
                ZT_ClientEntity_Objective::GetList().FindEntity(pxDot->m_uObjectiveGuid, true);
            ZT_ClientEntity_ObjectiveMarker const* const pxMarker =
                ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(pxDot->m_uGuid, true);
            // The same test as in the build. A marker or objective that no longer exists is
            // treated like an invalid one.
            if (pxObjective && pxMarker && IsValidObjectiveMarker(pxMarker, pxObjective, pxTracker, pxInfo))
            {
                ZT_ObjectiveMarker_Presentation const& rxFlags = pxMarker->GetPresentation();
                unsigned int const uCategory = CategoryOf(*pxObjective);
                pxDot->m_xWorldPos = Ground(pxMarker->GetCurrentPosition());
                pxDot->m_bLocalPlayerPriority =
                    rxNeighbours.IsMarkerPriorityForLocalPlayer(pxObjective->GetGuid(), pxDot->m_uGuid, uCategory);
                pxDot->m_bCoopPartnerPriority =
                    rxNeighbours.IsMarkerPriorityForCoopPartner(pxObjective->GetGuid(), pxDot->m_uGuid, uCategory);
                pxDot->m_bCustomArea = rxFlags.bUseCustomTexture && rxFlags.uCustomTextureHash != 0;
                pxDot->m_eIcon = FindAppropriateObjectiveIcon(pxObjective->IsSecondary(), rxFlags.bIconVariant, pxDot);
                // Fading in on each valid frame also brings back a dot that had begun to fade out
                // while its marker was briefly invalid.
                pxDot->FadeInIconAlpha();
            }
            else
                FadeOrRemove(m_xObjectiveDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildObjectivesList();
}

// -- NPCs and height differences ----------------------------------------------------------

Tolva_Vector_3 const* ZT_Actor_Map::FindValidNPCPosition(ZT_ClientEntity_Actor const* pxActor, Tolva_Vector_3 const& rxPlayer) const
{
    // Returns the address of the actor's own position, so the pointer is good only while the actor
    // exists and null means "no dot". The dereference relies on IsValidNPC refusing a null actor.
    return IsValidNPC(pxActor, rxPlayer) ? &pxActor->GetCurrentPosition() : nullptr;
}

Tolva_Vector_3 const* ZT_Actor_Map::FindValidVehiclePosition(ZT_ClientEntity_Vehicle const* pxVehicle,
                                                             Tolva_Vector_3 const& rxPlayer) const
{
    // Lets callers test validity and get the position in one step. As with the NPC version,
    // IsValidVehicle must refuse null, and the pointer must not be kept past the vehicle's life.
    return IsValidVehicle(pxVehicle, rxPlayer) ? &pxVehicle->GetCurrentPosition() : nullptr;
}

// The work is done by ListNPCs, which fills the NPC dots. BuildHeightDifferenceList reads those
// dots and their tags, so it sees this frame's NPCs only when this has run before it.
void ZT_Actor_Map::UpdateNPCList() { ListNPCs(*this); }

// Adds a second dot, in a list of its own, for each tagged NPC that stands clearly above or below
// the player. It draws its candidates from m_xNPCDots rather than from all actors.
void ZT_Actor_Map::BuildHeightDifferenceList()
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    if (!pxPlayer)
        return;
    float const fPlayerY = pxPlayer->GetCurrentPosition().y;
    for (ZT_MapDot const* pxNPC : m_xNPCDots)
    {
        // The NPC dots are listed afresh with their tags: an untagged one
        // needs no look-up.
        if (!pxNPC || !pxNPC->m_bTagged)
            continue;
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxNPC->m_uGuid);
        // The tag is asked again of the actor itself, so a stale flag on the NPC dot cannot create
        // an entry.
        if (!pxActor || !IsTagged(*pxActor) || !IsNewEntry(pxNPC->m_uGuid, m_xHeightDifferenceDots))
            continue;
        Tolva_Vector_3 const& rxPosition = pxActor->GetCurrentPosition();
        // Exactly kfHeightDifference still counts as level. The update removes dots by the same
        // comparison, so one it has just removed for height is not rebuilt in the same call.
        if (std::fabs(rxPosition.y - fPlayerY) <= kfHeightDifference)
            continue;
        // The icon finder gets true when the NPC is below the player. With the player at height 10
        // and an NPC at 2, and a limit smaller than 8, the dot is made with true.
        m_xHeightDifferenceDots.PushFront(NewFixedDot(pxNPC->m_uGuid, FindAppropriateHeightDifferenceIcon(rxPosition.y < fPlayerY),
                                                      rxPosition.x, rxPosition.z));
    }
}

// Three outcomes for a dot whose actor is found: removed at once when untagged or level, given a
// fresh alpha while the NPC is valid, and faded step by step when it is not.
void ZT_Actor_Map::UpdateHeightDifferenceList()
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    if (!pxPlayer)
        return;
    Tolva_Vector_3 const xPlayer = pxPlayer->GetCurrentPosition();
    for (DotList::Node* pxNode = m_xHeightDifferenceDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xHeightDifferenceDots.GetNext(pxNode);
        ZT_MapDot* const pxDot = pxNode->m_xData;
        ZT_ClientEntity_Actor const* const pxActor = pxDot ? ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid) : nullptr;
        if (pxActor)
        {
            Tolva_Vector_3 const& rxPosition = pxActor->GetCurrentPosition();
            pxDot->m_xWorldPos = Ground(rxPosition);
            bool const bTagged = IsTagged(*pxActor);
            // The tag and height tests come first, because a dot failing them has lost its meaning
            // and goes without a fade. Only then is the NPC's validity stored in the dot and used
            // to choose between refreshing and fading.
            if (!bTagged || std::fabs(rxPosition.y - xPlayer.y) <= kfHeightDifference)
                RemoveNode(m_xHeightDifferenceDots, pxNode);
            else if ((pxDot->m_bValid = IsValidNPC(pxActor, xPlayer)))
            {
                // Half the usual icon alpha, then clamped to 0 to 1. A computed alpha of 1 gives
                // 0.5, and one of 3 gives 1.5 and is cut to 1.
                float const fAlpha = CalculateIconAlpha(xPlayer, rxPosition, bTagged) * 0.5f;
                pxDot->m_fAlpha = fAlpha < 0.0f ? 0.0f : fAlpha > 1.0f ? 1.0f : fAlpha;
            }
            else
            {
                // A dot already at zero is not faded further, and one that reaches zero in this
                // step is removed in the same pass. No invisible dots stay behind from this
                // branch.
                if (pxDot->m_fAlpha > 0.0f)
                    pxDot->FadeIconAlpha();
                if (pxDot->m_fAlpha <= 0.0f)
                    RemoveNode(m_xHeightDifferenceDots, pxNode);
            }
        }
        pxNode = pxNext;
    }
    BuildHeightDifferenceList();
}

// -- Vehicles and players -----------------------------------------------------------------

ZT_MapDot* ZT_Actor_Map::NewVehicleDot(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& rxPosition)
{
    // Every vehicle starts from a plain dot; only the aimed type is altered afterwards.
    // BuildVehicleList and UpdateVehicleList both create their dots here, so they come out alike.
    ZT_MapDot* const pxDot = NewFixedDot(rxVehicle.GetGuid(), FindAppropriateVehicleIcon(rxVehicle), rxPosition.x, rxPosition.z);
    if (rxVehicle.GetVehicleType() == kuVehicleTypeAimed)
    {
        pxDot->m_xDirection = ZT_Actor_Map_Neighbours::Get().GetVehicleAimDirection(rxVehicle);
        // Clearing this flag does more than allow turning: RefreshVehicleDot reads it to decide
        // whether to fetch the aim direction again, so the vehicle type need not be asked each
        // frame.
        pxDot->m_bFixedOrientation = false;
    }
    return pxDot;
}

void ZT_Actor_Map::RefreshVehicleDot(ZT_MapDot& rxDot, ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Vector_3 const& rxPosition,
                                     Tolva_Vector_3 const& rxPlayer)
{
    // Called only for a vehicle that has just passed its validity test, so the dot is marked valid
    // without asking again.
    rxDot.m_bValid = true;
    rxDot.m_xWorldPos = Ground(rxPosition);
    if (!rxDot.m_bFixedOrientation)
        rxDot.m_xDirection = ZT_Actor_Map_Neighbours::Get().GetVehicleAimDirection(rxVehicle);
    // The icon is chosen again on each refresh, so it follows changes in the vehicle's state.
    rxDot.m_eIcon = FindAppropriateVehicleIcon(rxVehicle);
    // Must be set before the alpha, which is calculated from it.
    rxDot.m_bTagged = IsTagged(rxVehicle);
    rxDot.m_fAlpha = CalculateIconAlpha(rxPlayer, rxPosition, rxDot.m_bTagged);
}

// Adds the missing vehicles without touching the dots already listed. UpdateVehicleList does not
// call this; it finds new vehicles in its own walk.
void ZT_Actor_Map::BuildVehicleList()
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    if (!pxPlayer)
        return;
    Tolva_Vector_3 const xPlayer = pxPlayer->GetCurrentPosition();
    // The listed guids, sorted once: every vehicle of the level is looked up.
    m_xGuidScratch.clear();
    for (ZT_MapDot const* pxDot : m_xVehicleDots)
        if (pxDot)
            m_xGuidScratch.push_back(pxDot->m_uGuid);
    // binary_search below needs this order. Dots with guids 9, 4 and 7 become 4, 7, 9, and each
    // vehicle then costs a few comparisons instead of a walk over the dots.
    std::sort(m_xGuidScratch.begin(), m_xGuidScratch.end());
    // A listed vehicle is passed over before its (dearer) validity test.
    ForEachVehicle([&](ZT_ClientEntity_Vehicle& rxVehicle) {
        // The guids are those listed before the walk began. Dots pushed during the walk are not in
        // the scratch list, which is enough as long as a vehicle is met once.
        if (std::binary_search(m_xGuidScratch.begin(), m_xGuidScratch.end(), rxVehicle.GetGuid()))
            return;
        if (Tolva_Vector_3 const* const pxPosition = FindValidVehiclePosition(&rxVehicle, xPlayer))
            m_xVehicleDots.PushFront(NewVehicleDot(rxVehicle, *pxPosition));
    });
}

// One walk over the vehicles refreshes the listed dots and lists the new
// ones: a listed dot whose vehicle is invalid, or was not walked (gone or
// destroyed), fades; a valid vehicle without a dot gets one at the front, in
// walk order.
void ZT_Actor_Map::UpdateVehicleList()
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    if (!pxPlayer)
        return;
    // Copied once, so every vehicle in this pass is measured from the same player position.
    Tolva_Vector_3 const xPlayer = pxPlayer->GetCurrentPosition();
    // A member kept between calls so its storage can be reused. It holds node pointers from this
    // list, which are valid only within this call, so it has to be cleared before it is filled.
    m_xListedScratch.clear();
    for (DotList::Node* pxNode = m_xVehicleDots.GetHead(); pxNode; pxNode = m_xVehicleDots.GetNext(pxNode))
        if (pxNode->m_xData)
            m_xListedScratch.push_back(ListedDot{pxNode->m_xData->m_uGuid, pxNode, false});
    // Orders by guid alone, and serves both the sort and the lower_bound look-up; the two must
    // agree.
    auto const ByGuid = [](ListedDot const& rxA, ListedDot const& rxB) { return rxA.m_uGuid < rxB.m_uGuid; };
    std::sort(m_xListedScratch.begin(), m_xListedScratch.end(), ByGuid);
    ForEachVehicle([&](ZT_ClientEntity_Vehicle& rxVehicle) {
        Tolva_Vector_3 const* const pxPosition = FindValidVehiclePosition(&rxVehicle, xPlayer);
        unsigned int const uGuid = rxVehicle.GetGuid();
        // With listed guids 4, 7, 7 and 9, looking up 7 lands on the first 7 and looking up 8
        // lands on 9. Looking up 10 gives the end. The guid comparison that follows is what tells
        // a hit from a neighbour.
        auto xIt = std::lower_bound(m_xListedScratch.begin(), m_xListedScratch.end(), ListedDot{uGuid, nullptr, false}, ByGuid);
        if (xIt == m_xListedScratch.end() || xIt->m_uGuid != uGuid)
        {
            // An invalid vehicle without a dot is ignored. A new dot goes to the front of the
            // list, which does not disturb the saved node pointers.
            if (pxPosition)
                m_xVehicleDots.PushFront(NewVehicleDot(rxVehicle, *pxPosition));
            return;
        }
        // Runs over equal guids, so if a vehicle had more than one dot all of them would be
        // handled and none mistaken for unseen.
        for (; xIt != m_xListedScratch.end() && xIt->m_uGuid == uGuid; ++xIt)
        {
            // Set for invalid vehicles too. Otherwise the last loop would pass the same node to
            // FadeOrRemove again, after it may already have been removed.
            xIt->m_bSeen = true;
            if (pxPosition)
                RefreshVehicleDot(*xIt->m_pxNode->m_xData, rxVehicle, *pxPosition, xPlayer);
            else
                FadeOrRemove(m_xVehicleDots, xIt->m_pxNode);
        }
    });
    // Only dots whose vehicle did not turn up in the walk are left unmarked. Each node has one
    // entry here, so a removal does not affect the entries that follow.
    for (ListedDot const& rxListed : m_xListedScratch)
        if (!rxListed.m_bSeen)
            FadeOrRemove(m_xVehicleDots, rxListed.m_pxNode);
}

// Walks the player infos but keys each dot by the guid of the actor the player controls. A player
// without an actor gets no dot until one exists.
void ZT_Actor_Map::BuildPlayerList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    ZT_ClientEntity_PlayerInfo const* const pxLocal = rxNeighbours.GetLocalPlayerInfo();
    bool const bTeams = rxNeighbours.IsTeamBasedMode();
    ForEach(ZT_ClientEntity_PlayerInfo::s_xList, [&](ZT_ClientEntity_PlayerInfo const& rxInfo) {
        ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(rxInfo.GetPuppetGuid());
        if (!pxActor || !IsValidPlayer(pxActor) || !IsNewEntry(pxActor->GetGuid(), m_xPlayerDots))
            return;
        Tolva_Vector_3 const& rxPosition = pxActor->GetCurrentPosition();
        ZT_MapDot* const pxDot =
            NewFixedDot(pxActor->GetGuid(), FindAppropriatePlayerIcon(&rxInfo, pxActor), rxPosition.x, rxPosition.z);
        // Player dots turn with their actor. The cleared flag makes the update fetch the heading
        // again each frame.
        pxDot->m_xDirection = Heading(*pxActor);
        pxDot->m_bFixedOrientation = false;
        // In team modes, players of another team go to the back of the list and the local player's
        // team to the front. Without teams, or with no local player info to compare against,
        // everyone goes to the front.
        if (bTeams && pxLocal && rxInfo.GetMultiplayerTeam() != pxLocal->GetMultiplayerTeam())
            m_xPlayerDots.PushBack(pxDot);
        else
            m_xPlayerDots.PushFront(pxDot);
    });
}

void ZT_Actor_Map::UpdatePlayerList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (DotList::Node* pxNode = m_xPlayerDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xPlayerDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid);
            // The dot holds only the actor's guid, so the player info is found by way of the
            // actor. Both are needed: the info takes part in the choice of icon.
            ZT_ClientEntity_PlayerInfo const* const pxInfo = rxNeighbours.GetPlayerInfoOfActor(pxActor);
            if (pxActor && pxInfo && IsValidPlayer(pxActor))
            {
                pxDot->m_bValid = true;
                pxDot->m_xWorldPos = Ground(pxActor->GetCurrentPosition());
                // Asks the dot rather than the player, so a dot given a fixed orientation would
                // keep the direction it was built with.
                if (!pxDot->m_bFixedOrientation)
                    pxDot->m_xDirection = Heading(*pxActor);
                pxDot->m_bTagged = IsTagged(*pxActor);
                pxDot->m_eIcon = FindAppropriatePlayerIcon(pxInfo, pxActor);
            }
            else
                FadeOrRemove(m_xPlayerDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildPlayerList();
}

// -- Markers, crates, boxes, traps, posts -------------------------------------------------

namespace ZT_Actor_Map_Kinds_Local
{
namespace
{
// Active, and not hidden from the map by its ninth create flag.
bool IsDottedOverwatchMarker(ZT_ClientEntity_OverwatchMarker const& rxMarker)
{
    // BuildOverwatchList uses this full test, while the update asks only for the active state, so
    // the create flag matters when a dot is made and not afterwards.
    return rxMarker.IsEntityActive() && !rxMarker.GetKinds().abKindFlags[8];
}
}  // namespace
}  // namespace ZT_Actor_Map_Kinds_Local

void ZT_Actor_Map::BuildOverwatchList()
{
    ForEach(ZT_ClientEntity_OverwatchMarker::GetList(), [&](ZT_ClientEntity_OverwatchMarker const& rxMarker) {
        if (!IsDottedOverwatchMarker(rxMarker) || !IsNewEntry(rxMarker.GetGuid(), m_xOverwatchDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxMarker.GetPosition();
        // Position and icon are set here once; the update leaves both as they are.
        m_xOverwatchDots.PushFront(NewFixedDot(rxMarker.GetGuid(), FindAppropriateOverwatchIcon(&rxMarker), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateOverwatchList()
{
    for (DotList::Node* pxNode = m_xOverwatchDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xOverwatchDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_OverwatchMarker const* const pxMarker =
                ZT_ClientEntity_OverwatchMarker::GetList().FindEntity(pxDot->m_uGuid, true);
            // These dots go at once, with no fade, as soon as the marker is missing or inactive.
            if (!pxMarker || !pxMarker->IsEntityActive())
                RemoveNode(m_xOverwatchDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildOverwatchList();
}

bool ZT_Actor_Map::IsValidHeavyUnit(ZT_ClientEntity_PhysicalObject const* pxObject) const
{
    // Outside survival mode no object qualifies, so the next update removes every heavy unit dot
    // and the build adds none.
    if (!pxObject || !ZT_Actor_Map_Neighbours::Get().IsSurvivalMode())
        return false;
    // The const_cast is there only because AsVehicle takes a plain pointer; the vehicle is read
    // and not changed. A vehicle is decided entirely by whether it is destroyed and does not go on
    // to the carrier test.
    if (auto const* const pxVehicle = AsVehicle(const_cast<ZT_ClientEntity_PhysicalObject*>(pxObject)))
        return !pxVehicle->IsDestroyed();
    // Reached only for objects that are not vehicles. Being an AI actor is tested first, so the
    // carrier question is put to actors alone.
    return pxObject->IsAIActor() && ZT_Actor_Map_Neighbours::Get().IsHeavyWeaponCarrier(*pxObject);
}

void ZT_Actor_Map::BuildHeavyUnitList()
{
    Tolva_Classified_List<ZT_ClientEntity_PhysicalObject>& rxList = ZT_ClientEntity_PhysicalObject::GetList();
    // The walk sits between StartIteration and FinishIteration. The loop body leaves an object
    // with continue and has no return, so the closing call is always reached; an early exit added
    // here would have to make that call too.
    rxList.StartIteration();
    for (Tolva_Classified_List_It<ZT_ClientEntity_PhysicalObject> xIt(rxList, true); xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_PhysicalObject const& rxObject = *xIt.GetCurrent();
        // Validity is tested before the duplicate test, so the many objects that are not heavy
        // units never cause a search of the dot list.
        if (!IsValidHeavyUnit(&rxObject) || !IsNewEntry(rxObject.GetGuid(), m_xHeavyUnitDots))
            continue;
        Tolva_Vector_3 const& rxPosition = rxObject.GetCurrentPosition();
        m_xHeavyUnitDots.PushFront(NewFixedDot(rxObject.GetGuid(), FindAppropriateHeavyUnitIcon(), rxPosition.x, rxPosition.z));
    }
    rxList.FinishIteration();
}

void ZT_Actor_Map::UpdateHeavyUnitList()
{
    for (DotList::Node* pxNode = m_xHeavyUnitDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xHeavyUnitDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_PhysicalObject const* const pxObject =
                ZT_ClientEntity_PhysicalObject::GetList().FindEntity(pxDot->m_uGuid, true);
            // The same test as in the build, so a destroyed vehicle or an actor that no longer
            // qualifies loses its dot in this pass.
            if (pxObject && IsValidHeavyUnit(pxObject))
            {
                pxDot->m_xWorldPos = Ground(pxObject->GetCurrentPosition());
                if (!pxDot->m_bFixedOrientation)
                    pxDot->m_xDirection = Heading(*pxObject);
            }
            else
                RemoveNode(m_xHeavyUnitDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildHeavyUnitList();
}

void ZT_Actor_Map::BuildKillZoneList()
{
    ForEach(ZT_ClientEntity_KillZone::GetList(), [&](ZT_ClientEntity_KillZone const& rxZone) {
        if (!rxZone.IsEntityActive() || !IsNewEntry(rxZone.GetGuid(), m_xKillZoneDots))
            return;
        // A kill zone's position comes from its parameters and is read once. The update does not
        // move the dot, only removes it when the zone is gone or inactive.
        Tolva_Vector_3 const& rxPosition = rxZone.GetParams().xPosition;
        m_xKillZoneDots.PushFront(NewFixedDot(rxZone.GetGuid(), FindAppropriateKillZoneIcon(), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateKillZoneList()
{
    for (DotList::Node* pxNode = m_xKillZoneDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xKillZoneDots.GetNext(pxNode);
        if (ZT_MapDot const* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_KillZone const* const pxZone = ZT_ClientEntity_KillZone::GetList().FindEntity(pxDot->m_uGuid, true);
            if (!pxZone || !pxZone->IsEntityActive())
                RemoveNode(m_xKillZoneDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildKillZoneList();
}

void ZT_Actor_Map::BuildSoundMaskerList()
{
    ForEach(ZT_ClientEntity_ObjectiveMarker::GetList(), [&](ZT_ClientEntity_ObjectiveMarker const& rxMarker) {
        // Sound maskers are objective markers with this presentation flag. They have their own dot
        // list, so the duplicate test does not see objective dots and one marker can have a dot in
        // both.
        if (!rxMarker.IsEntityActive() || !rxMarker.GetPresentation().bSoundMasker ||
            !IsNewEntry(rxMarker.GetGuid(), m_xSoundMaskerDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxMarker.GetCurrentPosition();
        m_xSoundMaskerDots.PushFront(NewFixedDot(rxMarker.GetGuid(), kuSoundMaskerIcon, rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateSoundMaskerList()
{
    for (DotList::Node* pxNode = m_xSoundMaskerDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xSoundMaskerDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_ObjectiveMarker const* const pxMarker =
                ZT_ClientEntity_ObjectiveMarker::GetList().FindEntity(pxDot->m_uGuid, true);
            // The flag is asked again along with the active state, so a marker that stops being a
            // masker loses its dot even though it still exists.
            if (pxMarker && pxMarker->IsEntityActive() && pxMarker->GetPresentation().bSoundMasker)
                pxDot->m_xWorldPos = Ground(pxMarker->GetCurrentPosition());
            else
                RemoveNode(m_xSoundMaskerDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildSoundMaskerList();
}

void ZT_Actor_Map::BuildAmmoCrateList()
{
    ForEach(ZT_ClientEntity_AmmoCrate::GetList(), [&](ZT_ClientEntity_AmmoCrate const& rxCrate) {
        // The crate's icon is chosen when its dot is made; later updates change only the position.
        if (!IsValidAmmoCrate(&rxCrate) || !IsNewEntry(rxCrate.GetGuid(), m_xAmmoCrateDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxCrate.GetCurrentPosition();
        m_xAmmoCrateDots.PushFront(NewFixedDot(rxCrate.GetGuid(), FindAppropriateAmmoCrateIcon(rxCrate), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateAmmoCrateList()
{
    for (DotList::Node* pxNode = m_xAmmoCrateDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xAmmoCrateDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_AmmoCrate const* const pxCrate = ZT_ClientEntity_AmmoCrate::Find(pxDot->m_uGuid);
            // Build and update share one validity test. If they differed, a crate that passed only
            // the build's test would have its dot removed and made again on every update.
            if (pxCrate && IsValidAmmoCrate(pxCrate))
                pxDot->m_xWorldPos = Ground(pxCrate->GetCurrentPosition());
            else
                RemoveNode(m_xAmmoCrateDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildAmmoCrateList();
}

void ZT_Actor_Map::BuildSnuffBoxList()
{
    ForEach(ZT_ClientEntity_SnuffBox::GetList(), [&](ZT_ClientEntity_SnuffBox const& rxBox) {
        // Any active box gets a dot, however faint. How visible it is comes from the alpha set in
        // the update.
        if (!rxBox.IsEntityActive() || !IsNewEntry(rxBox.GetGuid(), m_xSnuffBoxDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxBox.GetCurrentPosition();
        m_xSnuffBoxDots.PushFront(NewFixedDot(rxBox.GetGuid(), FindAppropriateSnuffBoxIcon(rxBox), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateSnuffBoxList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (DotList::Node* pxNode = m_xSnuffBoxDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xSnuffBoxDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_SnuffBox const* const pxBox = ZT_ClientEntity_SnuffBox::Find(pxDot->m_uGuid);
            if (pxBox && pxBox->IsEntityActive())
            {
                pxDot->m_xWorldPos = Ground(pxBox->GetCurrentPosition());
                // The alpha is taken from the neighbours each frame and is not worked out from
                // distance here. A box can thus stay listed with an alpha of zero.
                pxDot->m_fAlpha = rxNeighbours.GetSnuffBoxIconAlpha(*pxBox);
                pxDot->m_eIcon = FindAppropriateSnuffBoxIcon(*pxBox);
                // Only for dots with an edge indicator: the tag follows visibility, so an alpha of
                // 0.3 sets it and an alpha of 0 clears it.
                if (pxDot->m_pxEdgeIndicator)
                    pxDot->m_bTagged = pxDot->m_fAlpha > 0.0f;
            }
            else
                RemoveNode(m_xSnuffBoxDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildSnuffBoxList();
}

void ZT_Actor_Map::BuildEnvironmentTagList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    unsigned int uTarget = 0;
    Tolva_Vector_3 xPosition;
    // The index runs until GetEnvironmentTag returns false, which marks the end. The target and
    // position are filled in by that call, so they are used only after it has returned true.
    for (unsigned int u = 0; rxNeighbours.GetEnvironmentTag(u, uTarget, xPosition); ++u)
        if (IsNewEntry(uTarget, m_xEnvironmentTagDots))
            m_xEnvironmentTagDots.PushFront(
                NewFixedDot(uTarget, FindAppropriateEnvironmentTagIcon(uTarget == kuLocalEnvironmentTag), xPosition.x, xPosition.z));
}

void ZT_Actor_Map::UpdateEnvironmentTagList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (DotList::Node* pxNode = m_xEnvironmentTagDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xEnvironmentTagDots.GetNext(pxNode);
        // The dot's guid is the tag's target, so one question about that target decides whether
        // the dot stays.
        if (ZT_MapDot* const pxDot = pxNode->m_xData; pxDot && !rxNeighbours.HasEnvironmentTag(pxDot->m_uGuid))
            RemoveNode(m_xEnvironmentTagDots, pxNode);
        pxNode = pxNext;
    }
    BuildEnvironmentTagList();
}

// -- Player sounds ------------------------------------------------------------------------

void ZT_Actor_Map::BuildPlayerSoundsList()
{
    // Both the player's actor and the sound registry are needed. Without either, no dot is added
    // and the counter keeps its value.
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    Kovo_Sound_Registry const* const pxRegistry = ZT_Actor_Map_Neighbours::Get().GetSoundRegistry();
    if (!pxPlayer || !pxRegistry)
        return;
    for (Kovo_Sound_Registry::Entry const& rxEntry : pxRegistry->GetEntries())
    {
        // Only sounds owned by the local player's actor are shown.
        if (rxEntry.m_uOwnerGuid != pxPlayer->GetGuid())
            continue;
        // Three ways out: break goes on to make a dot, continue in the default case passes over
        // the entry, and return ends the whole call.
        switch (rxEntry.m_uKind)
        {
        case 2:
        case 65538:
            break;
        case 1:
        case 65536:
        case 65556:
        case 65557:
        case 65558:
            // These kinds are thinned out to one in three. The first and second such entries met
            // raise the counter to 1 and 2 and end the call, leaving any later entries for another
            // one. The third resets it to 0 and gets a dot. The counter is a member, so the count
            // carries over from call to call.
            if (m_uPlayerSoundCounter < 2)
            {
                ++m_uPlayerSoundCounter;
                return;
            }
            m_uPlayerSoundCounter = 0;
            break;
        default:
            continue;
        }
        ZT_SoundMapDot* const pxDot = CreateSoundMapDot();
        // All sound dots carry the player's guid, so it cannot tell them apart. There is no
        // duplicate test here, and several sounds can be listed at the same time.
        pxDot->m_uGuid = pxPlayer->GetGuid();
        pxDot->m_xWorldPos = Ground(rxEntry.m_xPosition);
        pxDot->m_xDirection = Tolva_Vector_2(0.0f, 1.0f);
        pxDot->m_bFixedOrientation = true;
        pxDot->m_eIcon = FindAppropriatePlayerSoundIcon();
        pxDot->m_fRadius = rxEntry.m_fRadius;
        // Both start at the same value, so the fraction the update uses as alpha begins at 1 and
        // falls from there.
        pxDot->m_fTimeRemaining = pxDot->m_fDuration = rxEntry.m_fTimeLeft;
        m_xPlayerSoundDots.PushBack(pxDot);
    }
}

// Ages each dot by one step, then adds new ones. A new dot therefore loses no time in the call
// that creates it.
void ZT_Actor_Map::UpdatePlayerSoundsList()
{
    float const fStep = Tolva_Timers::GetGameTime();
    for (DotList::Node* pxNode = m_xPlayerSoundDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xPlayerSoundDots.GetNext(pxNode);
        if (auto* const pxDot = static_cast<ZT_SoundMapDot*>(pxNode->m_xData))
        {
            pxDot->m_fTimeRemaining -= fStep;
            // Strictly below zero, so a dot with exactly zero left stays for one more step with an
            // alpha of 0.
            if (pxDot->m_fTimeRemaining < 0.0f)
                RemoveNode(m_xPlayerSoundDots, pxNode);
            else
            {
                // A sound of no duration is over at once rather than 0/0.
                float const fAlpha = pxDot->m_fDuration > 0.0f ? pxDot->m_fTimeRemaining / pxDot->m_fDuration : 0.0f;
                // The alpha is the share of time left: 0.5 left of a duration of 2 gives 0.25. The
                // clamp keeps it within 0 to 1.
                pxDot->m_fAlpha = fAlpha < 0.0f ? 0.0f : fAlpha > 1.0f ? 1.0f : fAlpha;
            }
        }
        pxNode = pxNext;
    }
    BuildPlayerSoundsList();
}

// -- Traps, containers, command posts, flags ----------------------------------------------

void ZT_Actor_Map::BuildTrapList()
{
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Actor_Map_Neighbours::Get().GetLocalPlayerActor();
    // The player is needed because the trap's icon is chosen in relation to them. UpdateTrapList
    // does not ask for the player itself, so old trap dots are still removed when there is none.
    if (!pxPlayer)
        return;
    ForEach(ZT_ClientEntity_Trap::GetList(), [&](ZT_ClientEntity_Trap const& rxTrap) {
        // Being tagged is the only condition for a trap; the update removes the dot as soon as the
        // tag is lost.
        if (!IsTagged(rxTrap) || !IsNewEntry(rxTrap.GetGuid(), m_xTrapDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxTrap.GetCurrentPosition();
        m_xTrapDots.PushFront(NewFixedDot(rxTrap.GetGuid(), FindAppropriateTrapIcon(rxTrap, *pxPlayer), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateTrapList()
{
    for (DotList::Node* pxNode = m_xTrapDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xTrapDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(pxDot->m_uGuid);
            if (!pxTrap || !IsTagged(*pxTrap))
                RemoveNode(m_xTrapDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildTrapList();
}

void ZT_Actor_Map::BuildContainerDotList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    // Walks the guids of tagged containers instead of all containers. A guid can outlast its
    // container, so Find may return null and has to be checked.
    for (unsigned int const uGuid : ZT_ClientEntity_Container::GetTaggedList())
    {
        ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid);
        // Being on the tagged list is not enough: the container must also count as a tagged
        // explosive. The update asks the same question to keep the dot.
        if (!pxContainer || !rxNeighbours.IsTaggedExplosive(*pxContainer) || !IsNewEntry(uGuid, m_xContainerDots))
            continue;
        Tolva_Vector_3 const& rxPosition = pxContainer->GetCurrentPosition();
        m_xContainerDots.PushFront(NewFixedDot(uGuid, FindAppropriateContainerIcon(pxContainer), rxPosition.x, rxPosition.z));
    }
}

void ZT_Actor_Map::UpdateContainerDotList()
{
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    for (DotList::Node* pxNode = m_xContainerDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xContainerDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(pxDot->m_uGuid);
            // Removal is decided before the kind is asked, so the pointer is known to be good in
            // the branch below. Containers of other kinds keep the position they were built with.
            if (!pxContainer || !rxNeighbours.IsTaggedExplosive(*pxContainer))
                RemoveNode(m_xContainerDots, pxNode);
            else if (rxNeighbours.GetContainerKind(*pxContainer) == kuContainerKindPlane)
                pxDot->m_xWorldPos = Ground(pxContainer->GetCurrentPosition());
        }
        pxNode = pxNext;
    }
    BuildContainerDotList();
}

void ZT_Actor_Map::BuildCommandPostDotList()
{
    ForEach(ZT_ClientEntity_CommandPostVolume::GetList(), [&](ZT_ClientEntity_CommandPostVolume const& rxVolume) {
        // The state is compared as a signed int, so the unsigned constant is cast to match. The
        // null-free cheap tests come before the search for an existing dot.
        if (!rxVolume.IsEntityActive() || rxVolume.GetState() == static_cast<int>(kuCommandPostGone) ||
            !IsNewEntry(rxVolume.GetGuid(), m_xCommandPostDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxVolume.GetPosition();
        m_xCommandPostDots.PushFront(
            NewFixedDot(rxVolume.GetGuid(), FindAppropriateCommandPostIcon(rxVolume), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateCommandPostDotList()
{
    for (DotList::Node* pxNode = m_xCommandPostDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xCommandPostDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_CommandPostVolume const* const pxVolume =
                ZT_ClientEntity_CommandPostVolume::GetList().FindEntity(pxDot->m_uGuid, true);
            // A post changes its icon as its state changes but is not moved: the position was set
            // when the dot was built.
            if (pxVolume && pxVolume->IsEntityActive() && pxVolume->GetState() != static_cast<int>(kuCommandPostGone))
                pxDot->m_eIcon = FindAppropriateCommandPostIcon(*pxVolume);
            else
                RemoveNode(m_xCommandPostDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildCommandPostDotList();
}

// Lists the missions of the chosen modes up to the player's progress. It makes no duplicate test,
// and its dots have no guid to test by, so calling it again on a filled list would add every
// mission a second time.
void ZT_Actor_Map::BuildMissionList()
{
    // With neither mode flag set, first and last are both the campaign and the loop below runs
    // once.
    unsigned int uFirst = GAMEMODE_CAMPAIGN, uLast = GAMEMODE_CAMPAIGN;
    // The co-op flag is asked first and wins if both are set. Each range relies on the mode
    // constants between its two ends being consecutive and belonging to that group.
    if (m_bMissionsCoopModes)
    {
        uFirst = GAMEMODE_SURVIVAL;
        uLast = GAMEMODE_OVERWATCH;
    }
    else if (m_bMissionsVersusModes)
    {
        uFirst = GAMEMODE_TEAM_DEATHMATCH;
        uLast = GAMEMODE_RIFLE_VS_MG;
    }
    // Progress is the campaign's, whichever modes are shown.
    int const iFurthest = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetFurthestMissionIndex(GAMEMODE_CAMPAIGN);
    // The last mode is included. A mode without an active level filter is passed over and the rest
    // are still listed.
    for (unsigned int uMode = uFirst; uMode <= uLast; ++uMode)
    {
        ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(uMode);
        if (!pxFilter)
            continue;
        for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
        {
            // Made signed to match iFurthest. If that were negative, a comparison as unsigned
            // would turn it into a huge number and let every level through.
            int const iIndex = static_cast<int>(u);
            if (iIndex > iFurthest)
                continue;
            Tolva_Vector_2 xMapPosition;
            ZT_Levels_BP_Wrapper(pxFilter->GetLevel(u)).GetMapPosition(xMapPosition);
            // With iFurthest at 3, levels 0 to 2 pass 2 to the icon finder, level 3 passes 1, and
            // level 4 onwards is not listed. The map position's y is negated to serve as the dot's
            // second coordinate.
            m_xMissionDots.PushFront(NewFixedDot(ZT_MapDot::kuNoGuid, FindAppropriateMissionIcon(iIndex < iFurthest ? 2 : 1),
                                                 xMapPosition.x, -xMapPosition.y));
        }
    }
}
namespace ZT_Actor_Map_Kinds_Local
{
namespace
{
// The pickup kind that IsShownFlag accepts; a pickup of another kind gets no dot even if it
// appears in the flag list.
constexpr unsigned int kuFlagPickupKind = 6;

bool IsShownFlag(ZT_ClientEntity_Pickup const& rxPickup)
{
    // Used by both the build and the update, so a flag that becomes hidden or inactive loses its
    // dot and does not get it back until it is shown again.
    return rxPickup.GetKind() == kuFlagPickupKind && rxPickup.IsEntityActive() && !rxPickup.IsHidden();
}

// An actor has two flag slots, and either one being filled is enough.
bool CarriesFlag(ZT_ClientEntity_Actor const& rxActor) { return rxActor.GetCarriedFlag(0) || rxActor.GetCarriedFlag(1); }
}  // namespace
}  // namespace ZT_Actor_Map_Kinds_Local

void ZT_Actor_Map::BuildFlagDotList()
{
    // The flags lying about (at home or dropped), then those carried.
    ForEach(ZT_ClientEntity_Pickup::GetFlagList(), [&](ZT_ClientEntity_Pickup const& rxPickup) {
        if (!IsShownFlag(rxPickup) || !IsNewEntry(rxPickup.GetGuid(), m_xFlagDots))
            return;
        Tolva_Vector_3 const& rxPosition = rxPickup.GetCurrentPosition();
        // The second argument is true when the at-home bit is clear, meaning the flag is away from
        // its base. The third is false here because this flag is not being carried.
        unsigned int const uIcon = FindAppropriateFlagMarker(static_cast<ZT_TEAM>(rxPickup.GetTeam()),
                                                             (rxPickup.GetStateBits() & ZT_ClientEntity_Pickup::kusStateFlagAtHome) == 0, false);
        m_xFlagDots.PushFront(NewFixedDot(rxPickup.GetGuid(), uIcon, rxPosition.x, rxPosition.z));
    });
    ZT_Actor_Map_Neighbours const& rxNeighbours = ZT_Actor_Map_Neighbours::Get();
    ZT_ClientEntity_Actor const* const pxLocal = rxNeighbours.GetLocalPlayerActor();
    ForEach(ZT_ClientEntity_Actor::GetList(), [&](ZT_ClientEntity_Actor const& rxActor) {
        // The local player is left out, so carrying a flag does not put a flag dot on oneself. The
        // duplicate test uses the actor's guid, which shares this list with the guids of pickups.
        if (&rxActor == pxLocal || !CarriesFlag(rxActor) || !rxActor.IsEntityActive() || !IsNewEntry(rxActor.GetGuid(), m_xFlagDots))
            return;
        ZT_ClientEntity_PlayerInfo const* const pxInfo = rxNeighbours.GetPlayerInfoOfActor(&rxActor);
        if (!pxInfo)
            return;
        Tolva_Vector_3 const& rxPosition = rxActor.GetCurrentPosition();
        // A carrier shows the other team's flag.
        ZT_TEAM const eTeam = static_cast<ZT_TEAM>(pxInfo->GetMultiplayerTeam() == 0 ? 1 : 0);
        m_xFlagDots.PushFront(NewFixedDot(rxActor.GetGuid(), FindAppropriateFlagMarker(eTeam, false, true), rxPosition.x, rxPosition.z));
    });
}

void ZT_Actor_Map::UpdateFlagDotList()
{
    for (DotList::Node* pxNode = m_xFlagDots.GetHead(); pxNode;)
    {
        DotList::Node* const pxNext = m_xFlagDots.GetNext(pxNode);
        if (ZT_MapDot* const pxDot = pxNode->m_xData)
        {
            ZT_ClientEntity_Pickup const* const pxPickup = ZT_ClientEntity_Pickup::GetFlagList().FindEntity(pxDot->m_uGuid, true);
            // One list holds both pickup and actor guids, so the pickup is looked up first and the
            // actor only if that fails. A pickup that exists but is not shown leaves the actor
            // null, and its dot is removed.
            ZT_ClientEntity_Actor const* const pxActor = pxPickup ? nullptr : ZT_ClientEntity_Actor::FindActor(pxDot->m_uGuid);
            if (pxPickup && IsShownFlag(*pxPickup))
            {
                // A lying flag has its icon chosen again each time, so leaving or returning to its
                // base shows at once. A carrier's dot has only its position refreshed.
                pxDot->m_eIcon = FindAppropriateFlagMarker(static_cast<ZT_TEAM>(pxPickup->GetTeam()),
                                                           (pxPickup->GetStateBits() & ZT_ClientEntity_Pickup::kusStateFlagAtHome) == 0, false);
                pxDot->m_xWorldPos = Ground(pxPickup->GetCurrentPosition());
            }
            else if (pxActor && pxActor->IsEntityActive() && CarriesFlag(*pxActor))
                pxDot->m_xWorldPos = Ground(pxActor->GetCurrentPosition());
            else
                RemoveNode(m_xFlagDots, pxNode);
        }
        pxNode = pxNext;
    }
    BuildFlagDotList();
}
void ZT_Actor_Map::BuildFlagBaseDotList()
{
    ForEach(ZT_ClientEntity_ControlledZone::GetList(), [&](ZT_ClientEntity_ControlledZone const& rxZone) {
        if (!rxZone.IsEntityActive() || !IsNewEntry(rxZone.GetGuid(), m_xFlagBaseDots))
            return;
        // The zone's position is read once, when the base first gets its dot. Only active zones
        // are added, but a zone that goes inactive later keeps its dot.
        Tolva_Vector_3 const& rxPosition = rxZone.GetParams().xPosition;
        m_xFlagBaseDots.PushFront(NewFixedDot(rxZone.GetGuid(), FindAppropriateFlagBaseMarker(static_cast<ZT_TEAM>(rxZone.GetControllingTeam())),
                                              rxPosition.x, rxPosition.z));
    });
}

// Bases are kept: only their icon follows the zone's team while it exists.
void ZT_Actor_Map::UpdateFlagBaseDotList()
{
    // Nothing is removed in this loop, so the step to the next node can stay in the loop header.
    // Bases are not built here either; BuildFlagBaseDotList has to be called separately.
    for (DotList::Node* pxNode = m_xFlagBaseDots.GetHead(); pxNode; pxNode = m_xFlagBaseDots.GetNext(pxNode))
    {
        ZT_MapDot* const pxDot = pxNode->m_xData;
        if (!pxDot)
            continue;
        // When the zone is not found, the dot keeps its last icon.
        if (ZT_ClientEntity_ControlledZone const* const pxZone = ZT_ClientEntity_ControlledZone::GetList().FindEntity(pxDot->m_uGuid, true))
            pxDot->m_eIcon = FindAppropriateFlagBaseMarker(static_cast<ZT_TEAM>(pxZone->GetControllingTeam()));
    }
}

unsigned int ZT_Actor_Map::OverwatchFlagIcon(ZT_ClientEntity_OverwatchMarker const* pxMarker)
{
    // Zero stands for "no flag icon", both for a null marker and for one with none of the listed
    // flags set.
    if (!pxMarker)
        return 0;
    // The first create flag that is set, in this order (fifth, sixth,
    // seventh, first, eighth).
    struct FlagIcon
    {
        unsigned int m_uFlag, m_uIcon;
    };
    // The order of the rows is the priority. A marker with flags 0 and 4 set gives 252, because
    // the row for 4 comes before the row for 0. Moving a row changes which icon wins.
    static constexpr FlagIcon kaxOrder[] = {{4, 252}, {5, 251}, {6, 260}, {0, 255}, {7, 253}};
    for (FlagIcon const& rxEntry : kaxOrder)
        if (pxMarker->GetKinds().abKindFlags[rxEntry.m_uFlag])
            return rxEntry.m_uIcon;
    return 0;
}

// The awareness neighbours' default answers from the game's own entities:
// the client actors, vehicles, tagged containers and traps and their facts,
// the local player's actor and its HUD handler, the difficulty's HUD
// switches, the game mode, the clocks, the current camera (its frustum and
// projection), the engine's line test, the HUD's AI flags and what holds
// the screen.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Awareness_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <cmath>

namespace ZT_HUD_Awareness_WorldAnswersLocal
{
namespace
{
using N = ZT_HUD_Awareness_Neighbours;
// Physical objects and containers name their tag marker by different hashes. ReadObject uses this
// one, GetContainer the next, and they are not interchangeable.
constexpr unsigned int kuTagMarker = 0x0BCAF07Fu;
constexpr unsigned int kuContainerTagMarker = 0x9382B854u; // "TagMarker"
constexpr unsigned int kuThroughOptic = 3;
constexpr unsigned int kuBinocularsCategory = 1;
// How far above the given point ProjectedHeight sets its second point, along world y.
constexpr float kfRaise = 2.0f;

// The physical object's facts every kind shares.
void ReadObject(ZT_ClientEntity_PhysicalObject const& rxObject, N::Target& rx)
{
    rx.uEnemyType = rxObject.GetEnemyType();
    // Destroyed objects count as inactive as well, so a target can be found and still have bActive
    // false.
    rx.bActive = rxObject.IsEntityActive() && !rxObject.IsDestroyed();
    rx.bTagged = rxObject.HasState(ZT_ClientEntity_PhysicalObject::kusStateTagged);
    rx.uTagger = rxObject.GetTagger();
    rx.bTaggedByMyTeam = rxObject.HasBeenTaggedByMyTeam(N::kuNoGuid);
    rx.uAllegiance = rxObject.GetAllegianceID();
    rx.uObjectiveMarker = rxObject.GetObjectiveMarkerGuid();
    rx.fHealth = rxObject.GetHealth();
    // Read before the indicator position, because the last fallback below copies it.
    rx.xPosition = rxObject.GetCurrentPosition();
    // The tag marker of the animation, else the object's tag marker
    // position (its bounds' top centre), else where it stands: an object
    // with neither a body nor an animation has no bounds to tell.
    bool const bBounds = rxObject.GetControllingPhysicsObject() != nullptr || rxObject.GetAnimation() != nullptr;
    // The animation's marker is asked first. GetTagMarkerPosition is only called when that fails
    // and the object has bounds to work from.
    if (!rxObject.GetMarkerPosition(kuTagMarker, rx.xIndicatorPosition) && bBounds)
        rxObject.GetTagMarkerPosition(rx.xIndicatorPosition);
    // A result within a millimetre of the world origin (a squared length under 1e-6) is taken as
    // no answer. Without bounds the object's own position is used whatever the marker call said.
    if (!bBounds || rx.xIndicatorPosition.MagnitudeSqd() < 1e-6f)
        rx.xIndicatorPosition = rx.xPosition;
    unsigned int const uPlayer = ZT_Game_Core::GetPlayerGuid();
    // The timer for kinds that have no acquiring pair; ReadActor replaces it. Vehicles, traps and
    // other objects keep uAcquiringStage at kuNoStage, since only actors report a stage.
    rx.fAcquiringTimer = rxObject.GetCurrentAcquiringTimer(uPlayer);
    rx.bInCombat = rxObject.IsInCombat();
    rx.bCanSeePlayer = rxObject.CanSeePlayer(uPlayer);
    rx.bRoused = rxObject.IsRoused();
    rx.bAlert = rxObject.GetCurrentAlertState();
    rx.bIncapacitated = rxObject.IsIncapacitated();
}

void ReadActor(ZT_ClientEntity_Actor const& rxActor, N::Target& rx)
{
    rx.eKind = N::Kind::Actor;
    // The shared facts must be read first. The lines below replace the timer and the alert flag
    // with the actor's own, and a later ReadObject would undo that.
    ReadObject(rxActor, rx);
    // Timer and stage are taken from one pair, so they describe the same moment of the same
    // contact.
    ZT_ClientEntity_Actor::AcquiringTimer const xPair = rxActor.GetCurrentAcquiringPair(ZT_Game_Core::GetPlayerGuid());
    rx.fAcquiringTimer = xPair.fTimer;
    rx.uAcquiringStage = xPair.uState;
    rx.bAIActor = rxActor.IsAIActor();
    rx.bAlert = rxActor.GetAlertState() != 0;
    rx.bRousing = rxActor.IsCurrentlyRousing();
    rx.bInVehicle = rxActor.GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle;
    // Slot 0 is tested for existence before it is asked whether it fires; an actor with nothing
    // there reads as not firing.
    rx.bFiring = rxActor.GetEquipment(0).Exists() && rxActor.GetEquipment(0).IsCurrentFiring(true);
    // What its last client update told of its brain: the best threat and
    // the investigation icon.
    unsigned int const uPlayerActor = ZT_Game_Core::GetPlayerActorGuid();
    // The player's actor guid must be a real one. Otherwise, with no player actor, an actor whose
    // target guid is also 999 would compare equal and seem to target the player.
    rx.bTargetingPlayer = uPlayerActor != N::kuNoGuid && rxActor.GetCurrentTargetGuid() == uPlayerActor;
    rx.uInvestigationState = rxActor.GetInvestigationStateOnServer();
}

// The seat loop stops at the first occupied seat of the ten. It relies on bCrewed being false on
// entry, which ReadTarget's reset provides; a stale true would skip the loop and leave an empty
// vehicle crewed.
void ReadVehicle(ZT_ClientEntity_Vehicle const& rxVehicle, N::Target& rx)
{
    rx.eKind = N::Kind::Vehicle;
    ReadObject(rxVehicle, rx);
    // Wider than the test behind bActive: a vehicle at zero health that is not yet flagged
    // destroyed reads as bDestroyed and may still be active.
    rx.bDestroyed = rxVehicle.IsDestroyed() || rxVehicle.GetHealth() <= 0.0f;
    rx.uVehicleType = rxVehicle.GetVehicleType();
    // Crewed while any passenger seat holds someone.
    for (unsigned int u = 0; u < 10 && !rx.bCrewed; ++u)
        rx.bCrewed = rxVehicle.GetPassengerGuid(u) != N::kuNoGuid;
}

void ReadTrap(ZT_ClientEntity_Trap const& rxTrap, N::Target& rx)
{
    rx.eKind = N::Kind::Trap;
    ReadObject(rxTrap, rx);
    rx.bFriendlyTrap = rxTrap.IsFriendlyTrap();
    rx.uTeam = rxTrap.GetTeam();
    // Destruction alone, where bActive is also false for a trap that is merely inactive.
    rx.bMarkedDestroyed = rxTrap.IsDestroyed();
    Tolva_Bounding_Box xBox;
    rxTrap.GetRenderAABB(xBox);
    rx.fRenderBottom = xBox.minY;
}

// The difficulty's HUD option of a switch's name hash; -1 for a name it
// does not keep.
int HUDOptionOfSwitch(unsigned int uNameHash)
{
    // The -1 lets GetDifficultySwitch fall back to its caller's default. A new switch needs a case
    // here, or it will only ever answer that default.
    switch (uNameHash)
    {
    case 0x477864CBu: return ZT_DIFFICULTY_HUD_AWARENESS_A;
    case 0xF92F4323u: return ZT_DIFFICULTY_HUD_AWARENESS_B;
    case 0x5B608551u: return ZT_DIFFICULTY_HUD_TAG_INFORMATION;
    case 0xE011D893u: return ZT_DIFFICULTY_HUD_TAG_SILHOUETTES;
    default: return -1;
    }
}

// Inside the current camera's frustum: in front of it and within both
// half angles of its view.
bool InFrustum(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& rxPosition)
{
    // The transpose of a rotation is its inverse, so this turns the world offset from the camera
    // into camera space, with z pointing along the view.
    Tolva_Vector_3 const xLocal = rxCamera.m_xOrientation.TransformByTranspose(rxPosition - rxCamera.m_xPosition);
    // Points behind the camera or level with it are refused here, since the width test below only
    // makes sense for a positive depth. Written this way round, the test also refuses a depth that
    // is not a number.
    if (!(xLocal.z > 0.0f))
        return false;
    // The view's half width at depth z is z times the tangent of the half angle. At depth 10 with
    // a tangent of 0.5, x may run from -5 to 5, edges included. Multiplying avoids a division by a
    // small depth.
    return std::fabs(xLocal.x) <= xLocal.z * rxCamera.m_fTanHalfHorizontalFOV &&
           std::fabs(xLocal.y) <= xLocal.z * rxCamera.m_fTanHalfVerticalFOV;
}

// Hands out a pointer into the vector itself, or null for an empty list. The pointer holds until
// that vector is filled again, which the next call of the same list getter does.
void ListOf(std::vector<unsigned int>& rxOut, unsigned int const*& rpuGuids)
{
    rpuGuids = rxOut.empty() ? nullptr : rxOut.data();
}
} // namespace
} // namespace ZT_HUD_Awareness_WorldAnswersLocal

using namespace ZT_HUD_Awareness_WorldAnswersLocal;

namespace ZT_HUD_Awareness_WorldAnswersLocal
{
namespace
{
// The facts of the client physical object of the guid; false without one.
bool ReadTarget(unsigned int uGuid, N::Target& rx)
{
    // The slots are reused from call to call. Without this reset, facts that only one kind fills,
    // such as a vehicle's crew or an actor's stage, would linger on the next target in the slot.
    rx = N::Target();
    if (uGuid == N::kuNoGuid)
        return false;
    // The specific kinds are asked before the general object. The last branch fills only the
    // shared facts and leaves eKind at Other, so reaching it first would lose the details of
    // actors, vehicles and traps.
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        ReadActor(*pxActor, rx);
    else if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
        ReadVehicle(*pxVehicle, rx);
    else if (ZT_ClientEntity_Trap const* const pxTrap = ZT_ClientEntity_Trap::Find(uGuid))
        ReadTrap(*pxTrap, rx);
    else if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid))
        ReadObject(*pxObject, rx);
    else
        return false;
    return true;
}

// The projected height of the 2 m above the point; -1 outside the frustum.
float ProjectedHeight(Tolva_CameraData const& rxCamera, Tolva_Vector_3 const& rxPosition)
{
    // Only the foot is tested, so the raised point may lie beyond the top of the view. A height
    // inside is an absolute value and never negative, which keeps -1 free to mean outside.
    if (!InFrustum(rxCamera, rxPosition))
        return -1.0f;
    Tolva_Vector_3 xFoot = rxPosition;
    Tolva_Vector_3 xRaised = rxPosition + Tolva_Vector_3(0.0f, kfRaise, 0.0f);
    // The projection overwrites the point it is given, hence the two copies. A foot projected to y
    // 400 and a raised point to y 340 give a height of 60.
    rxCamera.ProjectWorldCoordsToScreenSpace(xFoot, false);
    rxCamera.ProjectWorldCoordsToScreenSpace(xRaised, false);
    // The size on screen, whichever way the screen's y runs.
    return std::fabs(xFoot.y - xRaised.y);
}
} // namespace
} // namespace ZT_HUD_Awareness_WorldAnswersLocal

ZT_HUD_Awareness_Neighbours::Target const* ZT_HUD_Awareness_Neighbours::FindTarget(unsigned int uGuid)
{
    // One slot serves every call, so a second FindTarget overwrites the target of the first. A
    // failed search resets it too. Copy what must outlive the next call.
    return ReadTarget(uGuid, m_xFound) ? &m_xFound : nullptr;
}

// The storage grows before any address is taken, because a resize inside the loop would leave the
// earlier pointers dangling. It never shrinks: after a batch of 30, a batch of 12 uses the first
// 12 slots. A guid given twice gets a slot for each place, and the store is apart from
// FindTarget's.
void ZT_HUD_Awareness_Neighbours::FindTargets(unsigned int const* puGuids, unsigned int uCount, Target const** ppxTargets)
{
    // Sized once to the largest batch: no allocation per update after that.
    if (m_xFoundMany.size() < uCount)
        m_xFoundMany.resize(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        ppxTargets[u] = ReadTarget(puGuids[u], m_xFoundMany[u]) ? &m_xFoundMany[u] : nullptr;
}

bool ZT_HUD_Awareness_Neighbours::GetContainer(unsigned int uGuid, Container& rxContainer)
{
    ZT_ClientEntity_Container* const pxContainer = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Container::Find(uGuid);
    if (!pxContainer)
        return false;
    // Reset only once the container is found; on false the caller's struct is untouched.
    rxContainer = Container();
    rxContainer.bTagged = pxContainer->IsTagged();
    rxContainer.bMarkedDestroyed = pxContainer->IsDestroyed();
    rxContainer.uTagger = pxContainer->GetTagOwner();
    rxContainer.bTaggedByMyTeam = pxContainer->HasBeenTaggedByMyTeam(kuNoGuid);
    rxContainer.uKind = pxContainer->GetContainerType();
    rxContainer.uObjectiveMarker = pxContainer->GetObjectiveMarkerGuid();
    rxContainer.xPosition = pxContainer->GetCurrentPosition();
    // The TagMarker marker of any of its models, where it has one.
    Tolva_Matrix_3x3 xMarkerOrientation;
    // The call also gives the marker's orientation, which is not used. xTagMarker is only
    // meaningful while bHasTagMarker is true.
    rxContainer.bHasTagMarker = pxContainer->GetMarkerLocation(kuContainerTagMarker, rxContainer.xTagMarker, xMarkerOrientation);
    // The heights above and below its origin that its line-of-sight box spans.
    Tolva_Bounding_Box const& rxBox = pxContainer->GetLOSBox();
    // A box without height gives 0 for both values. The lower one keeps its sign: a box from -0.2
    // to 1.1 gives an upper height of 1.1 and a lower one of -0.2, not 0.2.
    rxContainer.fUpperHeight = rxBox.maxY > rxBox.minY ? rxBox.maxY : 0.0f;
    rxContainer.fLowerHeight = rxBox.maxY > rxBox.minY ? rxBox.minY : 0.0f;
    return true;
}

unsigned int ZT_HUD_Awareness_Neighbours::GetActors(unsigned int const*& rpuGuids)
{
    // Clearing keeps the vector's capacity, so refilling it allocates only when there are more
    // actors than before.
    m_xActors.clear();
    ZT_ClientEntity_Actor::GetList().ForEach([this](ZT_ClientEntity_Actor* pxActor) { m_xActors.push_back(pxActor->GetGuid()); });
    ListOf(m_xActors, rpuGuids);
    return static_cast<unsigned int>(m_xActors.size());
}

unsigned int ZT_HUD_Awareness_Neighbours::GetVehicles(unsigned int const*& rpuGuids)
{
    ZT_ClientEntity_Vehicle::ListGuids(m_xVehicles);
    ListOf(m_xVehicles, rpuGuids);
    return static_cast<unsigned int>(m_xVehicles.size());
}

unsigned int ZT_HUD_Awareness_Neighbours::GetTaggedContainers(unsigned int const*& rpuGuids)
{
    // Nothing is copied into a member here, unlike the other lists. The pointer leads into the
    // containers' tagged list, so a change to that list while the caller walks it can invalidate
    // the pointer.
    std::vector<unsigned int> const& rxTagged = ZT_ClientEntity_Container::GetTaggedList();
    rpuGuids = rxTagged.empty() ? nullptr : rxTagged.data();
    return static_cast<unsigned int>(rxTagged.size());
}

unsigned int ZT_HUD_Awareness_Neighbours::GetTraps(unsigned int const*& rpuGuids)
{
    // Guids are kept and not trap pointers, so a trap that goes away after this call is simply not
    // found when its guid is looked up.
    m_xTraps.clear();
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_Trap> xIt(ZT_ClientEntity_Trap::GetList(), true); xIt.GetCurrent(); xIt.Next())
        m_xTraps.push_back(xIt.GetCurrent()->GetGuid());
    ListOf(m_xTraps, rpuGuids);
    return static_cast<unsigned int>(m_xTraps.size());
}

void ZT_HUD_Awareness_Neighbours::GetPlayer(Player& rxPlayer)
{
    rxPlayer = Player();
    // Set before the early return below, so a player without an actor still has its guid while all
    // else stays at the defaults.
    rxPlayer.uPlayerGuid = ZT_Game_Core::GetPlayerGuid();
    // The player holds its actor by guid until the client half is found for it.
    ZT_ClientEntity_Actor* pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        pxActor = ZT_ClientEntity_Actor::FindActor(ZT_Game_Core::GetPlayerActorGuid());
    if (!pxActor)
        return;
    rxPlayer.bHasActor = true;
    rxPlayer.uActorGuid = pxActor->GetGuid();
    rxPlayer.uAllegiance = pxActor->GetAllegianceID();
    rxPlayer.xActorPosition = pxActor->GetCurrentPosition();
    rxPlayer.bHasHUDHandler = ZT_Actor_HUDHandler::GetLive() != nullptr;
    ZT_Actor_InputHandler_Neighbours& rxInput = ZT_Actor_InputHandler_Neighbours::Get();
    rxPlayer.bAimingThroughScope = rxInput.IsAimingThroughScope(pxActor);
    // Both tests are needed: the category alone would also be true for binoculars held but not
    // looked through, and the aiming state alone does not tell which item is used.
    rxPlayer.bAimingThroughBins =
        rxInput.GetAimingState(pxActor) == kuThroughOptic && rxInput.GetCurrentItemCategory(pxActor) == kuBinocularsCategory;
}

bool ZT_HUD_Awareness_Neighbours::GetDifficultySwitch(unsigned int uNameHash, bool bDefault)
{
    int const iOption = HUDOptionOfSwitch(uNameHash);
    // bDefault only serves names that are not mapped. For a known switch the difficulty's own
    // value is returned, whatever the default.
    if (iOption < 0)
        return bDefault;
    return ZT_Settings::s_xGame.GetDifficulty().GetHUDOption(static_cast<ZT_DIFFICULTY_HUD>(iOption));
}

bool ZT_HUD_Awareness_Neighbours::IsTeamBasedMode() { return ZT_GameMode::IsTeamBased(ZT_Settings::GetGameMode()); }
bool ZT_HUD_Awareness_Neighbours::IsCoop() { return ZT_Settings::IsCoop(); }
bool ZT_HUD_Awareness_Neighbours::IsAdversarialMP() { return ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()); }
bool ZT_HUD_Awareness_Neighbours::IsDestroyingAllEntities() { return Tolva_Entity_System::IsCurrentlyDestroyingAllEntities(); }
float ZT_HUD_Awareness_Neighbours::GetServerAbsoluteTime() { return Tolva_Timers::GetServerAbsoluteTime(); }
float ZT_HUD_Awareness_Neighbours::GetLocalScaledTime() { return Tolva_Timers::GetLocalScaledTime(); }

bool ZT_HUD_Awareness_Neighbours::ProjectHeight(Tolva_Vector_3 const& rxPosition, float& rfHeight)
{
    float const fHeight = ProjectedHeight(Tolva_Camera::GetCurrentCamera(), rxPosition);
    // A height of zero is still a success; only the -1 from outside the frustum gives false, and
    // then rfHeight is left as it was.
    if (fHeight < 0.0f)
        return false;
    rfHeight = fHeight;
    return true;
}

void ZT_HUD_Awareness_Neighbours::ProjectHeights(Tolva_Vector_3 const* pxPositions, unsigned int uCount, float* pfHeights)
{
    // The camera is fetched once, so all heights of the batch are measured against the same view
    // and can be compared.
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    for (unsigned int u = 0; u < uCount; ++u)
        pfHeights[u] = ProjectedHeight(rxCamera, pxPositions[u]);
}

Tolva_Vector_3 ZT_HUD_Awareness_Neighbours::GetCameraPosition() { return Tolva_Camera::GetCurrentCamera().m_xPosition; }

Tolva_Vector_3 ZT_HUD_Awareness_Neighbours::GetCameraForward()
{
    Tolva_Vector_3 xForward;
    Tolva_Camera::GetCurrentCamera().GetForwardVector(xForward, false);
    return xForward;
}

void ZT_HUD_Awareness_Neighbours::TestLOS(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDirection, float fLength,
                                          unsigned int uIgnoreGuid, bool& rbEnvironment, unsigned int& ruEntity)
{
    // Both answers are set before any return, so a test that is not run or hits nothing reads as
    // no environment and no entity. A length of zero or less runs no test.
    rbEnvironment = false;
    ruEntity = kuNoGuid;
    if (!(fLength > 0.0f))
        return;
    Tolva_LOS_InputData xQuery;
    // The line test and its callers mark no entity differently: 0 there, 999 here. The guid is
    // translated on the way in, and a hit guid of 0 is turned away on the way out.
    xQuery.Initialise(rxStart, rxDirection, uIgnoreGuid == kuNoGuid ? 0u : uIgnoreGuid, fLength);
    Tolva_LOS_OutputData xHit;
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    // Only a hit short of the full length counts. With a length of 10, a hit at 9.5 is reported
    // and one at 10 is not, so a target exactly at the end does not block its own line.
    if (!(xHit.fHitDistance < fLength))
        return;
    rbEnvironment = xHit.ucEnvironmentHit != 0;
    // The environment takes precedence: when it stopped the line no entity is named, so callers
    // never get both answers at once.
    if (!rbEnvironment && xHit.uHitGuid != 0)
        ruEntity = xHit.uHitGuid;
}

void ZT_HUD_Awareness_Neighbours::RequestTutorial(unsigned int uPrompt) { ZT_HUD_TutorialTriggerSystem::RequestTutorial(uPrompt, false, false); }

void ZT_HUD_Awareness_Neighbours::GetAIFlags(AIFlags& rxFlags)
{
    // The flags come from three places: the event displays, the gauges and the game core. Each is
    // read by itself, and nothing here keeps two of them from being set together.
    rxFlags = AIFlags();
    rxFlags.bAlert = ZT_Actor_HUDEventDisplays::IsAIAlert();
    rxFlags.bAttacking = ZT_Actor_HUDEventDisplays::IsAIAttacking();
    rxFlags.bRelocationRequired = ZT_Actor_HUDEventDisplays::IsRelocationRequired();
    rxFlags.bInvestigating = ZT_Actor_HUDGauges::IsAIInvestigating();
    rxFlags.bHiding = ZT_Actor_HUDGauges::IsAIHiding();
    rxFlags.bPassive = ZT_Actor_HUDGauges::IsAIPassive();
    rxFlags.bInvestigatingDeadBody = ZT_Game_Core::IsAudioAIInvestigatingDeadBody();
    rxFlags.bInvestigatingSound = ZT_Game_Core::IsAudioAIInvestigatingSound();
}

bool ZT_HUD_Awareness_Neighbours::IsScreenTaken()
{
    // Any one of these is enough. DrawSharedGroup and DrawGroup do not ask this themselves, so the
    // caller must do so before drawing.
    return ZT_Game_Core::IsBulletCamActive() || Tolva_Render::GetNumCutscenesControllingCamera() != 0 ||
           ZT_FrontEnd_InGame::IsPauseMenuOpen() || ZT_FrontEnd_InGame::IsMapAndObjectivesScreenOpen(false, false) ||
           ZT_Game_Core::IsCutawayCamActive();
}

// The local player's info's last known position of the player, as its
// client update brought it; false without the info.
bool ZT_HUD_Awareness_Neighbours::GetLastKnownPosition(Tolva_Vector_3& rxPosition)
{
    // The player's guid is also the key of its info in the client list. Without a player or
    // without its info the answer is false and rxPosition is unchanged.
    unsigned int const uInfo = ZT_Game_Core::GetPlayerGuid();
    ZT_ClientEntity_PlayerInfo const* const pxInfo = uInfo == kuNoGuid ? nullptr : ZT_ClientEntity_PlayerInfo::s_xList.FindEntity(uInfo, true);
    if (!pxInfo)
        return false;
    // The position is as old as the last client update, not worked out anew for this call.
    rxPosition = pxInfo->GetLastUpdate().m_xLastKnownPosition;
    return true;
}

// The scope aid neighbours' default answers from the game's own systems:
// the local player's client actor (its aim, ragdoll and activity, the hands'
// scope and recoil, the heart-rate handler's held breath), the current
// camera, the in-game scope page, render system 19, the difficulty's, the
// options' and the current game's aim-assist switches; the shot modelled by
// the hands' current firearm through the aid's node handler; the client
// physical objects and containers; the engine's line tests; the game mode's
// scope-aid targeting, the base mission and the game clock.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopeAid_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_ScopeAidNodeHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Trap/ZT_ClientEntity_Trap.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Options.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerDraw.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace ZT_HUD_ScopeAid_WorldAnswersLocal
{
namespace
{
constexpr unsigned int kuScopeRenderSystem = 19;
// The bullet-drop marker and the target's corners (page 3) and the marker's
// reference frame (page 9), drawn in pass 2.
constexpr int kiScopePage = 3;
// ClampMarker, GetMarkerImageSize and DrawMarker look the marker up by this same number and page,
// so the widget that is measured is also the one that is drawn.
constexpr int kiMarkerImage = 24;
// DrawCorner adds the corner's index 0 to 3 to this, so the four corner images must be the
// consecutive widgets 26 to 29 in the order top-left, top-right, bottom-left, bottom-right. Corner
// 2, for example, is widget 28.
constexpr int kiFirstCorner = 26;
constexpr int kiReferencePage = 9;
constexpr int kiReferenceFrame = 42;
constexpr unsigned int kuDrawPass = 2;

// The nearest hit of one of the engine's line tests; false when it hit
// nothing within the ray's length.
bool RunTest(ZT_HUD_ScopeAid_Neighbours::Ray const& rxRay, ZT_HUD_ScopeAid_Neighbours::Hit& rxHit,
             void (*pfnTest)(Tolva_LOS_InputData const*, Tolva_LOS_OutputData*))
{
    // The answer is reset before anything can fail, so a false return leaves rxHit at kfNoHit and
    // kuNoGuid and not at the values of an earlier test.
    rxHit = ZT_HUD_ScopeAid_Neighbours::Hit();
    // Written as a negated comparison so that a length that is not a number is turned away along
    // with zero and negative ones.
    if (!(rxRay.fLength > 0.0f))
        return false;
    Tolva_LOS_InputData xQuery;
    // The aid marks "ignore nobody" with kuNoGuid (999), while the engine's query is given 0 for
    // it. Passing 999 through would name it as an entity to ignore.
    xQuery.Initialise(rxRay.xOrigin, rxRay.xDirection, rxRay.uIgnoreGuid == ZT_HUD_ScopeAid_Neighbours::kuNoGuid ? 0u : rxRay.uIgnoreGuid,
                      rxRay.fLength);
    // The ray's flags are added to whatever Initialise has set, so this has to follow Initialise,
    // and a ray can switch flags on but not off.
    xQuery.uFlags |= rxRay.uFlags;
    Tolva_LOS_OutputData xAnswer;
    // The answer starts out at the ray's full length, and the comparison after the test is strict.
    // With a length of 100, a distance of 99.5 is a hit and exactly 100 is a miss.
    xAnswer.Reset(rxRay.fLength);
    pfnTest(&xQuery, &xAnswer);
    if (!(xAnswer.fHitDistance < rxRay.fLength))
        return false;
    rxHit.fDistance = xAnswer.fHitDistance;
    // An entity is named only when the engine gives a guid and does not mark the hit as
    // environment. Otherwise the caller still gets true and a distance, with uEntity left at
    // kuNoGuid.
    if (xAnswer.uHitGuid != 0 && xAnswer.ucEnvironmentHit == 0)
        rxHit.uEntity = xAnswer.uHitGuid;
    return true;
}

// The world box around its centre along the world axes; false for an empty one.
bool BoxOf(Tolva_Bounding_Box const& rxBounds, ZT_HUD_ScopeAid_Neighbours::Box& rxBox)
{
    // Equal limits pass, so a flat box is accepted with a half extent of 0. A box inverted on any
    // axis, or holding a value that is not a number, fails here and leaves rxBox untouched.
    if (!(rxBounds.maxX >= rxBounds.minX && rxBounds.maxY >= rxBounds.minY && rxBounds.maxZ >= rxBounds.minZ))
        return false;
    // Assigning a fresh Box also puts the axes back to the world's x, y and z, which is what the
    // half extents below are measured along. On an axis from 2 to 6 the centre is 4 and the half
    // extent 2.
    rxBox = ZT_HUD_ScopeAid_Neighbours::Box();
    rxBox.xCentre = Tolva_Vector_3((rxBounds.minX + rxBounds.maxX) * 0.5f, (rxBounds.minY + rxBounds.maxY) * 0.5f,
                                   (rxBounds.minZ + rxBounds.maxZ) * 0.5f);
    rxBox.xHalfExtents = Tolva_Vector_3((rxBounds.maxX - rxBounds.minX) * 0.5f, (rxBounds.maxY - rxBounds.minY) * 0.5f,
                                        (rxBounds.maxZ - rxBounds.minZ) * 0.5f);
    return true;
}
} // namespace
} // namespace ZT_HUD_ScopeAid_WorldAnswersLocal

bool ZT_HUD_ScopeAid_Neighbours::GetPlayer(Player& rxPlayer)
{
    using namespace ZT_HUD_ScopeAid_WorldAnswersLocal;
    // Every field goes back to its default first, so after a false return the caller holds
    // kuNoGuid and the default switches, not the previous frame's player.
    rxPlayer = Player();
    ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor();
    if (!pxActor)
        return false;
    rxPlayer.uGuid = pxActor->GetGuid();
    // Without a current camera the actor's own position stands in for it. The index is checked
    // first so that GetCurrentCamera is not asked when there is none.
    rxPlayer.xCamera = Tolva_Camera::GetCameraIndex() == Tolva_Camera::kuNoCamera ? pxActor->GetCurrentPosition()
                                                                                  : Tolva_Camera::GetCurrentCamera().m_xPosition;
    rxPlayer.xAim = pxActor->GetAimDirection();
    rxPlayer.bRagdoll = pxActor->IsRagdoll();
    rxPlayer.bActive = pxActor->IsEntityActive();
    rxPlayer.bAimingThroughScope = ZT_Actor_InputHandler_Neighbours::Get().IsAimingThroughScope(pxActor);
    rxPlayer.bScopePageOpen = ZT_FrontEnd_InGame::IsScopeMenuOpen(false, false);
    rxPlayer.bRenderSystemEnabled = Tolva_Render::IsSystemEnabled(kuScopeRenderSystem);
    rxPlayer.bDifficultyAllowsAssist = ZT_Settings::s_xGame.GetDifficulty().GetOptionDifficultyAsBool(ZT_DIFFICULTY_OPTION_TARGET_ASSIST);
    rxPlayer.bAimAssistOption = ZT_FrontEnd_Options_Game::GetWorkingCopy().m_bAimAssist;
    rxPlayer.bAimAssistSetting = ZT_Settings::s_xGame.m_bAimAssist;
    // Without a heart-rate handler both flags keep their false defaults, so bHoldingBreath can
    // only be true together with bHasHeartRateHandler.
    if (ZT_Actor_HeartRateHandler const* const pxHeart = pxActor->GetHeartRateHandler())
    {
        rxPlayer.bHasHeartRateHandler = true;
        rxPlayer.bHoldingBreath = pxHeart->IsEmptyLung();
    }
    ZT_Equipment_Interface const& rxHands = pxActor->GetEquipment(0);
    // An item counts as current only when the equipment in slot 0 exists and its type is not 0.
    // The recoil below depends on this flag, so the recoil bounce is not read from empty hands.
    rxPlayer.bHasCurrentItem = rxHands.Exists() && rxHands.CurrentTypeID() != 0;
    // The recoil's bounce runs while the scope kicks back after a shot.
    rxPlayer.bScopeRecoiling = rxPlayer.bHasCurrentItem && rxHands.CurrentRecoilBounce() != 0.0f;
    return true;
}

// Lets the current firearm run its modelled shot through the caller's handler, then copies the
// handler's results into rxShot. The handler's target plane must be set before the call, and this
// default takes no notice of the old-system switch.
void ZT_HUD_ScopeAid_Neighbours::ModelShot(ZT_Ballistics_ScopeAidNodeHandler& rxHandler, bool, Shot& rxShot)
{
    rxShot = Shot();
    ZT_ClientEntity_Actor* const pxActor = ZT_Game_Core::GetPlayerActor();
    // Without an actor, hands or a successfully modelled shot the handler's results are not read.
    // The caller then sees a default Shot: no impact, no body hit and kuNoGuid as the entity.
    if (!pxActor || !pxActor->GetEquipment(0).Exists() || !pxActor->GetEquipment(0).ModelShot(&rxHandler, 0.0f))
        return;
    rxShot.xFarPoint = rxHandler.GetAimPoint();
    rxShot.bImpact = rxHandler.HasLanded();
    // A shot that lands nowhere still gets a point here, the end of its path, so bImpact must be
    // checked before this is taken for a real impact.
    rxShot.xImpactPoint = rxShot.bImpact ? rxHandler.GetLandingPoint() : rxHandler.GetEndPoint();
    rxShot.uEntityHit = rxHandler.GetEntityGuid();
    rxShot.bEntityHit = rxShot.uEntityHit != kuNoGuid;
    rxShot.fResistance = rxHandler.GetAttachmentResistance();
    // A landing on an attachment is confirmed once a later node strikes the
    // same entity's body.
    rxShot.bBodyHit = rxShot.bEntityHit && rxHandler.IsSettled();
}

// Looks the guid up as a physical object first and as a container only when that fails, then sorts
// a physical object into its kind. Fields that do not apply to the kind found keep their defaults.
bool ZT_HUD_ScopeAid_Neighbours::GetEntity(unsigned int uGuid, Entity& rxEntity)
{
    rxEntity = Entity();
    // Both 0 and kuNoGuid stand for no entity, so neither reaches the lookups.
    if (uGuid == kuNoGuid || uGuid == 0)
        return false;
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_Game_Core::GetPlayerActor();
    if (ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid))
    {
        // Other is the starting kind, and the tests for actor, vehicle and trap below narrow it. A
        // physical object that is none of these stays Other and still answers true.
        rxEntity.eKind = Kind::Other;
        rxEntity.xPosition = pxObject->GetCurrentPosition();
        rxEntity.fHealth = pxObject->GetHealth();
        // Without a local player there is nobody to compare allegiance with, so the answer is that
        // damage is not allowed.
        rxEntity.bPlayerMayDamage = pxPlayer && pxObject->AlliegenceAllowsDamage(pxPlayer);
        rxEntity.uBlueprint = pxObject->GetBlueprintHash();
        if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid))
        {
            rxEntity.eKind = Kind::Actor;
            // Health is part of the test, so a dead actor still seated in a vehicle does not count
            // as riding it.
            rxEntity.bRidesVehicle = pxActor->GetHealth() > 0.0f && pxActor->GetVehicleType() != ZT_ClientEntity_Actor::kuNoVehicle;
        }
        else if (ZT_ClientEntity_Vehicle const* const pxVehicle = ZT_ClientEntity_Vehicle::Find(uGuid))
        {
            rxEntity.eKind = Kind::Vehicle;
            rxEntity.uVehicleType = pxVehicle->GetVehicleType();
        }
        else if (ZT_ClientEntity_Trap::Find(uGuid))
            rxEntity.eKind = Kind::Trap;
        return true;
    }
    if (ZT_ClientEntity_Container const* const pxContainer = ZT_ClientEntity_Container::Find(uGuid))
    {
        // A container gets no health and no allegiance here: fHealth stays 0 and bPlayerMayDamage
        // stays false. Callers have to look at the kind before they read a health of 0 as dead.
        rxEntity.eKind = Kind::Container;
        rxEntity.xPosition = pxContainer->GetCurrentPosition();
        rxEntity.uBlueprint = pxContainer->GetBlueprintHash();
        // The server half's time as a shooting-range target (0 without it).
        if (ZT_ServerEntity_Container const* const pxServer = ZT_ServerEntity_Container::Find(uGuid))
            rxEntity.fShootingRangeTime = pxServer->GetGameState().fRangeTimer;
        return true;
    }
    return false;
}

bool ZT_HUD_ScopeAid_Neighbours::HasIntactWeakSpot(unsigned int uGuid, unsigned int uPartHash)
{
    // An unset guid, or one that does not belong to a vehicle, gives null here, and the answer
    // below is then false.
    ZT_ClientEntity_Vehicle const* const pxVehicle = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Vehicle::Find(uGuid);
    return pxVehicle && pxVehicle->HasThisWeakSpot(uPartHash) && !pxVehicle->IsWeakSpotDestroyed(uPartHash);
}

bool ZT_HUD_ScopeAid_Neighbours::TestEnvironment(Ray const& rxRay, Hit& rxHit)
{
    // This test and TestEntities share RunTest and differ only in the engine function they pass,
    // so misses, ignored guids and distances follow the same rules in both.
    return ZT_HUD_ScopeAid_WorldAnswersLocal::RunTest(rxRay, rxHit, &Tolva_LOS::TestAgainstEnvironment);
}

bool ZT_HUD_ScopeAid_Neighbours::TestEntities(Ray const& rxRay, Hit& rxHit)
{
    return ZT_HUD_ScopeAid_WorldAnswersLocal::RunTest(rxRay, rxHit, &Tolva_LOS::TestAgainstEntities);
}

bool ZT_HUD_ScopeAid_Neighbours::GameModeSupportsScopeAidTargeting()
{
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // The mode number is checked against GAMEMODE_COUNT before it is used for the lookup. A number
    // out of range, like a mode without an object, means no scope-aid targeting.
    ZT_GameMode const* const pxMode = uMode < GAMEMODE_COUNT ? ZT_GameMode_System::GetGameMode(uMode) : nullptr;
    return pxMode && pxMode->SupportsScopeAidTargetting();
}

unsigned int ZT_HUD_ScopeAid_Neighbours::GetBaseMissionHash() { return ZT_Settings::GetBaseMissionHashID(); }
float ZT_HUD_ScopeAid_Neighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }

bool ZT_HUD_ScopeAid_Neighbours::ClampMarker(Tolva_Vector_3 const& rxWorld, ZT_Maths::ScreenClamp& rxClamp)
{
    using namespace ZT_HUD_ScopeAid_WorldAnswersLocal;
    Tolva_GUIMenu_Root const* const pxMarker = ZT_HUD_MarkerDraw::FindWidget(kiMarkerImage, kiScopePage);
    Tolva_GUIMenu_Root const* const pxFrame = ZT_HUD_MarkerDraw::FindWidget(kiReferenceFrame, kiReferencePage);
    // Both widgets are needed: the frame supplies the limits and the marker is the thing held
    // inside them. If either is missing, rxClamp is left as the caller passed it.
    if (!pxMarker || !pxFrame)
        return false;
    rxClamp = ZT_Maths::ClampWorldSpaceCoordinatesToScreen(rxWorld, pxFrame->GetScaledWorldBounds(), *pxMarker);
    return true;
}

Tolva_Vector_2 ZT_HUD_ScopeAid_Neighbours::GetMarkerImageSize()
{
    using namespace ZT_HUD_ScopeAid_WorldAnswersLocal;
    Tolva_GUIMenu_Root const* const pxMarker = ZT_HUD_MarkerDraw::FindWidget(kiMarkerImage, kiScopePage);
    if (!pxMarker)
        return Tolva_Vector_2();
    Tolva_Bounding_Rectangle const xBounds = pxMarker->GetScaledWorldBounds();
    return Tolva_Vector_2(xBounds.GetWidth(), xBounds.GetHeight());
}

void ZT_HUD_ScopeAid_Neighbours::DrawMarker(float fX, float fY)
{
    using namespace ZT_HUD_ScopeAid_WorldAnswersLocal;
    Tolva_GUIMenu_Root* const pxMarker = ZT_HUD_MarkerDraw::FindWidget(kiMarkerImage, kiScopePage);
    if (!pxMarker)
        return;
    // Draw takes a ScreenClamp, so the plain position is wrapped in one. Only the two screen
    // coordinates are filled in, and the other members keep their initial state.
    ZT_Maths::ScreenClamp xAt;
    xAt.fScreenX = fX;
    xAt.fScreenY = fY;
    ZT_HUD_MarkerDraw::Draw(*pxMarker, xAt, kuDrawPass);
}

void ZT_HUD_ScopeAid_Neighbours::DrawCorner(unsigned int uCorner, float fX, float fY, float fHalfSize)
{
    using namespace ZT_HUD_ScopeAid_WorldAnswersLocal;
    // An index of 4 or more gives null and draws nothing, which keeps the sum from reaching a
    // widget beyond the four corners.
    Tolva_GUIMenu_Root* const pxCorner = uCorner < 4 ? ZT_HUD_MarkerDraw::FindWidget(kiFirstCorner + static_cast<int>(uCorner), kiScopePage) : nullptr;
    if (!pxCorner)
        return;
    // A square of the half-size centred on the corner.
    pxCorner->SetVirtualScreenRect(Tolva_Bounding_Rectangle(fX - fHalfSize, fY - fHalfSize, fX + fHalfSize, fY + fHalfSize));
    // The rectangle is set before the widget is updated and rendered, so the corner is drawn at
    // this call's place. A corner at (100, 50) with a half size of 8 covers (92, 42) to (108, 58).
    pxCorner->Update(Tolva_Timers::GetFrameTime());
    pxCorner->Render(kuDrawPass);
}

float ZT_HUD_ScopeAid_Neighbours::GetViewportHeight() { return static_cast<float>(Tolva_GUIMenu_System::GetViewportHeight()); }

bool ZT_HUD_ScopeAid_Neighbours::GetTargetBox(unsigned int uGuid, bool bContainer, bool, Box& rxBox)
{
    // The bounds lines of sight are tested against: a container's over its
    // instances, else the physical object's or its body's.
    Tolva_Bounding_Box xBounds;
    if (bContainer)
    {
        ZT_ClientEntity_Container const* const pxContainer = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_Container::Find(uGuid);
        if (!pxContainer)
            return false;
        pxContainer->GetRenderAABB(xBounds);
    }
    else
    {
        ZT_ClientEntity_PhysicalObject const* const pxObject = uGuid == kuNoGuid ? nullptr : ZT_ClientEntity_PhysicalObject::Find(uGuid);
        if (!pxObject)
            return false;
        pxObject->GetRenderAABB(xBounds);
        // Without bounds of its own, its controlling physics object's
        // broad-phase box.
        Tolva_Physics_Object const* const pxBody = pxObject->GetControllingPhysicsObject();
        // Only the x limits decide whether the body's box is used, and that box then replaces the
        // bounds entirely. BoxOf checks all three axes afterwards, so bounds that are still empty
        // end as false.
        if (!(xBounds.maxX >= xBounds.minX) && pxBody)
            xBounds = pxBody->GetBroadphaseAABB();
    }
    return ZT_HUD_ScopeAid_WorldAnswersLocal::BoxOf(xBounds, rxBox);
}

// Any tag of the tags' list on the entity that is an actor's.
bool ZT_HUD_ScopeAid_Neighbours::HasActorTag(unsigned int uGuid)
{
    // The first matching tag settles the answer, so several actor tags on one entity count the
    // same as one.
    for (ZT_Tag const* pxTag : ZT_Tag::GetList())
        if (pxTag->GetTargetGuid() == uGuid && pxTag->GetKind() == ZT_Tag::kuKindActor)
            return true;
    return false;
}

// The scope hits are the live HUD handler's; without one nothing is drawn.
void ZT_HUD_ScopeAid_Neighbours::RenderScopeHitIndicators()
{
    // The live handler is looked up on each call and not kept, so this holds no pointer to a
    // handler that has since gone.
    if (ZT_Actor_HUDHandler* const pxHandler = ZT_Actor_HUDHandler::GetLive())
        pxHandler->RenderScopeHitIndicators();
}

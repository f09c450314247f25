#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeNeighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Affectors/ZT_Affector_Wind.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_MarkerNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_TutorialTriggerSystem.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

#include <limits>

namespace ZT_HUD_GaugeNeighbours_Local
{
namespace
{
ZT_HUD_GaugeNeighbours* g_pxNeighbours = nullptr;
constexpr unsigned int kuNoGuid = 999;
} // namespace
} // namespace ZT_HUD_GaugeNeighbours_Local

ZT_HUD_GaugeNeighbours& ZT_HUD_GaugeNeighbours::Get()
{
    static ZT_HUD_GaugeNeighbours s_xDefault;
    return ZT_HUD_GaugeNeighbours_Local::g_pxNeighbours ? *ZT_HUD_GaugeNeighbours_Local::g_pxNeighbours : s_xDefault;
}

void ZT_HUD_GaugeNeighbours::Set(ZT_HUD_GaugeNeighbours* pxNeighbours) { ZT_HUD_GaugeNeighbours_Local::g_pxNeighbours = pxNeighbours; }

float ZT_HUD_GaugeNeighbours::GetGameTimeStep() { return Tolva_Timers::GetGameTime(); }
float ZT_HUD_GaugeNeighbours::GetFrameTime() { return Tolva_Timers::GetFrameTime(); }
float ZT_HUD_GaugeNeighbours::GetLocalScaledTime() { return Tolva_Timers::GetLocalScaledTime(); }

Tolva_Blueprint const* ZT_HUD_GaugeNeighbours::FindHUDBlueprint(unsigned int uBlueprintHash)
{
    static unsigned int const s_uHUDType = Tolva_GetHashID("HUD");
    return Tolva_Blueprint_System::GetBlueprintByHashID(s_uHUDType, uBlueprintHash);
}

bool ZT_HUD_GaugeNeighbours::PopulateTileIcon(unsigned int uTileHash)
{
    Tolva_TiledTextureInfo xTile;
    if (!Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

void ZT_HUD_GaugeNeighbours::SetFSFXValue(unsigned int uEffect, float fValue, float fFadeTime)
{
    ZT_Core::SetFSFXValue(uEffect, fValue, fFadeTime);
}

void ZT_HUD_GaugeNeighbours::ApplyPlayerHealthServerSettings(float& rfHealth) { ZT_Settings::ApplyAMPPlayerHealthServerSettings(rfHealth); }

bool ZT_HUD_GaugeNeighbours::GetActorFacts(unsigned int uGuid, ActorFacts& rxFacts)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uGuid);
    if (!pxActor)
        return false;
    rxFacts.fHealth = pxActor->GetHealth();
    rxFacts.bRagdoll = pxActor->IsRagdoll();
    if (Tolva_Blueprint const* const pxBP = pxActor->GetBlueprint())
        rxFacts.fMaximumHealthParameter = pxBP->GetParameterAsFloat(Tolva_GetHashID("MaximumHealth"), 100.0f);
    Tolva_Matrix_3x3 xOrientation;
    pxActor->GetCameraPosAndOri(rxFacts.xCameraPosition, xOrientation);
    rxFacts.xCameraAxisX = xOrientation.GetColumn(0);
    rxFacts.xCameraAxisZ = xOrientation.GetColumn(2);
    rxFacts.uAimingState = pxActor->GetEquipment(0).CurrentAimingState();
    return true;
}

void ZT_HUD_GaugeNeighbours::ForEachLiveAIActor(AIVisitor pfnVisit, void* pContext)
{
    bool bGoOn = true;
    ZT_ClientEntity_Actor::GetList().ForEach([&](ZT_ClientEntity_Actor* pxActor) {
        if (!bGoOn || pxActor->IsDestroyed() || !pxActor->IsAIActor() || !pxActor->IsEntityActive() || !(pxActor->GetHealth() > 0.0f))
            return;
        AIActorFacts xFacts;
        xFacts.bInCombat = pxActor->IsInCombat();
        bGoOn = pfnVisit(pContext, xFacts);
    });
}

float ZT_HUD_GaugeNeighbours::GetHearingValue(unsigned int uActorGuid)
{
    ZT_ClientEntity_Actor::PropertyState xState;
    return ZT_ClientEntity_Actor::FindLivePropertyState(uActorGuid, xState) ? xState.fHearingLevel : 0.0f;
}

bool ZT_HUD_GaugeNeighbours::GetWindFacts(unsigned int uActorGuid, WindFacts& rxFacts)
{
    if (!ZT_Settings::IsWindEnabled())
        return false;
    rxFacts.bHasWind = ZT_ClientEntity_Affector_Wind::HasInstance();
    rxFacts.xVelocity = ZT_ClientEntity_Affector_Wind::GetVelocity();
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
    {
        rxFacts.xAimDirection = pxActor->GetAimDirection();
        rxFacts.xActorPosition = pxActor->GetCurrentPosition();
    }
    return true;
}

bool ZT_HUD_GaugeNeighbours::IsPickupPromptActive()
{
    constexpr unsigned int kuPickupPrompt = 26;
    return ZT_HUD_NotificationPolicy_ActionPrompt::IsNotificationActive(kuPickupPrompt, 0);
}

void ZT_HUD_GaugeNeighbours::ForEachArtilleryFlare(FlareVisitor pfnVisit, void* pContext)
{
    constexpr unsigned int kuArtilleryFlareCategory = 26;
    unsigned int const uPlayerGuid = GetLocalActorGuid();
    ZT_ClientEntity_Actor const* const pxPlayer = ZT_ClientEntity_Actor::FindActor(uPlayerGuid);
    bool bGoOn = true;
    ZT_ClientEntity_Projectile::GetList().ForEach([&](ZT_ClientEntity_Projectile* pxProjectile) {
        if (!bGoOn || pxProjectile->IsDestroyed() || !pxProjectile->IsEntityActive())
            return;
        unsigned int uCategory = 0;
        if (!ZT_HUD_MarkerNeighbours::Get().GetActiveItemCategory(pxProjectile->GetBlueprintHash(), uCategory) ||
            uCategory != kuArtilleryFlareCategory)
            return;
        FlareFacts xFacts;
        unsigned int const uParent = pxProjectile->GetParentGuid();
        xFacts.bAttached = uParent != ZT_HUD_GaugeNeighbours_Local::kuNoGuid;
        xFacts.bAttachedToPlayer = xFacts.bAttached && pxPlayer && uParent == uPlayerGuid;
        // Without a player actor nothing is near.
        xFacts.fDistanceSqd = pxPlayer ? (pxProjectile->GetCurrentPosition() - pxPlayer->GetCurrentPosition()).MagnitudeSqd()
                                       : std::numeric_limits<float>::max();
        bGoOn = pfnVisit(pContext, xFacts);
    });
}

bool ZT_HUD_GaugeNeighbours::GetPhysicalObjectPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition)
{
    ZT_ClientEntity_PhysicalObject const* const pxObject = ZT_ClientEntity_PhysicalObject::Find(uGuid);
    if (!pxObject)
        return false;
    rxPosition = pxObject->GetCurrentPosition();
    return true;
}

unsigned int ZT_HUD_GaugeNeighbours::GetLocalActorGuid()
{
    ZT_Player const* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    return pxPlayer ? pxPlayer->GetActorGuid() : ZT_HUD_GaugeNeighbours_Local::kuNoGuid;
}

bool ZT_HUD_GaugeNeighbours::GetHeartFacts(unsigned int uActorGuid, HeartFacts& rxFacts)
{
    ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid);
    ZT_Actor_HeartRateHandler const* const pxHeart = pxActor ? pxActor->GetHeartRateHandler() : nullptr;
    if (!pxHeart)
        return false;
    rxFacts.bBeat = pxHeart->IsBeat();
    rxFacts.bPulse = pxHeart->IsBeat();
    rxFacts.fRate = pxHeart->GetHeartRate();
    rxFacts.fMaximumRate = pxHeart->GetTuning().fMaximumRate;
    rxFacts.bCanEmptyLung = pxHeart->CanEmptyLung();
    rxFacts.bCanTargetAssist = pxHeart->CanTargetAssist();
    rxFacts.bCanFocusTime = pxHeart->CanFocusTime();
    rxFacts.bEmptyLungActive = pxHeart->IsEmptyLung();
    rxFacts.bFocusModeActive = pxHeart->IsSlowTime();
    rxFacts.fEmptyLungDuration = pxHeart->GetTimeInEmptyLung();
    return true;
}

unsigned int ZT_HUD_GaugeNeighbours::GetFrameNumber() { return Tolva_Timers::GetFrameNumber(); }
void ZT_HUD_GaugeNeighbours::QueueWarning(unsigned int uId, bool bArg) { ZT_Actor_HUDHandler_Neighbours::Get().QueueWarning(uId, bArg); }
void ZT_HUD_GaugeNeighbours::RemoveWarning(unsigned int uId) { ZT_Actor_HUDHandler_Neighbours::Get().RemoveWarning(uId); }

void ZT_HUD_GaugeNeighbours::RequestTutorial(unsigned int uTutorial, bool bSecondShowing, bool bInstant)
{
    ZT_HUD_TutorialTriggerSystem::RequestTutorial(uTutorial, bSecondShowing, bInstant);
}

void ZT_HUD_GaugeNeighbours::QueueActionPrompt(unsigned int uPrompt, unsigned int uArgument, bool bValidate)
{
    ZT_HUD_NotificationPolicy_ActionPrompt::CreateAndQueueNotification(static_cast<int>(uPrompt), uArgument, bValidate);
}

bool ZT_HUD_GaugeNeighbours::RenderDamageIndicatorWidget(float fFrameTime)
{
    Tolva_GUIMenu_Element_Base* const pxWidget =
        ZT_FrontEnd_InGame::GetGUIMenuElement(static_cast<STORED_WIDGETS>(279), static_cast<GUIMENU_ID>(21), false, true, false);
    if (!pxWidget)
        return false;
    pxWidget->Update(fFrameTime);
    pxWidget->Render(2);
    return true;
}

void ZT_HUD_GaugeNeighbours::SetBlueprintFSFXValue(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter, float fValue, float fFadeTime)
{
    ZT_Core::SetFSFXValue(rxBlueprint, uParameter, fValue, fFadeTime);
}

void ZT_HUD_GaugeNeighbours::ResetBlueprintFSFXValue(Tolva_Blueprint const& rxBlueprint, unsigned int uParameter)
{
    ZT_Core::ResetFSFXValue(rxBlueprint, uParameter);
}

bool ZT_HUD_GaugeNeighbours::GetFSFXValue(unsigned int uEffect, float& rfValue) { return ZT_Core::GetFSFXValue(uEffect, rfValue); }

Tolva_Blueprint const* ZT_HUD_GaugeNeighbours::FindBaseMissionBlueprint()
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(0x85253153u, ZT_Settings::GetBaseMissionHashID());
}

ZT_HUD_GaugeNeighbours::ScreenFacts ZT_HUD_GaugeNeighbours::GetScreenFacts(unsigned int uActorGuid)
{
    using Page = ZT_Actor_HUDHandler_Neighbours::Page;
    ZT_Actor_HUDHandler_Neighbours& rxHUD = ZT_Actor_HUDHandler_Neighbours::Get();
    ScreenFacts xFacts;
    xFacts.bBulletOrCutawayCamera = rxHUD.IsBulletCamActive() || rxHUD.IsCutawayCamActive();
    xFacts.bCutsceneCamera = rxHUD.IsCutsceneControllingCamera();
    xFacts.bAimingThroughScope = ZT_Actor_HUDHandler::IsInScope();
    xFacts.bScopePageOpen = rxHUD.IsPageOpen(Page::Scope);
    xFacts.bAimingThroughBinoculars = ZT_Actor_HUDHandler::IsInBinoculars();
    xFacts.bBinocularsPageOpen = rxHUD.IsPageOpen(Page::Binoculars);
    xFacts.bSpectating = rxHUD.IsCameraHandlerSpectating();
    if (ZT_ClientEntity_Actor const* const pxActor = ZT_ClientEntity_Actor::FindActor(uActorGuid))
        xFacts.fLightValue = pxActor->GetLightValue();
    return xFacts;
}

ZT_HUD_GaugeNeighbours::ProbeHit ZT_HUD_GaugeNeighbours::ProbeReticule(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                                                       float fLength, unsigned int uIgnoreGuid)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, rxDirection, uIgnoreGuid, fLength);
    xQuery.uExcludeMask |= kuReticuleExcludeBit;
    Tolva_LOS_OutputData xHit;
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    if (xHit.uHitGuid == 0)
        return xHit.ucEnvironmentHit != 0 ? ProbeHit::StaticEnvironment : ProbeHit::Nothing;
    ZT_ClientEntity_Actor const* const pxTarget = ZT_ClientEntity_Actor::FindActor(xHit.uHitGuid);
    if (!pxTarget || pxTarget->IsADeadBody() || pxTarget->GetHealth() <= 0.0f)
        return ProbeHit::Other;
    // The actor looking through the reticule is the one whose damage counts;
    // without it the target's own rule answers for no attacker.
    ZT_ClientEntity_Actor const* const pxShooter = ZT_ClientEntity_Actor::FindActor(uIgnoreGuid);
    return pxTarget->AlliegenceAllowsDamage(pxShooter) ? ProbeHit::DamageableActor : ProbeHit::ProtectedActor;
}

// The game's collision effects: the engine hook, the blueprint lookups and
// the choice of effect for a physics contact.
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CollisionFX_System.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_CFX_Effect.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Physics/Tolva_Physics_BodyState.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"

// Turns a contact, or a given effect and surface, into a new ZT_CFX_Effect, or null when nothing
// should play. CreateEffect drops weak actor impacts and then splits on whether a second entity
// took part. Both branches find the impactor's effect hash and the struck surface's hash, test the
// effect's minimum speed and pass the hashes to CreateEffect_Internal. That method maps the effect
// through the surface, reads particles, sound and decal from the resulting blueprint and applies
// the settings of the contact kind. A hash of 0 means "none" along the whole path, so a failed
// lookup simply ends in no effect.
Tolva_CollisionFX_System* Tolva_CollisionFX_System::Project_CreateCFXSystem()
{
    return new ZT_CollisionFX_System();
}

namespace
{
constexpr unsigned short kusCFXSystemActorClass = 0x8001;
constexpr float kfCFXSystemGameMinimumSpeed = 0.01f;

Tolva_Blueprint const* CFXSystem_FindEffectBlueprint(uint32_t uHash)
{
    return uHash ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_CollisionFX_System::kuCollisionEffectType, uHash) : nullptr;
}

Tolva_Vector_3 CFXSystem_Vector(Tolva_AVector3 const& rxIn)
{
    return Tolva_Vector_3(rxIn.x, rxIn.y, rxIn.z);
}

// The sound and automation of the kind (the alternative sound when asked for and named).
void CFXSystem_PickSounds(Tolva_Blueprint const& rxBlueprint, int iKind, bool bAlternative, uint32_t& ruSound,
                          uint32_t& ruAutomation)
{
    // The alternative sound wins over every kind. Without one, kind 2 and sliding have their own
    // parameters, and the remaining kinds share the impact sound.
    uint32_t const uAutomation = rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamAutomation, 0u);
    uint32_t const uAlternative =
        bAlternative ? rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamAlternativeSound, 0u) : 0u;
    ruAutomation = 0;
    if (uAlternative)
        ruSound = uAlternative;
    else if (iKind == ZT_CollisionFX_System::kiKind2)
        ruSound = rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamKind2Sound, 0u);
    else if (iKind == ZT_CollisionFX_System::kiPhysicsSliding)
        ruSound = rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamSlidingSound, 0u);
    else
        ruSound = rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamImpactSound, 0u);
    // Automation goes with a plain physics impact alone. An impact that CreateEnvironmentEffect
    // has turned into kiEnvironmentWithMinimumSpeed arrives here with another kind and so gets 0.
    if (iKind == ZT_CollisionFX_System::kiPhysicsImpact)
        ruAutomation = uAutomation;
}

// "PFX.00", "PFX.01", ...: stops at the first missing number after 00.
void CFXSystem_CollectParticles(Tolva_Blueprint const& rxBlueprint, Tolva_Collection_Vector<uint32_t>& rxOut)
{
    // The prefix is hashed once and each number is joined onto that hash, so no string is built
    // per lookup.
    constexpr uint32_t kuPrefix = Tolva_GetHashID("PFX.");
    for (uint32_t u = 0; u < ZT_CollisionFX_System::kuMaxParticleTemplates; ++u)
    {
        Tolva_Value const* const pxValue = rxBlueprint.GetParameterValueByHashID(Tolva_ConcatenateHashID(kuPrefix, u, 2));
        if (!pxValue)
        {
            // Number 00 may be absent, so a list may start at 01. With 01, 02 and 04 present, the
            // loop takes 01 and 02 and stops at the missing 03. A value that is present but is not
            // a hash is passed over without ending the list.
            if (u > 0)
                break;
            continue;
        }
        if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_HASH)
            rxOut.PushBack(pxValue->GetHash());
    }
}

bool CFXSystem_PickDecal(Tolva_Blueprint const& rxBlueprint, uint32_t uMaterial, Tolva_DecalSet_Properties& rxOut)
{
    uint32_t const uSet = rxBlueprint.GetParameterAsHash(ZT_CollisionFX_System::kuParamDecalSet, 0u);
    Tolva_DecalManager_DecalSet const* const pxSet = uSet ? Tolva_Decal_Manager::FindSet(uSet) : nullptr;
    // An empty set has to leave here, because the random pick below needs a count above 0. On
    // false rxOut is untouched and the caller passes no decal.
    if (!pxSet || pxSet->m_xDecals.empty())
        return false;
    uint32_t const uCount = static_cast<uint32_t>(pxSet->m_xDecals.size());
    int const iIndex = static_cast<int>(Tolva_Random::s_xSharedGenerator.GetIntBelow(uCount));
    rxOut = Tolva_DecalSet_Properties(uSet, iIndex, 1.0f, 0.0f, uMaterial);
    return true;
}

Tolva_Vector_3 CFXSystem_BodyVelocity(int iHandle, bool& rbFound, Tolva_Vector_3& rxPosition)
{
    // A missing body reports zero velocity and leaves rxPosition alone. CreateEntityEffect relies
    // on rbFound before it uses the position.
    Tolva_Physics_RigidBodyInstance const* const pxBody = Tolva_Physics_RigidBodyInstance::GetInstance(iHandle);
    rbFound = pxBody != nullptr;
    if (!pxBody)
        return Tolva_Vector_3();
    rxPosition = CFXSystem_Vector(pxBody->GetPosition());
    return CFXSystem_Vector(pxBody->GetBodyState().m_xLinearVelocity);
}
} // namespace

void ZT_CollisionFX_System::InitialiseThis()
{
    // The report switches and the two parameters are set first, so they are already in place when
    // the base class initialises.
    Tolva_Container_System::SetReportEnvironmentCollisionFX(true);
    Tolva_Container_System::SetReportObjectCollisionFX(true);
    s_xParam.m_bSlidingEnabled = true;
    s_xParam.m_fMinimumSpeed = kfCFXSystemGameMinimumSpeed;
    Tolva_CollisionFX_System::InitialiseThis();
}

bool ZT_CollisionFX_System::IsBulletCameraActive()
{
    // An installed query replaces the game core's answer; setting it to null brings the default
    // back.
    return s_pfnBulletCameraQuery ? s_pfnBulletCameraQuery() : ZT_Game_Core::IsBulletCamActive();
}

bool ZT_CollisionFX_System::IsActorEntity(uint32_t uGuid)
{
    ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid);
    return pxObject && pxObject->GetClassID() == kusCFXSystemActorClass;
}

uint32_t ZT_CollisionFX_System::GetCollisionEffectHashFromEntity(uint32_t uGuid, int iBody)
{
    if (ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid))
    {
        // A living actor that is not a ragdoll gives no effect, and neither does one that
        // FindActor cannot find. Actors with no health left skip this test and are treated like
        // other objects.
        if (pxObject->GetClassID() == kusCFXSystemActorClass && pxObject->GetHealth() > 0.0f)
        {
            ZT_ServerEntity_Actor const* const pxActor = ZT_ServerEntity_Actor::FindActor(uGuid);
            if (!pxActor || !pxActor->IsRagdoll())
                return 0;
        }
        // The object's own effect comes first. Without one its surface type hash is used as the
        // effect hash.
        return pxObject->GetCFXHash() ? pxObject->GetCFXHash() : pxObject->GetSurfaceTypeHash();
    }
    // A guid that is no physical object may still be a container. The order is the same: the
    // effect found for the body, then the hash of the surface type blueprint.
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    if (!pxContainer)
        return 0;
    if (uint32_t const uHash = pxContainer->FindCFXBlueprintHash(iBody, false))
        return uHash;
    Tolva_Container const* const pxSurface = pxContainer->FindBlueprint(kuSurfaceType, false);
    return pxSurface ? pxSurface->GetBlueprintHash() : 0u;
}

uint32_t ZT_CollisionFX_System::GetSurfaceTypeHashFromEntity(uint32_t uGuid)
{
    // No living-actor test here, unlike the effect lookup: an actor that causes no effect of its
    // own can still be the struck surface of someone else's.
    if (ZT_ServerEntity_PhysicalObject const* const pxObject = ZT_ServerEntity_PhysicalObject::Find(uGuid))
        return pxObject->GetSurfaceTypeHash();
    Tolva_ServerEntity_Container const* const pxContainer = Tolva_ServerEntity_Container::s_xList.FindEntity(uGuid, true);
    Tolva_Container const* const pxSurface = pxContainer ? pxContainer->FindBlueprint(kuSurfaceType, false) : nullptr;
    return pxSurface ? pxSurface->GetBlueprintHash() : 0u;
}

uint32_t ZT_CollisionFX_System::GetSurfaceTypeHashFromMaterialHash(uint32_t uMaterial)
{
    Tolva_MaterialResponse const* const pxMaterial = Tolva_MaterialResponse_System::GetMaterial(uMaterial);
    return pxMaterial ? Tolva_MaterialResponse_System::GetSurfaceTypeHash(pxMaterial) : 0u;
}

uint32_t ZT_CollisionFX_System::GetSurfaceTypeHashFromEnvironmentFace(uint32_t uFace)
{
    // Two neighbouring face numbers share one polygon, so the low bit is dropped: faces 6 and 7
    // both give polygon 3. The range test must use the shifted value, as that is the index into
    // s_xPolys.
    uint32_t const uPoly = uFace >> 1;
    if (uPoly >= Tolva_Physics_Environment::s_xPolys.size())
        return 0;
    return GetSurfaceTypeHashFromMaterialHash(Tolva_Physics_Environment::s_xPolys[uPoly].m_uMaterialHash);
}

uint32_t ZT_CollisionFX_System::GetCollisionEffectHashFromSurfaceType(uint32_t uEffect, uint32_t uSurface)
{
    // The surface blueprint works as a table keyed by the effect hash itself. The effect is also
    // the default, so an unknown surface or one without an entry leaves it unchanged.
    Tolva_Blueprint const* const pxSurface = uSurface ? Tolva_Blueprint_System::GetBlueprintByHashID(kuSurfaceType, uSurface) : nullptr;
    return pxSurface ? pxSurface->GetParameterAsHash(uEffect, uEffect) : uEffect;
}

void ZT_CollisionFX_System::ConfigureForKind(ZT_CFX_Effect& rxEffect, int iKind)
{
    // Animation events and continuous effects keep the repeat delays the effect was constructed
    // with; the other cases set them. Impacts, sliding and kind 2 share the default case.
    switch (iKind)
    {
    case kiAnimationEvent:
        rxEffect.SetFlags(0xE0);
        return;
    case kiLineOfSight:
        rxEffect.SetFlags(0xC0);
        rxEffect.SetRepeatDelays(0.0f, 0.0f);
        return;
    case kiContinuous:
        rxEffect.SetFlags(0x41);
        return;
    case kiEnvironmentWithMinimumSpeed:
        rxEffect.SetFlags(0x80);
        rxEffect.SetRepeatDelays(0.0f, 0.0f);
        return;
    default:
        rxEffect.SetFlags(0x0C);
        rxEffect.SetRepeatDelays(0.05f, 0.1f);
        return;
    }
}

ZT_CFX_Effect* ZT_CollisionFX_System::CreateEffect_Internal(uint32_t uEffect, uint32_t uSurface, uint32_t uMaterial, int iKind,
                                                            int32_t iAttachmentID, bool bAlternativeSound)
{
    // The surface mapping happens here and is applied once, so callers pass the impactor's
    // unmapped effect. Sounds, particles and decal all come from the mapped blueprint.
    uint32_t const uFinal = GetCollisionEffectHashFromSurfaceType(uEffect, uSurface);
    Tolva_Blueprint const* const pxBlueprint = CFXSystem_FindEffectBlueprint(uFinal);
    if (!pxBlueprint)
        return nullptr;
    uint32_t uSound = 0;
    uint32_t uAutomation = 0;
    CFXSystem_PickSounds(*pxBlueprint, iKind, bAlternativeSound, uSound, uAutomation);
    Tolva_Collection_Vector<uint32_t> xParticles;
    CFXSystem_CollectParticles(*pxBlueprint, xParticles);
    uint32_t uMainParticles = 0;
    if (!xParticles.IsEmpty())
    {
        // The first template goes to the constructor and leaves the list, otherwise AddExtraPFX
        // would add it a second time. Templates 00, 01 and 02 give 00 as the main one and 01 and
        // 02 as extras.
        uMainParticles = xParticles[0];
        xParticles.RemoveIndex(0);
    }
    bool const bNoActorDecals = pxBlueprint->GetParameterAsBool(kuParamNoActorDecals, false);
    Tolva_DecalSet_Properties xDecal;
    bool const bDecal = CFXSystem_PickDecal(*pxBlueprint, uMaterial, xDecal);
    auto* const pxEffect = new ZT_CFX_Effect(uMainParticles, uSound, uAutomation, iAttachmentID, bNoActorDecals,
                                             bDecal ? &xDecal : nullptr, 0x1D, 1.0f);
    pxEffect->AddExtraPFX(&xParticles);
    ConfigureForKind(*pxEffect, iKind);
    // Counted only once an effect exists; the early return for a missing blueprint does not count.
    // The pointer is handed to the caller and this method keeps no copy.
    ++s_uEffectsCreated;
    return pxEffect;
}

Tolva_CFX_Effect* ZT_CollisionFX_System::CreateEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    // Squares are compared to avoid a square root: the limit of 2.5 becomes 6.25, so a velocity of
    // (2, 1, 0), squared 5, is dropped. Only the first entity is tested, and sliding contacts are
    // not held to this limit.
    if (iKind == kiPhysicsImpact && IsActorEntity(rxReport.uFirstGuid) &&
        CFXSystem_Vector(rxReport.velocity).MagnitudeSqd() < kfMinimumActorImpactSpeed * kfMinimumActorImpactSpeed)
        return nullptr;
    // A second guid of 0 marks contact with the environment, where the surface comes from a
    // polygon's material instead of an entity.
    if (rxReport.uSecondGuid == 0)
        return CreateEnvironmentEffect(rxReport, iKind);
    return CreateEntityEffect(rxReport, iKind);
}

ZT_CFX_Effect* ZT_CollisionFX_System::CreateEnvironmentEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    uint32_t const uEffect = GetCollisionEffectHashFromEntity(rxReport.uFirstGuid, rxReport.iFirstHandle);
    // The polygon is looked up here, not through GetSurfaceTypeHashFromEnvironmentFace, because
    // the material is needed for the decal as well as the surface. A face out of range gives
    // material 0.
    uint32_t const uPoly = rxReport.uEnvironmentFace >> 1;
    uint32_t const uMaterial =
        uPoly < Tolva_Physics_Environment::s_xPolys.size() ? Tolva_Physics_Environment::s_xPolys[uPoly].m_uMaterialHash : 0u;
    uint32_t const uSurface = GetSurfaceTypeHashFromMaterialHash(uMaterial);
    if (Tolva_Blueprint const* const pxBlueprint = CFXSystem_FindEffectBlueprint(uEffect))
    {
        // The minimum belongs to the impactor's own effect, before any surface mapping. The
        // default of -1 stands for "no minimum".
        float const fMinimum = pxBlueprint->GetParameterAsFloat(kuParamMinimumSpeed, -1.0f);
        if (fMinimum >= 0.0f)
        {
            // Having a minimum, even 0, moves an impact to the other kind, which changes its
            // flags, sets its repeat delays to 0 and leaves out the automation.
            if (iKind == kiPhysicsImpact)
                iKind = kiEnvironmentWithMinimumSpeed;
            // Speed equal to the minimum passes. With a minimum of 3, a squared speed of 8 is
            // below 9 and gives no effect.
            if (fMinimum * fMinimum > CFXSystem_Vector(rxReport.velocity).MagnitudeSqd())
                return nullptr;
        }
    }
    return CreateEffect_Internal(uEffect, uSurface, uMaterial, iKind, 0, false);
}

ZT_CFX_Effect* ZT_CollisionFX_System::CreateEntityEffect(Tolva_Physics_CollisionFX_Report const& rxReport, int iKind)
{
    bool bFirstFound = false;
    bool bSecondFound = false;
    Tolva_Vector_3 xFirstPosition;
    Tolva_Vector_3 xSecondPosition;
    Tolva_Vector_3 const xFirst = CFXSystem_BodyVelocity(rxReport.iFirstHandle, bFirstFound, xFirstPosition);
    Tolva_Vector_3 const xSecond = CFXSystem_BodyVelocity(rxReport.iSecondHandle, bSecondFound, xSecondPosition);
    // The faster body is the impactor and the other one is struck. With speeds 1 and 4 the test is
    // 16 > 1, so the second body impacts. A tie goes to the first, and a missing body counts as
    // standing still.
    bool const bSecondImpacts = xSecond.MagnitudeSqd() > xFirst.MagnitudeSqd();
    uint32_t const uImpactor = bSecondImpacts ? rxReport.uSecondGuid : rxReport.uFirstGuid;
    uint32_t const uStruck = bSecondImpacts ? rxReport.uFirstGuid : rxReport.uSecondGuid;
    int const iImpactorBody = bSecondImpacts ? rxReport.iSecondHandle : rxReport.iFirstHandle;
    uint32_t const uEffect = GetCollisionEffectHashFromEntity(uImpactor, iImpactorBody);
    uint32_t const uSurface = GetSurfaceTypeHashFromEntity(uStruck);
    if (Tolva_Blueprint const* const pxBlueprint = CFXSystem_FindEffectBlueprint(uEffect))
    {
        float const fMinimum = pxBlueprint->GetParameterAsFloat(kuParamMinimumSpeed, -1.0f);
        // The plain magnitude is compared, so the default of -1 can never reject. Squared, it
        // would become 1 and reject slow contacts of effects that name no minimum.
        if (fMinimum > CFXSystem_Vector(rxReport.velocity).Magnitude())
            return nullptr;
    }
    // Material is 0 because the surface comes from the struck entity and not from a polygon.
    ZT_CFX_Effect* const pxEffect = CreateEffect_Internal(uEffect, uSurface, 0, iKind, 0, false);
    // The direction between the bodies needs both positions, so if either body is missing the
    // effect keeps its normal setting.
    if (pxEffect && bFirstFound && bSecondFound)
    {
        Tolva_Vector_3 xToStruck = bSecondImpacts ? xFirstPosition - xSecondPosition : xSecondPosition - xFirstPosition;
        xToStruck.Normalise();
        // The flip is set when the reported normal points from the impactor towards the struck
        // body. If the struck body lies along +x, normal (1, 0, 0) gives 1 and flips, while (-1,
        // 0, 0) gives -1 and does not.
        pxEffect->SetFlipNormal(CFXSystem_Vector(rxReport.normal).Dot(xToStruck) >= 0.0f);
    }
    return pxEffect;
}

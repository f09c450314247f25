/*
 * Shows projectiles on the client, easing each one from a predicted launch path onto the pose the
 * server replicates. Create builds a projectile from its first update message and then hands it
 * that same message, so creation and later updates share one path through HandleMessage. Each
 * frame, Update looks after the trail and sounds, lets the base class move the replicated pose,
 * and then blends. One clock, m_fElapsed, drives the position blend, the orientation blend and
 * visibility. The trail is either moved by hand or hung on the model, and DestroyTrails undoes
 * whichever is in force.
 */
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ClientProjectile_GenericProjectile.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_GenericProjectileData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Message_ProjectileClientUpdate.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_ProjectileBlendMaths.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Projectile/ZT_Projectile_Neighbours.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Core/Maths/Tolva_Interpolate.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <cstring>
#include <new>

// Constructors add to these tables and destructors erase, so a generic projectile is in both for
// as long as it lives.
Tolva_EntityHashTable<ZT_ClientEntity_Projectile> ZT_ClientEntity_Projectile::s_xList(64);
Tolva_EntityHashTable<ZT_ClientProjectile_GenericProjectile> ZT_ClientProjectile_GenericProjectile::s_xGenericList(64);

ZT_ClientEntity_Projectile::ZT_ClientEntity_Projectile(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ClientEntity_PhysicalObject(usClassID, uGuid), ZT_ClientEntity_PhysicalObject(usClassID, uGuid)
{
    s_xList.AddEntity(this);
}

ZT_ClientEntity_Projectile::~ZT_ClientEntity_Projectile() { s_xList.InternalErase(GetGuid(), this); }

// Start and display poses are set together, so the getters have a proper pose to return even
// before the first Blend.
void ZT_ClientEntity_Projectile::InitPositionAndVelocity(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xVelocity,
                                                         Tolva_Quat const& xOrientation)
{
    m_xStartVelocity = xVelocity;
    m_xStartPosition = m_xDisplayPosition = xPosition;
    m_xStartOrientation = m_xDisplayOrientationQuat = xOrientation;
    xOrientation.ToMatrix(m_xDisplayOrientation);
}

// The blended position holds until the clock reaches the blend time, then the replicated one takes
// over. Orientation has its own blend time and may switch on a different frame.
Tolva_Vector_3 const& ZT_ClientEntity_Projectile::GetCurrentPosition() const
{
    return m_fElapsed < m_fBlendTime ? m_xDisplayPosition : ZT_ClientEntity_PhysicalObject::GetCurrentPosition();
}

Tolva_Matrix_3x3 const& ZT_ClientEntity_Projectile::GetCurrentOrientation() const
{
    return m_fElapsed < m_fOrientationBlendTime ? m_xDisplayOrientation : ZT_ClientEntity_PhysicalObject::GetCurrentOrientation();
}

void ZT_ClientEntity_Projectile::Update()
{
    // The base class goes first so that Blend works with this frame's replicated pose.
    ZT_ClientEntity_PhysicalObject::Update();
    m_fElapsed += Tolva_Timers::GetGameTime();
    Blend();
}

void ZT_ClientEntity_Projectile::Blend()
{
    float const fT = m_fElapsed;
    if (m_fBlendTime > 0.0f && fT < m_fBlendTime)
    {
        // The prediction is worked out from the launch values and the clock, not from the last
        // frame, so errors do not build up. At 0.25 s, a speed of 20 and an acceleration of 8
        // along it give 5 + 0.25 = 5.25 units from the start. The weight fW then moves the result
        // from this point towards the replicated position.
        Tolva_Vector_3 const xPredicted = m_xStartPosition + m_xStartVelocity * fT + m_xAcceleration * (0.5f * fT * fT);
        float const fW = Tolva_Interpolate::GetCurveValue(fT / m_fBlendTime, kiBlendCurve);
        m_xDisplayPosition = ZT_ClientEntity_PhysicalObject::GetCurrentPosition() * fW + xPredicted * (1.0f - fW);
    }
    if (m_fOrientationBlendTime > 0.0f && fT < m_fOrientationBlendTime)
    {
        ZT_ProjectileBlendMaths::ScaledQuat const xReplicated = ZT_ProjectileBlendMaths::ScaledQuatFromRotation(ZT_ClientEntity_PhysicalObject::GetCurrentOrientation());
        // Turns from the fixed start orientation by the plain time fraction; the position's blend
        // curve is not applied here.
        ZT_ProjectileBlendMaths::Slerp(m_xStartOrientation, xReplicated, fT / m_fOrientationBlendTime, m_xDisplayOrientationQuat,
                                       m_xDisplayOrientation);
    }
    // Set only on a change: every blending projectile passes here each frame.
    bool const bInvisible = fT < 0.0f;
    // Compares just the explicit reason, so a projectile hidden for some other reason does not
    // confuse the test. A clock below zero hides it.
    if (bInvisible != ((GetInvisibilityReasons() & kInvisibleExplicit) != 0))
        SetInvisibleFlag(bInvisible);
}

void ZT_ClientEntity_Projectile::ProcessClientUpdate(ZT_Message_ProjectileClientUpdate const& rxUpdate, float fTime)
{
    m_uOwnerGuid = rxUpdate.uOwnerGuid;
    m_bLaunched = (rxUpdate.uFlags & ZT_Message_ProjectileClientUpdate::kuFlagLaunched) != 0;
    Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(rxUpdate.xPhysical, fTime, false, Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID);
}

// The payload is a parent guid and an attach hash, with 999 standing for no parent. Repeating the
// present link does nothing, and a changed one unlinks the old parent before the base class makes
// the new link. A payload that is too short leaves the present link alone but still counts as
// handled.
bool ZT_ClientEntity_Projectile::HandleLink(Tolva_Message const* pxMessage)
{
    unsigned int auWords[2] = {999, 0};
    if (!pxMessage->pData || pxMessage->uDataSize < sizeof(auWords))
    {
        Tolva_CommandConsole::Printf("Projectile %u: link of %u bytes is too short; ignored\n", GetGuid(),
                                     pxMessage->pData ? pxMessage->uDataSize : 0u);
        return true;
    }
    std::memcpy(auWords, pxMessage->pData, sizeof(auWords));
    if (auWords[0] == GetParentGuid() && auWords[1] == m_uParentAttachHash)
        return true;
    if (GetParentGuid() != 999)
        UnlinkFromParent(pxMessage->fTime);
    if (auWords[0] == 999)
    {
        m_uParentAttachHash = 0;
        return true;
    }
    m_uParentAttachHash = auWords[1];
    return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
}

bool ZT_ClientEntity_Projectile::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case kusMsgLinkToParent:
        return HandleLink(pxMessage);
    case kusMsgUnlink:
        m_uParentAttachHash = 0;
        // With no parent there is nothing to undo, so the message is taken as handled without the
        // base class.
        return GetParentGuid() != 999 ? ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage) : true;
    case kusMsgImpact:
        // Moving the clock ends at once any blend whose time is no longer than this value.
        m_fElapsed = kfImpactElapsed;
        return true;
    default:
        return ZT_ClientEntity_PhysicalObject::HandleMessage(pxMessage);
    }
}

ZT_ClientProjectile_GenericProjectile::ZT_ClientProjectile_GenericProjectile(unsigned int uGuid,
                                                                             ZT_Message_GenericProjectileClientUpdate const& rxUpdate)
    : Tolva_ClientEntity_PhysicalObject(kusClassID, uGuid), ZT_ClientEntity_Projectile(kusClassID, uGuid)
{
    ZT_Message_ProjectileClientUpdate const& rxProjectile = rxUpdate.xProjectile;
    // The blueprint must be set before the data lookup, which reads it back through the getters.
    // Without data the projectile still exists and is listed, but gets no model, thrust or blend
    // times from here.
    SetBlueprint(rxProjectile.uBlueprintTypeHash, rxProjectile.xPhysical.uBlueprintHash);
    m_pxData = ZT_GenericProjectileData::GetDataByHash(GetBlueprintHash(), GetBlueprintTypeHash());
    m_fEffectScale = rxProjectile.fDamageMultiplier;
    // The predicted path starts at the visual start whether or not there is
    // a model to show, so the blend never sweeps in from the origin.
    InitPositionAndVelocity(rxProjectile.xVisualStartPosition, rxProjectile.xLaunchVelocity, rxProjectile.xVisualStartOrientation);
    if (m_pxData)
    {
        ZT_GenericProjectileData::AddHolder();
        m_bHoldsData = true;
        SetBlendTimes(m_pxData->m_fClientBlendTime, m_pxData->m_fClientOrientationBlendTime);
        // Thrust acts along the launch direction: a velocity of (0, 0, 30) with a thrust of 5
        // gives (0, 0, 5), whatever the speed.
        SetAcceleration(rxProjectile.xLaunchVelocity.GetNormalised() * m_pxData->m_fThrust);
        if (m_pxData->m_uModelHash)
        {
            if (auto* const pxModel = new (std::nothrow) Tolva_Animation(m_pxData->m_uModelHash))
                GetRenderInstance().SetAnimationPointer(pxModel);
            SetIgnoreAnimData(true);
        }
    }
    s_xGenericList.AddEntity(this);
    AddToUpdateableList();
}

ZT_ClientProjectile_GenericProjectile::~ZT_ClientProjectile_GenericProjectile()
{
    StopTimerSound();
    ReleaseFlightSound();
    DestroyTrails();
    // Matches the AddHolder in the constructor; the flag keeps a projectile that found no data
    // from releasing a hold it never took.
    if (m_bHoldsData)
        ZT_GenericProjectileData::RemoveHolder();
    s_xGenericList.InternalErase(GetGuid(), this);
}

// A null message counts as 0 bytes and is refused. A longer payload is accepted and its extra
// bytes ignored. On failure rxOut is not written.
bool ZT_ClientProjectile_GenericProjectile::ReadUpdate(Tolva_Message const* pxMessage, ZT_Message_GenericProjectileClientUpdate& rxOut)
{
    unsigned int const uSize = pxMessage && pxMessage->pData ? pxMessage->uDataSize : 0u;
    if (uSize < sizeof(rxOut))
    {
        Tolva_CommandConsole::Printf("Projectile %u: client update of %u bytes is shorter than %u; ignored\n",
                                     pxMessage ? pxMessage->uEntityGuid : 999u, uSize, static_cast<unsigned int>(sizeof(rxOut)));
        return false;
    }
    std::memcpy(static_cast<void*>(&rxOut), pxMessage->pData, sizeof(rxOut));
    return true;
}

Tolva_Entity* ZT_ClientProjectile_GenericProjectile::Create(Tolva_Message const* pxMessage)
{
    ZT_Message_GenericProjectileClientUpdate xUpdate;
    if (!ReadUpdate(pxMessage, xUpdate))
        return nullptr;
    auto* const pxNew = new (std::nothrow) ZT_ClientProjectile_GenericProjectile(pxMessage->uEntityGuid, xUpdate);
    if (!pxNew)
        return nullptr;
    // The constructor took the launch pose and blueprint; this pass applies the rest, such as the
    // owner, the launched flag and the physical state.
    pxNew->HandleMessage(pxMessage);
    // The server object's flag lands where the game object's own update puts it.
    pxNew->SetState(kusStateDamageEnabled, (xUpdate.xProjectile.uFlags & ZT_Message_ProjectileClientUpdate::kuFlagPhysical) != 0);
    return pxNew;
}

void ZT_ClientProjectile_GenericProjectile::ProcessGenericUpdate(ZT_Message_GenericProjectileClientUpdate const& rxUpdate, float fTime)
{
    m_uAttachedGuid = rxUpdate.uAttachedGuid;
    m_bExplosive = (rxUpdate.xProjectile.uFlags & ZT_Message_ProjectileClientUpdate::kuFlagExplosive) != 0;
    m_uStrikeFlags = rxUpdate.uStrikeFlags;
    ProcessClientUpdate(rxUpdate.xProjectile, fTime);
}

bool ZT_ClientProjectile_GenericProjectile::ProcessThrow(Tolva_Message const* pxMessage)
{
    unsigned int const uSize = pxMessage->pData ? pxMessage->uDataSize : 0u;
    if (uSize < kuThrowBytes)
    {
        Tolva_CommandConsole::Printf("Projectile %u: throw of %u bytes is shorter than %u; ignored\n", GetGuid(), uSize, kuThrowBytes);
        return true;
    }
    // Position sits at bytes 8 to 19, the quaternion at 20 to 35 and velocity at 36 to 47; the
    // first eight bytes are not read. Copying into arrays avoids relying on the payload's
    // alignment.
    unsigned char const* pucBytes = static_cast<unsigned char const*>(pxMessage->pData);
    float afPosition[3], afOrientation[4], afVelocity[3];
    std::memcpy(afPosition, pucBytes + 8, sizeof(afPosition));
    std::memcpy(afOrientation, pucBytes + 20, sizeof(afOrientation));
    std::memcpy(afVelocity, pucBytes + 36, sizeof(afVelocity));
    Tolva_Vector_3 const xPosition(afPosition[0], afPosition[1], afPosition[2]);
    Tolva_Vector_3 const xVelocity(afVelocity[0], afVelocity[1], afVelocity[2]);
    Tolva_Quat xOrientation(afOrientation[0], afOrientation[1], afOrientation[2], afOrientation[3]);
    bool const bFinite = Tolva_IsFinite(xPosition) && Tolva_IsFinite(xVelocity) && Tolva_IsFinite(afOrientation[0]) &&
                         Tolva_IsFinite(afOrientation[1]) && Tolva_IsFinite(afOrientation[2]) && Tolva_IsFinite(afOrientation[3]);
    // An all-zero quaternion is finite but has no direction to normalise, so it is refused as
    // well.
    if (!bFinite || !(xOrientation.MagnitudeSqd() > 0.0f))
    {
        Tolva_CommandConsole::Printf("Projectile %u: throw with a pose that is not finite; ignored\n", GetGuid());
        return true;
    }
    xOrientation.Normalise();
    // The motion is started 0.1 before the message's own time: a message stamped 12.5 starts it at
    // 12.4.
    InitialiseMovingObject(xPosition, xOrientation, xVelocity, pxMessage->fTime - 0.1f);
    return true;
}

bool ZT_ClientProjectile_GenericProjectile::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case Tolva_Entity::kusMsgDestroy:
        StopTimerSound();
        return ZT_ClientEntity_Projectile::HandleMessage(pxMessage);
    case Tolva_Message_PhysicalObject_ClientUpdate::kusMsgID:
    {
        ZT_Message_GenericProjectileClientUpdate xUpdate;
        if (ReadUpdate(pxMessage, xUpdate))
            ProcessGenericUpdate(xUpdate, pxMessage->fTime);
        return true;
    }
    case kusMsgThrow:
        return ProcessThrow(pxMessage);
    case kusMsgDamageResult:
        return true;
    case kusMsgTriggered:
        if (m_pxData && m_pxData->m_uTriggeredTrailPFXHash && !m_bTrailTriggered)
        {
            // The old trail has to go first, since CreateTrails only moves a trail that already
            // exists. It records the triggered choice even if the effect is refused, so Update's
            // next try asks for the triggered effect again.
            DestroyTrails();
            CreateTrails(true);
        }
        return true;
    default:
        return ZT_ClientEntity_Projectile::HandleMessage(pxMessage);
    }
}

void ZT_ClientProjectile_GenericProjectile::Update()
{
    if (IsLaunched())
    {
        CreateTrails(m_bTrailTriggered);
        StartTimerSound();
    }
    UpdateProjectileSound();
    ZT_ClientEntity_Projectile::Update();
    m_fAge += Tolva_Timers::GetGameTime();
}

// Made on the first launched frame, then following the projectile.
void ZT_ClientProjectile_GenericProjectile::CreateTrails(bool bTriggered)
{
    if (!m_pxData || IsDestroyed() || Tolva_Entity_System::IsCurrentlyDestroyingAllEntities())
        return;
    if (m_bTrail)
    {
        // A zero effect id here means the trail hangs on the model, which carries it along;
        // otherwise it is moved by hand each launched frame.
        if (m_uTrailEffect != 0)
            ZT_Projectile_Neighbours::Get().MoveTrail(*this, m_uTrailEffect);
        return;
    }
    unsigned int const uEffect = bTriggered ? m_pxData->m_uTriggeredTrailPFXHash : m_pxData->m_uTrailPFXHash;
    if (!uEffect)
        return;
    m_uTrailEffect = ZT_Projectile_Neighbours::Get().CreateTrail(*this, uEffect);
    m_bTrailTriggered = bTriggered;
    if (m_uTrailEffect == 0)
        return; // refused by the effect host: the next launched frame tries again
    m_bTrail = true;
    HangTrailOnModel();
}

void ZT_ClientProjectile_GenericProjectile::HangTrailOnModel()
{
    Tolva_Animation* const pxModel = GetAnimation();
    unsigned int const uMarker = m_pxData->m_uTrailMarkerHash;
    // Without a model or marker the effect id is kept, so the trail goes on being moved by hand.
    // The same holds if the link cannot be made below.
    if (!pxModel || !pxModel->MarkerExists(uMarker))
        return;
    // The effect stays the effect host's; the link is the projectile's and
    // stays on the model until the trail goes, even once the effect has
    // run out.
    auto* const pxLink = new (std::nothrow) Tolva_AnimationAttachment_PFX(m_uTrailEffect, false);
    if (!pxLink)
        return;
    // This class keeps the pointer and deletes the link in DestroyTrails, so the link must not
    // delete itself first.
    pxLink->SetDeleteWhenGone(false);
    if (!pxLink->LinkAttachment(pxModel, uMarker, false))
    {
        delete pxLink;
        return;
    }
    m_pxTrailAttachment = pxLink;
    // Clearing the id marks the hand-over: CreateTrails stops moving the effect and DestroyTrails
    // goes through the link instead.
    m_uTrailEffect = 0;
}

void ZT_ClientProjectile_GenericProjectile::DestroyTrails()
{
    if (!m_bTrail)
        return;
    if (m_pxTrailAttachment)
    {
        // Unlinking stops the effect.
        if (m_pxTrailAttachment->GetParent())
            m_pxTrailAttachment->UnlinkAttachment();
        delete m_pxTrailAttachment;
        m_pxTrailAttachment = nullptr;
    }
    else
        ZT_Projectile_Neighbours::Get().DestroyTrail(*this, m_uTrailEffect);
    // Both are reset so that CreateTrails can start a new trail, as the triggered message does
    // straight after this.
    m_uTrailEffect = 0;
    m_bTrail = false;
}


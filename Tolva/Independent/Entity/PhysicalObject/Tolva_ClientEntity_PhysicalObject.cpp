#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_MessagePayload.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_Field.h"

#include <cmath>
#include <cstddef>
#include <cstring>

Tolva_EntityHashTable<Tolva_ClientEntity_PhysicalObject> Tolva_ClientEntity_PhysicalObject::s_xList(64);

namespace Tolva_ClientEntity_PhysicalObject_Local
{
namespace
{
// The client update carries the server half's physical flags.
typedef Tolva_ServerEntity_PhysicalObject ServerHalf;
} // namespace
} // namespace Tolva_ClientEntity_PhysicalObject_Local

using namespace Tolva_ClientEntity_PhysicalObject_Local;
using namespace Tolva_PhysicalObject_MessagePayload;

Tolva_ClientEntity_PhysicalObject::Tolva_ClientEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity(usClassID, uGuid), Tolva_Entity_Renderable(usClassID, uGuid)
{
    s_xList.AddEntity(this);
    AddToLineOfSightList();
}

Tolva_ClientEntity_PhysicalObject::~Tolva_ClientEntity_PhysicalObject()
{
    s_xList.InternalErase(GetGuid(), this);
}

void Tolva_ClientEntity_PhysicalObject::PreDestructionShutdown()
{
    if (m_uParentGuid != kuNoGuid)
        UnlinkFromParent(kfNeverRefused);
    Tolva_Entity_Renderable::PreDestructionShutdown();
}

// -------------------------------------------------------------------------
// Samples.

void Tolva_ClientEntity_PhysicalObject::UpdateHealth(float fHealth, float fTime)
{
    if (fTime < m_fHealthTime)
        return;
    m_fHealthTime = fTime;
    if (fHealth == m_fHealth)
        return;
    if (fHealth <= 0.0f && m_fHealth > 0.0f)
    {
        m_fHealth = 0.0f;
        MakeDead();
        return;
    }
    HealthChanged(fHealth);
    m_fHealth = fHealth;
}

bool Tolva_ClientEntity_PhysicalObject::SetSkinAndAnimID(unsigned int uSkin, unsigned int uAnimHash, unsigned int uAnimFlags,
                                                         float fAnimTime, float fTime)
{
    if (fTime < m_fAnimChangeTime)
        return false;
    m_fAnimChangeTime = fTime;
    m_auSkinIDs[0] = uSkin;
    m_uAnimHash = uAnimHash;
    m_uAnimFlags = uAnimFlags;
    m_fAnimTime = fAnimTime;
    return true;
}

void Tolva_ClientEntity_PhysicalObject::ProcessClientUpdate(Tolva_Message_PhysicalObject_ClientUpdate const& rxUpdate, float fTime,
                                                            bool bForcePosition, unsigned short usMsgID)
{
    typedef Tolva_Message_PhysicalObject_ClientUpdate M;
    Tolva_NetMsg const* pxType = Tolva_NetMsg::FindNetMsgObject(usMsgID, GetClassID());
    auto const Carried = [pxType](std::size_t uOffset) {
        return !pxType || pxType->GetFieldThresholdType(static_cast<unsigned int>(uOffset)) != TOLVA_NETMSG_THRESHOLD_NEVER;
    };
    unsigned int const uFlags = rxUpdate.uPhysicalFlags;
    // 1. Health and blueprint.
    if (Carried(offsetof(M, fHealth)) && std::isfinite(rxUpdate.fHealth))
        UpdateHealth(rxUpdate.fHealth, fTime);
    // 2. At rest.
    SetFlag(kucAtRest, (uFlags & ServerHalf::kuStaticBody) != 0);
    // 3. Skin and animation.
    if (!(m_ucFlags & kucIgnoreAnimData) && !(uFlags & ServerHalf::kuKeepBodyIgnored))
    {
        if (Carried(offsetof(M, auSkinIDs)) &&
            SetSkinAndAnimID(rxUpdate.auSkinIDs[0], rxUpdate.uAnimHash, static_cast<unsigned int>(rxUpdate.iAnimFlags), rxUpdate.fAnimTime,
                             fTime))
            for (unsigned int u = 1; u < 6; ++u)
                m_auSkinIDs[u] = rxUpdate.auSkinIDs[u];
        if (Carried(offsetof(M, fAnimEndTime)) && m_uAnimHash != 0 && std::isfinite(rxUpdate.fAnimEndTime) &&
            rxUpdate.fAnimEndTime != m_fAnimEndTime)
        {
            float const fWhole = std::round(rxUpdate.fAnimEndTime - m_fAnimEndTime);
            if ((m_uAnimFlags & 0x10000u) || std::fabs(rxUpdate.fAnimEndTime - m_fAnimEndTime - fWhole) > 0.001f)
                m_fAnimEndTime = rxUpdate.fAnimEndTime;
        }
    }
    // 4. Skybox.
    SetFlag(kucSkybox, (uFlags & ServerHalf::kuSkyboxObject) != 0);
    m_ucSkyboxOrder = rxUpdate.ucSkyboxOrder;
    // 5. Line of sight.
    if ((m_ucFlags & kucSkybox) || (uFlags & ServerHalf::kuIgnoreForLOS))
        RemoveFromLineOfSightList();
    else
        AddToLineOfSightList();
    // 6. Pose, only while free of a parent.
    if (Carried(offsetof(M, xPosition)) && m_uParentGuid == kuNoGuid && Finite(rxUpdate.xPosition) && Finite(rxUpdate.xOrientation) &&
        rxUpdate.xOrientation.MagnitudeSqd() > 0.0f)
    {
        Tolva_Quat const xRotation = rxUpdate.xOrientation.GetNormalised();
        if (m_ucFlags & kucAtRest)
        {
            if ((m_ucFlags & kucRestPoseApplied) && !(m_ucFlags & kucAnimChangedSinceRest))
                SetRenderableFlag(kFlagCurrentlyMoving, false);
            else
            {
                ProcessNewPositionAndOrientationData(rxUpdate.xPosition, xRotation, fTime);
                SetFlag(kucRestPoseApplied, true);
                SetFlag(kucAnimChangedSinceRest, false);
            }
        }
        else if (bForcePosition)
            ProcessNewPositionAndOrientationData(rxUpdate.xPosition, xRotation, fTime);
    }
    // 7. Visibility.
    SetInvisibleByPhysicalFlag((uFlags & ServerHalf::kuInvisible) != 0);
    // 8. Texture animation (the animation carries it).
    if (Carried(offsetof(M, sTextureAnimSpeed)) && m_uAnimHash != 0)
    {
        m_fTextureAnimSpeed = static_cast<float>(rxUpdate.sTextureAnimSpeed) / 100.0f;
        m_uTextureAnimSequence = rxUpdate.ucTextureAnimSequence;
    }
    // 9. Parent, only from a sample newer than the last link or unlink.
    if (Carried(offsetof(M, uParentGuid)) && fTime > m_fLinkTime && rxUpdate.uParentGuid != m_uParentGuid)
    {
        if (rxUpdate.uParentGuid == kuNoGuid)
            UnlinkFromParent(fTime);
        else
            LinkToParent(rxUpdate.uParentGuid, rxUpdate.uParentMarkerHash, (uFlags & ServerHalf::kuAttachedWithPhysics) != 0, fTime);
    }
}

// -------------------------------------------------------------------------
// Parent links.

bool Tolva_ClientEntity_PhysicalObject::WouldLoop(unsigned int uParentGuid) const
{
    unsigned int uSteps = s_xList.GetCount() + 1;
    for (unsigned int uAt = uParentGuid; uAt != kuNoGuid; --uSteps)
    {
        if (uAt == GetGuid() || uSteps == 0)
            return true;
        Tolva_ClientEntity_PhysicalObject const* pxAt = s_xList.FindEntity(uAt, true);
        if (!pxAt)
            return false;
        uAt = pxAt->m_uParentGuid;
    }
    return false;
}

bool Tolva_ClientEntity_PhysicalObject::LinkTo(unsigned int uParentGuid, bool bIgnorePhysics, float fTime)
{
    if (m_uParentGuid != kuNoGuid)
        return false;
    if (fTime < m_fLinkTime)
        return true;
    if (!s_xList.FindEntity(uParentGuid, true))
        return false;
    // Objects that follow each other's animation would never settle on a
    // pose (and walks up the chain would not end).
    if (WouldLoop(uParentGuid))
    {
        Tolva_CommandConsole::Printf("Physical object %u: link to parent %u refused, it would close a loop\n", GetGuid(), uParentGuid);
        return false;
    }
    m_uParentGuid = uParentGuid;
    m_fLinkTime = fTime;
    SetFlag(kucLinkIgnoresPhysics, bIgnorePhysics);
    return true;
}

bool Tolva_ClientEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, unsigned int, bool bIgnorePhysics, float fTime)
{
    return LinkTo(uParentGuid, bIgnorePhysics, fTime);
}

bool Tolva_ClientEntity_PhysicalObject::LinkToParent(unsigned int uParentGuid, Tolva_Vector_3 const& xOffset, Tolva_Quat const& xRotation,
                                                     unsigned int, float fTime, int)
{
    if (!Finite(xOffset) || !Finite(xRotation))
        return false;
    return LinkTo(uParentGuid, false, fTime);
}

bool Tolva_ClientEntity_PhysicalObject::UnlinkFromParent(float fTime)
{
    if (fTime < m_fLinkTime)
        return true;
    if (m_uParentGuid == kuNoGuid)
        return false;
    bool const bParentThere = s_xList.FindEntity(m_uParentGuid, false) != nullptr;
    m_uParentGuid = kuNoGuid;
    m_fLinkTime = fTime == kfNeverRefused ? m_fLinkTime : fTime;
    SetFlag(kucLinkIgnoresPhysics, false);
    return bParentThere;
}

// -------------------------------------------------------------------------
// Teleport and messages.

void Tolva_ClientEntity_PhysicalObject::TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    if (m_ucFlags & kucTeleporting)
        return;
    SetFlag(kucTeleporting, true);
    Tolva_Entity_Renderable::TeleportTo(xPosition, xOrientation);
    if (!IsCurrentlyMoving())
    {
        SetRenderableFlag(kFlagCurrentlyMoving, true);
        SetEntityCurrentlyMoving(true);
    }
    SetFlag(kucTeleporting, false);
}

bool Tolva_ClientEntity_PhysicalObject::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage)
        return false;
    switch (pxMessage->usMsgID)
    {
    case 2:
        SetAsDestroyed();
        return true;
    case 8:
        // Animation change: the sample's time stamp and the new animation;
        // a resting object takes its pose again from the next update.
        m_fAnimChangeTime = pxMessage->fTime;
        if (HasPayload(pxMessage, 32))
        {
            m_uAnimHash = ReadPayload<unsigned int>(pxMessage, 0);
            m_uAnimFlags = ReadPayload<unsigned int>(pxMessage, 8);
            if (ReadPayload<unsigned int>(pxMessage, 24) != 0)
            {
                float const fEnd = ReadPayload<float>(pxMessage, 28);
                if (std::isfinite(fEnd))
                    m_fAnimEndTime = fEnd;
            }
        }
        SetFlag(kucAnimChangedSinceRest, true);
        return true;
    case 26:
        if (m_uAnimHash != 0 && HasPayload(pxMessage, 12))
        {
            unsigned int const uMask = ReadPayload<unsigned int>(pxMessage, 0);
            if (uMask & 1)
                m_uTextureAnimSequence = ReadPayload<unsigned int>(pxMessage, 4);
            float const fSpeed = ReadPayload<float>(pxMessage, 8);
            if ((uMask & 2) && std::isfinite(fSpeed))
                m_fTextureAnimSpeed = fSpeed;
        }
        return true;
    case 27:
    case 28:
        SetInvisibleByPhysicalFlag(pxMessage->usMsgID == 27);
        return true;
    case 151:
    case 153:
        if (HasPayload(pxMessage, 8))
            LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<unsigned int>(pxMessage, 4), pxMessage->usMsgID == 153,
                         pxMessage->fTime);
        return true;
    case 152:
        UnlinkFromParent(pxMessage->fTime);
        return true;
    case 182:
        if (HasPayload(pxMessage, 1))
            SetInvisibleByCutscene(static_cast<unsigned char const*>(pxMessage->pData)[0] != 0);
        return true;
    case 196:
    case 222:
        if (HasPayload(pxMessage, pxMessage->usMsgID == 196 ? 36u : 40u))
            LinkToParent(ReadPayload<unsigned int>(pxMessage, 0), ReadPayload<Tolva_Vector_3>(pxMessage, 8),
                         ReadPayload<Tolva_Quat>(pxMessage, 20), ReadPayload<unsigned int>(pxMessage, 4), pxMessage->fTime,
                         pxMessage->usMsgID == 222 ? ReadPayload<int>(pxMessage, 36) : -1);
        return true;
    case 197:
        if (HasPayload(pxMessage, 28))
        {
            Tolva_Vector_3 const xPosition = ReadPayload<Tolva_Vector_3>(pxMessage, 0);
            Tolva_Quat const xRotation = ReadPayload<Tolva_Quat>(pxMessage, 12);
            if (Finite(xPosition) && Finite(xRotation) && xRotation.MagnitudeSqd() > 0.0f)
            {
                Tolva_Matrix_3x3 xOrientation;
                xRotation.GetNormalised().ToMatrix(xOrientation);
                TeleportTo(xPosition, xOrientation);
            }
        }
        return true;
    // Template data, effects, attachments, sequence data, dialogue, sound
    // and bone effects go to companions that are not built yet.
    case 61:
    case 94:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 128:
    case 155:
    case 162:
    case 195:
    case 205:
    case 228:
        return true;
    default:
        return Tolva_Entity_Renderable::HandleMessage(pxMessage);
    }
}

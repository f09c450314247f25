// Tolva_Cutscene_Actor: the render, shadow and texture-priority passes of a
// hierarchy actor's body, where its sounds and speech come from, and its
// collision body.
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_BVH_Retest.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Attachment.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Rendering/Tolva_Skin_Instance.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

namespace Tolva_Cutscene_Actor_Render_Local
{
namespace
{
// Posed but not drawn.
constexpr unsigned int kuRenderHidden = Tolva_Animation::kuRenderFlagUpdateOnly;
constexpr unsigned int kuMouthMarker = 104086727u;
constexpr unsigned int kuEyesMarker = 3128418u;
} // namespace
} // namespace Tolva_Cutscene_Actor_Render_Local

unsigned int Tolva_Cutscene_Actor::GetBodyRenderFlags() const
{
    using namespace Tolva_Cutscene_Actor_Render_Local;
    unsigned int uFlags = 0;
    if (m_uHierarchyFlags & kuModelFlagNoLightShadows)
        uFlags |= Tolva_Skin_Instance::kuRenderNoLightShadows;
    if (m_uHierarchyFlags & kuModelFlagNoSunShadows)
        uFlags |= Tolva_Skin_Instance::kuRenderNoSunShadows;
    if (m_uHierarchyFlags & kuModelFlagFlatLighting)
        uFlags |= Tolva_Skin_Instance::kuRenderFlatLighting;
    if (m_bHidden)
        uFlags |= kuRenderHidden;
    return uFlags;
}

void Tolva_Cutscene_Actor::Render()
{
    if (m_bAttached || m_xTracks.empty() || s_bDontRender || !m_pxBody)
        return;
    Tolva_Bounding_Box xBox;
    m_pxBody->GetCoarseBoundingBox(xBox);
    bool bDraw = !Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes.IsBoxOutside(xBox.GetCentre(), xBox.GetHalfExtents());
    uint32_t const uFrame = Tolva_Timers::GetFrameNumber();
    if (bDraw && m_uNextVisibilityTestFrame < uFrame)
    {
        // A hidden body is tested again next frame, a visible one 15 to 25
        // frames on (spread by the actor, so actors seen together are not
        // all tested on the same frame).
        bDraw = Tolva_Visibility_System::IsAABBVisible(xBox, false, false);
        if (bDraw)
            m_uNextVisibilityTestFrame = Tolva_BVH_NextRetestFrame(uFrame, GetIdentifier());
    }
    if (bDraw)
        Tolva_Animation_System::AddToRenderList(m_pxBody.get(), GetBodyRenderFlags());
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
            rxAttachment->Render();
}

void Tolva_Cutscene_Actor::RenderShadow()
{
    unsigned int const uNoShadows = kuModelFlagNoLightShadows | kuModelFlagNoSunShadows;
    if (m_bAttached || s_bDontRender || !m_pxBody || (m_uHierarchyFlags & uNoShadows) == uNoShadows || m_bHidden)
        return;
    m_pxBody->RegisterShadow(GetBodyRenderFlags() & (Tolva_Skin_Instance::kuRenderNoLightShadows | Tolva_Skin_Instance::kuRenderNoSunShadows));
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
            rxAttachment->RenderShadow();
}

void Tolva_Cutscene_Actor::SetTexturePriority()
{
    if (m_bAttached || m_xTracks.empty() || s_bDontRender)
        return;
    if (m_pxBody)
        Tolva_Texture_Streaming_System::SetTexturePriority(m_pxBody.get(), 1.0f);
    for (std::unique_ptr<Tolva_Cutscene_Attachment> const& rxAttachment : m_xAttachments)
        if (rxAttachment)
            rxAttachment->SetTexturePriority();
}

Tolva_Vector_3 Tolva_Cutscene_Actor::GetSoundPosition() const
{
    Tolva_Vector_3 xAt(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
    Tolva_Vector_3 xOffset;
    if (m_pxBody && m_pxBody->GetOffsetFromCompassPoint(xOffset))
        xAt = xAt + m_xOrientation.Transform(xOffset);
    return xAt;
}

// The first bone's place is taken from the body's frame into the world, so
// a body without face markers still speaks from where it stands.
Tolva_Vector_3 Tolva_Cutscene_Actor::GetPositionForDialogue() const
{
    using namespace Tolva_Cutscene_Actor_Render_Local;
    Tolva_Vector_3 xAt(m_afPosition[0], m_afPosition[1], m_afPosition[2]);
    if (!m_pxBody)
        return xAt;
    Tolva_Vector_3 xMarker;
    if (m_pxBody->GetMarkerPositionInWorldSpace(kuMouthMarker, xMarker) || m_pxBody->GetMarkerPositionInWorldSpace(kuEyesMarker, xMarker))
        return xMarker;
    auto const& rxBones = m_pxBody->GetModelSpaceTransforms().m_axBones;
    if (rxBones.empty())
        return xAt;
    float const* const pfBone = rxBones[0].m_aafRows[3];
    return m_pxBody->GetPosition() + m_pxBody->GetOrientation().Transform(Tolva_Vector_3(pfBone[0], pfBone[1], pfBone[2]));
}

bool Tolva_Cutscene_Actor::SetCollisionObject()
{
    if (m_iKind != KIND_HIERARCHY || !m_pxPhysicsObject || !m_pxBody || !m_pxBody->GetSkin())
        return false;
    Tolva_Hierarchy_Skin const& rxSkin = *m_pxBody->GetSkin();
    Tolva_Collision_Object const* pxObject = rxSkin.GetCollisionObject();
    if (!pxObject)
    {
        m_pxCollisionBox = std::make_unique<Tolva_Collision_Box>(rxSkin.GetCollisionBB());
        pxObject = m_pxCollisionBox.get();
    }
    m_pxPhysicsObject->SetCollisionObject(pxObject, false);
    // A body without a collision mesh cannot be tested as one, and a proxy
    // kind the physics does not know (a damaged record) is tested as a box.
    Tolva_Physics_RigidBodyInstance const* const pxBody = m_pxPhysicsObject->GetInstance();
    bool const bMesh = pxBody && pxBody->GetDefinition() && pxBody->GetDefinition()->GetCollisionMesh();
    bool const bKnown = m_iCollisionProxy >= COLLISION_PROXY_BOX && m_iCollisionProxy <= COLLISION_PROXY_COMPOUND_PROXY;
    int const iProxy = !bKnown || (m_iCollisionProxy == COLLISION_PROXY_COLLISION_MESH && !bMesh) ? COLLISION_PROXY_BOX : m_iCollisionProxy;
    m_pxPhysicsObject->SetCollisionProxy(static_cast<Tolva_Physics_Object::COLLISION_PROXY>(iProxy));
    return true;
}

void Tolva_Cutscene_Actor::UpdateCollisionBody()
{
    // Only a hierarchy actor can be given a collision object.
    if ((m_uControlFlags & kuControlCollisions) == 0 || m_iKind != KIND_HIERARCHY)
        return;
    if (!m_pxPhysicsObject)
    {
        m_pxPhysicsObject = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED);
        if (!m_pxPhysicsObject)
            return;
        if (!SetCollisionObject())
        {
            FinishCollisionBody();
            return;
        }
    }
    m_pxPhysicsObject->TeleportTo(Tolva_Vector_3(m_afPosition[0], m_afPosition[1], m_afPosition[2]));
    m_pxPhysicsObject->SetOrientation(m_xOrientation, false);
}

// The physics object lets go of the box before it goes.
void Tolva_Cutscene_Actor::FinishCollisionBody()
{
    Tolva_Physics_Object::Destroy(m_pxPhysicsObject);
    m_pxPhysicsObject = nullptr;
    m_pxCollisionBox.reset();
}

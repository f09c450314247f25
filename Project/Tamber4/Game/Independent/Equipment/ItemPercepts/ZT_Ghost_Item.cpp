/*
 * Keeps a preview model at a given pose and, for tripwire mines, stretches a second model, the
 * wire, from a fixed anchor to the preview. SetParameters stores the pose, Update creates or moves
 * the animation from it, and Render queues what Update has made, so the calls belong in that order
 * each frame. A wire exists only after CreateWire. When its bones are updated, the connector asks
 * its ghost for the far end and writes that point into a bone. The connector holds plain pointers
 * to the wire and the ghost, so both must outlive it.
 */
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Colour.h"

namespace ZT_Ghost_Item_Local
{
// Advances a ghost's animation by the frame's own step.
constexpr float kfFrameStep = -1.0f;
} // namespace ZT_Ghost_Item_Local

ZT_Ghost_Item::ZT_Ghost_Item(unsigned int uModel) : m_uModel(uModel) {}

ZT_Ghost_Item::~ZT_Ghost_Item() = default;

void ZT_Ghost_Item::Update()
{
    if (!m_pxAnimation)
    {
        // Model 0 leaves the ghost empty: each update returns here until ChangeAnimation names a
        // model.
        if (!m_uModel)
            return;
        m_pxAnimation = std::make_unique<Tolva_Animation>(m_uModel, m_xPosition, m_xOrientation);
    }
    m_pxAnimation->SetPositionAndOrientation(m_xPosition, m_xOrientation);
    m_pxAnimation->DeprecatedAnimationUpdate(ZT_Ghost_Item_Local::kfFrameStep, true);
}

void ZT_Ghost_Item::Render()
{
    // There is nothing to draw before the first update, or between ChangeAnimation and the next
    // one.
    if (m_pxAnimation)
        Tolva_Animation_System::AddToRenderList(m_pxAnimation.get(), 0);
}

void ZT_Ghost_Item::SetParameters(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    // Only stored here; the animation itself moves at the next update.
    m_xPosition = rxPosition;
    m_xOrientation = rxOrientation;
}

void ZT_Ghost_Item::SetAlbedoModifier(Tolva_Animation const*, unsigned int, Tolva_RGBA& rxColour) const
{
    if (m_pxAnimation)
        rxColour = Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f);
}

void ZT_Ghost_Item::ChangeAnimation(unsigned int uModel)
{
    // Dropped even when uModel is the model already held, so calling this every frame would
    // rebuild the animation every frame.
    m_pxAnimation.reset();
    m_uModel = uModel;
}

// ---- the wire's connector ------------------------------------------------------

ZT_ItemPercept_Connector::ZT_ItemPercept_Connector(Tolva_Animation* pxAnimation, ZT_Ghost_Item_Tripmine const* pxOwner)
    : Tolva_Animation_BoneDataModifier(pxAnimation, kuEveryStage, kuEveryStage), m_pxOwner(pxOwner)
{
}

void ZT_ItemPercept_Connector::GetWireEndPosition(Tolva_Vector_3& rxPosition) const
{
    if (m_pxOwner)
        m_pxOwner->GetWireEndPosition(rxPosition);
}

void ZT_ItemPercept_Connector::UpdateBoneData(int iFirst, int iLast)
{
    Tolva_Animation* pxAnimation = GetAnimation();
    // A bone update covers the stages iFirst to iLast, and the write belongs to the one that
    // contains stage 2. A range of 0 to 5 goes on, while 3 to 5 returns.
    if (!pxAnimation || iFirst > kiEndBoneStage || iLast < kiEndBoneStage)
        return;
    Tolva_AnimationController_Group* pxRoot = pxAnimation->GetControllerData().GetRootGroup();
    Tolva_Hierarchy_Tween* pxStore = pxRoot ? pxRoot->GetTweenStore() : nullptr;
    Tolva_Hierarchy_TweenStore_BoneData* pxBones = pxStore ? pxStore->GetBoneData() : nullptr;
    unsigned int const uCount = pxStore ? pxStore->GetNumBones() : 0;
    // A wire of one or two bones moves its first; a longer one its second.
    unsigned int const uEnd = uCount > 2 ? 1u : 0u;
    // A missing store counts as 0 bones, which makes uEnd 0 as well, so this index test turns it
    // away before the array is touched.
    if (!pxBones || uEnd >= uCount)
        return;
    // The row vector (end - position) times the orientation.
    Tolva_Vector_3 xEnd = pxAnimation->GetPosition();
    // xEnd starts at the wire's own position, so a connector without an owner gets a zero offset.
    GetWireEndPosition(xEnd);
    // The transpose of a rotation is its inverse, so this turns the world offset into the wire's
    // frame. With no rotation, a wire at (1, 0, 0) and an end at (1, 0, 3) give (0, 0, 3).
    Tolva_Vector_3 const xLocal = pxAnimation->GetOrientation().TransformByTranspose(xEnd - pxAnimation->GetPosition());
    pxBones[uEnd].m_afPosition[0] = xLocal.x;
    pxBones[uEnd].m_afPosition[1] = xLocal.y;
    pxBones[uEnd].m_afPosition[2] = xLocal.z;
}

// ---- the tripwire-mine ghost ---------------------------------------------------

ZT_Ghost_Item_Tripmine::ZT_Ghost_Item_Tripmine(unsigned int uWireModel, unsigned int uModel)
    : ZT_Ghost_Item(uModel), m_uWireModel(uWireModel)
{
}

ZT_Ghost_Item_Tripmine::~ZT_Ghost_Item_Tripmine()
{
    // The connector leaves the wire before the wire goes, and both before the
    // ghost's own animation.
    m_pxConnector.reset();
    m_pxWire.reset();
}

void ZT_Ghost_Item_Tripmine::CreateWire(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                        ZT_Ghost_Item const* pxPrevious)
{
    if (m_pxWire || !m_uWireModel)
        return;
    m_xWireAnchor = rxPosition;
    m_xWireOrientation = rxOrientation;
    Tolva_Animation const* pxFrom = pxPrevious ? pxPrevious->GetAnimation() : nullptr;
    Tolva_Vector_3 xAnchor;
    Tolva_Matrix_3x3 xOrientation;
    // The marker is read into locals, so a failed lookup cannot spoil the given place already
    // stored as the anchor.
    if (pxFrom && pxFrom->GetMarkerLocationInWorldSpace(kuWireMarker, xAnchor, xOrientation))
    {
        m_xWireAnchor = xAnchor;
        m_xWireOrientation = xOrientation;
    }
    // Keeps the place asked for, even when the marker has moved the anchor elsewhere.
    m_xWireStart = rxPosition;
    m_pxWire = std::make_unique<Tolva_Animation>(m_uWireModel, m_xWireAnchor, m_xWireOrientation);
    m_pxWire->SetRespectMaterialOverrides(true, true);
    m_pxWire->SetPositionAndOrientation(m_xWireAnchor, m_xWireOrientation);
    m_pxConnector = std::make_unique<ZT_ItemPercept_Connector>(m_pxWire.get(), this);
}

void ZT_Ghost_Item_Tripmine::Update()
{
    // The ghost moves first, so a wire end read after this comes from the frame's new pose.
    ZT_Ghost_Item::Update();
    if (!m_pxWire)
        return;
    // The anchor stays where CreateWire put it. Only the orientation follows the ghost, replacing
    // the one taken from the marker.
    m_xWireOrientation = GetOrientation();
    m_pxWire->SetPositionAndOrientation(m_xWireAnchor, m_xWireOrientation);
    m_pxWire->DeprecatedAnimationUpdate(ZT_Ghost_Item_Local::kfFrameStep, true);
    // The percept hides the wire after each render: each update that moves
    // it shows it again, so the wire draws every frame its ghost follows.
    m_bWireVisible = true;
}

void ZT_Ghost_Item_Tripmine::Render()
{
    if (m_pxWire && m_bWireVisible)
        Tolva_Animation_System::AddToRenderList(m_pxWire.get(), 0);
}

void ZT_Ghost_Item_Tripmine::GetWireEndPosition(Tolva_Vector_3& rxPosition) const
{
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Animation const* pxAnimation = GetAnimation();
    if (!pxAnimation || !pxAnimation->GetMarkerLocationInWorldSpace(kuWireMarker, rxPosition, xOrientation))
        rxPosition = GetPosition();
}

#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_InstancedSkinRenderer.h"
#include "Tolva/Independent/Rendering/Tolva_Project_Skin_Elements.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

Tolva_Animation::Tolva_Animation(unsigned int uSkinHash, Tolva_Vector_3 const& xPosition,
                                 Tolva_Matrix_3x3 const& xOrientation)
    : m_pxSkin(uSkinHash ? Tolva_Animation_System::GetSkin(uSkinHash) : nullptr)
{
    m_xControllerData.CreateRootGroup(this);
    SetPositionAndOrientation(xPosition, xOrientation);
    Initialise();
}

Tolva_Animation::~Tolva_Animation()
{
    // Whoever destroys an animation in the middle of a frame must not leave
    // the frame's lists pointing at it.
    Tolva_Animation_System::RemoveFromRenderList(this);
    Tolva_Animation_System::RemoveFromUpdateList(this);
    Tolva_Animation_System::RemoveFromSoundList(this);
    Tolva_RUVO_InstancedSkinRenderer::RemoveAnimation(this);
    Tolva_Shadow_System::AnimationDestroyed(this);
    delete[] m_pbSkinElementVisibility;
}

void Tolva_Animation::Initialise()
{
    if (m_pbSkinElementVisibility)
        return;
    bool* pbFlags = nullptr;
    int const iCount = Tolva_Project_Skin_Elements::AllocateDefaultVisibilityFlags(this, &pbFlags);
    if (!pbFlags || iCount <= 0)
    {
        delete[] pbFlags;
        return;
    }
    m_pbSkinElementVisibility = pbFlags;
    m_iNumSkinElements = iCount;
}

void Tolva_Animation::SetSkin(unsigned int uSkinHash, unsigned int)
{
    m_pxSkin = uSkinHash ? Tolva_Animation_System::GetSkin(uSkinHash) : nullptr;
}

Tolva_Hierarchy_Skin const* Tolva_Animation::GetSkinSlot(unsigned int uSlot) const
{
    if (uSlot == 0)
        return m_pxSkin;
    return uSlot < kuMaxSkinSlots && m_pxSkin ? m_apxExtraSkins[uSlot - 1] : nullptr;
}

bool Tolva_Animation::SetSkinSlot(unsigned int uSlot, Tolva_Hierarchy_Skin const* pxSkin)
{
    if (uSlot == 0)
        m_pxSkin = pxSkin;
    else if (uSlot >= kuMaxSkinSlots || (pxSkin && !m_pxSkin))
        return false;
    else
        m_apxExtraSkins[uSlot - 1] = pxSkin;
    return true;
}

unsigned int Tolva_Animation::GetSkinCount() const
{
    unsigned int uCount = 0;
    for (unsigned int uSlot = 0; uSlot < kuMaxSkinSlots; ++uSlot)
        uCount += GetSkinSlot(uSlot) ? 1u : 0u;
    return uCount;
}

unsigned int Tolva_Animation::GetSkinHashID() const
{
    return m_pxSkin ? m_pxSkin->m_uNameHash : 0u;
}

unsigned int Tolva_Animation::GetBoneCount() const
{
    return m_pxSkin && m_pxSkin->m_iNumBones > 0 ? static_cast<unsigned int>(m_pxSkin->m_iNumBones) : 0u;
}

void Tolva_Animation::SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
{
    Tolva_Animation_Transform& rxRoot = m_xTransforms.m_xRoot;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            rxRoot.m_aafRows[r][c] = xOrientation(r, c);
    rxRoot.m_aafRows[3][0] = xPosition.x;
    rxRoot.m_aafRows[3][1] = xPosition.y;
    rxRoot.m_aafRows[3][2] = xPosition.z;
}

void Tolva_Animation::SetRGB(float fRed, float fGreen, float fBlue, bool)
{
    m_afRGB[0] = fRed;
    m_afRGB[1] = fGreen;
    m_afRGB[2] = fBlue;
}

void Tolva_Animation::SetAlpha(float fAlpha, bool)
{
    m_fAlpha = fAlpha;
}

bool Tolva_Animation::GetSkinElementVisibility(int iElement) const
{
    if (iElement < 0 || !m_pbSkinElementVisibility || iElement >= m_iNumSkinElements)
        return true;
    return m_pbSkinElementVisibility[iElement];
}

void Tolva_Animation::SetSkinElementVisibility(int iElement, bool bVisible)
{
    if (iElement < 0 || !m_pbSkinElementVisibility || iElement >= m_iNumSkinElements)
        return;
    m_pbSkinElementVisibility[iElement] = bVisible;
}

void Tolva_Animation::RegisterShadow(unsigned int uShadowFlags)
{
    Tolva_Shadow_System::RegisterShadowCaster(this, uShadowFlags);
}

void Tolva_Animation_ModelSpaceTransforms::WriteRows(Tolva_Animation_Transform const& rxTransform, float* pfOut)
{
    for (unsigned int i = 0; i < 3; ++i)
        for (unsigned int r = 0; r < 4; ++r)
            pfOut[i * 4 + r] = rxTransform.m_aafRows[r][i];
}

void Tolva_Animation_ModelSpaceTransforms::FillRenderBoneData(float* pfOut, Tolva_Animation const& rxAnimation, bool)
{
    Tolva_Hierarchy_Skin const* const pxSkin = rxAnimation.GetSkin();
    if (!pxSkin || !pfOut)
        return;
    Tolva_Animation_ModelSpaceTransforms const& rxPose = rxAnimation.GetModelSpaceTransforms();
    unsigned int const uBones = rxAnimation.GetBoneCount();
    Tolva_Animation_Transform const xIdentity;
    for (unsigned int b = 0; b < uBones; ++b)
    {
        Tolva_Animation_Transform const& rxBone = b < rxPose.m_axBones.size() ? rxPose.m_axBones[b] : xIdentity;
        float afModel[12];
        WriteRows(rxBone, afModel);
        float* const pfBone = pfOut + b * kuFloatsPerBone;
        if (!pxSkin->m_pafRestMatrices)
        {
            for (unsigned int u = 0; u < kuFloatsPerBone; ++u)
                pfBone[u] = afModel[u];
            continue;
        }
        // Column-vector form: the rest pose's inverse first, then the bone's transform.
        float const* const pfInverse = pxSkin->m_pafRestMatrices[b][1];
        for (unsigned int i = 0; i < 3; ++i)
            for (unsigned int c = 0; c < 4; ++c)
                pfBone[i * 4 + c] = afModel[i * 4] * pfInverse[c] + afModel[i * 4 + 1] * pfInverse[4 + c] +
                                    afModel[i * 4 + 2] * pfInverse[8 + c] + afModel[i * 4 + 3] * pfInverse[12 + c];
    }
}

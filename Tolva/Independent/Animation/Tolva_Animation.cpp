#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

Tolva_Animation::~Tolva_Animation()
{
    Tolva_Shadow_System::AnimationDestroyed(this);
}

void Tolva_Animation::RegisterShadow(unsigned int uFlags)
{
    Tolva_Shadow_System::RegisterShadowCaster(this, uFlags);
}

unsigned int Tolva_Animation::GetBoneCount() const
{
    return m_pxSkin && m_pxSkin->m_iNumBones > 0 ? static_cast<unsigned int>(m_pxSkin->m_iNumBones) : 0u;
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

/*
 * Handles the end of life of the simple leaf controllers and the work of the pose modifier. A
 * destroy message marks the controller, and its destructor then takes it out of the animation's id
 * tables. The pose modifier looks its template up once, at construction, and uses it at each bone
 * update to change its parent group's store.
 */
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"

Tolva_AnimationController_Null::~Tolva_AnimationController_Null()
{
    // A controller that was given no animation has no table to leave.
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetNull(this);
}

bool Tolva_AnimationController_Null::HandleMessage(unsigned int uType, void*)
{
    if (uType != MESSAGE_FINISH_AND_DESTROY && uType != MESSAGE_DESTROY)
        return false;
    // The answer is true even when the controller's flags keep it from being marked.
    MarkIfDestroyable();
    return true;
}

Tolva_AnimationController_PoseModifier::Tolva_AnimationController_PoseModifier(unsigned int uID, unsigned int uFlags,
                                                                               unsigned int uOrderKey, unsigned int uTemplateHash)
    : Tolva_AnimationController_Leaf(uID, uFlags, uOrderKey),
      m_uTemplateHash(uTemplateHash),
      m_pxTemplate(Tolva_Animation_PoseTemplate::GetTemplate(uTemplateHash))
{
}

unsigned int Tolva_AnimationController_PoseModifier::TweenBoneData(Tolva_Hierarchy_Skin const& rxSkin, unsigned int, unsigned int,
                                                                  unsigned int uLastRequested, float fWeight, bool,
                                                                  Tolva_AnimationController_Group* pxParent)
{
    // No parent means no store to write to, so it answers 0.
    if (uLastRequested == 0 || !m_pxTemplate || !pxParent)
        return 0;
    m_pxTemplate->UpdateBoneData(&rxSkin, pxParent->GetTweenStore(), m_xPrimaryAngles, m_xSecondaryAngles, fWeight);
    return 1;
}

Tolva_AnimationController_PoseModifier::~Tolva_AnimationController_PoseModifier()
{
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetPoseModifier(this);
}

bool Tolva_AnimationController_PoseModifier::HandleMessage(unsigned int uType, void*)
{
    // MESSAGE_FINISH_AND_DESTROY is not taken here, unlike in the null controller: only a plain
    // destroy message marks a pose modifier.
    if (uType != MESSAGE_DESTROY)
        return false;
    MarkIfDestroyable();
    return true;
}

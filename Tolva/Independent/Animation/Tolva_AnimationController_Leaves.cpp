#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Animation_ControllerData.h"

Tolva_AnimationController_Null::~Tolva_AnimationController_Null()
{
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetNull(this);
}

bool Tolva_AnimationController_Null::HandleMessage(unsigned int uType, void*)
{
    if (uType != MESSAGE_FINISH_AND_DESTROY && uType != MESSAGE_DESTROY)
        return false;
    MarkIfDestroyable();
    return true;
}

Tolva_AnimationController_PoseModifier::~Tolva_AnimationController_PoseModifier()
{
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetPoseModifier(this);
}

bool Tolva_AnimationController_PoseModifier::HandleMessage(unsigned int uType, void*)
{
    if (uType != MESSAGE_DESTROY)
        return false;
    MarkIfDestroyable();
    return true;
}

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

Tolva_AnimationController_Animation::~Tolva_AnimationController_Animation()
{
    if (GetAnimation())
        GetAnimation()->GetControllerData().ForgetAnimation(this);
}

bool Tolva_AnimationController_Animation::HandleMessage(unsigned int uType, void*)
{
    bool const bDestroyable = (GetControllerFlags() & (kuFlagDestroyWhenFinished | kuFlagDestroyable)) != 0;
    switch (uType)
    {
    case MESSAGE_PLAY:
        m_iState = kiStateRunning;
        return true;
    case MESSAGE_STOP:
        if (m_iState == kiStateRunning)
            m_iState = kiStatePaused;
        return true;
    case MESSAGE_FINISH:
        m_bFinished = true;
        return true;
    case MESSAGE_FINISH_AND_DESTROY:
        if (!bDestroyable)
            return false;
        SetControllerFlags(GetControllerFlags() | kuFlagDestroyWhenFinished);
        m_bFinished = true;
        return true;
    case MESSAGE_DESTROY:
        if (bDestroyable)
        {
            SetControllerFlags(GetControllerFlags() | kuFlagDestroyWhenFinished);
            m_bDestroyNow = true;
            m_bFinished = true;
        }
        return true;
    case MESSAGE_SYNCHRONISE:
        return true;
    default:
        return false;
    }
}

/*
 * Joins a modifier to its instance's timer and bone-data lists at construction and takes it out of
 * the same lists at destruction, with the two stored values deciding which lists count.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"

Tolva_Animation_BoneDataModifier::Tolva_Animation_BoneDataModifier(Tolva_Animation* pxAnimation, unsigned int uTimersValue,
                                                                   unsigned int uBoneDataValue)
    : m_pxAnimation(pxAnimation), m_uUpdateTimersValue(uTimersValue), m_uUpdateBoneDataValue(uBoneDataValue)
{
    if (!m_pxAnimation)
        return;
    if (uTimersValue != kuNoList)
        m_pxAnimation->AddToUpdateTimersList(this);
    if (uBoneDataValue != kuNoList)
        m_pxAnimation->AddToUpdateBoneDataList(this);
}

Tolva_Animation_BoneDataModifier::~Tolva_Animation_BoneDataModifier()
{
    // OnAnimationDestruction clears the pointer, so a modifier that outlives its instance touches
    // no list here.
    if (!m_pxAnimation)
        return;
    if (m_uUpdateTimersValue != kuNoList)
        m_pxAnimation->RemoveFromUpdateTimersList(this);
    if (m_uUpdateBoneDataValue != kuNoList)
        m_pxAnimation->RemoveFromUpdateBoneDataList(this);
}

/*
 * Owns the memory of a tween store: sizing, freeing, copying and the values at rest. The low byte
 * of m_usStatus holds the bone count and has to agree with the m_pxBones array, so the two are
 * changed together. Clear zeroes the count without freeing anything, which is why DeleteTweenStore
 * frees the array first.
 */
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"

#include <cstring>
#include <new>

void Tolva_Hierarchy_Tween::ResetMotion()
{
    m_afVelocity[0] = m_afVelocity[1] = m_afVelocity[2] = 0.0f;
    m_afAngularVelocityAxis[0] = m_afAngularVelocityAxis[1] = 0.0f;
    m_afAngularVelocityAxis[2] = 1.0f;
    m_fAngularSpeed = 0.0f;
    m_afMovementPosition[0] = m_afMovementPosition[1] = m_afMovementPosition[2] = 0.0f;
    m_afMovementRotation[0] = m_afMovementRotation[1] = m_afMovementRotation[2] = 0.0f;
    m_afMovementRotation[3] = 1.0f;
}

void Tolva_Hierarchy_Tween::Clear()
{
    m_usStatus = 0;
    std::memset(m_auValid, 0, sizeof m_auValid);
    // Sets the bits past the bone count too, since IsBoneZeroDelta reads bone 0's bit without
    // checking the count.
    std::memset(m_auDelta, 0xFF, sizeof m_auDelta);
    ResetMotion();
}

bool Tolva_Hierarchy_Tween::SetNumberOfBones(unsigned int uCount)
{
    // A call with the current count keeps pose, masks and motion; zero bones with no array also
    // counts as sized.
    if (uCount == GetNumBones() && (m_pxBones || !uCount))
        return true;
    DeleteTweenStore();
    if (uCount > kuMaxBones)
        return false;
    if (uCount && !(m_pxBones = new (std::nothrow) Tolva_Hierarchy_TweenStore_BoneData[uCount]))
        return false;
    // Every bone starts at the identity: a pose read before anything wrote a
    // bone must not hold whatever the heap held.
    for (unsigned int u = 0; u < uCount; ++u)
        m_pxBones[u] = Tolva_Hierarchy_TweenStore_BoneData{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    // Plain assignment is enough: DeleteTweenStore has already cleared the status bits, and 160
    // fits in the low byte.
    m_usStatus = static_cast<unsigned short>(uCount);
    return true;
}

void Tolva_Hierarchy_Tween::DeleteTweenStore()
{
    delete[] m_pxBones;
    m_pxBones = nullptr;
    Clear();
}

bool Tolva_Hierarchy_Tween::Copy(Tolva_Hierarchy_Tween const& rxOther)
{
    if (&rxOther == this)
        return true;
    unsigned int const uCount = rxOther.GetNumBones();
    Tolva_Hierarchy_TweenStore_BoneData* pxBones = nullptr;
    if (uCount && rxOther.m_pxBones)
    {
        if (!(pxBones = new (std::nothrow) Tolva_Hierarchy_TweenStore_BoneData[uCount]))
        {
            DeleteTweenStore();
            return false;
        }
        std::memcpy(pxBones, rxOther.m_pxBones, sizeof(Tolva_Hierarchy_TweenStore_BoneData) * uCount);
    }
    // The old array goes only once the new one is filled; on a failed allocation DeleteTweenStore
    // has emptied this store instead.
    delete[] m_pxBones;
    m_pxBones = pxBones;
    m_usStatus = rxOther.m_usStatus;
    std::memcpy(m_auValid, rxOther.m_auValid, sizeof m_auValid);
    std::memcpy(m_auDelta, rxOther.m_auDelta, sizeof m_auDelta);
    std::memcpy(m_afVelocity, rxOther.m_afVelocity, sizeof m_afVelocity);
    std::memcpy(m_afAngularVelocityAxis, rxOther.m_afAngularVelocityAxis, sizeof m_afAngularVelocityAxis);
    m_fAngularSpeed = rxOther.m_fAngularSpeed;
    std::memcpy(m_afMovementPosition, rxOther.m_afMovementPosition, sizeof m_afMovementPosition);
    std::memcpy(m_afMovementRotation, rxOther.m_afMovementRotation, sizeof m_afMovementRotation);
    return true;
}

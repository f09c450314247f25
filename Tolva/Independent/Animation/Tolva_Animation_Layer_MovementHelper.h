#pragma once
// Tolva_Animation_Layer_MovementHelper: a short-lived view of the clip or
// clips a layer handler plays, for reading their root motion (movement
// track). Built on the stack for each query: controllers and clips are
// looked up by id and hash every time, nothing is cached between frames.
//
// A handler playing a blended compound (both compound controllers set)
// gives a two-clip view weighted by the first controller's blend (0.5
// without one); otherwise the view is the handler's best controller's clip.
//
// Threads: the handler's update (one worker at a time).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Animation_Layer_Handler;
class Tolva_Hierarchy_Anim;
class Tolva_Hierarchy_Skin;

class Tolva_Animation_Layer_MovementHelper
{
public:
    // A non-null parametric time replaces the controllers' own (clamped to 0..1).
    explicit Tolva_Animation_Layer_MovementHelper(Tolva_Animation_Layer_Handler const* pxHandler, float const* pfParametricTime = nullptr);

    // False without a handler, an animation or a skin, or when a controller
    // of the view is missing; the view is valid only when its clips exist.
    bool Initialise();
    bool IsValid() const { return m_bValid; }
    bool IsBlended() const { return m_bBlended; }
    float GetBlendWeight() const { return m_fBlendWeight; }
    float GetParametricTime(unsigned int uIndex) const { return m_afTimes[uIndex & 1u]; }

    // Clip uIndex's root motion at its time; false for a missing clip or one
    // without the data.
    bool GetMoveOffset(unsigned int uIndex, Tolva_Vector_3& rxPosition, Tolva_Quat& rxRotation) const;
    bool GetVelocity(unsigned int uIndex, Tolva_Vector_3& rxVelocity) const;
    bool GetAngularVelocity(unsigned int uIndex, Tolva_Vector_3& rxAxis, float& rfRate) const;
    // The rotation the clip's angular velocity turns through in fTime
    // seconds; the identity and false when the clip gives none.
    bool GetAngularVelocity(unsigned int uIndex, Tolva_Quat& rxRotation, float fTime) const;

private:
    Tolva_Animation_Layer_Handler const* m_pxHandler = nullptr;
    Tolva_Hierarchy_Skin const* m_pxSkin = nullptr;
    Tolva_Hierarchy_Anim const* m_apxClips[2] = {nullptr, nullptr};
    float m_afTimes[2] = {0.0f, 0.0f};
    float m_afDurations[2] = {0.0f, 0.0f};
    float m_fBlendWeight = 1.0f;
    float const* m_pfParametricTime = nullptr;
    bool m_bValid = false;
    bool m_bBlended = false;
};

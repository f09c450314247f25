#pragma once
// Kovo_Sense_Vision: the framework's vision sense, the base of the game's.
// It holds a view frustum of five values: a near value (0), the horizontal
// tangent (1), the tangents below and above the view axis (1 each) and a
// range value (1); IsPointInFrustum tests a point in view space (z along the
// view axis). The range and field-of-view cull tests pass everything here;
// game senses narrow them.
//
// Record, version 1: u32 version, the five view values (f32). Version 0
// held the range value alone; versions above 1 are refused with a console
// line and change nothing.
//
// Threads: a sense belongs to its knowledge system's thread (the brain's).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Chunk_Stream;

class Kovo_Sense_Vision
{
public:
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNumViewValues = 5;
    enum ViewValue : unsigned int
    {
        VIEW_NEAR = 0,
        VIEW_HORIZONTAL_TANGENT = 1,
        VIEW_TANGENT_BELOW = 2,
        VIEW_TANGENT_ABOVE = 3,
        VIEW_RANGE = 4,
    };

    virtual ~Kovo_Sense_Vision() = default;
    virtual void Update(float) {}
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // True when the target may be seen at its distance from the eye.
    virtual bool RangeCull(Tolva_Vector_3 const& /*rxEye*/, Tolva_Vector_3 const& /*rxTarget*/) const { return true; }
    // True when the target may lie in the field of view of a look direction.
    virtual bool FieldOfViewCull(Tolva_Vector_3 const& /*rxEye*/, Tolva_Vector_3 const& /*rxLook*/,
                                 Tolva_Vector_3 const& /*rxTarget*/) const
    {
        return true;
    }
    virtual void OnTargetSeen(unsigned int /*uTargetGuid*/) {}
    virtual void OnTargetLost(unsigned int /*uTargetGuid*/) {}
    virtual bool IsPointInFrustum(Tolva_Vector_3 const& rxViewPoint) const;

    float GetViewValue(unsigned int uIndex) const { return uIndex < kuNumViewValues ? m_afView[uIndex] : 0.0f; }
    void SetViewValue(unsigned int uIndex, float fValue)
    {
        if (uIndex < kuNumViewValues)
            m_afView[uIndex] = fValue;
    }

private:
    float m_afView[kuNumViewValues] = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

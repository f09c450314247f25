#pragma once
// Sequence data: the parameters a start-sequence message carries for the
// sequence manager (where to go, which way to face, ...). Its bytes are a
// type byte followed by the kind's stream form; the engine knows two kinds
// (1 the base, 2 a position and a direction) and the game adds its own
// through Tolva_Animation_Layer_System::s_pfnProjectCreateSequenceData.
//
// Threads: an object belongs to one sequence manager; its thread only.
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class Tolva_Animation_Layer_SequenceManager;
class Tolva_Chunk_Stream;
class Tolva_Matrix_3x3;
class Tolva_MoveData_OrientationInterpolation;
class Tolva_MoveData_PositionInterpolation;

class Tolva_AnimLayer_SequenceData_Base
{
public:
    static constexpr unsigned int kuTypeBase = 1;
    static constexpr unsigned int kuTypePosAndDir = 2;

    explicit Tolva_AnimLayer_SequenceData_Base(unsigned int uType = kuTypeBase) : m_uType(uType) {}
    virtual ~Tolva_AnimLayer_SequenceData_Base() = default;
    // Hooks the sequence manager calls; nothing here.
    virtual void SetEarlyProperties(unsigned int uOwnerGuid, bool bEarly) const {}
    virtual void Update(unsigned int uOwnerGuid, float fTimeStep) {}
    virtual void Finish(unsigned int uOwnerGuid) {}
    virtual void OnExitAnimState(unsigned int uOwnerGuid) {}
    virtual void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const;
    // False when the bytes end early.
    virtual bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream);
    virtual void Teleport(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation) {}
    // Replaces the manager's own interpolation starts, targets and durations
    // (either interpolation may be null); false ends the animation state at
    // its entry.
    virtual bool SetInterpolationParams(Tolva_Animation_Layer_SequenceManager& rxManager, Tolva_MoveData_PositionInterpolation* pxPosition,
                                        Tolva_MoveData_OrientationInterpolation* pxOrientation, float fDuration)
    {
        return true;
    }

    unsigned int GetType() const { return m_uType; }

private:
    unsigned int m_uType;
};

class Tolva_AnimLayer_SequenceData_PosAndDir : public Tolva_AnimLayer_SequenceData_Base
{
public:
    Tolva_AnimLayer_SequenceData_PosAndDir() : Tolva_AnimLayer_SequenceData_Base(kuTypePosAndDir) {}
    // A game kind built on this one.
    explicit Tolva_AnimLayer_SequenceData_PosAndDir(unsigned int uType) : Tolva_AnimLayer_SequenceData_Base(uType) {}
    void WriteToMessageStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromMessageStream(Tolva_Chunk_Stream& rxStream) override;

    Tolva_Vector_3 m_xPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xDirection{0.0f, 0.0f, 0.0f};
};

#pragma once
// Profile points (class 102, "TolvaEntityClass_ProfilePoint"): named,
// placed viewpoints with a mode ("Standard" or "Advanced"), loaded and
// saved with the level; nothing else queries them. Server half only; it
// never updates and never sends client updates.
//
// Record (version 2): the start point's placement record (version, server
// record from version 1, position, orientation; above 2 or negative ends
// it), then version 2 the mode (u32) and the name (a chunk-stream string),
// versions 0 and 1 the legacy active flag as start points have it.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ServerEntity_ProfilePoint : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 102;
    static constexpr char const* kszClassName = "TolvaEntityClass_ProfilePoint";
    static constexpr unsigned int kuNumProfileModes = 2;
    static char const* const s_aszProfileModeNames[kuNumProfileModes];

    Tolva_ServerEntity_ProfilePoint(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_ProfilePoint() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static void RegisterClass();

    bool HasClientEntities() const override { return false; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    unsigned int GetMode() const { return m_uMode; }
    // Null for a mode without a name.
    char const* GetModeName() const { return m_uMode < kuNumProfileModes ? s_aszProfileModeNames[m_uMode] : nullptr; }
    Tolva_String const& GetName() const { return m_xName; }
    void Set(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, unsigned int uMode, char const* szName)
    {
        m_xPosition = xPosition;
        m_xOrientation = xOrientation;
        m_uMode = uMode;
        m_xName = szName;
    }

    static Tolva_EntityHashTable<Tolva_ServerEntity_ProfilePoint> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    unsigned int m_uMode = 0;
    Tolva_String m_xName;
};

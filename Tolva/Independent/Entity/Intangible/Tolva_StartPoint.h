#pragma once
// Start points (class 41, "TolvaEntityClass_StartPoint"): placed positions
// and orientations where players begin; the spawn system picks them with
// Tolva_Environment::GetStartPointEntity. Both halves only carry data: they
// never update and never send client updates. The client half is made from
// level data only (never drawn).
//
// Record (version 2; written as i32, a version that cannot be read counts
// as -1): version; from version 1 the server record; a version above 2 or a
// negative one ends the record; position (three f32), orientation (nine
// f32); versions 0 and 1 then a u32 legacy active flag: not 0 makes the
// entity's own status active and clears its status-initialised flag, so
// the first status call reports afresh. The client half skips the server
// record but keeps its blueprint hashes.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Physics/Tolva_Environment_System.h"

class Tolva_RecordReader;

// The placement part of a start or profile point record: the version, the
// server record (through the callback), position and orientation. False
// when cut short; rbEnded when the version ends the record early.
namespace Tolva_PlacedPointRecord
{
static constexpr int kiRecordVersion = 2;
struct Fields
{
    int iVersion = -1;
    bool bEnded = false;
    Tolva_Vector_3 xPosition;
    Tolva_Matrix_3x3 xOrientation;
};
// pfnServerRecord reads (or skips) the server record of versions 1 and 2.
bool ReadPlacement(Tolva_RecordReader& rxIn, Fields& rxOut, bool (*pfnServerRecord)(void* pContext, Tolva_Chunk_Stream& rxStream),
                   void* pContext);
void WritePlacement(Tolva_Chunk_Stream& rxStream, Tolva_Entity_Server const& rxServer, Tolva_Vector_3 const& xPosition,
                    Tolva_Matrix_3x3 const& xOrientation);
} // namespace Tolva_PlacedPointRecord

class Tolva_ServerEntity_StartPoint : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 41;
    static constexpr char const* kszClassName = "TolvaEntityClass_StartPoint";
    static constexpr int kiRecordVersion = Tolva_PlacedPointRecord::kiRecordVersion;

    // Never updates, never updates its client.
    Tolva_ServerEntity_StartPoint(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_StartPoint() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    // The server half's factory and the client half's from level data.
    static void RegisterClass();

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }
    void SetPlacement(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xPosition = xPosition;
        m_xOrientation = xOrientation;
    }

    static Tolva_EntityHashTable<Tolva_ServerEntity_StartPoint> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

class Tolva_ClientEntity_StartPoint : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_StartPoint::kusClassID;

    Tolva_ClientEntity_StartPoint(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ClientEntity_StartPoint() override;
    // The registry's factory: the registry then lets it read its record.
    static Tolva_Entity_Client* Create(unsigned int uGuid);
    // Built and read; null (console line) when the record is damaged.
    static Tolva_ClientEntity_StartPoint* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    void Render() override {}
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;

    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }

    static Tolva_EntityHashTable<Tolva_ClientEntity_StartPoint> s_xList;

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

template <class T>
T* Tolva_Environment::GetStartPointEntity(unsigned int uIndex)
{
    unsigned int uActive = 0;
    for (Tolva_EntityHashTable_ConstIt<T> xIt(T::s_xList, true); xIt.GetCurrent(); xIt.Next())
    {
        T* const pxStart = xIt.GetCurrent();
        if (!pxStart->IsEntityActive())
            continue;
        if (uActive++ == uIndex)
            return pxStart;
    }
    return nullptr;
}

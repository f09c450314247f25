/*
 * Ties server entities to joints held in the physics constraint system through a key,
 * m_iConstraintHandle. Construction inserts a default constraint, reading a record stores the body
 * guids and parts and fills a fresh constraint, and InitialiseConstraint then turns the guids into
 * physics handles. The record is looked up by key on each use and may be null. Every entity sits
 * in two tables, the base class's and its own kind's, and its destructors take it out of both.
 */
#include "Tolva/Independent/Entity/Constraints/Tolva_ServerEntity_Physics_Constraint.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint_System.h"

#include <new>

namespace Tolva_ServerEntity_Physics_Constraint_Local
{
namespace
{
// The version word and the guid / part words of either record. False (a
// console line) when cut short; rbKnown false for a version not read.
bool ReadHeader(Tolva_RecordReader& rxIn, unsigned int uGuid, unsigned int* puGuids, unsigned int* puParts,
                unsigned int uBodies, bool& rbKnown)
{
    unsigned int uVersion = 0;
    rbKnown = false;
    if (!rxIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Physics constraint %u: record cut short", uGuid);
        return false;
    }
    // A higher version counts as success with rbKnown still false: the rest is left unread and the
    // callers return true without touching their members. With kuRecordVersion at 1, versions 0
    // and 1 go on and 2 stops here.
    if (uVersion > Tolva_ServerEntity_Physics_Constraint::kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Physics constraint %u: record version %u not known; not read", uGuid, uVersion);
        return true;
    }
    // The guids come as one block and the parts as another, so two bodies are read as A, B, part
    // A, part B. Version 0 skips the second loop and puParts keeps the caller's values.
    bool bOk = true;
    for (unsigned int u = 0; u < uBodies; ++u)
        bOk = bOk && rxIn.Read(puGuids[u]);
    for (unsigned int u = 0; u < uBodies && uVersion == 1; ++u)
        bOk = bOk && rxIn.Read(puParts[u]);
    if (!bOk)
    {
        Tolva_CommandConsole::Printf("Physics constraint %u: record cut short", uGuid);
        return false;
    }
    rbKnown = true;
    return true;
}

// The constraint's own record into the entity's new default constraint; a
// record the writer left out (nothing follows) keeps the default.
template <class Record>
bool ReadConstraint(Tolva_RecordReader& rxIn, Record* pxRecord, unsigned int uGuid)
{
    if (rxIn.GetRemaining() == 0)
        return true;
    if (pxRecord == nullptr)
    {
        Tolva_CommandConsole::Printf("Physics constraint %u: no constraint to read the record into", uGuid);
        return false;
    }
    // The previous constraint is already gone by now, so a damaged record cannot fall back to the
    // earlier settings.
    if (!pxRecord->ReadFromChunkStream(rxIn.GetStream()))
    {
        Tolva_CommandConsole::Printf("Physics constraint %u: constraint record damaged", uGuid);
        return false;
    }
    // The constraint record was read straight from the stream, past the reader, which must then
    // catch up with the stream.
    rxIn.Resync();
    return true;
}
} // namespace
} // namespace Tolva_ServerEntity_Physics_Constraint_Local

// Each derived class's s_xList hides the base's, so an unqualified s_xList means the table of the
// class whose method uses it. A one-body entity is in the first and second tables.
Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint> Tolva_ServerEntity_Physics_Constraint::s_xList(16);
Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint_OneBody> Tolva_ServerEntity_Physics_Constraint_OneBody::s_xList(16);
Tolva_EntityHashTable<Tolva_ServerEntity_Physics_Constraint_TwoBody> Tolva_ServerEntity_Physics_Constraint_TwoBody::s_xList(16);

Tolva_ServerEntity_Physics_Constraint::Tolva_ServerEntity_Physics_Constraint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_Entity_Server(usClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Physics_Constraint::~Tolva_ServerEntity_Physics_Constraint()
{
    // The derived destructor has normally removed the constraint already, and this call then finds
    // -1 and returns.
    DestroyConstraint();
    s_xList.InternalErase(GetGuid(), this);
}

void Tolva_ServerEntity_Physics_Constraint::PostLoadInitialise()
{
    // Binding waits for this step because reading a record only stores the guids of the bodies.
    Tolva_Entity_Server::PostLoadInitialise();
    InitialiseConstraint();
}

bool Tolva_ServerEntity_Physics_Constraint::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || pxMessage->usMsgID != kusMsgDestroy)
        return false;
    DestroyConstraint();
    SetAsDestroyed();
    return true;
}

bool Tolva_ServerEntity_Physics_Constraint::DestroyConstraint()
{
    if (m_iConstraintHandle == -1)
        return false;
    // The handle does not tell which collection it belongs to, so both are asked, and Destroy is
    // reached only for a key that one of them still holds.
    if (Tolva_Physics_Constraint_System::FindOneBody(m_iConstraintHandle) == nullptr &&
        Tolva_Physics_Constraint_System::FindTwoBody(m_iConstraintHandle) == nullptr)
        return false;
    Tolva_Physics_Constraint_System::Destroy(m_iConstraintHandle);
    m_iConstraintHandle = -1;
    return true;
}

void Tolva_ServerEntity_Physics_Constraint::InsertDefaultConstraint(bool bTwoBody)
{
    DestroyConstraint();
    // A handle that survives DestroyConstraint is not overwritten: no new constraint is made and
    // the old key stays.
    if (m_iConstraintHandle != -1)
        return;
    m_iConstraintHandle =
        bTwoBody ? Tolva_Physics_Constraint_System::CreateTwoBody() : Tolva_Physics_Constraint_System::CreateOneBody();
}

int Tolva_ServerEntity_Physics_Constraint::GetPhysicsHandle(unsigned int uGuid, unsigned int uPart, unsigned int uWhich)
{
    Tolva_PhysicalObject_Placeholder& rxObjects = Tolva_PhysicalObject_Placeholder::Get();
    int iHandle = -1;
    if (rxObjects.FindServerObjectPhysicsHandle(uGuid, iHandle))
        return iHandle;
    if (!rxObjects.IsServerContainer(uGuid))
        return -1;
    // Registration comes before the mesh group lookup, so the container is told of this constraint
    // even when the handle returned is -1. Binding again passes through here again.
    rxObjects.AddConstraintToContainer(uGuid, GetGuid());
    return rxObjects.GetContainerPhysicsHandleForMeshGroup(uGuid, uPart, uWhich);
}

Tolva_ServerEntity_Physics_Constraint_OneBody::Tolva_ServerEntity_Physics_Constraint_OneBody(unsigned int uGuid)
    : Tolva_ServerEntity_Physics_Constraint(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
    CreateConstraint();
}

Tolva_ServerEntity_Physics_Constraint_OneBody::~Tolva_ServerEntity_Physics_Constraint_OneBody()
{
    DestroyConstraint();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Physics_Constraint_OneBody::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Physics_Constraint_OneBody(uGuid);
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Physics_Constraint* Tolva_ServerEntity_Physics_Constraint_OneBody::FindConstraint() const
{
    return Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle());
}

bool Tolva_ServerEntity_Physics_Constraint_OneBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_Physics_Constraint_Local;
    Tolva_RecordReader xIn(rxStream);
    // Working copies seeded from the members: a record cut short in its header or of an unknown
    // version leaves guid, part and constraint as they were, and version 0 keeps the current part.
    unsigned int uBody = m_uBodyGuid;
    unsigned int uPart = m_uBodyPart;
    bool bKnown = false;
    if (!ReadHeader(xIn, GetGuid(), &uBody, &uPart, 1, bKnown))
        return false;
    if (!bKnown)
        return true;
    m_uBodyGuid = uBody;
    m_uBodyPart = uPart;
    // Starting from a fresh default means that a record without constraint data ends at the
    // defaults, not at the settings held before. The new constraint stays unbound until
    // InitialiseConstraint runs.
    CreateConstraint();
    return ReadConstraint(xIn, Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle()), GetGuid());
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uBodyGuid << m_uBodyPart;
    if (Tolva_Physics_Constraint_OneBody const* const pxRecord = Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle()))
        pxRecord->WriteToChunkStream(rxStream);
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::DebugRender() const
{
    if (Tolva_Physics_Constraint_OneBody const* const pxRecord = Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle()))
        pxRecord->DebugRender();
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::InitialiseConstraint()
{
    Tolva_Physics_Constraint_OneBody* const pxRecord = Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle());
    // Tested before GetPhysicsHandle, because that call can register the constraint with a
    // container.
    if (!HasValidBodyConfiguration() || pxRecord == nullptr)
        return;
    int const iHandle = GetPhysicsHandle(m_uBodyGuid, m_uBodyPart, 0);
    // A missing body is passed on as -1 only when bit 1 of the limit flags is set. Flags of 3 give
    // 3 & 2 = 2 and set the handle to -1; flags of 1 give 0 and leave the record's handle alone.
    if (iHandle != -1 || (pxRecord->GetLimitFlags() & kuBindWithoutBodyFlag))
        pxRecord->SetHandle(iHandle);
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::SetPosAndOri(Tolva_Vector_3 const& rxPosition,
                                                                 Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Tolva_Physics_Constraint_OneBody* const pxRecord = Tolva_Physics_Constraint_System::FindOneBody(GetConstraintHandle()))
        pxRecord->SetWorldSpacePosAndOri(Tolva_AVector3(rxPosition), Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation));
}

void Tolva_ServerEntity_Physics_Constraint_OneBody::SetBodyGuid(unsigned int uGuid)
{
    // The part is left as it is and goes with the new guid if that names a container.
    m_uBodyGuid = uGuid;
    InitialiseConstraint();
}

Tolva_ServerEntity_Physics_Constraint_TwoBody::Tolva_ServerEntity_Physics_Constraint_TwoBody(unsigned int uGuid)
    : Tolva_ServerEntity_Physics_Constraint(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
    CreateConstraint();
}

Tolva_ServerEntity_Physics_Constraint_TwoBody::~Tolva_ServerEntity_Physics_Constraint_TwoBody()
{
    DestroyConstraint();
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Physics_Constraint_TwoBody::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Physics_Constraint_TwoBody(uGuid);
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Physics_Constraint* Tolva_ServerEntity_Physics_Constraint_TwoBody::FindConstraint() const
{
    return Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle());
}

bool Tolva_ServerEntity_Physics_Constraint_TwoBody::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerEntity_Physics_Constraint_Local;
    Tolva_RecordReader xIn(rxStream);
    // Both bodies are read before any member changes, so a record cut after A's guid cannot leave
    // a new A beside an old B.
    unsigned int auBodies[2] = {m_uBodyAGuid, m_uBodyBGuid};
    unsigned int auParts[2] = {m_uBodyAPart, m_uBodyBPart};
    bool bKnown = false;
    if (!ReadHeader(xIn, GetGuid(), auBodies, auParts, 2, bKnown))
        return false;
    if (!bKnown)
        return true;
    m_uBodyAGuid = auBodies[0];
    m_uBodyBGuid = auBodies[1];
    m_uBodyAPart = auParts[0];
    m_uBodyBPart = auParts[1];
    CreateConstraint();
    return ReadConstraint(xIn, Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle()), GetGuid());
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion << m_uBodyAGuid << m_uBodyBGuid << m_uBodyAPart << m_uBodyBPart;
    if (Tolva_Physics_Constraint_TwoBody const* const pxRecord = Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle()))
        pxRecord->WriteToChunkStream(rxStream);
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::DebugRender() const
{
    if (Tolva_Physics_Constraint_TwoBody const* const pxRecord = Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle()))
        pxRecord->DebugRender();
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::InitialiseConstraint()
{
    Tolva_Physics_Constraint_TwoBody* const pxRecord = Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle());
    if (!HasValidBodyConfiguration() || pxRecord == nullptr)
        return;
    // Both lookups run before either result is tested, so a container holding one body gets its
    // registration even if the other body is not found.
    int const iHandleA = GetPhysicsHandle(m_uBodyAGuid, m_uBodyAPart, 0);
    int const iHandleB = GetPhysicsHandle(m_uBodyBGuid, m_uBodyBPart, 1);
    // Without the flag it is both or neither: handles 12 and -1 leave the record's two handles
    // alone, so a new end is not paired with an old one. With the flag, 12 and -1 are both
    // written.
    if ((iHandleA != -1 && iHandleB != -1) || (pxRecord->GetLimitFlags() & kuBindWithoutBodyFlag))
    {
        pxRecord->SetHandleA(iHandleA);
        pxRecord->SetHandleB(iHandleB);
    }
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::SetPosAndOri(Tolva_Vector_3 const& rxPosition,
                                                                 Tolva_Matrix_3x3 const& rxOrientation)
{
    if (Tolva_Physics_Constraint_TwoBody* const pxRecord = Tolva_Physics_Constraint_System::FindTwoBody(GetConstraintHandle()))
        pxRecord->SetWorldSpacePosAndOri(Tolva_AVector3(rxPosition), Tolva_AMatrix3x3::FromMatrix3x3(rxOrientation));
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::SetBodyAGuid(unsigned int uGuid)
{
    // On a new entity the first of the two guid setters binds nothing, since
    // HasValidBodyConfiguration wants both guids; the second completes the pair. Later, either
    // setter looks up both bodies again.
    m_uBodyAGuid = uGuid;
    InitialiseConstraint();
}

void Tolva_ServerEntity_Physics_Constraint_TwoBody::SetBodyBGuid(unsigned int uGuid)
{
    m_uBodyBGuid = uGuid;
    InitialiseConstraint();
}

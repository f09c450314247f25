/*
 * Defines two server entities that each own an affector, one a point affector and the other, the
 * wind entity, a global one. Constructors enter the entity in its class's table and destructors
 * take it out. A record opens with the entity's own version, followed from version 2 by the base
 * entity's part and then by what RecreateAffectorFrom reads, so these steps cannot be reordered.
 */
#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

Tolva_EntityHashTable<Tolva_ServerEntity_Affector> Tolva_ServerEntity_Affector::s_xList(8);
Tolva_EntityHashTable<Tolva_ServerEntity_Affector_Wind> Tolva_ServerEntity_Affector_Wind::s_xList(8);

namespace Tolva_ServerEntity_Affector_Local
{
namespace
{
// Fails just for a missing version. The number is signed and its range is left to the callers,
// which treat negative and later values themselves.
bool ReadVersion(Tolva_Chunk_Stream& rxStream, unsigned int uGuid, int& riVersion)
{
    Tolva_RecordReader xIn(rxStream);
    if (xIn.Read(riVersion))
        return true;
    Tolva_CommandConsole::Printf("Affector entity %u: record cut short; refused", uGuid);
    return false;
}
} // namespace
} // namespace Tolva_ServerEntity_Affector_Local

// ---- point affector entity ----

Tolva_ServerEntity_Affector::Tolva_ServerEntity_Affector(unsigned int uGuid)
    : Tolva_ServerEntity_AffectorOwner<Tolva_Affector>(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Affector::~Tolva_ServerEntity_Affector()
{
    // Without this the table would keep a pointer to a destroyed entity.
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Affector::Create(unsigned int uGuid)
{
    // If memory runs out this yields null instead of throwing, so whoever calls the factory must
    // expect null.
    return new (std::nothrow) Tolva_ServerEntity_Affector(uGuid);
}

void Tolva_ServerEntity_Affector::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

bool Tolva_ServerEntity_Affector::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    if (!Tolva_ServerEntity_Affector_Local::ReadVersion(rxStream, GetGuid(), iVersion))
        return false;
    if (iVersion > kiRecordVersion || iVersion < 0)
        return true; // a later layout: left as it is
    // An accepted version below 2 has no base part, so reading goes straight on to the affector.
    if (iVersion == 2 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    RecreateAffectorFrom(rxStream);
    return true;
}

// ---- wind entity ----

Tolva_ServerEntity_Affector_Wind::Tolva_ServerEntity_Affector_Wind(unsigned int uGuid)
    : Tolva_ServerEntity_AffectorOwner<Tolva_Affector_Global>(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Affector_Wind::~Tolva_ServerEntity_Affector_Wind()
{
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Affector_Wind::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Affector_Wind(uGuid);
}

void Tolva_ServerEntity_Affector_Wind::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

bool Tolva_ServerEntity_Affector_Wind::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    if (!Tolva_ServerEntity_Affector_Local::ReadVersion(rxStream, GetGuid(), iVersion))
        return false;
    bool bOk = true;
    // Unlike the point entity, this one reads the base part for versions later than it knows as
    // well; the range check below then leaves just the affector unread.
    if (iVersion >= 2)
        bOk = Tolva_Entity_Server::ReadFromChunkStream(rxStream);
    if (bOk && iVersion >= 0 && iVersion <= kiRecordVersion)
        RecreateAffectorFrom(rxStream);
    // Reached even when the base part failed or the affector was skipped; a missing version is the
    // one case that returns earlier.
    SetNeverUpdates(true);
    return bOk;
}

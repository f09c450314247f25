#include "Tolva/Independent/Affectors/Tolva_ServerEntity_Affector.h"

#include "Tolva/Independent/Affectors/Tolva_Affector_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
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
    : Tolva_Entity_Server(kusClassID, uGuid), m_iAffectorHandle(Tolva_Affector_System::CreateAffector())
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Affector::~Tolva_ServerEntity_Affector()
{
    Tolva_Affector_System::DestroyAffector(m_iAffectorHandle);
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_Affector::Create(unsigned int uGuid)
{
    return new (std::nothrow) Tolva_ServerEntity_Affector(uGuid);
}

void Tolva_ServerEntity_Affector::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
}

Tolva_Affector* Tolva_ServerEntity_Affector::GetAffector()
{
    return Tolva_Affector_System::GetAffectorPointer(m_iAffectorHandle);
}

Tolva_Affector const* Tolva_ServerEntity_Affector::GetAffector() const
{
    return Tolva_Affector_System::GetAffectorPointer(m_iAffectorHandle);
}

void Tolva_ServerEntity_Affector::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    if (Tolva_Affector* pxAffector = GetAffector())
        pxAffector->SetActive(true);
}

void Tolva_ServerEntity_Affector::OnEntityDeactivate()
{
    Tolva_Entity_Server::OnEntityDeactivate();
    if (Tolva_Affector* pxAffector = GetAffector())
        pxAffector->SetActive(false);
}

bool Tolva_ServerEntity_Affector::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    if (!Tolva_ServerEntity_Affector_Local::ReadVersion(rxStream, GetGuid(), iVersion))
        return false;
    if (iVersion > kiRecordVersion || iVersion < 0)
        return true; // a later layout: left as it is
    if (iVersion == 2 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_Affector_System::DestroyAffector(m_iAffectorHandle);
    m_iAffectorHandle = Tolva_Affector_System::CreateAffector();
    // A later affector record leaves the new one at its defaults.
    if (Tolva_Affector* pxAffector = GetAffector())
        pxAffector->ReadFromChunkStream(rxStream);
    return true;
}

void Tolva_ServerEntity_Affector::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    if (Tolva_Affector const* pxAffector = GetAffector())
        pxAffector->WriteToChunkStream(rxStream);
}

// ---- wind entity ----

Tolva_ServerEntity_Affector_Wind::Tolva_ServerEntity_Affector_Wind(unsigned int uGuid)
    : Tolva_Entity_Server(kusClassID, uGuid), m_iAffectorHandle(Tolva_Affector_System::CreateGlobalAffector())
{
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_Affector_Wind::~Tolva_ServerEntity_Affector_Wind()
{
    Tolva_Affector_System::DestroyGlobalAffector(m_iAffectorHandle);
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

Tolva_Affector_Global* Tolva_ServerEntity_Affector_Wind::GetAffector()
{
    return Tolva_Affector_System::GetGlobalAffectorPointer(m_iAffectorHandle);
}

Tolva_Affector_Global const* Tolva_ServerEntity_Affector_Wind::GetAffector() const
{
    return Tolva_Affector_System::GetGlobalAffectorPointer(m_iAffectorHandle);
}

void Tolva_ServerEntity_Affector_Wind::OnEntityActivate()
{
    Tolva_Entity_Server::OnEntityActivate();
    if (Tolva_Affector_Global* pxAffector = GetAffector())
        pxAffector->SetActive(true);
}

void Tolva_ServerEntity_Affector_Wind::OnEntityDeactivate()
{
    Tolva_Entity_Server::OnEntityDeactivate();
    if (Tolva_Affector_Global* pxAffector = GetAffector())
        pxAffector->SetActive(false);
}

bool Tolva_ServerEntity_Affector_Wind::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    int iVersion = 0;
    if (!Tolva_ServerEntity_Affector_Local::ReadVersion(rxStream, GetGuid(), iVersion))
        return false;
    bool bOk = true;
    if (iVersion >= 2)
        bOk = Tolva_Entity_Server::ReadFromChunkStream(rxStream);
    if (bOk && iVersion >= 0 && iVersion <= kiRecordVersion)
    {
        Tolva_Affector_System::DestroyGlobalAffector(m_iAffectorHandle);
        m_iAffectorHandle = Tolva_Affector_System::CreateGlobalAffector();
        if (Tolva_Affector_Global* pxAffector = GetAffector())
            pxAffector->ReadFromChunkStream(rxStream);
    }
    SetNeverUpdates(true);
    return bOk;
}

void Tolva_ServerEntity_Affector_Wind::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kiRecordVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    if (Tolva_Affector_Global const* pxAffector = GetAffector())
        pxAffector->WriteToChunkStream(rxStream);
}

/*
 * Gives effect volumes their server and client entities, each wrapping one set of effect volume
 * parameters. A level record fills the server half, which later writes those parameters into the
 * create stream; the client half parses that payload when message 169 arrives. Each half sits in
 * its own static list from constructor to destructor. RegisterClass has to run before the registry
 * can make either half.
 */
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Entity.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

// Entity constructors add themselves to these lists, so no volume may be constructed during
// another source file's static initialisation, when the lists may not exist yet.
Tolva_EntityHashTable<Tolva_ServerEntity_EffectVolume> Tolva_ServerEntity_EffectVolume::s_xList(16);
Tolva_EntityHashTable<Tolva_ClientEntity_EffectVolume> Tolva_ClientEntity_EffectVolume::s_xList(16);

Tolva_ServerEntity_EffectVolume::Tolva_ServerEntity_EffectVolume(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetNeverUpdateClient();
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_EffectVolume::~Tolva_ServerEntity_EffectVolume()
{
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity_Server* Tolva_ServerEntity_EffectVolume::Create(unsigned int uGuid)
{
    return new Tolva_ServerEntity_EffectVolume(uGuid);
}

Tolva_ServerEntity_EffectVolume* Tolva_ServerEntity_EffectVolume::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    auto* const pxVolume = new Tolva_ServerEntity_EffectVolume(uGuid);
    if (pxVolume->ReadFromChunkStream(rxStream))
        return pxVolume;
    // The constructor has already listed the entity; deleting it takes it off s_xList again, so a
    // failed load leaves no entry behind.
    delete pxVolume;
    return nullptr;
}

void Tolva_ServerEntity_EffectVolume::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_EffectVolume::CreateFromCreateMessage, nullptr, false);
}

bool Tolva_ServerEntity_EffectVolume::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    {
        // This reader lives only for the version word, because the base class next reads from
        // rxStream directly.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Effect volume %u: record cut short", GetGuid());
            return false;
        }
    }
    // A newer version, such as 2 here, counts as success: CreateFromChunkStream keeps the volume
    // with default parameters, and the stream stays just past the version word.
    if (uVersion > kuVersion)
    {
        Tolva_CommandConsole::Printf("Effect volume %u: record version %u not known, nothing read", GetGuid(), uVersion);
        return true;
    }
    if (!Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    bool const bRead = m_xParams.ReadFromChunkStream(xIn);
    // Set after the base record is read, so nothing that read restores can override it.
    SetNeverUpdates(true);
    if (!bRead)
        Tolva_CommandConsole::Printf("Effect volume %u: damaged parameters", GetGuid());
    return bRead;
}

void Tolva_ServerEntity_EffectVolume::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xParams.WriteToChunkStream(rxStream);
}

void Tolva_ServerEntity_EffectVolume::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    // No version word or base record goes in front, since the client hands the payload straight to
    // the parameter reader.
    m_xParams.WriteToChunkStream(rxStream);
}

Tolva_EffectVolume_Effect* Tolva_ServerEntity_EffectVolume::AddEffect(unsigned int uTypeHash)
{
    switch (uTypeHash)
    {
    // Only these three kinds can be added here; weather and shelter effects come in through a
    // record. The parameters own the new effect, so the returned pointer dies with RemoveEffect,
    // Clear or another read.
    case Tolva_EffectVolume_Effect_PFX::kuTypeHash:
    case Tolva_EffectVolume_Effect_FSFX::kuTypeHash:
    case Tolva_EffectVolume_Effect_Fog::kuTypeHash:
    {
        Tolva_EffectVolume_Effect* const pxEffect = Tolva_EffectVolume_Effect::CreateOfType(uTypeHash);
        m_xParams.AddNewEffect(pxEffect);
        return pxEffect;
    }
    default:
        return nullptr;
    }
}

// Tolva_Entity is a virtual base, so this most derived class must initialise it itself.
Tolva_ClientEntity_EffectVolume::Tolva_ClientEntity_EffectVolume(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_EffectVolume::~Tolva_ClientEntity_EffectVolume()
{
    s_xList.InternalErase(GetGuid(), this);
}

Tolva_Entity* Tolva_ClientEntity_EffectVolume::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgCreate)
        return nullptr;
    auto* const pxVolume = new Tolva_ClientEntity_EffectVolume(pxMessage->uEntityGuid);
    pxVolume->HandleMessage(pxMessage);
    return pxVolume;
}

bool Tolva_ClientEntity_EffectVolume::HandleMessage(Tolva_Message const* pxMessage)
{
    if (!pxMessage || pxMessage->usMsgID != kusMsgCreate)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    // A null payload becomes an empty stream whatever size the message states. The read then fails
    // and leaves no effects, yet the message still counts as handled.
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->pData ? pxMessage->uDataSize : 0u);
    ReadFromClientCreateStream(xStream);
    return true;
}

bool Tolva_ClientEntity_EffectVolume::ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    if (m_xParams.ReadFromChunkStream(xIn))
        return true;
    Tolva_CommandConsole::Printf("Effect volume %u: damaged create data", GetGuid());
    return false;
}

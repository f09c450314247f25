/*
 * Carries a light shaft's parameters from the level record to the server entity, on to a client in
 * the create data, and from there into a pooled render object. Each stream form is a writer and
 * reader pair in Tolva_LightShaft_Parameters that must agree field by field. On the client,
 * SetParams is the centre: create data, activation, deactivation and detaching from a light all go
 * through it. It makes the render object when there is none and leaves placement and visibility
 * alone while a dynamic light holds the shaft.
 */
#include "Tolva/Independent/Entity/Lightshaft/Tolva_Entity_LightShaft.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"

#include <cstring>

namespace Tolva_Entity_LightShaft_Local
{
namespace
{
// The result starts at zero, so an unpack that leaves its argument alone gives 0 and not an
// indeterminate value.
float ShaftUnpackFloat(Tolva_BitUnpacker& rxUnpacker)
{
    float f = 0.0f;
    rxUnpacker.UnpackFloat(f);
    return f;
}

void ShaftCopyColour(Tolva_RGBA const& rxColour, float afOut[4])
{
    afOut[0] = rxColour.r;
    afOut[1] = rxColour.g;
    afOut[2] = rxColour.b;
    afOut[3] = rxColour.a;
}
} // namespace
} // namespace Tolva_Entity_LightShaft_Local

using namespace Tolva_Entity_LightShaft_Local;

// The two halves have separate tables, so a server and a client entity with the same GUID can be
// registered side by side.
Tolva_EntityHashTable<Tolva_ServerEntity_LightShaft> Tolva_ServerEntity_LightShaft::s_xList(32);
Tolva_EntityHashTable<Tolva_ClientEntity_LightShaft> Tolva_ClientEntity_LightShaft::s_xList(32);

// Assigns a freshly built object, which keeps the member initialisers in the header as the one
// source of the defaults. The light GUID goes back to 999 as well.
void Tolva_LightShaft_Parameters::SetDefaults() { *this = Tolva_LightShaft_Parameters(); }

// Reads in stored order and stops at the first failed read. Fields read before the failure stay
// changed, so the caller reads into a temporary.
bool Tolva_LightShaft_Parameters::ReadFromRecord(Tolva_RecordReader& rxIn, uint32_t v)
{
    if (v > kuVersion)
        return true;
    Tolva_LightShaft_Parameters& p = *this;
    bool bOk = rxIn.Read(p.m_xPosition) && rxIn.Read(p.m_xOrientation) && rxIn.Read(p.m_uFlags) && rxIn.Read(p.m_fStartRadius) &&
               rxIn.Read(p.m_fStartDistance) && rxIn.Read(p.m_xStartColour) && rxIn.Read(p.m_fEndRadius) &&
               rxIn.Read(p.m_fEndDistance) && rxIn.Read(p.m_xEndColour);
    for (int i = 0; bOk && i < 2; ++i)
        bOk = rxIn.Read(p.m_auTextureHash[i]) && rxIn.ReadString(p.m_axTextureName[i]) && rxIn.Read(p.m_afTextureValue[i]) &&
              rxIn.Read(p.m_afScrollSpeed[i]);
    // The blocks follow their place in the record, not the version that brought them in. A version
    // 2 record therefore goes straight from far fade to corona, while version 4 has near fade
    // between them. A block that is absent leaves its defaults in place.
    if (bOk && v >= 1)
        bOk = rxIn.Read(p.m_fFarFadeDistance) && rxIn.Read(p.m_fFarFadeLength);
    if (bOk && v >= 4)
        bOk = rxIn.Read(p.m_fNearFadeDistance) && rxIn.Read(p.m_fNearFadeLength);
    if (bOk && v >= 2)
        bOk = rxIn.Read(p.m_uCoronaTextureHash) && rxIn.ReadString(p.m_xCoronaTextureName) && rxIn.Read(p.m_fCoronaSize) &&
              rxIn.Read(p.m_fCoronaAngleRange) && rxIn.Read(p.m_fCoronaExtent) && rxIn.Read(p.m_xCoronaColour);
    return bOk;
}

// Must write what ReadFromRecord expects for version 4, in the same order. The version number
// itself is written by the entity, ahead of its base record, and m_uLightGuid is left out.
void Tolva_LightShaft_Parameters::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_xPosition << m_xOrientation << m_uFlags << m_fStartRadius << m_fStartDistance << m_xStartColour << m_fEndRadius
             << m_fEndDistance << m_xEndColour;
    for (int i = 0; i < 2; ++i)
    {
        rxStream << m_auTextureHash[i];
        rxStream.WriteString(m_axTextureName[i]);
        rxStream << m_afTextureValue[i] << m_afScrollSpeed[i];
    }
    rxStream << m_fFarFadeDistance << m_fFarFadeLength << m_fNearFadeDistance << m_fNearFadeLength << m_uCoronaTextureHash;
    rxStream.WriteString(m_xCoronaTextureName);
    rxStream << m_fCoronaSize << m_fCoronaAngleRange << m_fCoronaExtent << m_xCoronaColour;
}

// Sends texture hashes without their names. Unlike the level record, this form carries
// m_uLightGuid, which the client needs to find the driving light.
void Tolva_LightShaft_Parameters::WriteToNetworkChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uFlags << m_xStartColour << m_xEndColour << m_auTextureHash[0] << m_auTextureHash[1] << m_uCoronaTextureHash
             << m_xCoronaColour;
    Tolva_BitPacker xPacker(kuPackedBlockSize);
    Tolva_NetMsg_System::CompressPosition(m_xPosition, xPacker);
    xPacker.PackQuat(Tolva_Quat(m_xOrientation));
    // The order of these fifteen floats is the format: ReadFromNetworkRecord lists the same fields
    // in the same order, and a change to one list needs the same change in the other.
    for (float f : {m_fStartRadius, m_fStartDistance, m_fEndRadius, m_fEndDistance, m_afTextureValue[0], m_afScrollSpeed[0],
                    m_afTextureValue[1], m_afScrollSpeed[1], m_fFarFadeDistance, m_fFarFadeLength, m_fNearFadeDistance,
                    m_fNearFadeLength, m_fCoronaSize, m_fCoronaAngleRange, m_fCoronaExtent})
        xPacker.PackFloat(f);
    xPacker.PackGuid(m_uLightGuid);
    unsigned int uBytes = 0;
    unsigned char const* const pucData = xPacker.GetResult(uBytes);
    // A block that did not fit is dropped whole. The length is still written, as 0, so the reader
    // finds its field and does not take a cut block for a full one.
    if (pucData == nullptr || xPacker.HasOverflowed())
        uBytes = 0;
    rxStream << uBytes;
    if (uBytes != 0)
        rxStream.Write(uBytes, pucData);
}

// Fills the object directly, so a failure part way leaves the earlier fields changed.
// HandleMessage passes a temporary for that reason.
bool Tolva_LightShaft_Parameters::ReadFromNetworkRecord(Tolva_RecordReader& rxIn)
{
    Tolva_LightShaft_Parameters& p = *this;
    uint32_t uBytes = 0;
    if (!rxIn.Read(p.m_uFlags) || !rxIn.Read(p.m_xStartColour) || !rxIn.Read(p.m_xEndColour) || !rxIn.Read(p.m_auTextureHash[0]) ||
        !rxIn.Read(p.m_auTextureHash[1]) || !rxIn.Read(p.m_uCoronaTextureHash) || !rxIn.Read(p.m_xCoronaColour) || !rxIn.Read(uBytes))
        return false;
    // The sender's length: more than a shaft writes, or than is left, is not a shaft's block.
    if (uBytes > kuPackedBlockSize || uBytes > rxIn.GetRemaining())
    {
        // Marks the reader itself as failed, not just this call. A length of 232 passes the first
        // test, 233 does not.
        rxIn.Fail();
        return false;
    }
    // An empty block is valid: the flags, colours and hashes just read are kept, and the packed
    // fields stay as they were, which for a new object means the defaults.
    if (uBytes == 0)
        return true;
    // Sized for the largest length accepted above, so that check has to stay ahead of the read.
    unsigned char aucBlock[kuPackedBlockSize];
    if (!rxIn.ReadBytes(aucBlock, uBytes))
        return false;
    Tolva_BitUnpacker xUnpacker(aucBlock, uBytes);
    Tolva_NetMsg_System::UncompressPosition(p.m_xPosition, xUnpacker);
    Tolva_Quat xOrientation;
    xUnpacker.UnpackQuat(xOrientation);
    // The orientation travels as a quaternion and is turned back into a matrix here.
    p.m_xOrientation = xOrientation.GetMatrix();
    for (float* pf : {&p.m_fStartRadius, &p.m_fStartDistance, &p.m_fEndRadius, &p.m_fEndDistance, &p.m_afTextureValue[0],
                      &p.m_afScrollSpeed[0], &p.m_afTextureValue[1], &p.m_afScrollSpeed[1], &p.m_fFarFadeDistance,
                      &p.m_fFarFadeLength, &p.m_fNearFadeDistance, &p.m_fNearFadeLength, &p.m_fCoronaSize,
                      &p.m_fCoronaAngleRange, &p.m_fCoronaExtent})
        *pf = ShaftUnpackFloat(xUnpacker);
    p.m_uLightGuid = xUnpacker.UnpackGuid();
    return true;
}

// ---------------------------------------------------------------------------

Tolva_ServerEntity_LightShaft::Tolva_ServerEntity_LightShaft(unsigned int uGuid) : Tolva_Entity_Server(kusClassID, uGuid)
{
    SetAlwaysUpdateClient(false);
    s_xList.AddEntity(this);
}

Tolva_ServerEntity_LightShaft::~Tolva_ServerEntity_LightShaft() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* Tolva_ServerEntity_LightShaft::Create(unsigned int uGuid) { return new Tolva_ServerEntity_LightShaft(uGuid); }

// Registers both halves under one class ID. The client half has no plain create function, just the
// one that builds it from a create message.
void Tolva_ServerEntity_LightShaft::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Create, nullptr);
    Tolva_EntityClass_Registry::RegisterEntityClass_Client(kusClassID, kszClassName, nullptr,
                                                           &Tolva_ClientEntity_LightShaft::CreateFromCreateMessage, nullptr, false);
}

// Answers the position from the parameters and passes every other hash to Tolva_Entity.
bool Tolva_ServerEntity_LightShaft::GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const
{
    if (uNameHash == kuPropPosition)
    {
        rxOut = m_xParams.m_xPosition;
        return true;
    }
    return Tolva_Entity::GetProperty(uNameHash, rxOut, xArgument);
}

bool Tolva_ServerEntity_LightShaft::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    uint32_t uVersion = 0;
    {
        // This reader lives just for the version field, because the base class reads the same
        // stream directly next. A second reader is made once the base class is done.
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(uVersion))
        {
            Tolva_CommandConsole::Printf("Light shaft %u: record cut short", GetGuid());
            return false;
        }
    }
    // For version 5, say, the base record is skipped too. ReadFromRecord then reads nothing and
    // succeeds, so the entity ends up with default parameters and the load counts as good.
    if (uVersion > kuVersion)
        Tolva_CommandConsole::Printf("Light shaft %u: record version %u not known, defaults kept", GetGuid(), uVersion);
    else if (uVersion >= 3 && !Tolva_Entity_Server::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // Read into a temporary, so a damaged record leaves the entity's current parameters untouched.
    Tolva_LightShaft_Parameters xParams;
    if (!xParams.ReadFromRecord(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Light shaft %u: damaged record (version %u)", GetGuid(), uVersion);
        return false;
    }
    // The record holds no light GUID and the copy below replaces every field, so the current one
    // is carried over first.
    xParams.m_uLightGuid = m_xParams.m_uLightGuid;
    m_xParams.CopyToThis(xParams);
    SetNeverUpdates(true);
    SetFreezable(false);
    return true;
}

void Tolva_ServerEntity_LightShaft::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion;
    Tolva_Entity_Server::WriteToChunkStream(rxStream);
    m_xParams.WriteToChunkStream(rxStream);
}

void Tolva_ServerEntity_LightShaft::MakeClientUpdateMessage()
{
    if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(168, 0, GetClassID(), nullptr))
        Send(pxMessage, TOLVA_MSGTARGET_CLIENT_ENTITY);
}

// The message has no payload, which is why the fill step in the header is empty.
void Tolva_ServerEntity_LightShaft::CreateThreadedClientUpdateMessage()
{
    SetPendingClientUpdateMessage(Tolva_Network::CreateMessage(168, 0, GetClassID(), nullptr));
}

void Tolva_ServerEntity_LightShaft::WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const
{
    m_xParams.WriteToNetworkChunkStream(rxStream);
}

// ---------------------------------------------------------------------------

Tolva_ClientEntity_LightShaft::Tolva_ClientEntity_LightShaft(unsigned int uGuid)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid)
{
    s_xList.AddEntity(this);
}

Tolva_ClientEntity_LightShaft::~Tolva_ClientEntity_LightShaft() { s_xList.InternalErase(GetGuid(), this); }

// Returns null for other messages. A shaft whose create data turns out damaged is still returned,
// with its default parameters.
Tolva_Entity* Tolva_ClientEntity_LightShaft::CreateFromCreateMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr || (pxMessage->usMsgID != 169 && pxMessage->usMsgID != 170))
        return nullptr;
    auto* const pxShaft = new Tolva_ClientEntity_LightShaft(pxMessage->uEntityGuid);
    pxShaft->HandleMessage(pxMessage);
    return pxShaft;
}

bool Tolva_ClientEntity_LightShaft::HandleMessage(Tolva_Message const* pxMessage)
{
    if (pxMessage == nullptr)
        return false;
    if (pxMessage->usMsgID == 168)
        return true;
    // A 170, or a 169 without data, is left to the base class.
    if (pxMessage->usMsgID != 169 || pxMessage->pData == nullptr)
        return Tolva_Entity_Client::HandleMessage(pxMessage);
    Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(pxMessage->pData), pxMessage->uDataSize);
    Tolva_RecordReader xIn(xStream);
    Tolva_LightShaft_Parameters xParams;
    if (!xParams.ReadFromNetworkRecord(xIn))
    {
        Tolva_CommandConsole::Printf("Light shaft %u: damaged create data", GetGuid());
        // Damaged data still counts as handled, and the shaft keeps the parameters it had.
        return true;
    }
    SetParams(xParams);
    return true;
}

// Stores the parameters and pushes them into the render object. It may be called again at any
// time, also with m_xParams itself.
void Tolva_ClientEntity_LightShaft::SetParams(Tolva_LightShaft_Parameters const& rxParams)
{
    if (&rxParams != &m_xParams)
        m_xParams.CopyToThis(rxParams);
    Tolva_LightShaft* pxShaft = m_xShaft.Get();
    if (!pxShaft)
    {
        pxShaft = m_xShaft.Create();
        // The parameters are already stored at this point, so a later call, such as the one on
        // activation, tries again to get a shaft.
        if (!pxShaft)
        {
            Tolva_CommandConsole::Printf("Light shaft %u: no room for its shaft", GetGuid());
            return;
        }
        SetVisible(false);
    }
    Tolva_LightShaft& x = *pxShaft;
    Tolva_LightShaft_Parameters const& p = m_xParams;
    // While attached, the light owns the placement, and writing the stored one would undo it.
    if (!m_bAttachedToLight)
        SetPlacement(p.m_xPosition, p.m_xOrientation);
    // The order is both radii, then both distances: the defaults give 1, 2, 0, 5.
    x.m_afConeShape[0] = p.m_fStartRadius;
    x.m_afConeShape[1] = p.m_fEndRadius;
    x.m_afConeShape[2] = p.m_fStartDistance;
    x.m_afConeShape[3] = p.m_fEndDistance;
    ShaftCopyColour(p.m_xStartColour, x.m_aafColour[0]);
    ShaftCopyColour(p.m_xEndColour, x.m_aafColour[1]);
    for (int i = 0; i < 2; ++i)
    {
        x.m_aiTextureIndex[i] = Tolva_Texture_Management::GetIndexFromHashID(p.m_auTextureHash[i]);
        x.m_afTextureScale[i] = p.m_afTextureValue[i];
        x.m_afScrollSpeed[i] = p.m_afScrollSpeed[i];
    }
    x.m_iCoronaTextureIndex = Tolva_Texture_Management::GetIndexFromHashID(p.m_uCoronaTextureHash);
    x.m_afCoronaSize[0] = p.m_fCoronaSize;
    x.m_afCoronaSize[1] = p.m_fCoronaExtent;
    x.m_fCoronaAngle = p.m_fCoronaAngleRange;
    x.m_fFarFadeStart = p.m_fFarFadeDistance;
    x.m_fFarFadeRange = p.m_fFarFadeLength;
    x.m_fNearFadeStart = p.m_fNearFadeDistance;
    x.m_fNearFadeRange = p.m_fNearFadeLength;
    // SetPlacement updated the box before the cone values were written, so it is done again here.
    x.UpdateBoundingBox();
    if (m_bAttachedToLight)
        return;
    SetVisible(IsEntityActive());
    // 999 means no light. If the named light is not found, the shaft stays as set up above.
    if (p.m_uLightGuid != 999)
        if (Tolva_ClientEntity_DynamicLight* const pxLight = Tolva_ClientEntity_DynamicLight::s_xList.FindEntity(p.m_uLightGuid, true))
            pxLight->UpdateLightShaft();
}

// The flag has to be cleared first: with it set, SetParams would skip the stored placement and
// return before setting visibility.
void Tolva_ClientEntity_LightShaft::DetachFromLight()
{
    m_bAttachedToLight = false;
    SetParams(m_xParams);
    if (m_xShaft.Get())
    {
        SetVisible(IsEntityActive());
        // White removes the tint the light gave, which SetParams does not touch.
        SetColourMultiplier(Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f));
    }
}

// Writes to the render object and not to m_xParams, so the shaft's own placement survives for
// DetachFromLight to restore.
void Tolva_ClientEntity_LightShaft::SetPlacement(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation)
{
    Tolva_LightShaft* const pxShaft = m_xShaft.Get();
    if (!pxShaft)
        return;
    pxShaft->m_xPosition = rxPosition;
    pxShaft->m_xOrientation = rxOrientation;
    pxShaft->UpdateBoundingBox();
}

// The wish is recorded even when there is no render object, so IsVisible answers in that case too.
void Tolva_ClientEntity_LightShaft::SetVisible(bool bVisible)
{
    m_bVisible = bVisible;
    if (Tolva_LightShaft* const pxShaft = m_xShaft.Get())
        pxShaft->m_bEnabled = bVisible;
}

void Tolva_ClientEntity_LightShaft::SetColourMultiplier(Tolva_RGBA const& rxColour)
{
    if (Tolva_LightShaft* const pxShaft = m_xShaft.Get())
        ShaftCopyColour(rxColour, pxShaft->m_afTint);
}

void Tolva_ClientEntity_LightShaft::OnEntityActivate()
{
    Tolva_Entity_Client::OnEntityActivate();
    SetParams(m_xParams);
    if (m_xShaft.Get() && !m_bAttachedToLight)
        SetVisible(true);
}

void Tolva_ClientEntity_LightShaft::OnEntityDeactivate()
{
    Tolva_Entity_Client::OnEntityDeactivate();
    SetParams(m_xParams);
    // Hiding comes after SetParams, which sets the visibility itself. An attached shaft is left to
    // its light.
    if (m_xShaft.Get() && !m_bAttachedToLight)
        SetVisible(false);
}

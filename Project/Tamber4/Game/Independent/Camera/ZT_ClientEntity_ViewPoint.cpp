/*
 * Keeps a registry of the client's viewpoints and keeps the camera handler's spectator target list
 * in step with it. Construction enters a viewpoint in both, destruction takes it out of both, and
 * reading a record may withdraw it from the target list alone. A viewpoint is made either with a
 * default pose or from a chunk stream, where the record then supplies pose and flags.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_ClientEntity_ViewPoint.h"

#include <algorithm>
#include <memory>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera_Handler.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_ViewPoint.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

std::vector<ZT_ClientEntity_ViewPoint*>& ZT_ClientEntity_ViewPoint::List()
{
    static std::vector<ZT_ClientEntity_ViewPoint*> s_xList;
    return s_xList;
}

ZT_ClientEntity_ViewPoint::ZT_ClientEntity_ViewPoint(unsigned int uGuid, Tolva_Vector_3 const& rxPosition,
                                                     Tolva_Matrix_3x3 const& rxOrientation)
    : Tolva_Entity(kusClassID, uGuid), Tolva_Entity_Client(kusClassID, uGuid), m_xPosition(rxPosition),
      m_xOrientation(rxOrientation)
{
    List().push_back(this);
    ZT_Camera_Handler::AddToTargetList(GetGuid());
}

ZT_ClientEntity_ViewPoint::~ZT_ClientEntity_ViewPoint()
{
    std::vector<ZT_ClientEntity_ViewPoint*>& rxList = List();
    // The registry holds plain pointers and owns nothing, so an entry left behind would dangle in
    // Find.
    rxList.erase(std::remove(rxList.begin(), rxList.end(), this), rxList.end());
    ZT_Camera_Handler::RemoveFromTargetList(GetGuid());
}

Tolva_Entity_Client* ZT_ClientEntity_ViewPoint::Create(unsigned int uGuid)
{
    return new ZT_ClientEntity_ViewPoint(uGuid, Tolva_Vector_3(), Tolva_Matrix_3x3());
}

ZT_ClientEntity_ViewPoint* ZT_ClientEntity_ViewPoint::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    auto pxViewPoint = std::make_unique<ZT_ClientEntity_ViewPoint>(uGuid, Tolva_Vector_3(), Tolva_Matrix_3x3());
    // If the read fails, the unique_ptr destroys the viewpoint and its destructor undoes both
    // registrations. On success the caller takes ownership.
    return pxViewPoint->ReadFromChunkStream(rxStream) ? pxViewPoint.release() : nullptr;
}

bool ZT_ClientEntity_ViewPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uGuid = GetGuid();
    int iVersion = -1;
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.Read(iVersion))
        {
            Tolva_CommandConsole::Printf("View point %u record: cut short before its version", uGuid);
            return false;
        }
    }
    // The record's order is version, server data, view fields; the server part must be consumed to
    // reach the fields.
    Tolva_Entity_Server::SkippedServerData xSkipped;
    if (!Tolva_Entity_Server::SkipDataInChunkStream(rxStream, &xSkipped))
        return false;
    ZT_ServerEntity_ViewPoint::ViewFields xFields;
    if (!ZT_ServerEntity_ViewPoint::ReadViewFields(rxStream, iVersion, uGuid, xFields))
        return false;
    // Members are written only after every read has succeeded, so a failed read leaves the old
    // pose and flags.
    m_auServerWords[0] = xSkipped.uBlueprintHash;
    m_auServerWords[1] = xSkipped.uBlueprintTypeHash;
    m_xPosition = xFields.xPosition;
    m_xOrientation = xFields.xOrientation;
    m_bViewFlag = xFields.bViewFlag;
    m_bNotSpectatorTarget = xFields.bNotSpectatorTarget;
    // The constructor listed it before the flag was known. It stays in the registry, so Find still
    // returns it.
    if (xFields.bNotSpectatorTarget)
        ZT_Camera_Handler::RemoveFromTargetList(uGuid);
    return true;
}

ZT_ClientEntity_ViewPoint* ZT_ClientEntity_ViewPoint::Find(unsigned int uGuid)
{
    for (ZT_ClientEntity_ViewPoint* pxViewPoint : List())
        if (pxViewPoint->GetGuid() == uGuid)
            return pxViewPoint;
    return nullptr;
}

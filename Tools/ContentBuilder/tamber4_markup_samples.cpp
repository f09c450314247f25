#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Attractors.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_VolumeGroup.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Tamber4_MarkupSamples
{
namespace
{
constexpr float kfPi = 3.14159265358979f;
// The pyramid's foot on the floor (x, z) and the walls: x = -20 and 20 and
// z = 20 stand; the near edge (z = -20) is open.
constexpr float kfPyramidHalf = 5.0f;
constexpr float kfWall = 20.0f;
constexpr float kfOpen = 255.0f;
// Cover point x (the corners), the cover points' z, and the emerge points'
// step out past the corner and in front of the face.
constexpr float kafCoverX[kuCoverPoints] = {-5.5f, 5.5f};
constexpr float kfCoverZ = 0.4f;
constexpr float kfStep = 0.8f;
// The tilted ladder, the ledge, the sample ladder, the low wall's vault and
// its vault ledge.
constexpr unsigned int kuAttractors = 5;

// How far a horizontal ray from (x, z) runs before the pyramid's foot (and,
// with bWalls, the walls) stops it; 255 when nothing does.
float ClearRange(float x, float z, float dx, float dz, bool bWalls)
{
    float fRange = kfOpen;
    // The foot as a slab test: x in [-5, 5], z in [Z - 5, Z + 5].
    float const afLow[2] = {-kfPyramidHalf, Tamber4_LevelSamples::kfPyramidZ - kfPyramidHalf};
    float const afHigh[2] = {kfPyramidHalf, Tamber4_LevelSamples::kfPyramidZ + kfPyramidHalf};
    float const afFrom[2] = {x, z}, afDir[2] = {dx, dz};
    float fEnter = 0.0f, fLeave = kfOpen;
    for (int i = 0; i < 2; ++i)
    {
        if (std::fabs(afDir[i]) < 1e-6f)
        {
            if (afFrom[i] < afLow[i] || afFrom[i] > afHigh[i])
                fEnter = kfOpen + 1.0f;
            continue;
        }
        float t0 = (afLow[i] - afFrom[i]) / afDir[i], t1 = (afHigh[i] - afFrom[i]) / afDir[i];
        if (t0 > t1)
            std::swap(t0, t1);
        fEnter = std::max(fEnter, t0);
        fLeave = std::min(fLeave, t1);
    }
    if (fEnter <= fLeave)
        fRange = std::min(fRange, fEnter);
    if (bWalls)
    {
        if (dx > 1e-6f)
            fRange = std::min(fRange, (kfWall - x) / dx);
        if (dx < -1e-6f)
            fRange = std::min(fRange, (-kfWall - x) / dx);
        if (dz > 1e-6f)
            fRange = std::min(fRange, (kfWall - z) / dz);
    }
    return std::min(fRange, kfOpen);
}

unsigned char Metres(float f) { return static_cast<unsigned char>(std::clamp(std::floor(f), 0.0f, kfOpen)); }

// The cells of one emerge point: per slice, up (the walls are low: the
// pyramid alone stops the view), level (pyramid and walls) and down (the
// floor at once). a is the least range over the slice's middle and edges,
// b the range through its middle.
void AppendCells(float x, float z, std::vector<unsigned char>& rxCells)
{
    for (unsigned int s = 0; s < kuCoverSlices; ++s)
    {
        float const fWidth = 2.0f * kfPi / kuCoverSlices;
        float const afAngles[3] = {s * fWidth, s * fWidth - 0.5f * fWidth, s * fWidth + 0.5f * fWidth};
        for (unsigned int g = 0; g < kuCoverSegments; ++g)
        {
            bool const bDown = g == kuCoverSegments - 1, bWalls = g != 0;
            float afRange[3];
            for (int i = 0; i < 3; ++i)
                afRange[i] = bDown ? 0.0f : ClearRange(x, z, std::cos(afAngles[i]), std::sin(afAngles[i]), bWalls);
            rxCells.push_back(Metres(std::min({afRange[0], afRange[1], afRange[2]})));
            rxCells.push_back(Metres(afRange[0]));
        }
    }
}

// The low wall's two attractors along its top: the vault on the near face
// pointing across (-x), the vault ledge on the far face pointing back (+x).
void FillVaultWall(Tolva_Attractor_Compiled& rxVault, Tolva_Attractor_Compiled& rxLedge)
{
    float const y = -kfVaultWallHeight, z0 = kafVaultWallZ[0], z1 = kafVaultWallZ[1];
    struct Side
    {
        Tolva_Attractor_Compiled* px;
        unsigned int uType, uID;
        float x, fNormalX;
    } const axSides[2] = {{&rxVault, kuVaultType, kuVaultID, kfVaultWallNearX, -1.0f},
                          {&rxLedge, kuVaultLedgeType, kuVaultLedgeID, kfVaultWallFarX, 1.0f}};
    for (Side const& rx : axSides)
    {
        rx.px->m_uAttractorWord = rx.uType;
        rx.px->m_fRadius = 0.2f;
        rx.px->m_xStart = Tolva_Vector_3(rx.x, y, z0);
        rx.px->m_xEnd = Tolva_Vector_3(rx.x, y, z1);
        rx.px->m_uAttractorWord2 = rx.uID;
        rx.px->m_xNormal = Tolva_Vector_3(rx.fNormalX, 0.0f, 0.0f);
        rx.px->m_uState = rx.px->m_uInitialState = Tolva_Attractor_Compiled::kuStateEnabled;
    }
}

void WriteAttractors(Tolva_Chunk_Stream& out)
{
    // Up the right wall (x = 20) beside the pyramid, facing into the yard;
    // up is -y.
    auto* pxLadder = new Tolva_Attractor_Compiled[kuAttractors];
    pxLadder[0].m_uAttractorWord = kuTiltedLadderType;
    pxLadder[0].m_fRadius = 0.3f;
    pxLadder[0].m_xStart = Tolva_Vector_3(kfWall - 0.3f, 0.0f, Tamber4_LevelSamples::kfPyramidZ);
    pxLadder[0].m_xEnd = Tolva_Vector_3(kfWall - 0.3f, -4.0f, Tamber4_LevelSamples::kfPyramidZ);
    pxLadder[0].m_uAttractorWord2 = kuLadderID;
    pxLadder[0].m_xNormal = Tolva_Vector_3(-1.0f, 0.0f, 0.0f);
    pxLadder[0].m_uState = pxLadder[0].m_uInitialState = Tolva_Attractor_Compiled::kuStateEnabled;
    pxLadder[0].m_bHasEnvHookData = true;
    pxLadder[0].m_uLadderType = Tolva_Attractor_Compiled::kuLadderTypeTilted;
    // The ledge across the player's way, 2 m wide, on the floor 0.6 m short
    // of where the sample run's player stops: its sprint runs onto the edge
    // and it stops just past it; the 1 m radius brings the ledge into the
    // hooks' search box, which starts 0.9 m up.
    Tolva_Attractor_Compiled& rxLedge = pxLadder[1];
    rxLedge.m_uAttractorWord = kuLedgeType;
    rxLedge.m_fRadius = 1.0f;
    float const fLedgeZ = Tamber4_SoldierSamples::kfPlayerStopZ - 0.6f;
    rxLedge.m_xStart = Tolva_Vector_3(-1.0f, 0.0f, fLedgeZ);
    rxLedge.m_xEnd = Tolva_Vector_3(1.0f, 0.0f, fLedgeZ);
    rxLedge.m_uAttractorWord2 = kuLedgeID;
    rxLedge.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    rxLedge.m_uState = rxLedge.m_uInitialState = Tolva_Attractor_Compiled::kuStateEnabled;
    // The sample ladder's climber's ladder, in the floor's near left corner.
    Tamber4_LadderSamples::FillAttractor(pxLadder[2]);
    FillVaultWall(pxLadder[3], pxLadder[4]);
    Tolva_Attractor_System::SetAttractors(nullptr, 0, pxLadder, kuAttractors, nullptr, 0);
    Tolva_Chunk_Attractors::Create(out);
    Tolva_Attractor_System::Reset();
}

// What the check found.
// The game's volume classes and record versions, as it reads them.
constexpr unsigned short kusGoalVolumeClass = 0x802C;
constexpr unsigned short kusDangerZoneClass = 0x8045;
constexpr unsigned int kuGoalVolumeVersion = 4;
constexpr unsigned int kuDangerZoneVersion = 1;

unsigned int s_uCoverRecords = 0;
unsigned int s_uVolumeRecords = 0;
bool s_bCoverDataRight = true;

bool ReadCoverRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    unsigned short const usClass = static_cast<unsigned short>(rxHeader.m_auExtraWords[1] & 0xFFFFu);
    if ((usClass == kusGoalVolumeClass && rxHeader.m_auExtraWords[0] == kuGoalVolumeGuid) ||
        (usClass == kusDangerZoneClass && rxHeader.m_auExtraWords[0] == kuDangerZoneGuid))
        ++s_uVolumeRecords;
    if (usClass != Tolva_ServerNode_Coverpoint::kusClassID)
        return true;
    ++s_uCoverRecords;
    Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, rxHeader.m_auExtraWords[0]);
    Tolva_Chunk_Memory_Stream xIn(reinterpret_cast<unsigned char const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    unsigned char ucOutA = 0, ucOutB = 0, ucFaceA = 0, ucFaceB = 0;
    bool const bRead = xCover.ReadFromChunkStream(xIn);
    // Towards the pyramid (+z, level): the point out past the corner sees
    // on to the far wall, the one in front of the face only the crates.
    xCover.EmergePointTestFunction(0, Tolva_Vector_3(0.0f, 0.0f, 1.0f), ucOutA, ucOutB);
    xCover.EmergePointTestFunction(1, Tolva_Vector_3(0.0f, 0.0f, 1.0f), ucFaceA, ucFaceB);
    s_bCoverDataRight = s_bCoverDataRight && bRead && xCover.GetNumEmergePoints() == 2 && xCover.GetCoverDataNumSlices() == kuCoverSlices &&
                        xCover.GetCoverDataNumSegments() == kuCoverSegments && ucOutB == 19 && ucFaceB == 0;
    return true;
}

struct FoundLadder final : Tolva_Callback_Impl<FoundLadder, void, Tolva_Attractor_Compiled&>
{
    explicit FoundLadder(unsigned int* puFound) : m_puFound(puFound) {}
    void Execute(Tolva_Attractor_Compiled& rx) const override { *m_puFound = rx.GetID(); }
    bool IsNull() const override { return m_puFound == nullptr; }
    unsigned int* m_puFound;
};

// The connection slot of the link from waypoint uFrom to its neighbour uTo,
// in the grid's neighbour order (-x, +x, -z, +z; those off the grid left out).
uint16_t LinkSlot(unsigned int uFrom, unsigned int uTo)
{
    using namespace Tamber4_CharacterSamples;
    unsigned int const uColumn = uFrom % kuGridColumns, uRow = uFrom / kuGridColumns;
    bool const abExists[4] = {uColumn > 0, uColumn + 1 < kuGridColumns, uRow > 0, uRow + 1 < kuGridRows};
    unsigned int const auTo[4] = {uFrom - 1, uFrom + 1, uFrom - kuGridColumns, uFrom + kuGridColumns};
    uint16_t usSlot = 0;
    for (unsigned int u = 0; u < 4; ++u)
    {
        if (!abExists[u])
            continue;
        if (auTo[u] == uTo)
            return usSlot;
        ++usSlot;
    }
    return 0xFFFF;
}

// An "ENTI" placement of a server-only volume: the version word, a server
// record (switched off unless bActive), position, the volume group, then
// fnRest's fields.
template <class Rest>
void WriteVolume(Tolva_Chunk_Stream& out, unsigned int uGuid, unsigned short usClass, unsigned int uVersion, Tolva_Bounding_Box const& xBox,
                 Rest&& fnRest, bool bActive = false)
{
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << uGuid << usClass << static_cast<unsigned short>(0);
    out << uVersion;
    Tolva_Entity_Server xServer(usClass, uGuid);
    xServer.SetEntityActive(bActive);
    xServer.Tolva_Entity_Server::WriteToChunkStream(out);
    Tolva_Vector_3 const xCentre = xBox.GetCentre();
    out << xCentre.x << xCentre.y << xCentre.z;
    Tolva_VolumeGroup xGroup;
    xGroup.AddVolume(new Tolva_Volume_Cuboid(xBox, Tolva_Quat()));
    xGroup.WriteToChunkStream(out);
    fnRest(out);
    out.WriteChunk_End();
}
} // namespace

void WriteVolumes(Tolva_Chunk_Stream& out, unsigned short usBlock)
{
    using namespace Tamber4_CharacterSamples;
    // Over the pyramid's front, both cover points inside.
    WriteVolume(out, kuGoalVolumeGuid, kusGoalVolumeClass, kuGoalVolumeVersion, Tolva_Bounding_Box(-8.0f, 8.0f, -3.0f, 1.0f, -2.0f, 2.0f),
                [](Tolva_Chunk_Stream&) {});
    // Round waypoint (row 3, column 4), short of its neighbours' centres.
    unsigned int const uCorner = kuDangerZoneWaypoint, uAhead = kauDangerZoneNeighbours[0], uRight = kauDangerZoneNeighbours[1];
    float const x = WaypointX(uCorner), z = WaypointZ(uCorner);
    WriteVolume(out, kuDangerZoneGuid, kusDangerZoneClass, kuDangerZoneVersion,
                Tolva_Bounding_Box(x - 1.5f, x + 2.5f, -3.0f, 1.0f, z - 2.5f, z + 1.5f), [&](Tolva_Chunk_Stream& rxOut) {
                    unsigned int const auLinks[kuDangerZoneLinks][2] = {{uCorner, uAhead}, {uAhead, uCorner}, {uCorner, uRight}, {uRight, uCorner}};
                    rxOut << kuDangerZoneLinks;
                    for (auto const& auLink : auLinks)
                        rxOut << static_cast<uint16_t>(auLink[0]) << LinkSlot(auLink[0], auLink[1]);
                    // Idle, links open.
                    rxOut << static_cast<int32_t>(0) << static_cast<unsigned char>(0);
                });
    Tolva_ServerEntity_TimelineTrigger xTimeline(Tolva_ServerEntity_TimelineTrigger::kusClassID, kuVolumeTimelineGuid);
    Tolva_TimelineTrigger_MessageBlock xEntry;
    xEntry.uNameHash = Tolva_GetHashID("volumes on");
    xEntry.fTime = kfVolumesOnTime;
    xEntry.xBlock.SetIndex(usBlock);
    xTimeline.SetEntries(1, &xEntry);
    Tamber4_WorldSamples::WriteServerHalf(out, xTimeline);
}

void WriteGoalVolume(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Bounding_Box const& xBox, bool bActive)
{
    WriteVolume(out, uGuid, kusGoalVolumeClass, kuGoalVolumeVersion, xBox, [](Tolva_Chunk_Stream&) {}, bActive);
}

bool ReadActiveGoalVolume(Tolva_Chunk_Stream& rxRecord, unsigned int uGuid, Tolva_VolumeGroup& rxGroup)
{
    Tolva_Entity_Server xServer(kusGoalVolumeClass, uGuid);
    unsigned int uVersion = 0;
    float afAt[3] = {};
    rxRecord >> uVersion;
    bool const bRead = xServer.Tolva_Entity_Server::ReadFromChunkStream(rxRecord);
    Tolva_RecordReader xIn(rxRecord);
    return bRead && xIn.Read(afAt) && rxGroup.ReadFromChunkStream(xIn) && xServer.IsEntityActive();
}

void MakeVolumeBlock(Tolva_StaticMessageBlock& rxBlock)
{
    for (unsigned int const uGuid : {kuGoalVolumeGuid, kuDangerZoneGuid})
    {
        Tolva_StaticMessage xOn;
        xOn.m_usMessageID = Tolva_Entity::kusMsgActivate;
        xOn.m_uTargetGuid = uGuid;
        rxBlock.AddMessage(xOn);
    }
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteAttractors(out);
    for (unsigned int u = 0; u < kuCoverPoints; ++u)
    {
        Tolva_ServerNode_Coverpoint xCover(Tolva_ServerNode_Coverpoint::kusClassID, kauCoverGuids[u]);
        PlaceAtCorner(xCover, kafCoverX[u], kfCoverZ);
        Tamber4_WorldSamples::WriteServerHalf(out, xCover);
    }
}

void PlaceAtCorner(Tolva_ServerNode_Coverpoint& rxCover, float x, float z)
{
    float const fOut = x < 0.0f ? -kfStep : kfStep;
    rxCover.SetPosition(Tolva_Vector_3(x, 0.0f, z));
    Tolva_Vector_3 const axEmerge[2] = {Tolva_Vector_3(x + fOut, 0.0f, z), Tolva_Vector_3(x - fOut, 0.0f, z)};
    Tolva_Vector_3 const axAngles[2] = {Tolva_Vector_3(), Tolva_Vector_3()};
    rxCover.SetEmergePoints(axEmerge, axAngles, 2);
    std::vector<unsigned char> xCells;
    for (Tolva_Vector_3 const& rxAt : axEmerge)
        AppendCells(rxAt.x, rxAt.z, xCells);
    rxCover.SetCoverData(kuCoverSlices, kuCoverSegments, xCells.data(), static_cast<unsigned int>(xCells.size()));
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Chunk_Attractors::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadCoverRecord);
    s_uCoverRecords = 0;
    s_uVolumeRecords = 0;
    s_bCoverDataRight = true;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_Attractor_Compiled const* pxLadder = Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(kuLadderID));
    Tolva_Attractor_Compiled const* pxLedge = Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(kuLedgeID));
    Tolva_Attractor_Compiled const* pxClimb =
        Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(Tamber4_LadderSamples::kuAttractorID));
    bool const bLadder = pxLadder && Tolva_Attractor_System::GetNumAttractors() == kuAttractors && pxLadder->GetTypeHash() == kuTiltedLadderType &&
                         pxLadder->HasEnvHookData() && pxLadder->GetLadderType() == Tolva_Attractor_Compiled::kuLadderTypeTilted &&
                         pxLedge && pxLedge->GetTypeHash() == kuLedgeType && pxLedge->IsEnabled() && pxClimb && pxClimb->IsEnabled() &&
                         pxClimb->GetLadderType() == Tolva_Attractor_Compiled::kuLadderTypeCylinder;
    Tolva_Attractor_Compiled const* pxVault = Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(kuVaultID));
    Tolva_Attractor_Compiled const* pxVaultLedge =
        Tolva_Attractor_System::GetAttractor(Tolva_Attractor_System::GetIndexFromID(kuVaultLedgeID));
    bool const bVault = pxVault && pxVault->GetTypeHash() == kuVaultType && pxVault->IsEnabled() && pxVaultLedge &&
                        pxVaultLedge->GetTypeHash() == kuVaultLedgeType && pxVaultLedge->IsEnabled() &&
                        pxVault->GetNormal().Dot(pxVaultLedge->GetNormal()) < -0.99f;
    // Looking along +x from the pyramid's side finds the ladder on the wall.
    unsigned int uFound = 0;
    Tolva_Attractor_System::CollectAttractors(Tolva_Vector_3(8.0f, -1.0f, Tamber4_LevelSamples::kfPyramidZ), Tolva_Vector_3(1.0f, 0.0f, 0.0f),
                                              10.0f, 15.0f, FoundLadder(&uFound));
    bool const bOk = bLoaded && bLadder && bVault && uFound == kuLadderID && s_uCoverRecords == kuCoverPoints && s_bCoverDataRight &&
                     s_uVolumeRecords == 2;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (a tilted ladder, a ledge, a vault, %u cover points with emerge test data, %u AI volumes)",
                                 bOk ? "has its markup" : "DOES NOT have its markup", s_uCoverRecords, s_uVolumeRecords);
    Tolva_Attractor_System::Reset();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_MarkupSamples

/*
 * Writes a lamp as three linked records, a root collection, its mesh part and the entity that uses
 * the root, and checks that all three come back. The links are hashes: the entity names the root,
 * and the root names the mesh. GameMesh adds the game's fields around the engine's mesh record,
 * for writing in Write and for reading in Check. Check must register it before the load, and
 * ReadRecord reports the entity through g_bLampFound.
 */
#include "Tools/ContentBuilder/tamber4_container_mesh_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Container.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_System.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_VisualParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

namespace Tamber4_ContainerMeshSamples
{
namespace
{
namespace K = Tolva_ContainerClass;

// Whether the level's entity records hold the lamp, switched on.
bool g_bLampFound = false;
// Entities other than the lamp are passed over with true; false is kept for a record that cannot
// be read.
bool ReadRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if (rxHeader.m_auExtraWords[0] != kuLampGuid || (rxHeader.m_auExtraWords[1] & 0xFFFFu) != Tolva_ServerEntity_Container::kusClassID)
        return true;
    Tolva_Chunk_Memory_Stream xRecord(static_cast<void const*>(acRecord.data()), static_cast<unsigned int>(acRecord.size()));
    Tolva_ServerEntity_Container xLamp(kuLampGuid);
    // Assigned and not added up, so if several records bore this guid the last one would decide.
    g_bLampFound = xLamp.ReadFromChunkStream(xRecord) && xLamp.IsOn() && xLamp.GetContainerHash() == kuLampHash;
    return true;
}

// The game's mesh part as the game writes it: its version word, the
// engine's record, then skin-effect hash, tag-driven, trigger, ignores
// flagged line of sight, left out of the box, respects material overrides.
class GameMesh final : public Tolva_Container_Mesh
{
public:
    // Succeeds for version 1004 alone, as the layout after the engine's record is known for that
    // version.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn) override
    {
        unsigned int uVersion = 0;
        return rxIn.Read(uVersion) && uVersion == kuGameMeshVersion && Tolva_Container_Mesh::ReadFromChunkStream(rxIn) &&
               rxIn.Skip(4 + 5);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuGameMeshVersion;
        Tolva_Container_Mesh::WriteToChunkStream(rxStream);
        // The hash 0 means no skin effect; the two true flags are the third, ignoring flagged line
        // of sight, and the fifth, respecting material overrides.
        rxStream << 0u << false << false << true << false << true;
    }
};
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_Container_Collection xRoot;
    xRoot.SetClassification(K::kuCollection);
    xRoot.SetContainerHash(kuLampHash);
    xRoot.GetChildren() = {kuLampMeshHash};
    Tolva_ContainerState xOn(Tolva_ContainerStateHash::kuOn);
    // The root's state "on" puts the mesh part into its own state "on", so switching the lamp
    // needs just the root's input.
    xOn.GetChildEntries() = {{kuLampMeshHash, Tolva_ContainerStateHash::kuOn, 0}};
    xRoot.GetStateMachine().GetStates().push_back(xOn);
    Tolva_Chunk_Container::Create(&xRoot, out);

    GameMesh xMesh;
    xMesh.SetClassification(K::kuMesh);
    xMesh.SetContainerHash(kuLampMeshHash);
    xMesh.m_uMeshFlags = 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics;
    Tolva_Chunk_Container::Create(&xMesh, out);

    Tolva_ServerEntity_Container xLamp(kuLampGuid);
    xLamp.SetContainerHash(kuLampHash);
    xLamp.SetPlacement(Tolva_Vector_3(-4.0f, 0.0f, 6.0f), Tolva_Quat());
    Tolva_Container_InputState xState;
    xState.SetHash(0, Tolva_ContainerStateHash::kuOn);
    // The state is set before the entity is written, because ReadRecord accepts the lamp only when
    // it is on.
    xLamp.ChangeState(xState, false);
    Tamber4_WorldSamples::WriteServerHalf(out, xLamp);
}

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Container_System::Reset();
    // Mesh parts of this load are built as GameMesh. The engine's own class would take the version
    // word for the start of its record.
    Tolva_ContainerRegistry::GetInstance().AddTolvaContainer(K::kuMesh, &Tolva_ContainerRegisterContainer<GameMesh>::Create, true);
    Tolva_Chunk_Container::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &ReadRecord);
    g_bLampFound = false;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    // Points into the container system, so it may be used only until the Reset below.
    Tolva_Container const* const pxMesh = Tolva_Container_System::FindContainer(kuLampMeshHash);
    bool const bOk = bLoaded && Tolva_Container_System::FindContainer(kuLampHash) && pxMesh &&
                     pxMesh->GetClassification() == K::kuMesh && g_bLampFound;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bOk ? "holds the lamp container" : "DOES NOT hold the lamp container");
    Tolva_Container_System::Reset();
    // Takes the GameMesh registration away again, so that checks run after this one do not build
    // their mesh parts with it.
    Tolva_ContainerRegistry::UnregisterAllClasses();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_ContainerMeshSamples

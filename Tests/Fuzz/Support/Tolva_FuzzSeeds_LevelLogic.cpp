// Seeds of the level_logic_records harness (part of tolva_fuzz_seeds): the
// records of the flow graph block, sound controller, music, movie,
// console-variable and look-at entities as their halves write them, older
// versions built field by field, and the message payloads they take.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ClientEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FMVTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_FlowGraphBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Produces level logic seeds in three ways: entities write their own current records, older
// records are streamed value by value, and small message payloads are copied from raw memory. The
// hand-built records nest, with ServerRecord inside TriggerRecord and the entity's own version and
// fields appended by the caller. Nothing checks these layouts here, so the order and type of each
// streamed value is the format.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_LevelLogic_Local
{
namespace
{
constexpr char const* kszHarness = "level_logic_records";

// Copies up to the write position rather than the whole buffer, so unused capacity stays out of
// the seed. The stream must still be positioned at the end of its data.
Bytes Written(Tolva_Chunk_Memory_Stream const& rxStream)
{
    return Bytes(rxStream.GetBuffer(), rxStream.GetBuffer() + rxStream.GetPosition());
}

template <class T>
void PutRecord(char const* szName, T const& rxEntity)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxEntity.WriteToChunkStream(xOut);
    Put(kszHarness, szName, Written(xOut));
}

// The server record (version 6), no events; the activatable (4) and
// trigger (7) versions before it when asked.
void ServerRecord(Tolva_Chunk_Stream& rxOut)
{
    // The operand types pick the width of each field, so the u suffixes and the casts to unsigned
    // char are part of the layout. Dropping a cast would widen that field and shift all that
    // follows.
    rxOut << 6u << 0u << 0u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 0;
}
void TriggerRecord(Tolva_Chunk_Stream& rxOut)
{
    // The outer version goes before the nested server record and the trigger's own version after
    // it. A caller then adds its part: the old music seed reads 4, server record, 7, 2, 0xC0FFEE.
    rxOut << 4;
    ServerRecord(rxOut);
    rxOut << 7;
}
} // namespace
} // namespace Tolva_FuzzSeeds_LevelLogic_Local

void LevelLogicRecords()
{
    using namespace Tolva_FuzzSeeds_LevelLogic_Local;
    {
        Tolva_ServerEntity_FlowGraphBlock xBlock(Tolva_ServerEntity_FlowGraphBlock::kusClassID, 900u);
        unsigned int const auInputs[] = {0x11111111u, 0x22222222u};
        xBlock.SetInputs(2, auInputs);
        PutRecord("seed_flowgraph_block", xBlock);
        Tolva_Chunk_Memory_Stream xOld(64u);
        // This old block record starts directly with its own values, without the nested trigger
        // record used for the music and movie seeds.
        xOld << 0u << 1 << 1u << false;
        Put(kszHarness, "seed_flowgraph_block_version0", Written(xOld));
    }
    {
        Tolva_ServerEntity_SoundController xController(Tolva_ServerEntity_SoundController::kusClassID, 901u, 200004u, true);
        PutRecord("seed_sound_controller", xController);
        Tolva_Chunk_Memory_Stream xCreate(64u);
        // The create data goes to a fresh stream, so it becomes a seed of its own instead of
        // trailing the record.
        xController.WriteToClientCreateStream(xCreate);
        Put(kszHarness, "seed_sound_controller_create_data", Written(xCreate));
    }
    {
        Tolva_ServerEntity_DynamicMusicTrigger xMusic(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, 902u);
        xMusic.SetMusic(0xC0FFEEu, 1);
        PutRecord("seed_music_trigger", xMusic);
        Tolva_Chunk_Memory_Stream xOld(64u);
        TriggerRecord(xOld);
        xOld << 2 << 0xC0FFEEu;
        Put(kszHarness, "seed_music_trigger_version2", Written(xOld));
    }
    {
        Tolva_ServerEntity_FMVTrigger xMovie(Tolva_ServerEntity_FMVTrigger::kusClassID, 903u);
        Tolva_ServerEntity_FMVTrigger::Settings xSettings;
        xSettings.xFileName = Tolva_String("Intro.mov");
        xSettings.bPlayOnActivation = true;
        xMovie.SetSettings(xSettings);
        PutRecord("seed_movie_trigger", xMovie);
        Tolva_Chunk_Memory_Stream xOld0(64u);
        TriggerRecord(xOld0);
        // At version 0 a word stands between the version and the file name; at version 1 below,
        // the name follows the version at once and the settings come after it.
        xOld0 << 0 << 0x100u << "Intro.mov";
        Put(kszHarness, "seed_movie_trigger_version0", Written(xOld0));
        Tolva_Chunk_Memory_Stream xOld1(64u);
        TriggerRecord(xOld1);
        xOld1 << 1 << "Intro.mov" << 1 << static_cast<unsigned char>(2) << true << false;
        Put(kszHarness, "seed_movie_trigger_version1", Written(xOld1));
    }
    {
        Tolva_ClientEntity_ConsoleVar xClient(904u);
        xClient.ChangeVarName("Seed.Counter", Tolva_ClientEntity_ConsoleVar::TYPE_INT);
        Tolva_ServerEntity_ConsoleVar xServer(Tolva_ServerEntity_ConsoleVar::kusClassID, 904u);
        xServer.SetType(Tolva_ClientEntity_ConsoleVar::TYPE_INT);
        xServer.SetTracking(905u, 1u);
        Tolva_Chunk_Memory_Stream xBoth(256u);
        xServer.WriteToChunkStream(xBoth);
        // Appends to the same stream, so the create data starts where the record ends. Swapping
        // the two calls would change the layout of the seed.
        xServer.WriteToClientCreateStream(xBoth);
        Put(kszHarness, "seed_console_var", Written(xBoth));
        Tolva_Chunk_Memory_Stream xOld(64u);
        xOld << 0;
        ServerRecord(xOld);
        xOld << 1 << 5u;
        // Five bytes are the four letters and the terminating zero, matching the length word 5
        // written just before.
        xOld.Write(5u, "Seed");
        // Pads with zero to three zero bytes. The alignment is counted from the start of the
        // stream, not from the start of the name, so it depends on the size of everything written
        // earlier.
        while (xOld.GetPosition() % 4 != 0)
            xOld << static_cast<unsigned char>(0);
        Put(kszHarness, "seed_console_var_version0", Written(xOld));
    }
    {
        Tolva_ServerEntity_LookAtTrigger xLookAt(Tolva_ServerEntity_LookAtTrigger::kusClassID, 906u);
        PutRecord("seed_look_at_trigger", xLookAt);
        // WriteCreateData fills a plain array, so the array takes its size from the class constant
        // and is stored whole.
        unsigned char aucCreate[Tolva_ServerEntity_LookAtTrigger::kuCreateDataBytes];
        xLookAt.WriteCreateData(aucCreate);
        Put(kszHarness, "seed_look_at_create_data", Bytes(aucCreate, aucCreate + sizeof aucCreate));
        int32_t const aiCounts[2] = {0, 1};
        Bytes xCounts(sizeof aiCounts);
        // The two counts are stored as eight raw bytes in the machine's byte order, with no
        // version or length ahead of them.
        std::memcpy(xCounts.data(), aiCounts, sizeof aiCounts);
        Put(kszHarness, "seed_looker_counts", xCounts);
    }
    // A change message payload: add 2.5.
    Bytes xChange(8, 0);
    // Byte 0 selects the operation, bytes 1 to 3 stay zero, and the float fills bytes 4 to 7,
    // which makes up the eight bytes.
    xChange[0] = 1;
    float const fValue = 2.5f;
    std::memcpy(xChange.data() + 4, &fValue, sizeof fValue);
    Put(kszHarness, "seed_console_var_change", xChange);
}
} // namespace Tolva_FuzzSeeds

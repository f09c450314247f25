// Seeds of the actor_save and actor_create_stream harnesses (part of
// tolva_fuzz_seeds): a newest save record with client data, move bytes and
// HUD state, the same record cut short, a record without client data; an
// AI and a player create stream, and one cut short.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_CreateStream.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_SaveRecord.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_SaveData.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstring>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Actor_Local
{
namespace
{
Bytes SaveBytes(ZT_Actor_SaveRecord const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxRecord.WriteHead(xOut);
    rxRecord.WriteBody(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

ZT_Actor_SaveRecord SampleRecord()
{
    ZT_Actor_SaveRecord xRecord;
    xRecord.uFirstFlags = 0x10u;
    xRecord.uPlayerInfoGuid = 3;
    xRecord.uVehicleType = 2;
    xRecord.uPassengerSeat = 1;
    xRecord.bClientData = true;
    xRecord.bMoveData = true;
    xRecord.aucMoveData.assign(16, 0x5A);
    xRecord.bAnimSaveData = true;
    xRecord.xAnimSaveData.m_uLayerState = 4;
    xRecord.xAnimSaveData.m_uSequenceState = 6;
    xRecord.uCorpseItemCount = 2;
    xRecord.axCorpseItems[1] = {0xBEEFu, 2.5f, 4};
    xRecord.bHUDState = true;
    xRecord.fHeartRate = 80.0f;
    return xRecord;
}

Bytes CreateBytes(bool bPlayer)
{
    ZT_Actor_CreateStream::Fields xFields;
    xFields.uPlayerInfoGuid = bPlayer ? 3u : 999u;
    xFields.uFirstFlags = bPlayer ? ZT_Actor_CreateStream::kuPlayerFlag : 0u;
    xFields.xAimDirection = Tolva_Vector_3(0.6f, 0.8f, 0.0f);
    xFields.uStance = 2;
    xFields.fAIFloatA = 0.5f;
    xFields.uFlagTeams = 2;
    Tolva_Animation_Layer_SaveData xAnim;
    Tolva_BitPacker xPacker(ZT_Actor_CreateStream::kuPackerBytes);
    ZT_Actor_CreateStream::PackHead(xPacker, xFields);
    ZT_Actor_CreateStream::PackBody(xPacker, xFields, xAnim);
    Tolva_Chunk_Memory_Stream xOut(256u);
    ZT_Actor_CreateStream::WriteRun(xOut, xPacker, 1);
    Bytes xBytes(1, 2);
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    return xBytes;
}
} // namespace
} // namespace Tolva_FuzzSeeds_Actor_Local

void ActorRecords()
{
    using namespace Tolva_FuzzSeeds_Actor_Local;
    Bytes const xSave = SaveBytes(SampleRecord());
    Put("actor_save", "seed_newest", xSave);
    Put("actor_save", "seed_newest_cut", Bytes(xSave.begin(), xSave.begin() + static_cast<long>(xSave.size() / 2)));
    ZT_Actor_SaveRecord xPlain;
    Put("actor_save", "seed_newest_no_client", SaveBytes(xPlain));
    // The client half's layers: one settled on its state 3, clip half played.
    ZT_Actor_SaveRecord xLayers = SampleRecord();
    xLayers.bLayerStates = true;
    xLayers.xLayerStates.m_axLayers.resize(1);
    for (uint16_t& ruState : xLayers.xLayerStates.m_axLayers[0].auStates)
        ruState = 3;
    xLayers.xLayerStates.m_axLayers[0].auStates[0] = 0xFFFF;
    xLayers.xLayerStates.m_axLayers[0].bTimed = true;
    xLayers.xLayerStates.m_axLayers[0].fTimer = 0.5f;
    Bytes const xLayered = SaveBytes(xLayers);
    Put("actor_save", "seed_v90_layer_states", xLayered);
    Put("actor_save", "seed_v90_layer_states_cut", Bytes(xLayered.begin(), xLayered.end() - 40));
    // The directions the actor aims and moves in, and an aim past the
    // setter's clamps (refused).
    ZT_Actor_SaveRecord xTurned = SampleRecord();
    xTurned.xAimDirection = Tolva_Vector_3(0.6f, 0.0f, -0.8f);
    xTurned.xMovementDirection = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    Put("actor_save", "seed_v92_directions", SaveBytes(xTurned));
    xTurned.xAimDirection = Tolva_Vector_3(0.0f, 0.0f, 1.5f);
    Put("actor_save", "seed_v92_aim_past_its_clamps", SaveBytes(xTurned));
    // The client half's own facing, aim and camera look, and a facing whose
    // columns are not square to each other (refused).
    ZT_Actor_SaveRecord xFacing = SampleRecord();
    xFacing.xClientOrientation = Tolva_Matrix_3x3(0.8f, 0.0f, 0.6f, 0.0f, 1.0f, 0.0f, -0.6f, 0.0f, 0.8f);
    xFacing.xClientAimDirection = Tolva_Vector_3(0.6f, -0.1f, 0.79f);
    xFacing.xClientCameraDirection = Tolva_Vector_3(0.0f, -0.6f, 0.8f);
    Put("actor_save", "seed_v93_client_facing", SaveBytes(xFacing));
    xFacing.xClientOrientation = Tolva_Matrix_3x3(0.8f, 0.6f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f);
    Put("actor_save", "seed_v93_facing_not_square", SaveBytes(xFacing));
    // A dead body that has dropped its weapons, and the dropped byte past
    // 0 and 1 (refused).
    ZT_Actor_SaveRecord xDropped = SampleRecord();
    xDropped.bWeaponsDropped = true;
    Bytes xDroppedBytes = SaveBytes(xDropped);
    Put("actor_save", "seed_v94_weapons_dropped", xDroppedBytes);
    // The dropped byte stands before the body-given-up byte, the body rig's
    // byte, the client half's stance and camera byte (17) and the bytes of
    // no shown and no published pose, the last 19.
    xDroppedBytes[xDroppedBytes.size() - 22] = 2;
    Put("actor_save", "seed_v94_dropped_byte_past_one", xDroppedBytes);
    // A dead body whose server half gave its body up to the ragdoll, and
    // the given-up byte past 0 and 1 (refused).
    ZT_Actor_SaveRecord xGivenUp = SampleRecord();
    xGivenUp.bBodyGivenUp = true;
    Bytes xGivenUpBytes = SaveBytes(xGivenUp);
    Put("actor_save", "seed_v95_body_given_up", xGivenUpBytes);
    xGivenUpBytes[xGivenUpBytes.size() - 21] = 3;
    Put("actor_save", "seed_v95_given_up_byte_past_one", xGivenUpBytes);
    // The client half's body rig, its head turning, and a yaw state none of
    // the rig's (refused).
    ZT_Actor_SaveRecord xRig = SampleRecord();
    xRig.bBodyRig = true;
    xRig.xBodyRig.fApparentAimYaw = 0.4f;
    xRig.xBodyRig.bSmoothed = true;
    xRig.xBodyRig.xHead.xTarget = Tolva_Vector_3(0.6f, 0.0f, 0.8f);
    xRig.xBodyRig.xHead.fElapsed = 0.1f;
    xRig.xBodyRig.xHead.fDuration = 0.65f;
    Put("actor_save", "seed_v96_body_rig", SaveBytes(xRig));
    xRig.xBodyRig.iYawState = 3;
    Put("actor_save", "seed_v96_rig_yaw_state_unknown", SaveBytes(xRig));
    // The client half standing apart from its server half and a local
    // player's camera blending to the aiming camera, and a camera type past
    // the thirteen (refused).
    ZT_Actor_SaveRecord xCamera = SampleRecord();
    xCamera.uClientStance = 2;
    xCamera.uClientRequestedStance = 0;
    xCamera.fClientStanceTimer = 1.5f;
    xCamera.bCameraHandler = true;
    xCamera.xCameraHandler.uCurrent = 4;
    xCamera.xCameraHandler.uPrevious = 0;
    xCamera.xCameraHandler.bBlending = true;
    xCamera.xCameraHandler.fBlendElapsed = 0.1f;
    xCamera.xCameraHandler.fBlendDuration = 0.4f;
    xCamera.xCameraHandler.fBlendWeight = 0.25f;
    xCamera.xCameraHandler.fDataHalfVerticalFOV = 0.4f;
    xCamera.xCameraHandler.fDataNearClip = 0.1f;
    xCamera.xCameraHandler.xCurrent.uLastSet = 8;
    Put("actor_save", "seed_v97_camera_handler", SaveBytes(xCamera));
    xCamera.xCameraHandler.uCurrent = 14;
    Put("actor_save", "seed_v97_camera_type_past_thirteen", SaveBytes(xCamera));
    // An AI half's shown pose with its interpolator's ring and its server
    // half's published pose, and the ring's newest slot past its two
    // (refused; the writer holds back what it would refuse, so the byte is
    // set: the newest slot's word stands 154 bytes from the end, before the
    // wrapped byte, the two slots and the published pose).
    ZT_Actor_SaveRecord xPoses = SampleRecord();
    xPoses.bShownPose = true;
    xPoses.xShownPosition = Tolva_Vector_3(14.5f, 0.0f, -17.3f);
    xPoses.xShownInterpolator.uTotalEntries = 2;
    xPoses.xShownInterpolator.bSpline = true;
    xPoses.xShownInterpolator.iNewest = -1;
    xPoses.xShownInterpolator.axSamples[0].xPosition = Tolva_Vector_3(14.6f, 0.0f, -17.3f);
    xPoses.xShownInterpolator.axSamples[0].fTime = 4.8f;
    xPoses.bPublishedPose = true;
    xPoses.xPublishedPosition = Tolva_Vector_3(14.6f, 0.0f, -17.4f);
    xPoses.xPublishedVelocity = Tolva_Vector_3(0.5f, 0.0f, -1.4f);
    Bytes xPosesBytes = SaveBytes(xPoses);
    Put("actor_save", "seed_v98_shown_and_published_poses", xPosesBytes);
    int const iPastTheRing = 2;
    std::memcpy(xPosesBytes.data() + xPosesBytes.size() - 154, &iPastTheRing, 4);
    Put("actor_save", "seed_v98_ring_newest_past_the_ring", xPosesBytes);
    Put("actor_create_stream", "seed_ai", CreateBytes(false));
    Put("actor_create_stream", "seed_player", CreateBytes(true));
    Bytes xCut = CreateBytes(false);
    xCut.resize(xCut.size() - 10);
    Put("actor_create_stream", "seed_ai_cut", xCut);
}
} // namespace Tolva_FuzzSeeds

#pragma once
// The payloads a server container sends its clients (entity class 83), all
// little-endian, Vector3 three f32, Quat x, y, z, w:
//   168 / 215 ClientUpdate      index[8]                                    8
//   209 Extended1               index[8], position, quaternion, u32 id      40
//   210 Extended                index[8], u32 count (0-12), 12 x {position,
//                               quaternion, u32 id}                         396
//   211 PosOri                  index[8], position, quaternion              36
//   212 OverrideState           u32 id, u32 flags, 8 x u32 hashes           40
//   169 Create                  52-byte header, then the create stream
// An index byte is an input's state relative to the root state machine (0
// "off", 1 "on", 2 + k state k); inputs past the container's count are 0.
// Unused pose records hold zero position, identity and id 0xFFFFFFFF.
//
// Create header: u32 hash @0; bytes @4 inputs, @5 physics records, @6 float
// records, @7 parts with per-part values, @8 forced-off records, @9
// override records, @10 shared-mesh records, @11 0; position @12,
// quaternion @24, packed plane normal (17-bit unit vector) @40, plane
// distance @44, flags @48 (bit 0 externally controlled, 1 shadows off, 2
// cascaded shadows off, bits 3-4 volume kind: 0 none, 1 plane, 2 cuboid).
// The stream: volume (cuboid: box then quaternion; plane: normal then
// distance), input hashes, physics, float, shared-mesh records, the game's
// own data, override records, forced-off records.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"

#include <vector>

class Tolva_NetMsg;
class Tolva_ServerContainerInstance;

namespace Tolva_Container_MessageID
{
inline constexpr unsigned short kusClientUpdate = 168;
inline constexpr unsigned short kusCreate = 169;
inline constexpr unsigned short kusExtended1 = 209;
inline constexpr unsigned short kusExtended = 210;
inline constexpr unsigned short kusPosOri = 211;
inline constexpr unsigned short kusOverrideState = 212;
inline constexpr unsigned short kusImmediateUpdate = 215;
inline constexpr unsigned short kusClassID = 83;
// The replicated-field registration of class 83 (ids 168, 209, 210, 211);
// false for any other id.
bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
} // namespace Tolva_Container_MessageID

struct Tolva_Message_Container_ClientUpdate
{
    static constexpr unsigned int kuNumIndices = 8;
    unsigned char aucIndices[kuNumIndices] = {};

    void FillInInputState(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine);
    // The client's own input count decides how many inputs are restored.
    void FillOutInputState(Tolva_Container_InputState& rxState, unsigned int uNumInputs, Tolva_ContainerStateMachine const* pxMachine) const;
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    static bool RegisterFields(Tolva_NetMsg* pxNetMsg);
};

// The pose records of a client update: the most recently stored first when
// not all fit (the parts stored on uLatestFrame, then the others), each in
// tree order.
struct Tolva_Message_Container_PoseSource
{
    Tolva_ServerContainerInstance const* pxRoot = nullptr;
    unsigned int uNumStored = 0;
    unsigned int uLatestFrame = 0;
    // Writes up to uCapacity records; answers how many.
    unsigned int Fill(Tolva_Container_PhysicsParam* pxOut, unsigned int uCapacity) const;
};

struct Tolva_Message_Container_ClientUpdate_Extended1
{
    Tolva_Message_Container_ClientUpdate xUpdate;
    Tolva_Container_PhysicsParam xPose;

    void FillIn(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine,
                Tolva_Message_Container_PoseSource const& rxPoses);
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    static bool RegisterFields(Tolva_NetMsg* pxNetMsg);
};

struct Tolva_Message_Container_ClientUpdate_Extended
{
    static constexpr unsigned int kuMaxPoses = 12;
    Tolva_Message_Container_ClientUpdate xUpdate;
    unsigned int uCount = 0;
    Tolva_Container_PhysicsParam axPoses[kuMaxPoses];

    void FillIn(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine,
                Tolva_Message_Container_PoseSource const& rxPoses);
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    static bool RegisterFields(Tolva_NetMsg* pxNetMsg);
};

struct Tolva_Message_Container_ClientUpdate_PosOri
{
    Tolva_Message_Container_ClientUpdate xUpdate;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;

    // The index bytes and the container's own pose.
    void FillIn(Tolva_Container_InputState const& rxState, Tolva_ContainerStateMachine const* pxMachine, Tolva_Vector_3 const& rxPosition,
                Tolva_Quat const& rxOrientation);
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    static bool RegisterFields(Tolva_NetMsg* pxNetMsg);
};

static_assert(sizeof(Tolva_Message_Container_ClientUpdate) == 8);
static_assert(sizeof(Tolva_Container_PhysicsParam) == 32);
static_assert(sizeof(Tolva_Message_Container_ClientUpdate_Extended1) == 40);
static_assert(sizeof(Tolva_Message_Container_ClientUpdate_Extended) == 396);
static_assert(sizeof(Tolva_Message_Container_ClientUpdate_PosOri) == 36);

// What the server entity gives the create message.
struct Tolva_Message_Container_CreateSource
{
    enum : unsigned int
    {
        kuVolumeNone = 0,
        kuVolumePlane = 1,
        kuVolumeCuboid = 2,
    };
    unsigned int uContainerHash = 0;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    Tolva_Vector_3 xPlaneNormal{0.0f, -1.0f, 0.0f};
    Tolva_Vector_3 xPlanePoint;
    bool bExternallyControlled = false;
    bool bShadowsDisabled = false;
    bool bCascadedShadowsDisabled = false;
    unsigned int uVolumeKind = kuVolumeNone;
    Tolva_Bounding_Box xVolumeBox;
    Tolva_Quat xVolumeOrientation;
    Tolva_Container_InputState xInputState;
    Tolva_ServerContainerInstance const* pxRoot = nullptr;
    unsigned int uPerPartValues = 0;
    // The entity subclass's own data, written between the shared-mesh and
    // the override records.
    void (*pfnWriteGameData)(Tolva_Container_Create_Stream& rxStream, void const* pContext) = nullptr;
    void const* pGameDataContext = nullptr;
};

struct Tolva_Message_Container_Create
{
    static constexpr unsigned int kuHeaderSize = 52;
    static constexpr unsigned int kuPlaneNormalBits = 17;
    enum : unsigned char
    {
        kuFlagExternallyControlled = 1u << 0,
        kuFlagShadowsDisabled = 1u << 1,
        kuFlagCascadedShadowsDisabled = 1u << 2,
        kuVolumeShift = 3,
    };

    unsigned int uContainerHash = 0;
    unsigned char ucNumInputs = 0;
    unsigned char ucNumPhysicsParams = 0;
    unsigned char ucNumFloatParams = 0;
    unsigned char ucNumPerPartValues = 0;
    unsigned char ucNumForcedOff = 0;
    unsigned char ucNumOverrides = 0;
    unsigned char ucNumSharedMeshes = 0;
    unsigned char ucReserved = 0;
    Tolva_Vector_3 xPosition;
    Tolva_Quat xOrientation;
    unsigned int uPackedPlaneNormal = 0;
    float fPlaneDistance = 0.0f;
    unsigned char ucFlags = 0;
    unsigned char aucReserved[3] = {};

    // Fills the header and writes the stream (which must start empty). False,
    // with a console line, when the stream cannot hold every record or a
    // kind of record is more than a count byte can say: a create message
    // that leaves records out would put the parts in the wrong states.
    bool FillIn(Tolva_Container_Create_Stream& rxStream, Tolva_Message_Container_CreateSource const& rxSource);
    // Header and stream as one payload.
    static void Assemble(Tolva_Message_Container_Create const& rxHeader, Tolva_Container_Create_Stream const& rxStream,
                         std::vector<unsigned char>& rxPayload);
};
static_assert(sizeof(Tolva_Message_Container_Create) == Tolva_Message_Container_Create::kuHeaderSize);

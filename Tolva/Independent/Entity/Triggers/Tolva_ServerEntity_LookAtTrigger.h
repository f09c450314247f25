#pragma once
// Tolva_ServerEntity_LookAtTrigger and Tolva_ClientEntity_LookAtTrigger: a
// trigger that fires when enough players look at a point for long enough.
// The test runs where the cameras are: the client half checks each local
// player's camera five times a second (distance, view cone or screen
// window, the point's facing, optionally line of sight) and reports its
// number of lookers to the server half as a change (190 {old, new}). The
// server sums the reports of every machine, holds the sum for the look time
// and triggers (event 2) and untriggers (event 4). The point may ride on a
// physical object (parent guid).
//
// Create data (message 169, 60 bytes): maximum and minimum distance, range
// low and high (the screen pair in screen mode, else the view pair), facing
// threshold (f32 each), mode u32, player number i32, parent guid u32,
// position (the offset with a parent), direction (the local direction with
// a parent and flag bit 7), flags byte (screen, line of sight, invert, scale
// with field of view, local direction), three zero bytes.
//
// Server record (after the trigger record): version i32 (1 written), the
// eight f32 settings, mode u32, player number i32, required count i32,
// position, direction, flags u32; from version 1 the parent guid, offset
// and local direction.
//
// The looker total stays between 0 and the number of players whatever the
// reports say, and a look time that is not a number is refused: a bad
// report or record can neither trigger the trigger forever nor stall it.
//
// Threads: main thread; GetProperty from expression workers (reads only).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"

#include <cstdint>

// The physical object a look-at point follows, until physical objects are
// built: a test or the game installs a finder (none: no parent is found).
struct Tolva_LookAtTrigger_Parent
{
    typedef bool (*FindFn)(unsigned int uGuid, bool bClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    static inline FindFn s_pfnFind = nullptr;
    static bool Find(unsigned int uGuid, bool bClient, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation)
    {
        return uGuid != TOLVA_GUID_NONE && s_pfnFind && s_pfnFind(uGuid, bClient, rxPosition, rxOrientation);
    }
};

class Tolva_ServerEntity_LookAtTrigger : public Tolva_ServerEntity_Trigger
{
public:
    static constexpr unsigned short kusClassID = 35;
    static constexpr char const* kszClassName = "TolvaEntityClass_LookAtTrigger";
    static constexpr int kiRecordVersion = 1;
    static constexpr unsigned short kusMsgLookerCount = 190;
    static constexpr unsigned int kuCreateDataBytes = 60;
    static constexpr unsigned int kuPropPosition = 0x02A6AF24u;
    static constexpr float kfSamplePeriod = 0.2f;

    enum FLAGS : uint32_t
    {
        FLAG_SCREEN_MODE = 1u << 0,
        FLAG_LINE_OF_SIGHT = 1u << 1,
        FLAG_LOAD_LOOK_TIMER = 1u << 2,
        FLAG_SCALE_WITH_FOV = 1u << 3,
        FLAG_TRIGGERED = 1u << 4,
        FLAG_INVERT = 1u << 5,
        FLAG_DEACTIVATE_ON_UNTRIGGER = 1u << 6,
        FLAG_LOCAL_DIRECTION = 1u << 7,
    };

    struct Settings
    {
        float fMaxDistance = 10.0f;
        float fMinDistance = 0.0f;
        float afViewRange[2] = {0.866f, 1.0f};
        float afScreenRange[2] = {0.0f, 0.0f};
        float fLookTime = 0.0f;
        float fFacingThreshold = 1.0f;
        uint32_t uMode = 1;
        int32_t iPlayerNumber = 0;
        int32_t iRequiredCount = 1;
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xDirection{0.0f, 0.0f, 1.0f};
        uint32_t uParentGuid = TOLVA_GUID_NONE;
        Tolva_Vector_3 xOffset{0.0f, 0.0f, 0.0f};
        Tolva_Vector_3 xLocalDirection{0.0f, 0.0f, 1.0f};
        uint32_t uFlags = FLAG_LOAD_LOOK_TIMER | FLAG_SCALE_WITH_FOV;
    };

    Tolva_ServerEntity_LookAtTrigger(unsigned short usClassID, bool bActive);
    Tolva_ServerEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid);

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static Tolva_Entity_Server* CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Both halves' factories.
    static void RegisterClass();
    // Whether a trigger of that mode has client halves that test.
    static bool HasTestingClient(uint32_t uMode) { return uMode == 4 || (uMode & 1u) != 0; }

    // 190 adds the reported change while active (consumed either way).
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void OnActivation() override;
    void OnDeactivation() override;
    void OnUnTrigger() override;
    bool ShouldTrigger() override;
    bool ShouldUnTrigger() override;
    bool IsTriggered() const override { return (m_xSettings.uFlags & FLAG_TRIGGERED) != 0; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    // Offset (and with flag bit 7 the local direction) from the world
    // placement and the parent's current transform; nothing without one.
    void CalculatePositionRelativeToParent();
    // The 60 bytes of message 169.
    void WriteCreateData(unsigned char (&aucOut)[kuCreateDataBytes]) const;

    Settings const& GetSettings() const { return m_xSettings; }
    void SetSettings(Settings const& xSettings) { m_xSettings = xSettings; }
    int GetLookerTotal() const { return m_iLookerTotal; }
    int GetCountSnapshot() const { return m_iCountSnapshot; }
    float GetLookTimer() const { return m_fLookTimer; }
    float GetSamplingPhase() const { return m_fSamplingPhase; }

private:
    Settings m_xSettings;
    float m_fLookTimer = 0.0f;
    int32_t m_iCountSnapshot = 0;
    float m_fSamplingPhase = 0.0f;
    int32_t m_iLookerTotal = 0;
};

class Tolva_ClientEntity_LookAtTrigger : public Tolva_Entity_Client
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_LookAtTrigger::kusClassID;
    // Relates the limits to the camera's vertical field of view in radians.
    static constexpr float kfFieldOfViewScale = 0.9758202f;

    enum FLAGS : uint8_t
    {
        FLAG_SCREEN_MODE = 1u << 0,
        FLAG_LINE_OF_SIGHT = 1u << 1,
        FLAG_INVERT = 1u << 2,
        FLAG_SCALE_WITH_FOV = 1u << 3,
        FLAG_CREATE_DATA_RECEIVED = 1u << 4,
        FLAG_LOCAL_DIRECTION = 1u << 5,
    };

    // Whether the player of that index may count (the game installs one;
    // null: every player may).
    static inline bool (*s_pfnGetCanTriggerCallback)(int iPlayerIndex) = nullptr;

    // Check timer 1.0; joins the updateable list.
    Tolva_ClientEntity_LookAtTrigger(unsigned short usClassID, unsigned int uGuid);

    // Message 169 only.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    // 169 reads the create data (a payload shorter than 60 bytes is refused
    // with a console line); the rest as the client half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // Once a frame: asks for create data until it has some, then checks
    // five times a second and reports a changed count.
    void Update() override;

    // The number of local players looking now (the test of one check).
    int CountLookers() const;

    bool HasCreateData() const { return (m_ucFlags & FLAG_CREATE_DATA_RECEIVED) != 0; }
    uint8_t GetFlags() const { return m_ucFlags; }
    int GetLookerCount() const { return m_iLookerCount; }
    float GetCheckTimer() const { return m_fCheckTimer; }
    Tolva_Vector_3 const& GetWorldPosition() const { return m_xWorldPosition; }
    Tolva_Vector_3 const& GetWorldDirection() const { return m_xWorldDirection; }
    Tolva_Vector_3 const& GetOffset() const { return m_xOffset; }
    Tolva_Vector_3 const& GetLocalDirection() const { return m_xLocalDirection; }
    uint32_t GetParentGuid() const { return m_uParentGuid; }
    uint32_t GetMode() const { return m_uMode; }
    int32_t GetPlayerNumber() const { return m_iPlayerNumber; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetRange(unsigned int uIndex) const { return m_afRange[uIndex & 1u]; }
    float GetFacingThreshold() const { return m_fFacingThreshold; }

    // What a create message sets, however it is laid out.
    struct CreateFields
    {
        float fMaxDistance = 0.0f;
        float fMinDistance = 0.0f;
        float afRange[2] = {0.0f, 0.0f};
        float fFacingThreshold = 1.0f;
        uint32_t uMode = 0;
        int32_t iPlayerNumber = 0;
        uint32_t uParentGuid = TOLVA_GUID_NONE;
        // The offset with a parent, else the world point.
        Tolva_Vector_3 xPosition{0.0f, 0.0f, 0.0f};
        // The parent-frame direction with a parent and bLocalDirection, else the world direction.
        Tolva_Vector_3 xDirection{0.0f, 0.0f, 1.0f};
        bool bScreenMode = false;
        bool bLineOfSight = false;
        bool bInvert = false;
        bool bScaleWithFOV = false;
        bool bLocalDirection = false;
    };

protected:
    // Takes the fields and marks the create data received: the tests start.
    void ApplyCreateFields(CreateFields const& xFields);
    void SetPlayerNumber(int32_t iPlayerNumber) { m_iPlayerNumber = iPlayerNumber; }

private:
    // Whether the camera of the current index passes every test for the point.
    bool Passes(Tolva_Vector_3 const& xPoint, Tolva_Vector_3 const& xDirection) const;

    float m_fMaxDistance = 0.0f;
    float m_fMinDistance = 0.0f;
    float m_afRange[2] = {0.0f, 0.0f};
    float m_fFacingThreshold = 1.0f;
    uint32_t m_uMode = 0;
    int32_t m_iPlayerNumber = 0;
    Tolva_Vector_3 m_xWorldPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xWorldDirection{0.0f, 0.0f, 1.0f};
    uint32_t m_uParentGuid = TOLVA_GUID_NONE;
    Tolva_Vector_3 m_xOffset{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xLocalDirection{0.0f, 0.0f, 1.0f};
    uint8_t m_ucFlags = 0;
    int32_t m_iLookerCount = 0;
    float m_fCheckTimer = 1.0f;
};

#pragma once
// Kovo_Project_Neighbours: what the AI system asks of systems that are not
// built yet, behind one installable object. With none installed (or the
// default) every call is neutral: each life-cycle call does nothing, each
// sub-record not named below writes nothing and reads as whole; the team
// goals assigned are the axis team brain's, the hearing sub-record is the
// hearing knowledge's, the team sub-records the team brains' (each made
// first when its side has none), the dialogue sub-record the dialogue
// manager's and the investigation sub-record the investigation manager's;
// sounds go to the AI system's registration and the snapshot is the built
// proxy table's.
// Tests install a recording object; each system takes its calls over when
// it is built (docs/ARCHITECTURE.md, the placeholder table).
//
//   Kovo_Project_Neighbours::Install(&xRecorder);
//   ...
//   Kovo_Project_Neighbours::Install(nullptr);   // the neutral default again
//
// Threads: main thread only, but for the snapshot's parts and the
// line-of-sight questions (workers).
class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class Tolva_Vector_3;

class Kovo_Project_Neighbours
{
public:
    // The calls the AI system's life cycle and frame make, by owner:
    // hearing, sound masking and the dead-body job, reactions, investigations and container reactions, team brains,
    // bird, animal and vehicle jobs, dialogue, rescues, squads and the player info's flag.
    enum Event : unsigned char
    {
        HEARING_INITIALISE,
        HEARING_INITIALISE_FROM_BLUEPRINTS,
        HEARING_INITIALISE_CAN_HEAR_AGENT,
        HEARING_UPDATE,
        HEARING_RESET,
        HEARING_SHUTDOWN,
        REACTIONS_INITIALISE,
        REACTIONS_SHUTDOWN,
        SQUAD_MEMPOOLS_INITIALISE,
        SQUAD_MEMPOOLS_SHUTDOWN,
        SQUADS_POST_LOAD,
        CONTAINER_REACTIONS_INITIALISE,
        CONTAINER_REACTIONS_UPDATE,
        CONTAINER_REACTIONS_CLEAR,
        CONTAINER_REACTIONS_SHUTDOWN,
        AXIS_TEAM_POST_LOAD,
        ALLIED_TEAM_POST_LOAD,
        AXIS_TEAM_DESTROY,
        ALLIED_TEAM_DESTROY,
        BIRDS_INITIALISE,
        BIRDS_UPDATE,
        BIRDS_RESET,
        ANIMALS_INITIALISE,
        ANIMALS_UPDATE,
        ANIMALS_RESET,
        DEAD_BODIES_RESET,
        VEHICLE_ACTOR_COLLISIONS_RESET,
        VEHICLE_VEHICLE_COLLISIONS_RESET,
        INVESTIGATIONS_UPDATE,
        INVESTIGATIONS_RESET,
        DIALOGUE_UPDATE,
        RESCUE_UPDATE,
        PLAYER_INFO_FLAG_RESET,
        SOUND_MASKING_UPDATE,
        SOUND_MASKER_CLEAR,
        TACTICAL_SEARCH_SHUTDOWN,
        NUM_EVENTS
    };

    // The sub-records of the AI system's save record, by owner as above.
    enum Record : unsigned char
    {
        RECORD_HEARING,
        RECORD_INVESTIGATIONS,
        RECORD_LOCKSPACE, // the lock space's own record now (ZT_LockSpace); kept so the later numbers hold
        RECORD_AXIS_TEAM,
        RECORD_ALLIED_TEAM,
        RECORD_BIRDS,
        RECORD_ANIMALS,
        RECORD_DIALOGUE,
        RECORD_CONTAINER_REACTIONS,
        RECORD_RESCUE,
        NUM_RECORDS
    };

    virtual ~Kovo_Project_Neighbours() = default;

    virtual void OnEvent(Event) {}
    // The hearing sub-record is the built hearing knowledge's
    // (ZT_Knowledge_Hearing), the team sub-records the team brains'
    // (ZT_Brain_Team, made when absent), the dialogue sub-record the dialogue
    // manager's (ZT_Dialogue_Manager), the investigation sub-record the
    // investigation manager's, the birds' and animals' the AI system's
    // jobs'; the others write nothing and read as whole.
    virtual void WriteRecord(Record eRecord, Tolva_Chunk_Stream& rxStream);
    // False when the sub-record is cut short or cannot be right.
    virtual bool ReadRecord(Record eRecord, Tolva_RecordReader& rxIn);

    // Whether the axis team brain has a goal of this type given to at least
    // one squad (by default ZT_ServerEntity_Team::GermanTeamGoalAssigned).
    virtual bool AxisTeamGoalAssigned(unsigned int uGoalType);
    // The position of a server container (by default the game's server
    // containers' placement); false when gone.
    virtual bool FindContainerPosition(unsigned int uGuid, Tolva_Vector_3& rxPosition);
    // A sound for hearing: by default the AI system's registration
    // (Kovo_Project_System::RegisterSound_Internal).
    virtual void RegisterSound(unsigned int uType, Tolva_Vector_3 const& rxPosition, unsigned int uSourceGuid, float fRadius,
                               float fStrength);
    // A stimulus for the bird and then the animal jobs (by default the AI
    // system's ZT_Agent_Birds and ZT_Agent_Animal).
    virtual void RegisterBirdsAndAnimalReaction(unsigned int uType, Tolva_Vector_3 const& rxPosition, bool bFromAI, float fStrength);

    // What sound registration asks of systems not built yet. The entity a
    // sound comes from: its class and position (by default any live server
    // physical object); a projectile's owner (by default the server
    // projectile's), a turret's user with its class (the server turret's occupier), a container's
    // owner (none: the game's server container keeps none of its own) and
    // a physical object's owner (none: 999 leaves the attribution as it is); the
    // HUD's noise pulse (by default the live HUD handler's); the sound maskers' transient masks and mask
    // volumes (the built maskers by default); a visual-event test of the vision
    // knowledge (kinds 3-6: by default ZT_Knowledge_Vision's).
    virtual bool FindSoundSource(unsigned int uGuid, unsigned short& rusClassID, Tolva_Vector_3& rxPosition);
    virtual unsigned int GetProjectileOwner(unsigned int uGuid);
    // A turret's user and its class: by default the server turret's
    // occupier (false: no such turret or nobody on it).
    virtual bool GetTurretUser(unsigned int uTurretGuid, unsigned int& ruUserGuid, unsigned short& rusUserClassID);
    virtual unsigned int GetContainerOwner(unsigned int) { return 999; }
    virtual unsigned int GetPhysicalObjectOwner(unsigned int) { return 999; }
    virtual void PulseCurrentNoise();
    // By default the sound maskers' (ZT_ServerEntity_SoundMasker).
    virtual void AddTransientSoundMask(Tolva_Vector_3 const& rxPosition);
    virtual bool ShouldMaskSoundType(Tolva_Vector_3 const& rxPosition, unsigned int uType);
    virtual void RegisterVisualEventTest(unsigned int uEventGuid, unsigned int uInstigatorGuid, Tolva_Vector_3 const& rxPosition,
                                         unsigned int uKind);

    // The frame's snapshot of AI-relevant entities: by default the proxy
    // table (ZT_Collection_ProxyEntityTable), built on the workers before the
    // jobs run, a pre-pass and then one part per thread; tests put records
    // of their own here.
    struct ProxyRecord
    {
        unsigned int uGuid = 999;
        unsigned int uAllegiance = 0;
        unsigned int uAlertState = 0;
        unsigned int uEnemyType = 0;
        unsigned int uLastDismountedVehicleGuid = 999;   // of the record's server actor
        unsigned char ucVehicleType = 0xFF;              // 0xFF: not a vehicle
        bool bDead = false;
        bool bPlayer = false;
        bool bOccupied = false;
    };
    virtual void PreConstructProxyRecords();
    virtual void ConstructProxyRecords(unsigned int uPart, unsigned int uParts);
    virtual unsigned int GetNumProxyRecords();
    virtual bool GetProxyRecord(unsigned int uIndex, ProxyRecord& rxRecord);
    // What the line-of-sight jobs ask, on the workers: the actor a dead
    // actor's body is linked to (999 none), the
    // actors' ignore-nudge time in seconds, whether a segment crosses an AI
    // vision-restriction volume (the engine's instance test, which guards its
    // own reads), and whether a cutscene
    // camera has the view while cutscenes control the camera (the
    // renderer's count of them is not 0 and a cutscene camera is the
    // active one, ZT_Cutscene_CameraHoldAnswers.cpp).
    virtual unsigned int GetLinkedActorGuid(unsigned int) { return 999; }
    virtual float GetIgnoreNudgeTime() { return 0.0f; }
    virtual bool CrossesVisionRestriction(Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxEnd);
    virtual bool IsCutsceneCameraControlling();
    // The actor brain of a server actor takes the difficulty's sniper
    // values; false when the guid has no actor brain.
    virtual bool UpdateBrainDifficulty(unsigned int uGuid);

    static void Install(Kovo_Project_Neighbours* pxNeighbours);
    static Kovo_Project_Neighbours& Get() { return *s_pxCurrent; }

private:
    static Kovo_Project_Neighbours s_xNeutral;
    static Kovo_Project_Neighbours* s_pxCurrent;
};

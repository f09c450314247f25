#pragma once
// ZT_Collection_ProxyEntityTable: the AI frame's read-only snapshot of every
// active actor, vehicle and search light, one ZT_ProxyEntityData record each,
// which the AI jobs read on the workers instead of the live entities.
//
// A build is PreConstruct (one task: clears the maps, collects the active
// entities in guid order and maps each guid to the record of its position)
// and then Construct, run by every thread of the pool at once: each call
// takes the next run of collected entities by an atomic cursor and fills the
// records of those entities' positions in the collection. Record n is
// therefore always the n-th entity, whichever thread filled it, and past
// 1,000 entities the first 1,000 are kept, every frame the same.
//
//   xTable.PreConstruct();
//   ... Construct() on every thread ...
//   for (unsigned int u = 0; u < xTable.GetNumRecords(); ++u) xTable.GetRecord(u) ...
//   ZT_ProxyEntityData const* pxRecord = xTable.Find(uGuid);   // null: not in the snapshot
//
// Active server vehicles are collected after the actors and are found in
// the vehicles map as well; active search lights come last. A light is an
// observer of its own: its one view cone is its beam (viewpoint 0 at the
// beam marker), and a shot-out light's record is dead, so that vision takes
// it for no observer.
//
// Threads: PreConstruct on one thread, Construct on many; readers after the
// last Construct has returned, until the next PreConstruct.
#include "Tolva/Independent/Collections/Tolva_HashTable.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <atomic>
#include <vector>

class ZT_ClientEntity_Actor;
class ZT_Knowledge_System;
class ZT_ServerEntity_PhysicalObject;
class ZT_ServerEntity_Actor;
class ZT_ServerEntity_SearchLight;
class ZT_ServerEntity_Vehicle;

struct ZT_ProxyEntityData
{
    enum : unsigned int
    {
        kuFlagDead = 1u << 0,
        kuFlagPlayer = 1u << 1,
        kuFlagHidden = 1u << 2,
        kuFlagInCombat = 1u << 3,
        kuFlagAware = 1u << 4,
        kuFlagCanSee = 1u << 5,
        kuFlagLookOverride = 1u << 6,   // the actor brain stores look requests as given
        kuFlagDestroyedVehicle = 1u << 7,
        kuFlagObserver = 1u << 8,
        kuFlagOccupied = 1u << 9,
        kuFlagBrain = 1u << 10,
        kuFlagAimingVisibly = 1u << 11,
        kuFlagInVehicle = 1u << 12,
        kuFlagSearchLightLink = 1u << 13,
        kuFlagThreatStopExpired = 1u << 14,   // vehicles: the stop-for-threat countdown has run out
        kuFlagReactable = 1u << 15,
        kuFlagWalkingAPath = 1u << 16,
        kuFlagPathFlag = 1u << 17,
        kuFlagInMelee = 1u << 18,
        kuFlagHasPassengers = 1u << 19,
        kuFlagBodyAlertRange = 1u << 20,
        kuFlagVisionUpdate = 1u << 21,
        // Records vision does not take as observers.
        kuVisionGateMask = 0x43082u,
    };
    static constexpr unsigned int kuNumViewpoints = 3;
    static constexpr unsigned int kuNumAimingPlayers = 4;
    struct Viewpoint
    {
        Tolva_Vector_3 m_xPosition;
        Tolva_Matrix_3x3 m_xOrientation;
        bool m_bActive;
    };

    unsigned int m_uGuid;
    unsigned short m_usClassID;
    unsigned int m_uAllegiance;
    unsigned int m_uSquadGuid;
    unsigned int m_uStance;
    unsigned int m_uMovementSpeed;
    unsigned int m_uAlertState;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
    // Dead actors: the ragdoll's box; others the physics object's (empty
    // without one).
    Tolva_Bounding_Box m_xBounds;
    Tolva_Vector_3 m_xLastKnownPosition;
    unsigned char m_ucLKPState;
    unsigned int m_uStanceAtDetection;
    Tolva_Vector_3 m_xPrimaryMarkerPosition;
    Tolva_Matrix_3x3 m_xPrimaryMarkerOrientation;
    Tolva_Vector_3 m_xSecondMarkerPosition;
    Tolva_Matrix_3x3 m_xSecondMarkerOrientation;
    Tolva_Vector_3 m_xChestPosition;
    Viewpoint m_axViewpoints[kuNumViewpoints];
    Tolva_Vector_3 m_xMovementDestination;
    unsigned int m_uItemCategory;
    unsigned char m_ucEnemyType;
    unsigned char m_ucVehicleType;
    unsigned int m_uNumViewCones;
    unsigned int m_uNumWeaponLines;
    float m_fLightValue;   // actors: the client half's (0 dark to 1 lit)
    // Search lights: the band of the beam's length either side of where it
    // meets the world; others see dead bodies from 0.
    float m_fSeeDeadBodyMin;
    float m_fSeeDeadBodyMax;
    float m_fSeeDeadBodyMaxAlert;
    float m_fLastStillTime;     // players: local scaled time last stood still
    float m_fVisibilityScale;   // players: the light-and-stance factor
    float m_fSpeedProportion;   // vehicles: velocity over maximum velocity
    // AI actors: the actors of the first four players (in the player
    // infos' order) aiming at this one (its brain's IsBeingAimedAtByThreat);
    // 0 in the slots left over.
    unsigned int m_auAimingPlayers[kuNumAimingPlayers];
    // The owner brain's knowledge system (its settings with it); none for
    // players and brainless entities.
    ZT_Knowledge_System* m_pxKnowledgeSystem;
    unsigned int m_uFlags;

    // The values every record takes before it is filled.
    void Reset();
    bool IsDead() const { return (m_uFlags & kuFlagDead) != 0; }
    bool IsPlayer() const { return (m_uFlags & kuFlagPlayer) != 0; }
    bool IsAimedAtBy(unsigned int uGuid) const;
};

class ZT_Collection_ProxyEntityTable
{
public:
    static constexpr unsigned int kuMaxRecords = 1000;
    // Records a thread claims at once while constructing, and guids put in
    // the map under one hold of its lock.
    static constexpr unsigned int kuConstructRun = 16;
    static constexpr unsigned int kuPublishRun = 64;
    static constexpr unsigned int kuAllMapCapacity = 512;
    static constexpr unsigned int kuVehicleMapCapacity = 128;
    // The dead-body vision range of an entity without knowledge settings.
    static constexpr float kfDefaultSeeDeadBodyRange = 38.0f;
    // The vehicle markers the snapshot takes.
    static constexpr unsigned int kuVehiclePrimaryMarker = 0x3AF3ADEBu;
    static constexpr unsigned int kuVehicleSecondMarker = 0xACC75FA6u;
    // The search light's beam marker: its view.
    static constexpr unsigned int kuSearchLightBeamMarker = 0x7A878071u;
    // An actor's primary marker: the item in hand's, else its own body's.
    static constexpr unsigned int kuActorPrimaryMarker = 0xF650EB61u;
    // A player at alert state 3 aiming at nothing shows its chest this much
    // lower, and shifted this far sideways while at an end of cover.
    static constexpr unsigned int kuAlertStateChestLowered = 3;
    static constexpr float kfChestLowering = 0.2f;
    static constexpr float kfChestCoverShift = 0.2f;

    ZT_Collection_ProxyEntityTable();
    ZT_Collection_ProxyEntityTable(ZT_Collection_ProxyEntityTable const&) = delete;
    ZT_Collection_ProxyEntityTable& operator=(ZT_Collection_ProxyEntityTable const&) = delete;

    // The first step of a build: the live server actors, then the live
    // server vehicles and then the live search lights that are active.
    void PreConstruct();
    // The same with a given collection (tests, and hosts without the lists).
    void PreConstruct(ZT_ServerEntity_PhysicalObject const* const* ppxEntities, unsigned int uCount);
    // One thread's share of the filling.
    void Construct();
    // Empties the maps and the records (AI reset and shutdown).
    void Reset();

    unsigned int GetNumRecords() const { return m_uNumRecords.load(std::memory_order_acquire); }
    // Null past the records of this build.
    ZT_ProxyEntityData const* GetRecord(unsigned int uIndex) const
    {
        return uIndex < GetNumRecords() ? &m_axRecords[uIndex] : nullptr;
    }
    ZT_ProxyEntityData const* Find(unsigned int uGuid) const { return m_xAllEntities.Find(uGuid); }
    // Whether the guid's entity is in the snapshot and was a player when
    // this build collected it. Known from PreConstruct on, before any record
    // is filled, so a thread filling one record (a brain's threat questions)
    // may ask it of a record another thread is filling at the same time.
    bool IsPlayer(unsigned int uGuid) const;
    ZT_ProxyEntityData const* FindVehicle(unsigned int uGuid) const { return m_xVehicles.Find(uGuid); }
    // A record past the collected ones (a host's own entity, or tests): the
    // reset record, found by its guid once Publish has filed it; null when
    // all 1,000 are out. Main thread, while no build runs.
    ZT_ProxyEntityData* AllocateProxyEntityData();
    void Publish(ZT_ProxyEntityData& rxRecord) { m_xAllEntities.Insert(rxRecord.m_uGuid, &rxRecord); }
    // Entities collected for this build (more than the records past 1,000).
    unsigned int GetNumCollected() const { return static_cast<unsigned int>(m_apxActors.size()); }

    // The AI system's table.
    static ZT_Collection_ProxyEntityTable& Get();
    // What an actor record takes of its client half's hands: the item in
    // hand's category (0 without hands) and whether it aims visibly.
    static unsigned int ItemCategoryInHand(ZT_ClientEntity_Actor const& rxClient);
    static bool IsAimingVisibly(ZT_ClientEntity_Actor const& rxClient);

private:
    void Fill(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_PhysicalObject const& rxEntity) const;
    static void FillActor(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor);
    static void FillBounds(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor);
    static void FillPrimaryMarker(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor,
                                  ZT_ClientEntity_Actor const* pxClient);
    static void AdjustPlayerChest(ZT_ProxyEntityData& rxRecord, ZT_ClientEntity_Actor const& rxClient);
    static void FillBrainFacts(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor);
    void FillAimingPlayers(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Actor const& rxActor) const;
    void CollectPlayerActors();
    static void FillVehicle(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_Vehicle const& rxVehicle);
    static void FillSearchLight(ZT_ProxyEntityData& rxRecord, ZT_ServerEntity_SearchLight const& rxLight);

    Tolva_HashTable<ZT_ProxyEntityData> m_xAllEntities;
    Tolva_HashTable<ZT_ProxyEntityData> m_xVehicles;
    std::atomic<unsigned int> m_uNumRecords{0};
    ZT_ProxyEntityData m_axRecords[kuMaxRecords];
    std::vector<ZT_ServerEntity_PhysicalObject const*> m_apxActors;
    // The player infos' actors, in their order, taken by PreConstruct so that
    // the filling threads do not walk the player list.
    std::vector<unsigned int> m_auPlayerActors;
    // Each collected record's player flag, taken by PreConstruct (the first
    // m_uPlayerFlagsTaken records).
    bool m_abPlayer[kuMaxRecords] = {};
    unsigned int m_uPlayerFlagsTaken = 0;
    std::atomic<unsigned int> m_uActorCursor{0};
};

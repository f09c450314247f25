#pragma once
// Tolva_Cutscene_Attachment_Neighbours: what cutscene attachments ask of the
// systems that show and sound them: the engine camera's position, sound
// events, particle effects and the level entities an entity attachment
// switches and moves. Installable (Install; null puts the default back).
//
// The default answers from the live systems: the current engine camera,
// Tolva_Sound_Event_Storage / Tolva_Sound_Event_System, Tolva_PFX_System,
// the client entity list (the server's when no client entity has the guid
// on a server), network messages 3 and 4 for dynamic lights (71) and effect
// entities (33), the client sound controller (14) directly.
//
// Threads: main thread only; install only while nothing plays.
#include "Tolva/Independent/Core/Tolva_Matrix.h"

class Tolva_Cutscene_Attachment_Neighbours
{
public:
    static constexpr unsigned short kusClassDynamicLight = 71;
    static constexpr unsigned short kusClassEffect = 33;
    static constexpr unsigned short kusClassSoundController = 14;
    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned short kusMsgDeactivate = 4;

    virtual ~Tolva_Cutscene_Attachment_Neighbours() = default;

    virtual Tolva_Vector_3 GetCameraPosition() const;
    // Plays the event at the position; false (no handle) when it is not found.
    virtual bool PlaySoundEvent(unsigned int uHash, Tolva_Vector_3 const& rxPosition, int& riHandle);
    virtual bool IsSoundPlaying(int iHandle) const;
    virtual void UpdateSoundPosition(int iHandle, Tolva_Vector_3 const& rxPosition);
    // Stops the instance and sets the handle to -1.
    virtual void StopSound(int& riHandle);
    // A new effect at the origin (0: none made).
    virtual unsigned int CreateEffect(unsigned int uTemplateHash);
    virtual void StopEffect(unsigned int uHandle, bool bImmediately);
    virtual void SetEffectPosition(unsigned int& ruHandle, Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation,
                                   bool bCarry);
    // The class identifier of the entity with the guid (0: none yet).
    virtual unsigned short FindEntityClass(unsigned int uGuid) const;
    virtual bool IsServer() const;
    virtual void ActivateEntity(unsigned int uGuid, unsigned short usClass, bool bActivate);
    // False for classes other than 71, 33 and 14; rbMoved whether the
    // entity exists.
    virtual bool MoveEntity(unsigned int uGuid, unsigned short usClass, Tolva_Vector_3 const& rxPosition,
                            Tolva_Matrix_3x3 const& rxOrientation, bool bTeleport, bool& rbMoved);

    static Tolva_Cutscene_Attachment_Neighbours& Get();
    static void Install(Tolva_Cutscene_Attachment_Neighbours* pxNeighbours);
};

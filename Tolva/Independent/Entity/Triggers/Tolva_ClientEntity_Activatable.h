#pragma once
// Tolva_ClientEntity_Activatable: the presenting half of an activatable, with
// the same hooks as the server half: trigger (5) and untrigger (10) while
// active, destroy (2: OnDestruction, then inactive); coming on and going off
// call OnActivation / OnDeactivation. Messages are swallowed while the
// entity is destroyed or every entity is destroyed.
// Tolva_ClientEntity_ActivatableWithPosition adds the placement that the
// server half sends as its create data.
//
//   class MyLamp_Client : public Tolva_ClientEntity_Activatable
//   {
//   public:
//       explicit MyLamp_Client(unsigned int g) : Tolva_Entity(kusLamp, g), Tolva_ClientEntity_Activatable(kusLamp, g) {}
//       void OnTrigger() override { ...show... }
//   };
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

class Tolva_ClientEntity_Activatable : public Tolva_Entity_Client
{
public:
    Tolva_ClientEntity_Activatable(unsigned short usClassID, unsigned int uGuid);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void OnEntityActivateMessage() override { OnActivation(); }
    void OnEntityDeactivateMessage() override { OnDeactivation(); }

    // The activatable record read with no server entity; the status it
    // gives becomes this half's own status, not yet reported. False (a
    // console line) for a damaged record; the status is then unchanged.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override { return ReadFromChunkStream(rxStream, nullptr); }
    // The same, skipping the server record into pxSkipped (null: a local one).
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, Tolva_Entity_Server::SkippedServerData* pxSkipped);

    virtual void OnActivation() {}
    virtual void OnDeactivation() {}
    virtual void OnTrigger() {}
    virtual void OnUnTrigger() {}
    // Marks the entity destroyed (HandleMessage then sets it inactive).
    virtual void OnDestruction() { SetAsDestroyed(); }
};

class Tolva_ClientEntity_ActivatableWithPosition : public Tolva_ClientEntity_Activatable
{
public:
    // Position zero, orientation identity.
    Tolva_ClientEntity_ActivatableWithPosition(unsigned short usClassID, unsigned int uGuid);

    // The placement of the create data; false (a console line, nothing
    // changed) when it is cut short.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream);
    void SetPositionAndOrientation(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation)
    {
        m_xPosition = xPosition;
        m_xOrientation = xOrientation;
    }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }

private:
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

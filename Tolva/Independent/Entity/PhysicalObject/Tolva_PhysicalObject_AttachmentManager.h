#pragma once
// Tolva_PhysicalObject_AttachmentManager: the objects a physical object
// carries (props in hand, holstered weapons), each under an id. The
// attachment system is not built yet: this is its interface, whose calls do
// nothing, so that layer sequences can address it; the built manager takes
// this place behind the same calls.
//
// Threads: main thread.
class Tolva_Blueprint;
class Tolva_Vector_3;

class Tolva_PhysicalObject_AttachmentManager
{
public:
    virtual ~Tolva_PhysicalObject_AttachmentManager() = default;

    virtual bool DoesAttachmentExist(unsigned int uID) const { return false; }
    // Creates the attachment from the blueprint at the marker (0: the
    // blueprint's own marker point).
    virtual void AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker, unsigned int uState) {}
    virtual void ChangeAttachmentState(unsigned int uID, unsigned int uState, unsigned int uFlags) {}
    virtual void MoveAttachment(unsigned int uID, unsigned int uMarker, unsigned int uFlags) {}
    virtual void DetachAttachment(unsigned int uID, Tolva_Vector_3 const& rxVelocity) {}
    virtual void DestroyAttachment(unsigned int uID) {}
};

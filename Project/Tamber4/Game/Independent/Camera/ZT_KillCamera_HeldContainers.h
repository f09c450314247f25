#pragma once
// The client containers a kill camera hangs on a victim's animation at a
// marker (organ and body-part containers), held by the camera's neighbours
// rather than by the animation, so the animation's unlinking never deletes
// them; each is known by its victim's guid and an identifier, and all that
// are left are detached and deleted with the list.
//
// Threads: main thread.
#include <vector>

class Tolva_Animation;
class Tolva_AnimationAttachment_ClientContainerInstance;

class ZT_KillCamera_HeldContainers
{
public:
    ZT_KillCamera_HeldContainers() = default;
    ZT_KillCamera_HeldContainers(ZT_KillCamera_HeldContainers const&) = delete;
    ZT_KillCamera_HeldContainers& operator=(ZT_KillCamera_HeldContainers const&) = delete;
    ~ZT_KillCamera_HeldContainers();

    // False without an animation, or when (uGuid, uId) is held already or
    // the marker takes no link.
    bool Attach(Tolva_Animation* pxAnimation, unsigned int uGuid, unsigned int uContainer, unsigned int uMarker, unsigned int uState,
                unsigned int uId);
    void SetState(unsigned int uGuid, unsigned int uId, unsigned int uState);
    void Detach(unsigned int uGuid, unsigned int uId);
    Tolva_AnimationAttachment_ClientContainerInstance* Find(unsigned int uGuid, unsigned int uId) const;
    unsigned int GetCount() const { return static_cast<unsigned int>(m_axHeld.size()); }

private:
    struct Held
    {
        unsigned int uGuid;
        unsigned int uId;
        Tolva_AnimationAttachment_ClientContainerInstance* pxAttachment;
    };
    std::vector<Held> m_axHeld;
};

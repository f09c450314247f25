#pragma once
// Tolva_Backend_Rewards_API: the rewards (achievements) service of a
// backend, made through its class factory under the backend's class hash.
//
// Rewards are named by index (0 to the game's count - 1) or by the game's
// identifier. The by-index operations of this base turn the index into the
// identifier (Tolva_Backend_Rewards::GetRewardNameFromIndex) and call the
// by-name operation; an index without an identifier answers false, null or 0.
//
// Threads: as Tolva_Rewards_System, which calls it.
template <class T>
class Tolva_AbstractClassFactory;

class Tolva_Backend_Rewards_API
{
public:
    virtual unsigned GetClassHash() const = 0;
    virtual Tolva_Backend_Rewards_API* Duplicate() const;
    virtual bool MatchClassHash(unsigned uClassHash) const = 0;
    virtual ~Tolva_Backend_Rewards_API() = default;
    virtual bool Initialise() = 0;
    virtual void Shutdown() = 0;
    virtual void Reset() = 0;

    virtual bool UnlockReward(unsigned uIndex);
    virtual void LockReward(unsigned uIndex);
    virtual void RewardProgress(unsigned uIndex, unsigned uCurrent, unsigned uMaximum);
    virtual bool IsRewardUnlocked(unsigned uIndex);
    virtual bool IsRewardAvailable(unsigned uIndex);
    virtual wchar_t const* GetRewardName(unsigned uIndex);
    virtual wchar_t const* GetRewardDescription(unsigned uIndex);
    virtual unsigned GetRewardIconHashID(unsigned uIndex);
    virtual unsigned GetRewardLockedIconHashID(unsigned uIndex);

    virtual bool IsSystemAvailable() = 0;
    virtual bool IsInitComplete() = 0;
    virtual bool IsReadyToUnlock() = 0;
    virtual bool UseExternalGUI() = 0;
    virtual bool OpenExternalGUI() = 0;
    virtual void SynchroniseOfflineAchievements() = 0;
    virtual void HandleEvent(unsigned uEvent, unsigned uValue) = 0;

    virtual bool UnlockReward(char const* szName) = 0;
    virtual void LockReward(char const* szName) = 0;
    virtual void RewardProgress(char const* szName, unsigned uCurrent, unsigned uMaximum) = 0;
    virtual bool IsRewardUnlocked(char const* szName) = 0;
    virtual bool IsRewardAvailable(char const* szName) = 0;
    virtual wchar_t const* GetRewardName(char const* szName) = 0;
    virtual wchar_t const* GetRewardDescription(char const* szName) = 0;
    virtual unsigned GetRewardIconHashID(char const* szName) = 0;
    virtual unsigned GetRewardLockedIconHashID(char const* szName) = 0;

    static Tolva_AbstractClassFactory<Tolva_Backend_Rewards_API>& GetClassFactory();
};

#pragma once
// Tolva_NetAPIManager_Instance<T>: the one owner of the live online API
// object of base T (null when there is none). Only the online API manager
// creates and releases it; systems read their object through their own
// GetInstance.
//
// Threads: main thread only.

template <class T>
class Tolva_NetAPIManager_Instance
{
public:
    // Makes the class registered under the identifier in T's factory (with
    // the factory's remapping). False when an object lives already (it is
    // kept) or nothing was made; identifier 0 makes nothing.
    static bool CreateAPI(unsigned int uAPIIdentifier)
    {
        if (s_pxAPI)
            return false;
        T* pxMade = nullptr;
        T::GetClassFactory().Create(uAPIIdentifier, pxMade, true);
        s_pxAPI = pxMade;
        return s_pxAPI != nullptr;
    }
    // Deletes the object when there is one; always true.
    static bool ReleaseAPI()
    {
        T* const pxAPI = s_pxAPI;
        s_pxAPI = nullptr;
        delete pxAPI;
        return true;
    }
    static T* GetAPI() { return s_pxAPI; }

private:
    static inline T* s_pxAPI = nullptr;
};

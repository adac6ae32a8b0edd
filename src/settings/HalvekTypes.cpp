#include "settings/HalvekTypes.h"

namespace halvek {

platform::registry::RootKey RootKeyToHKey(THalvekRegRootKey root)
{
    namespace reg = platform::registry;
    switch (root) {
    case rpClassesRoot: return reg::ClassesRoot;
    case rpCurrentUser: return reg::CurrentUser;
    case rpLocalMachine: return reg::LocalMachine;
    case rpUsers: return reg::Users;
    case rpCurrentConfig: return reg::CurrentConfig;
    case rpDynData: return reg::DynData;
    }
    return 0;
}

}  // namespace halvek

// The enumerations of the settings component: where its INI file lives,
// which store it uses, and which registry root.
#pragma once

#include "platform/registry.h"

#include <QObject>

namespace halvek {
Q_NAMESPACE

// The folder that an INI file lives in.
enum TPathPrefix : quint8 {
    ppWindows,  // the Windows folder
    ppSystem,   // the system folder
    ppProgram,  // the folder of the running executable
    ppFixed,    // the IniFile name is used unchanged
};
Q_ENUM_NS(TPathPrefix)

// The store of the component's values.
enum THalvekIniTarget : quint8 {
    itIniFile,
    itRegistry,
    itAuto,  // a fixed choice of the registry
};
Q_ENUM_NS(THalvekIniTarget)

// The registry root.
enum THalvekRegRootKey : quint8 {
    rpClassesRoot,
    rpCurrentUser,
    rpLocalMachine,
    rpUsers,
    rpCurrentConfig,
    rpDynData,
};
Q_ENUM_NS(THalvekRegRootKey)

// The registry root of a member; 0 (no root) for any other value.
platform::registry::RootKey RootKeyToHKey(THalvekRegRootKey root);

}  // namespace halvek

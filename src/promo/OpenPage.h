// Opening an address with the shell's "open" action: the default web browser
// or mail program shows it.
#pragma once

#include "platform/platform.h"

#include <QString>

namespace promo {

// Opens `address`; a page that the shell cannot open is ignored.
inline void OpenPage(const QString& address)
{
    (void)platform::shellOpen(address.toStdU16String());
}

}  // namespace promo

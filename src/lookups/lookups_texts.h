#pragma once

#include <QString>

// The texts and back-office names of the lookup, list and form pages.
namespace LookupsTexts {

} // namespace LookupsTexts

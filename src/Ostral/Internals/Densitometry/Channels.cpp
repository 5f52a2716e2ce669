/*
 * Throws the exception for an invalid density channel.
 */
#include "Ostral/Internals/Densitometry/Channels.h"

#include "Ostral/OstralException.h"
#include "Utilities/Tools/LexicalCast.h"

namespace Corvane::Ostral::Internals {

void RefuseChannel(std::size_t channel) {
    // The signed cast makes an index that came from -1 read as "-1", not as a huge number.
    throw OstralException(
        lexical_cast<std::string>(static_cast<std::ptrdiff_t>(channel)) + " is not a valid density channel",
        Here(""));
}

}  // namespace Corvane::Ostral::Internals

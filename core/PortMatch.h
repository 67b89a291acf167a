// The rule by which an output may feed an input: both carry the same token type entry (compared
// by identity) in the same flow kind (data or event). Connections, the drivers' checks and the
// player's reports all ask here, so that they agree on what can be connected and why not.
#pragma once

#include "core/Port.h"

namespace vn {

enum class PortMismatch {
    none,
    tokenType,        // the token types differ (or a port has none)
    flowKind,         // same token type, one port data and the other event
    tokenTypeAndFlow, // both differ
};

PortMismatch portMismatch(const Port& output, const Port& input);

} // namespace vn

// The generic typed processors: routing, coupling, inspection and file processors for every
// token type.
//
// Fourteen kinds (switch, data and event multiplexer, data and event relay, sampler, signaler,
// holder, event maker, watcher, dumper, spy, writer, reader) are each written once, as a base
// whose value ports take the token type handed to its constructor (the four headers below). The
// palette offers one class per token type that a kind serves, 372 in all, named by the type word
// and the kind word: BooleanSwitch, TextWatcher, TovObjReader, and SignalMux for the event
// multiplexer of signals. Such a typed class fixes the token type and nothing else, so it is no
// C++ class of its own: TypedClasses.cpp makes its type record from two tables, the token types
// (with each kind's place for them in the palette order) and the kinds (with their palette
// texts), and its objects are the kind's base wrapped in one small template per kind, which
// answers that record. Creating one by name looks its token type up anew and builds the base
// with it. The bases have no record and are never created by name; other families derive
// classes of their own from them (a bitmap reader from Reader, a panoramic holder from Holder).
#pragma once

#include "components/generic/CouplingProcessors.h"
#include "components/generic/FileProcessors.h"
#include "components/generic/InspectionProcessors.h"
#include "components/generic/RoutingProcessors.h"

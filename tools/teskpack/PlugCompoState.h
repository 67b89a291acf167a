// The saved state of a PlugCompo control as the control itself writes it: the property-set
// version, the platform control's extent and stock-property mask, then the four texts
// ("PlugCompoPersistentData", "PlugCompoStoredData", "Reserved1", "Reserved2"). The two
// records are text object files; a plugged processor is described by its type, its input
// values and its connections, which become the records' exact texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vn::teskpack {

// One input value kept by the processor's stored record.
struct StoredInput {
    std::string port;
    std::string tokenClass; // IntVarTk, BoolVarTk, RealVarTk, TextVarTk, StatelessToken, kSequenceKind
    std::string value;      // the attribute's text form (none for a signal)
    // A token of another class: its text object file (its main object marked " *"), which
    // replaces the two above.
    std::string objectFile;
};

// The token class a source's sequence value has until its input's token type reads it.
inline constexpr const char* kSequenceKind = "sequence";

// One connection seen from one end: the peer view's id and the two port names.
struct StoredConnection {
    std::string peerId;
    std::string from; // the output's name
    std::string to;   // the input's name
};

struct PlugCompoRecord {
    std::string id;        // the view's identifier, referred to by the peers' net lists
    std::string layer = "Main";
    int32_t width = 0;
    int32_t height = 0;
    std::string processorType;
    std::vector<StoredInput> inputs;
    std::vector<StoredConnection> inputNets;  // connections that end at this processor
    std::vector<StoredConnection> outputNets; // connections that start at it
    // The processor's project data as a text object file (its main object marked " *"), as the
    // engine writes it; none when empty.
    std::string projectData;
};

// The presentation record's text (PlugObjPD) and the stored record's text (PlugObjSD), each a
// text object file with CR LF line ends. The project data's blocks come first in the stored
// record, numbered so that no block of the record takes their numbers.
std::string presentationText(const PlugCompoRecord& record);
std::string storedText(const PlugCompoRecord& record);

// The property stream of the control: version 0x00010000, extent, stock mask 0, the texts.
std::vector<uint8_t> plugCompoState(int32_t width, int32_t height, const std::string& presentation,
                                    const std::string& stored);

// An identifier in the shape of the engine's view ids (36 characters, lower-case hexadecimal
// with dashes), the same for the same seed text.
std::string stableViewId(const std::string& seed);

} // namespace vn::teskpack

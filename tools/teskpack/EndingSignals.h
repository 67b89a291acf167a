// teskpack's end at SIGINT, SIGTERM or SIGHUP before its document is written: the first ends it
// at once, whatever it does (a source read from a FIFO or a pipe whose writer is slow or never
// comes among them), with one line on standard error that says so; the signal then takes its
// default action, so that a shell sees the program ended by it. No document is written. Once
// the document is being put in place, the replacement's own handling takes over (OutputFile.h).
// A signal the program was started to ignore (nohup, a shell's background job) stays ignored.
#pragma once

namespace vn::teskpack {

void endAtQuitSignals();

} // namespace vn::teskpack

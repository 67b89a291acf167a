#include "IdeTestSupport.h"

namespace ide_test {

VN_REGISTER_PROCESSOR(IdeSource, "IdeTest", "integer source");
VN_REGISTER_PROCESSOR(IdeSink, "IdeTest", "integer sink");
VN_REGISTER_PROCESSOR(IdeRelay, "IdeTest", "integer relay");
VN_REGISTER_PROCESSOR(IdeTriple, "IdeTest", "three outputs");
VN_REGISTER_PROCESSOR(IdeProbe, "IdeTest", "records its calls");
VN_REGISTER_PROCESSOR(IdeAuto, "IdeTest", "auto-connecting input");

} // namespace ide_test

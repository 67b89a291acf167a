// A library whose static initialisation creates an object of another server (the sample
// server, by its ProgID), as the engine library creates the main object's server while it loads.
#include "SampleIds.h"

#include "platform/com/Activation.h"

using namespace plat;

namespace {

struct CreatesWhileLoading {
    CreatesWhileLoading()
    {
        InterfacePtr<IDispatch> object;
        status = createInstance(sample::progId, IDispatch::iid, object.receiveVoid());
    }
    HRESULT status = E_UNEXPECTED;
};

CreatesWhileLoading s_creation;

} // namespace

extern "C" HRESULT NestedCreationStatus()
{
    return s_creation.status;
}

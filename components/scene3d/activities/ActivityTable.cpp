// The activity classes, one row per class in their registered order: the observer and view
// parameter activities, then the object and part activities. The view makes them by these names.
#include "components/scene3d/activities/ObserverActivities.h"
#include "components/scene3d/activities/PartActivities.h"

namespace vn {

const std::vector<Type*>& activityTypes()
{
    static const std::vector<Type*> types = {
        ObsMove::LocalType::instance(),
        ObsFrontMove::LocalType::instance(),
        ObsOrbit::LocalType::instance(),
        ObsTurn::LocalType::instance(),
        ObsHTurn::LocalType::instance(),
        ObsVTurn::LocalType::instance(),
        ObsTilt::LocalType::instance(),
        FocalDist::LocalType::instance(),
        ClipPlane::LocalType::instance(),
        DetailLevel::LocalType::instance(),
        OrthoScale::LocalType::instance(),
        OrthoMeasure::LocalType::instance(),
        OrthoZoom::LocalType::instance(),
        ObjTurn::LocalType::instance(),
        ObjSpin::LocalType::instance(),
        SOAimAt::LocalType::instance(),
        SOMove::LocalType::instance(),
        SOMove1Axis::LocalType::instance(),
        SOTurn::LocalType::instance(),
        SOSpin::LocalType::instance(),
        SOTurn2Axes::LocalType::instance(),
        SOSize::LocalType::instance(),
        SODrag::LocalType::instance(),
    };
    return types;
}

namespace {

// Registers the records in the table's order when the library loads.
const bool s_activitiesRegistered = !activityTypes().empty();

} // namespace

} // namespace vn

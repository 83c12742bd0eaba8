#include "app/TypeRegistration.h"

#include "app/smoke/SmokeComponents.h"

namespace pim::app {

void RegisterAllTypes() {
    smoke::RegisterSmokeTypes();
}

}  // namespace pim::app

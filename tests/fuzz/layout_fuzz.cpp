// The garden layout parser: any text gives a layout in range, or an error and the defaults.
#include <cmath>
#include <cstdlib>
#include <string>

#include "assembly/garden_layout.h"
#include "fuzz_target.h"

QUILL_FUZZ_TARGET(layout) {
    const auto result = quill::ParseGardenLayout(std::string(reinterpret_cast<const char*>(data), size));
    const auto& l = result.layout;
    if (!(l.groundRadius > 0.5f && l.groundRadius <= 30.0f) || l.grassTufts < 0 || l.grassTufts > 20000 ||
        l.startPositions.empty() || !std::isfinite(l.cameraFieldOfView)) {
        std::abort();
    }
    for (const auto& prop : l.objects) {
        if (!(prop.size.x > 0 && prop.size.y > 0 && prop.size.z > 0) || std::fabs(prop.position.x) > 100.0f)
            std::abort();
    }
    return 0;
}

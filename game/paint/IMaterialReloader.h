#pragma once

// A component beside a renderer that builds its drawing from the renderer's materials (the
// matcap lighting) and so must hear when they are swapped: MaterialSwapper tells it after each
// swap.

namespace Pim::Utils {

class IMaterialReloader {
public:
    virtual ~IMaterialReloader() = default;
    virtual void ReloadMaterial() = 0;
};

}  // namespace Pim::Utils

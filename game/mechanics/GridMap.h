#pragma once

// GridMap and GridTile: a level's tiles, merged into as few blocks as the grid allows so the
// physics and drawing see one block where a designer placed many tiles.
//
// A GridTile sits in cell (PositionX, PositionY) of the map it is under; only BakableTile tiles
// take part. Baking (when the map starts, or when Baked is set) scans the columns from x = 0, and
// in each the rows from y = 0; each cell still holding a tile grows right while the row holds
// tiles, then up while every cell of the next row across that width does; the tile there becomes
// the block (scaled (w, h, 1), moved by half the extra size) and the others of the rectangle are
// deactivated. Un-baking gives every tile back its cell and unit size. A later tile in a cell
// replaces an earlier one; a tile outside the grid is reported and left out.

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "game/framework/CustomComponent.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace Pim {

class GridTile : public engine::Component {
public:
    std::string Name;
    bool BakableTile = false;
    int PositionX = 0;
    int PositionY = 0;

    // Name, or the object's name when it is empty.
    std::string GetName() const;

    static void Reflect(engine::TypeBuilder<GridTile>& type);
};

class GridMap : public Utils::CustomComponent {
public:
    int HorizontalTiles = 10;
    int VerticalTiles = 10;
    // Local units.
    glm::vec2 TileSize{1.0F, 1.0F};

    bool Baked() const { return baked; }
    void SetBaked(bool bake);
    void Bake();
    void UnBake();

    static void Reflect(engine::TypeBuilder<GridMap>& type);

protected:
    void Start() override;

private:
    bool baked = false;
};

}  // namespace Pim

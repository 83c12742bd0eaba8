/*
 * Merges rectangles of neighbouring tiles into single scaled tiles and can split them again. Bake
 * works on a temporary grid of tile pointers, and the baked flag makes a repeated Bake or UnBake
 * do nothing. No list of merged tiles is kept: UnBake tells a covered tile from a block by its
 * object's active flag and works out a block's shift from its scale. TileSize must therefore be
 * the same at both calls for the positions to return.
 */
#include "game/mechanics/GridMap.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/IncludeInactive.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeBuilder.h"

namespace Pim {

std::string GridTile::GetName() const {
    return Name.empty() ? std::string(ObjectName()) : Name;
}

void GridMap::Start() {
    Bake();
}

// Setting the value it already has does nothing, because both calls check the flag themselves.
void GridMap::SetBaked(const bool bake) {
    if (bake) {
        Bake();
    } else {
        UnBake();
    }
}

// 1. Put the bakeable tiles in their cells. 2. Scan columns, then rows; grow each tile right,
// then up, into a block and take the covered tiles out. 3. Mark as baked.
void GridMap::Bake() {
    if (baked) {
        return;
    }
    if (HorizontalTiles <= 0 || VerticalTiles <= 0) {
        Warning({"A grid of", HorizontalTiles, "x", VerticalTiles, "tiles holds nothing to bake"});
        // Counts as baked although no tile changed, so a later Bake does not warn again until
        // UnBake clears the flag.
        baked = true;
        return;
    }
    const auto width = static_cast<std::size_t>(HorizontalTiles);
    const auto height = static_cast<std::size_t>(VerticalTiles);
    std::vector<GridTile*> cells(width * height, nullptr);
    // Row by row: with a width of 10, cell (3, 2) is element 23. The result is a reference, so a
    // cell can be filled and cleared through it.
    const auto at = [&](const int x, const int y) -> GridTile*& {
        return cells[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
    };
    for (GridTile* tile : GetGameObject().GetComponentsInChildren<GridTile>()) {
        if (!tile->BakableTile) {
            continue;
        }
        // The lookup does no range check of its own, so a position outside the grid must be
        // dropped before it is used as an index.
        if (tile->PositionX < 0 || tile->PositionX >= HorizontalTiles || tile->PositionY < 0 ||
            tile->PositionY >= VerticalTiles) {
            Warning({"Tile", tile->GetName(), "sits in cell", tile->PositionX, tile->PositionY,
                     "outside the grid; it is left out"});
            continue;
        }
        at(tile->PositionX, tile->PositionY) = tile;
    }
    for (int x = 0; x < HorizontalTiles; ++x) {
        for (int y = 0; y < VerticalTiles; ++y) {
            GridTile* block = at(x, y);
            if (block == nullptr) {
                continue;
            }
            int w = 1;
            // Cells taken by earlier blocks are null by now, so growth stops at them as it does at
            // gaps.
            while (x + w < HorizontalTiles && at(x + w, y) != nullptr) {
                ++w;
            }
            int h = 1;
            // A row is added only when it is full across w. With tiles at (0,0), (1,0), (2,0),
            // (0,1) and (1,1), the first block is 3 x 1, and (0,1) then starts its own block of 2
            // x 1.
            for (bool full = true; full && y + h < VerticalTiles;) {
                for (int i = 0; i < w && full; ++i) {
                    full = at(x + i, y + h) != nullptr;
                }
                if (full) {
                    ++h;
                }
            }
            engine::Transform& transform = block->GetTransform();
            transform.SetLocalScale({static_cast<float>(w), static_cast<float>(h), 1.0F});
            // With w = 3 and TileSize.x = 1 the block moves right by 1.0, from the first column to
            // the middle one.
            transform.SetLocalPosition(transform.LocalPosition() +
                                       glm::vec3(0.5F * TileSize.x * static_cast<float>(w - 1),
                                                 0.5F * TileSize.y * static_cast<float>(h - 1),
                                                 0.0F));
            for (int j = 0; j < h; ++j) {
                for (int i = 0; i < w; ++i) {
                    GridTile*& covered = at(x + i, y + j);
                    if (covered != block) {
                        covered->GetGameObject().SetActive(false);
                    }
                    // Clearing the cell, the block's own included, keeps the rest of the scan from
                    // starting a block here or growing across it.
                    covered = nullptr;
                }
            }
        }
    }
    baked = true;
}

void GridMap::UnBake() {
    if (!baked) {
        return;
    }
    for (GridTile* tile :
         GetGameObject().GetComponentsInChildren<GridTile>(engine::IncludeInactive::Yes)) {
        engine::GameObject& object = tile->GetGameObject();
        // An inactive tile counts as covered. Bake left its position and scale alone, so switching
        // it on is enough.
        if (!object.ActiveSelf()) {
            object.SetActive(true);
            continue;
        }
        engine::Transform& transform = tile->GetTransform();
        const glm::vec3 scale = transform.LocalScale();
        // Undoes the shift made by Bake, with the scale standing for w and h: a scale of 3 takes
        // back 1.0, a scale of 1 nothing. The scale is the only record of the block's size, so it
        // has to be read before it is reset.
        transform.SetLocalPosition(transform.LocalPosition() -
                                   glm::vec3(0.5F * TileSize.x * (scale.x - 1.0F),
                                             0.5F * TileSize.y * (scale.y - 1.0F), 0.0F));
        transform.SetLocalScale({1.0F, 1.0F, 1.0F});
    }
    baked = false;
}

PIM_REFLECT(GridTile, "Pim.GridTile",
            .Field("Name", &GridTile::Name)
                .Field("BakableTile", &GridTile::BakableTile)
                .Field("PositionX", &GridTile::PositionX)
                .Field("PositionY", &GridTile::PositionY));

PIM_REFLECT(GridMap, "Pim.GridMap",
            .Base<Utils::CustomComponent>()
                .Field("HorizontalTiles", &GridMap::HorizontalTiles)
                .Field("VerticalTiles", &GridMap::VerticalTiles)
                .Field("TileSize", &GridMap::TileSize)
                .Property("Baked", &GridMap::Baked, &GridMap::SetBaked)
                .Method("Bake", &GridMap::Bake)
                .Method("UnBake", &GridMap::UnBake));

}  // namespace Pim

// The sector records of scattered models and grass.
#include "World/Level.h"

namespace kelvanor {

// Seeded copies of one model (comes with the scatter).
void Level::make(const sector::Aggregation3DRecord&, int32_t) {}

// One grass layer, left hidden until the sector is activated (comes with the grass).
void Level::make(const sector::Aggregation2DRecord&, int32_t) {}

}  // namespace kelvanor

// The slab model file: one head line, then one row per layer bottom with the
// layer's bottom, thickness, velocity and travel time, the travel time and
// average velocity down to its bottom, two slownesses, the quarter-wavelength
// frequency of the bottom and the root of the average velocity.
#pragma once

#include "model_traveltime.h"

namespace slabfit {

// Writes the whole file on the open unit `nu_out` (it is not closed here).
// `mps` chooses metres and ms/m, else kilometres and s/km.  d4tt and tt
// [0..ndepths] are work arrays of the caller.
void write_slab_file(int nu_out, bool mps, int ndepths, const float* depth_out, const qwl::TTModel& m, float* d4tt,
                     float* tt);

}  // namespace slabfit

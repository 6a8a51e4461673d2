// The header lines of a travel-time profile file that tzcols and tzsumm read:
// line 5 holds the model file name (after two blanks), line 7 the row count,
// the model bottom, the extrapolation depth to 30 m, v30 and the reference
// velocity; the rows start on line 9.
#pragma once

#include <string>

#include "text.h"

namespace coltools {

struct ProfileHead {
  qwl::Text f_mdl{120};
  int nd_out = 0;
  float dmax = 0.0f, d_xtrap = 0.0f, v30 = 0.0f, vref = 0.0f;
};

// Reads lines 1 to 8 of the file open on `lun`; the next read is the first row.
void read_profile_head(int lun, ProfileHead& head);

}  // namespace coltools

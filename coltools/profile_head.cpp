/*
 * Reads the header strictly in sequence, because each call leaves the unit where the next one
 * starts.
 */
#include "profile_head.h"

#include "freeformat.h"
#include "units.h"

namespace coltools {

void read_profile_head(int lun, ProfileHead& head) {
  qwl::skip(lun, 4);
  qwl::read_text_line(lun, head.f_mdl, false);
  qwl::skip(lun, 1);
  qwl::read_free(lun, {&head.nd_out, &head.dmax, &head.d_xtrap, &head.v30, &head.vref});
  qwl::skip(lun, 1);
}

}  // namespace coltools

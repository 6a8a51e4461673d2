// fullresrun's control file: the 24 entries, the eta table read after entry 5,
// the units check, the response grid built after entry 19, and the values that
// the run refuses at its start.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "control.h"
#include "fr_files.h"
#include "model_columns.h"
#include "text.h"
#include "units.h"

namespace fullresrun {

struct Control {
  qwl::Text f_sum{120};
  bool writeFileWithModel = false, writeSRIamps = false;
  qwl::Text f4eta{200};
  bool susp_log = false;
  float vel1 = 0.0f;
  qwl::ModelColumnSettings columns;  // entries 8 to 15 and 20 (the model reading)
  float akappa_fixed = 0.0f;
  bool log_spaced_freqs4model = false;
  bool log_spaced_freqs = false;
  float vel_ref = 0.0f, dens_ref_in = 0.0f;  // as read: every model starts from them
  float aoi_src = 0.0f;                      // degrees, as read
  float p = 0.0f;                            // ray parameter, from the values as read
  qwl::Text ext{100};  // its content length nc_ext
  RunValues run;  // the values the headers show (model and response grids, zdepth, ...)
};

// Reads the entries and the comment block after the last one, opens the
// summary file on nu_sum, reads the eta table when asked for and fills the
// response frequencies freq[1..nfreq_in].
void read_control(qwl::ControlFile& ctl, Control& c, qwl::Unit& nu_sum, EtaTable& table, std::vector<float>& freq);

}  // namespace fullresrun

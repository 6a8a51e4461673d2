// Velocity models in their travel-time form: depth points from the surface
// down, each with its shear-wave velocity and the vertical travel time from
// the first point to it.  tzprof and slabfit read their model files into it
// with the same code (a column layout through column_layout.h, a layer
// listing or a velocity log); the two differ only in the layer listing they
// accept.  The travel time to any depth of such a model is here too.
//
// Arrays are numbered from 1: element [1] is the first point, [0] is unused.
#pragma once

#include <string>
#include <string_view>

#include "capacities.h"
#include "column_layout.h"
#include "control.h"
#include "text.h"
#include "units.h"

namespace qwl {

// The layer listing a program reads when vel_file_format is 1.
//   tzprof:  6 lines skipped, the count on line 7 (after its first "="),
//            2 lines skipped, rows of ten numbers (8th depth, 10th velocity).
//   slabfit: 5 lines skipped, the count on line 6, 2 lines skipped, rows of
//            two numbers (depth, velocity).
enum class LayerListing { tzprof, slabfit };

// The control values that say how a model file is read.
struct TTModelControls {
  int vel_file_format = 0;        // 1: layer listing; anything else: column layout
  bool susp_log = false;          // the rows are a velocity log, turned into layers
  float vel1 = 0.0f;              // velocity of the top layer of a log; 0 keeps the first measurement
  Text type_of_depth{10};         // "D2B" or "THK" for a layered model
  int nskip = 0;                  // column layout: >0 lines skipped, 0 none, <0 one comment block
  int ncol = 0, icol_dh = 0, icol_vel = 0;     // column layout: numbers per row and the two columns used
  LayerListing listing = LayerListing::tzprof;
};

// The travel-time form of a piecewise-continuous model, and its thickest layer.
struct TTModel {
  float depth_model[MLAYR + 1];
  float vel_model[MLAYR + 1];
  float tt_model[MLAYR + 1];
  int ndepths_model = 0;
  float thk_max = 0.0f;
};

// Entries 3 to 9 of a tzprof or slabfit control file, which mean the same in
// both: vel_file_format (with its trace line to "debug.out", `nu_debug`),
// susp_log, vel1, type_of_depth, nskip, the columns (for a column layout
// checked by check_model_columns) and the units.  Units whose first three
// characters are neither "MPS" nor "KPS" stop the run with the console
// message.  Returns true for "MPS".
bool read_model_entries(ControlFile& ctl, int nu_debug, TTModelControls& c);

// Reads the existing model file `f_in` (opened and closed here) and builds
// the travel-time model in `m`.  Column-layout rows are echoed on the console
// and in "debug.out" (`nu_debug`); a layer listing writes its count there.
// The rows end as column_layout.h says, a velocity of 0 ending them like any
// other velocity not above 0, with the notice; so do the rows of a listing.
// A model taken as piecewise continuous (first depth exactly 0) gets the
// console warning.
//
// Returns false, after the skip report naming the file and the line where
// there is one (reject_model), for a model this code cannot use: no readable
// row, a single depth point, a velocity log of one measurement, more than
// MLAYR points, a layer count above MLAYR, decreasing depths, or a velocity
// log whose top layer gets a negative vel1; also a depth (a sum of
// thicknesses, a log's bottom) or a travel time beyond float range.
//
// A layered model with a type_of_depth other than "D2B" or "THK" is fatal:
// the two console lines (layered_depth_column) and the run stops; the run's
// end closes its files, the summary file among them.  A layer-listing count
// that is not a number, or fewer rows than the count, is an input error.
bool read_tt_model(std::string_view f_in, const TTModelControls& c, CommentBlock& cmnts2skip, int nu_debug,
                   TTModel& m);

// Builds points, thk_max and travel times from rows as read (depth_in and
// vel_in [1..nlay_in], already converted from a velocity log), the depth
// column read as `column` says.  Returns false after the skip report for a
// model outside the limits above; `f_in`, `line_in` (the file line of each
// row, 0 when unknown) and `row_word` ("row", or "layer" for the layers of a
// log) name where.
bool build_tt_model(const float* depth_in, const float* vel_in, const long* line_in, int nlay_in,
                    DepthColumn column, std::string_view row_word, std::string_view f_in, TTModel& m);

// The velocity-log conversion: n measurements (depth_in, vel_in [1..n])
// become n + 1 layers whose depths are layer bottoms, in place; n >= 2 and
// n + 1 <= MLAYR.  `line_in` follows the rows (a layer gets the line of its
// measurement).
void convert_velocity_log(float* depth_in, float* vel_in, long* line_in, int& nlay_in, float vel1);

// Travel time from the surface to `depth4tt` in the model; below the last
// point the model goes on with `v_halfspace`.  Needs ndepths_model >= 2 and
// depth4tt not above the first point.
float tt_for_piecewise_continuous_model(float depth4tt, const float* depth_model, const float* vel_model,
                                        const float* tt_model, int ndepths_model, float v_halfspace);

}  // namespace qwl

// Where slabfit puts the bottoms of its constant-velocity layers: log-spaced
// (mode 1), evenly spaced (2), listed (3, taken as read) or at equal steps of
// travel time (4, per model), and the table interpolation mode 4 uses.
#pragma once

#include "model_traveltime.h"

namespace slabfit {

// The velocity slabfit takes below a model's last depth point: layers that
// lie below it come out with this (negative) velocity, marking them.
inline constexpr float V_HALFSPACE = -999.9f;
// The depth mode 4 gives for a travel time outside its table.
inline constexpr float YNULL = -9.9f;

// Linear interpolation in x[1..npts] (ascending), y[1..npts]; ynull outside.
void interpolate_1d(const float* x, const float* y, int npts, float ynull, float x_interp, float& y_interp);

// Mode 1: ndepths bottoms from depth_start to depth_stop, evenly in log10.
// Needs ndepths >= 2 and both depths above 0.
void log_spaced_bottoms(int ndepths, float depth_start, float depth_stop, float* depth_out);

// Mode 2: with depth_start 0, depth_stop/ndepths, 2 depth_stop/ndepths, ...,
// depth_stop; otherwise depth_start to depth_stop in ndepths - 1 equal steps.
void even_bottoms(int ndepths, float depth_start, float depth_stop, float* depth_out);

// Mode 4: the bottoms of ntt_divisions layers of equal travel time through
// the model, found in a table of n_tt4interp travel times from the surface to
// the model's last point; the trace lines go to `nu_debug`.  The last
// division aims at the model's total travel time; when rounding alone puts
// that aim beyond the table's last entry, the last bottom is the model's last
// depth point.  Work arrays d4interp and tt4interp [1..n_tt4interp] and
// tt4depths [1..ntt_divisions] are the caller's.
void equal_time_bottoms(const qwl::TTModel& m, int ntt_divisions, int n_tt4interp, float* d4interp,
                        float* tt4interp, float* tt4depths, float* depth_out, int nu_debug);

}  // namespace slabfit

// The quarter-wavelength construction: a depth-point velocity model over a
// half-space becomes constant-velocity layers whose bottoms lie at the
// quarter-wavelength depths of a frequency grid (or at the model's own depth
// points), each with its average properties, amplification and kappa.
#pragma once

#include <vector>

#include "capacities.h"

namespace qwl {

// A velocity model as depth points numbered from 1 (entry [0] unused);
// properties vary linearly between points, two points at one depth form a
// step.  Sized for MLAYR points plus the half-space point that the
// construction appends.
struct piecewise_continuous_model {
  std::vector<float> depth = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> vel = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> dens = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> qi = std::vector<float>(MLAYR + 1, 0.0f);
  int ndepthsOriginalModel = 0;  // for callers to carry the count beside the points
};

// The layers that the construction returns, numbered from 1 from the surface
// down; d2lyrbot, tt2lyrbot, avgdens2lyrbot and akappa2lyrbot have the
// surface entry [0] = 0.  qi_kappa_fixed is carried for the callers and is
// neither read nor written by the construction.
struct constant_velocity_model {
  std::vector<float> d2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> thick_layer = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> vel_layer = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> dens_layer = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> qi_kappa_fixed = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> qi_layer = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> tt2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> avgvel2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> avgdens2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> avgaoi2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> akappa2lyrbot = std::vector<float>(MLAYR + 1, 0.0f);
  std::vector<float> freq_out = std::vector<float>(MNFREQS + 1, 0.0f);
  std::vector<float> amp_out = std::vector<float>(MNFREQS + 1, 0.0f);
  std::vector<float> akappa_out = std::vector<float>(MNFREQS + 1, 0.0f);
  std::vector<float> ampxkappa_out = std::vector<float>(MNFREQS + 1, 0.0f);
  float akappa4amp = 0.0f;      // kappa of the whole input model plus akappa_fixed
  int nout = 0;                 // number of layers
  float fmin4OrigModel = 0.0f;  // quarter-wavelength frequency of the model bottom
};

// Builds the layers of `out` from points 1..ndepthsOriginalModel of `model`
// over the half-space (vel_ref, dens_ref), with the angle of incidence aoi_src
// (degrees) in the half-space, the ray parameter p = sin(aoi_src)/vel_ref and
// the fixed kappa akappa_fixed.
//   nfreq_in > 0: nfreq_in frequencies from freqlow to freqhigh;
//   nfreq_in < 0: |nfreq_in| frequencies, freqlow replaced by fmin4OrigModel;
//   nfreq_in = 0: one layer per interval of the model (steps give none).
// The half-space is appended to `model` as point ndepthsOriginalModel + 1
// (depth of the bottom, vel_ref, dens_ref, 1/Q 0).  A model or grid beyond
// the capacities (MLAYR points with the half-space, MNFREQS layers) is an
// input error; nothing is written past an array's end.
void construct_constant_velocity_model(int ndepthsOriginalModel, piecewise_continuous_model& model,
                                       float vel_ref, float dens_ref, float aoi_src, float p,
                                       float akappa_fixed, float& freqlow, float freqhigh,
                                       int nfreq_in, bool log_spaced_freqs,
                                       constant_velocity_model& out);

}  // namespace qwl

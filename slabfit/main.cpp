// slabfit: each velocity model of the control file's list of pairs becomes a
// model of constant-velocity layers whose bottoms are log-spaced, evenly
// spaced, listed, or placed at equal steps of travel time.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "layer_bottoms.h"
#include "qwlcalc_util_subs.h"
#include "slab_file.h"

namespace {

using namespace qwl;

// What the run holds: its files, the control values, the layer bottoms that
// the placement entry gives, and the arrays that each pair overwrites.
struct Run {
  TTRunFiles files;
  TTModelControls mc;
  bool mps = true;
  // Entry 11: the placement mode and its values.
  int idepth_spec = 0;
  int ndepths = 0, ntt_divisions = 0, n_tt4interp = 0;
  float depth_start = 0.0f, depth_stop = 0.0f;
  float depth_out[MLAYR + 1] = {};  // the layer bottoms (mode 4: of the current model)
  TTModel model;                    // the travel-time model of the current file
  // Mode 4's travel-time table and the depths of its equal steps.
  float d4interp[MLAYR + 1] = {}, tt4interp[MLAYR + 1] = {}, tt4depths[MLAYR + 1] = {};
  float d4tt[MLAYR + 1] = {}, tt[MLAYR + 1] = {};  // the slab model file's depths and travel times
};

// Entry 11 with mode 3: a count and that many listed bottoms, in one read.
void read_listed_bottoms(ControlFile& ctl, Run& r) {
  ctl.comments();
  LineSource& src = source(ctl.unit());
  read_free(src, {&r.ndepths});
  if (r.ndepths > MLAYR) ctl.refuse("at most " + std::to_string(MLAYR) + " layer bottoms", std::to_string(r.ndepths));
  src.step_back();  // read the count again, with the bottoms that follow it
  std::vector<Target> targets{&r.ndepths};
  for (int i = 1; i <= r.ndepths; ++i) targets.emplace_back(&r.depth_out[i]);
  read_free(src, std::span<const Target>(targets), Branch::none);
}

// Entries 10 and 11: the placement mode and the values it takes; modes 1 to
// 3 place the bottoms here, mode 4 for each model.
void read_placement(ControlFile& ctl, Run& r) {
  static const Layout spec_line("\" idepth_spec = \", 1X, I3");
  static const Layout text_line("A");
  ctl.numbers({&r.idepth_spec});
  write_rec(CONSOLE, spec_line, {r.idepth_spec});
  const std::string too_many = "at most " + std::to_string(MLAYR);
  switch (r.idepth_spec) {
    case 1:
    case 2:
      ctl.numbers({&r.ndepths, &r.depth_start, &r.depth_stop});
      if (r.ndepths > MLAYR) ctl.refuse(too_many + " layer bottoms", std::to_string(r.ndepths));
      if (r.idepth_spec == 1) {
        if (r.depth_start == 0.0f) {
          write_rec(CONSOLE, text_line, {" ERROR: depths_start = 0; QUITTING"});
          stop_run();
        }
        if (r.ndepths < 2) ctl.refuse("at least 2 log-spaced layer bottoms", std::to_string(r.ndepths));
        if (!(r.depth_start > 0.0f && r.depth_stop > 0.0f)) {
          ctl.refuse("depth_start and depth_stop greater than 0",
                     std::to_string(r.depth_start) + " and " + std::to_string(r.depth_stop));
        }
        slabfit::log_spaced_bottoms(r.ndepths, r.depth_start, r.depth_stop, r.depth_out);
      } else {
        if (r.depth_start != 0.0f && r.ndepths < 2) {
          ctl.refuse("at least 2 layer bottoms when depth_start is not 0", std::to_string(r.ndepths));
        }
        slabfit::even_bottoms(r.ndepths, r.depth_start, r.depth_stop, r.depth_out);
      }
      break;
    case 3:
      read_listed_bottoms(ctl, r);
      break;
    case 4: {
      ctl.numbers({&r.ntt_divisions, &r.n_tt4interp});
      static const Layout tt_line("\" ntt_divisions, n_tt4interp =\", 1X, I4, 1X, I5");
      write_rec(CONSOLE, tt_line, {r.ntt_divisions, r.n_tt4interp});
      if (r.ntt_divisions > MLAYR) ctl.refuse(too_many + " travel-time divisions", std::to_string(r.ntt_divisions));
      if (r.ntt_divisions > 0 && (r.n_tt4interp < 2 || r.n_tt4interp > MLAYR)) {
        ctl.refuse("from 2 to " + std::to_string(MLAYR) + " entries of the travel-time table",
                   std::to_string(r.n_tt4interp));
      }
      break;
    }
    default:
      write_rec(CONSOLE, text_line, {" type of depth specification not 1, 2, or 3; QUITTING"});
      stop_run();
  }
}

// The entries: the version date, the run files, the model entries and the placement.
void read_entries(ControlFile& ctl, Run& r) {
  ctl.check_date();
  open_run_files(ctl, r.files);
  r.mc.listing = LayerListing::slabfit;
  r.mps = read_model_entries(ctl, r.files.nu_debug, r.mc);
  read_placement(ctl, r);
}

// A pair whose slab model file cannot be written is skipped: no output name,
// or one naming an input of the run (its own model or another pair's) or a
// file the run has open (the summary file, "debug.out").
bool usable_output_name(const ControlFile& ctl, std::string_view f_in, std::string_view f_out) {
  if (!f_out.empty()) return ctl.output_ok(f_in, f_out);
  ctl.report_skip(f_in, 0, "the name of its slab model file on the second line of its pair", "an empty line");
  return false;
}

// One pair of the list: the model file `f_in` read and its slab model file
// `f_out` written, or the skip report of what stands in the way.  The slab
// model file is opened only once the model has been read, so a model that
// cannot be used leaves an earlier file of that name as it is.
void process_pair(ControlFile& ctl, Run& r, std::string_view f_in, std::string_view f_out) {
  static const Layout text_line("A");
  static const Layout depth_head("\" depth_model, ndepths_model=\", 1X, I6");
  static const Layout depth_row("1X, ES10.3");
  const int nu_debug = r.files.nu_debug;
  write_rec(nu_debug, text_line, {" f_in, f_out = " + std::string(f_in) + ", " + std::string(f_out)});
  if (!ctl.listed_file_ok(f_in) || !usable_output_name(ctl, f_in, f_out)) return;
  if (!read_tt_model(f_in, r.mc, ctl.comment_block(), nu_debug, r.model)) return;
  write_rec(nu_debug, depth_head, {r.model.ndepths_model});
  for (int i = 1; i <= r.model.ndepths_model; ++i) write_rec(nu_debug, depth_row, {r.model.depth_model[i]});
  if (r.idepth_spec == 4 && r.ntt_divisions > 0) {
    slabfit::equal_time_bottoms(r.model, r.ntt_divisions, r.n_tt4interp, r.d4interp, r.tt4interp, r.tt4depths,
                                r.depth_out, nu_debug);
    r.ndepths = r.ntt_divisions;
  }
  Unit nu_out = open_output(f_out);
  slabfit::write_slab_file(nu_out, r.mps, r.ndepths, r.depth_out, r.model, r.d4tt, r.tt);
  nu_out.close();
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  read_entries(ctl, *r);
  ctl.comments();
  Text f_in(200), f_out(200);
  while (ctl.next_pair_lines(f_in, f_out)) process_pair(ctl, *r, f_in.content(), f_out.content());
  r->files.nu_sum.close();
  ctl.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::slabfit, run); }

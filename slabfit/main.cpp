// slabfit: each velocity model of the control file's list of pairs becomes a
// model of constant-velocity layers whose bottoms are log-spaced, evenly
// spaced, listed, or placed at equal steps of travel time.
#include <span>
#include <string>
#include <vector>

#include "layer_bottoms.h"
#include "qwlcalc_util_subs.h"
#include "slab_file.h"

namespace {

using namespace qwl;

qwl::TTModel model;
float depth_out[MLAYR + 1];
float d4interp[MLAYR + 1], tt4interp[MLAYR + 1], tt4depths[MLAYR + 1];
float d4tt[MLAYR + 1], tt[MLAYR + 1];

// Entry 11 with mode 3: a count and that many listed bottoms, in one read.
void read_listed_bottoms(ControlFile& ctl, int& ndepths) {
  ctl.comments();
  LineSource& src = source(ctl.unit());
  read_free(src, {&ndepths});
  if (ndepths > MLAYR) ctl.refuse("at most " + std::to_string(MLAYR) + " layer bottoms", std::to_string(ndepths));
  src.step_back();  // read the count again, with the bottoms that follow it
  std::vector<Target> targets{&ndepths};
  for (int i = 1; i <= ndepths; ++i) targets.emplace_back(&depth_out[i]);
  read_free(src, std::span<const Target>(targets), Branch::none);
}

// A pair whose slab model file cannot be written is skipped: no output name,
// or one naming an input of the run (its own model or another pair's) or a
// file the run has open (the summary file, "debug.out").
bool usable_output_name(const ControlFile& ctl, std::string_view f_in, std::string_view f_out) {
  if (!f_out.empty()) return ctl.output_ok(f_in, f_out);
  ctl.report_skip(f_in, 0, "the name of its slab model file on the second line of its pair", "an empty line");
  return false;
}

int run(ControlFile& ctl) {
  ctl.check_date();
  TTRunFiles files;
  open_run_files(ctl, files);
  const int nu_debug = files.nu_debug;

  TTModelControls mc;
  mc.listing = LayerListing::slabfit;
  const bool mps = read_model_entries(ctl, nu_debug, mc);

  int idepth_spec = 0;
  ctl.numbers({&idepth_spec});
  static const Layout spec_line("\" idepth_spec = \", 1X, I3");
  write_rec(CONSOLE, spec_line, {idepth_spec});
  static const Layout text_line("A");
  int ndepths = 0, ntt_divisions = 0, n_tt4interp = 0;
  float depth_start = 0.0f, depth_stop = 0.0f;
  const std::string too_many = "at most " + std::to_string(MLAYR);
  switch (idepth_spec) {
    case 1:
    case 2:
      ctl.numbers({&ndepths, &depth_start, &depth_stop});
      if (ndepths > MLAYR) ctl.refuse(too_many + " layer bottoms", std::to_string(ndepths));
      if (idepth_spec == 1) {
        if (depth_start == 0.0f) {
          write_rec(CONSOLE, text_line, {" ERROR: depths_start = 0; QUITTING"});
          stop_run();
        }
        if (ndepths < 2) ctl.refuse("at least 2 log-spaced layer bottoms", std::to_string(ndepths));
        if (!(depth_start > 0.0f && depth_stop > 0.0f)) {
          ctl.refuse("depth_start and depth_stop greater than 0",
                     std::to_string(depth_start) + " and " + std::to_string(depth_stop));
        }
        slabfit::log_spaced_bottoms(ndepths, depth_start, depth_stop, depth_out);
      } else {
        if (depth_start != 0.0f && ndepths < 2) {
          ctl.refuse("at least 2 layer bottoms when depth_start is not 0", std::to_string(ndepths));
        }
        slabfit::even_bottoms(ndepths, depth_start, depth_stop, depth_out);
      }
      break;
    case 3:
      read_listed_bottoms(ctl, ndepths);
      break;
    case 4: {
      ctl.numbers({&ntt_divisions, &n_tt4interp});
      static const Layout tt_line("\" ntt_divisions, n_tt4interp =\", 1X, I4, 1X, I5");
      write_rec(CONSOLE, tt_line, {ntt_divisions, n_tt4interp});
      if (ntt_divisions > MLAYR) ctl.refuse(too_many + " travel-time divisions", std::to_string(ntt_divisions));
      if (ntt_divisions > 0 && (n_tt4interp < 2 || n_tt4interp > MLAYR)) {
        ctl.refuse("from 2 to " + std::to_string(MLAYR) + " entries of the travel-time table",
                   std::to_string(n_tt4interp));
      }
      break;
    }
    default:
      write_rec(CONSOLE, text_line, {" type of depth specification not 1, 2, or 3; QUITTING"});
      stop_run();
  }
  ctl.comments();

  Text f_in(200), f_out(200);
  static const Layout depth_head("\" depth_model, ndepths_model=\", 1X, I6");
  static const Layout depth_row("1X, ES10.3");
  while (ctl.next_pair_lines(f_in, f_out)) {
    const std::string_view in = f_in.content(), out = f_out.content();
    write_rec(nu_debug, text_line, {" f_in, f_out = " + std::string(in) + ", " + std::string(out)});
    if (!ctl.listed_file_ok(in) || !usable_output_name(ctl, in, out)) continue;
    // The slab model file is opened only once the model has been read, so a
    // model that cannot be used leaves an earlier file of that name as it is.
    if (!read_tt_model(in, mc, ctl.comment_block(), nu_debug, model)) continue;
    write_rec(nu_debug, depth_head, {model.ndepths_model});
    for (int i = 1; i <= model.ndepths_model; ++i) write_rec(nu_debug, depth_row, {model.depth_model[i]});
    if (idepth_spec == 4 && ntt_divisions > 0) {
      slabfit::equal_time_bottoms(model, ntt_divisions, n_tt4interp, d4interp, tt4interp, tt4depths, depth_out,
                                  nu_debug);
      ndepths = ntt_divisions;
    }
    Unit nu_out = open_output(out);
    slabfit::write_slab_file(nu_out, mps, ndepths, depth_out, model, d4tt, tt);
    nu_out.close();
  }
  files.nu_sum.close();
  ctl.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::slabfit, run); }

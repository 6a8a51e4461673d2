// stepplot (stand-in): writes the layer plot file of a model of constant-velocity
// layers, so that the stepped profile can be plotted (and gathered by stepcols).
//
// This is a small stand-in of our own for the outside plotting program of the
// same name; only the layer plot file matters to the suite.
//
// Console: one line, the name of the control file (an empty answer takes
// "stepplot.ctl").
//
// Control file, each entry after at least one comment line ("!"):
//   1. the number of header lines to pass over at the top of every model file
//   2. three integers: the count of numbers per model row, and the positions
//      in a row of the depth value and of the velocity
//   3. D2B (the depth value is the depth to the layer bottom) or THK (it is
//      the layer thickness)
//   4. after a comment line, pairs of lines: a model file, then the layer plot
//      file to write for it; the list ends at a line beginning STOP or at the
//      end of the file.
// Each model row is one free-format read of the given count of numbers; the
// rows end at the end of the file or at a row whose velocity is 0 or less.
//
// Layer plot file: three header lines
//   "! stepplot stand-in: layer plot of <model file>"
//   "! nlayers = <n>"
//   "!       depth     velocity slowness(ms/m)"
// then two rows per layer, at its top and at its bottom, each 3(1X, ES12.5):
// depth, velocity and slowness 1000/velocity.  stepcols reads it with 3 header
// lines, 3 numbers per row and the positions 1, 2 and 3.
#include <string>
#include <vector>

#include "qwlcalc_util_subs.h"

using namespace qwl;

namespace {

void plot_model(std::string_view f_mdl, std::string_view f_plt, int nheaders, int ncols, int ncol_d, int ncol_v,
                bool thickness) {
  static const Layout text_line("A");
  static const Layout count_line("A, I5");
  static const Layout row_line("3(1X, ES12.5)");
  static float top[MLAYR + 1], bot[MLAYR + 1], vel[MLAYR + 1];
  int nlayers = 0;
  Unit nu_mdl = open_input(f_mdl);
  if (nheaders > 0) skip(nu_mdl, nheaders);
  // One row: a free-format read of ncols numbers into w[1..ncols].
  float w[7] = {};
  std::vector<Target> row;
  for (int n = 1; n <= ncols; ++n) row.emplace_back(&w[n]);
  while (read_free(source(nu_mdl), row, Branch::on_end) == ReadStatus::ok && w[ncol_v] > 0.0f) {
    const LineSource& src = source(nu_mdl);
    if (nlayers == MLAYR) {
      input_error(src.source_name(), src.line_number(), "at most " + std::to_string(MLAYR) + " layers",
                  "a further layer");
    }
    ++nlayers;
    top[nlayers] = nlayers == 1 ? 0.0f : bot[nlayers - 1];
    bot[nlayers] = thickness ? top[nlayers] + w[ncol_d] : w[ncol_d];
    vel[nlayers] = w[ncol_v];
    if (bot[nlayers] < top[nlayers]) {
      input_error(src.source_name(), src.line_number(), "a layer bottom not above its top",
                  std::to_string(bot[nlayers]));
    }
  }
  nu_mdl.close();
  Unit nu_plt = open_output(f_plt);
  write_rec(nu_plt, text_line, {"! stepplot stand-in: layer plot of " + std::string(f_mdl)});
  write_rec(nu_plt, count_line, {"! nlayers = ", nlayers});
  write_rec(nu_plt, text_line, {"!       depth     velocity slowness(ms/m)"});
  for (int i = 1; i <= nlayers; ++i) {
    const float s = static_cast<float>(1000.0 / vel[i]);
    write_rec(nu_plt, row_line, {top[i], vel[i], s});
    write_rec(nu_plt, row_line, {bot[i], vel[i], s});
  }
  nu_plt.close();
}

int body() {
  write_line(CONSOLE, " Enter name of control file (cr = stepplot.ctl; ctl-brk to quit): ", true);
  // An answer of blanks only takes the default (a tab is no blank).
  std::string answer = blank_text(200);
  Text f_ctl(200, "stepplot.ctl");
  if (read_text_line(CONSOLE, answer, true) && len_trim(answer) > 0) f_ctl.assign(answer);
  const std::string ctl_name(f_ctl.content());
  know_input(ctl_name, 0, "the control file");
  Unit nu_ctl = open_input(ctl_name);
  CommentBlock cmnts(50, 80);
  int ncmnts = 0, nheaders = 0, ncols = 0, ncol_d = 0, ncol_v = 0;
  skipcmnt(nu_ctl, cmnts, ncmnts);
  read_free(nu_ctl, {&nheaders});
  skipcmnt(nu_ctl, cmnts, ncmnts);
  read_free(nu_ctl, {&ncols, &ncol_d, &ncol_v});
  if (ncols < 2 || ncols > 6 || ncol_d < 1 || ncol_d > ncols || ncol_v < 1 || ncol_v > ncols) {
    input_error(ctl_name, source(nu_ctl).line_number(), "2 to 6 numbers per row and two positions within them",
                std::to_string(ncols) + ", " + std::to_string(ncol_d) + ", " + std::to_string(ncol_v));
  }
  Text depth_kind(80);
  skipcmnt(nu_ctl, cmnts, ncmnts);
  read_text_line(nu_ctl, depth_kind, false);
  upstr(depth_kind);
  const std::string kind3 = depth_kind.padded().substr(0, 3);
  if (kind3 != "D2B" && kind3 != "THK") {
    input_error(ctl_name, source(nu_ctl).line_number(), "D2B or THK", std::string(depth_kind.content()));
  }
  skipcmnt(nu_ctl, cmnts, ncmnts);
  Text f_mdl(200), f_plt(200);
  while (read_text_line(nu_ctl, f_mdl, true)) {
    std::string stop = f_mdl.padded().substr(0, 4);
    upstr(stop);
    if (stop == "STOP") break;
    if (!read_text_line(nu_ctl, f_plt, true)) {
      input_error(ctl_name, source(nu_ctl).line_number() + 1,
                  "the name of the layer plot file for " + std::string(f_mdl.content()), "the end of the file");
    }
    // A layer plot file named like an input is refused at its line.
    in_context(ctl_name, source(nu_ctl).line_number(), [&] {
      plot_model(f_mdl.content(), f_plt.content(), nheaders, ncols, ncol_d, ncol_v, kind3 == "THK");
    });
  }
  nu_ctl.close();
  return 0;
}

}  // namespace

int main() { return run_main(body); }

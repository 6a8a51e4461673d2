#!/usr/bin/env bash
# Runs every program of the suite on the bundled examples, in the order in
# which they feed one another, in a fresh copy of this folder (default
# build/examples-run).  Each program's prompt is answered with the name of its
# control file.  BIN names the folder of the programs (default build/bin).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bin="${BIN:-$here/../build/bin}"
bin="$(cd "$bin" && pwd)"
run="${1:-$here/../build/examples-run}"
rm -rf "$run"
mkdir -p "$run"
cp "$here"/*.ctl "$here"/*.vel "$here"/*.txt "$run"/
run="$(cd "$run" && pwd)"
cd "$run"

# A program is taken from $bin; one that is not there (the outside programs
# fullres and stepplot, whose stand-ins are built but not installed) from PATH.
step() {  # step <program> <control file>
  echo "== $1 $2"
  local exe="$bin/$1"
  [ -x "$exe" ] || exe="$(command -v "$1")" || { echo "$1 is neither in $bin nor in PATH" >&2; exit 1; }
  echo "$2" | "$exe" > "$1.$2.console"
}

step qwlrun qwlrun.ctl            # pc_profile.vel.qwlcalc, layered_d2b.vel.qwlcalc
step qwlrun qwlrun_kps.ctl        # layered_thk_kps.vel.qwlcalc
step fullresrun fullresrun.ctl    # *.vel_fr.FrAmps.out, .FrModelAndAmps.out, .SriAmps.out
step fullresprep fullresprep.ctl  # fullres.ctl, from layered_d2b.vel.qwlcalc
step fullres fullres.ctl          # stand-in: example.*.fullres_complex_spectra.out
step greentrace greentrace.ctl    # example.smc and greentrace_example.log
step gainquot gainquot.ctl        # gainquot_examples.out and its log
step tzprof tzprof.ctl            # tzslab_*.txt.tzprof.out, tzprof_summary.out
step tzprof tzprof_listing.ctl
step tzprof tzprof_log.ctl
step tzprof tzprof_for_coltools.ctl   # pc_profile.vel.tz, layered_d2b.vel.tz
step tzcols tzcols.ctl
step tzsumm tzsumm.ctl
step slabfit slabfit.ctl          # tzslab_*.slab.out
step slabfit slabfit_listing.ctl
step stepplot stepplot.ctl        # stand-in: layered_d2b.vel.plt
step stepplot stepplot_kps.ctl
step stepcols stepcols.ctl
echo "All outputs are in $run"

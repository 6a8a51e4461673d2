#!/usr/bin/python3
"""Draws the figures of the user's pages from the outputs of examples/run_all.sh.

    /usr/bin/python3 docs/make_figures.py [RUN_FOLDER]

RUN_FOLDER is the folder that examples/run_all.sh filled (default
build/examples-run).  The PNG files are written beside this script.  Needs
matplotlib (Debian: python3-matplotlib); nothing else of the suite uses it.
"""
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.ticker  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RUN = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "build", "examples-run")


def lines(name):
    with open(os.path.join(RUN, name)) as f:
        return f.read().splitlines()


def qwlcalc_columns(name, cells):
    """Cells (numbered from 1) of the rows of a qwlcalc file; rows whose cells hold NA are left out."""
    out = {c: [] for c in cells}
    for row in lines(name)[8:]:
        texts = [row[12 * (c - 1):12 * c].strip() for c in cells]
        if "NA" in texts:
            continue
        for c, t in zip(cells, texts):
            out[c].append(float(t))
    return out


def numbers_after(name, nhead):
    """Rows of blank-separated numbers after nhead header lines."""
    return [[float(v) for v in row.split()] for row in lines(name)[nhead:] if row.strip()]


def model_points(name, nhead):
    """Depth and velocity of a two-column model file; layers (first depth not 0) become steps."""
    rows = numbers_after(name, nhead)
    if rows[0][0] != 0.0:  # depths to layer bottoms
        z, v, top = [], [], 0.0
        for d2b, vs in rows:
            z += [top, d2b]
            v += [vs, vs]
            top = d2b
        return z, v
    return [r[0] for r in rows], [r[1] for r in rows]


def step_profile(bottoms, values):
    """A stepped curve through layers given by their bottoms (from the surface)."""
    z, v, top = [], [], 0.0
    for b, x in zip(bottoms, values):
        z += [top, b]
        v += [x, x]
        top = b
    return z, v


def amplification_figure():
    plain = matplotlib.ticker.FuncFormatter(lambda v, _: f"{v:g}")
    fig, axes = plt.subplots(1, 2, figsize=(10, 4.2), sharey=True)
    for ax, model in zip(axes, ["pc_profile.vel", "layered_d2b.vel"]):
        q = qwlcalc_columns(model + ".qwlcalc", [16, 17, 19])
        fr = numbers_after(model + "_fr.FrAmps.out", 27)
        ax.loglog([r[0] for r in fr], [r[2] for r in fr], color="0.55", lw=1.0,
                  label="fullresrun: full resonance")
        ax.loglog(q[16], q[17], color="C0", lw=2.0, label="qwlrun: quarter wavelength")
        ax.loglog(q[16], q[19], color="C3", lw=2.0, ls="--", label="qwlrun: with kappa operator")
        ax.set_title(model)
        ax.set_xlabel("frequency (Hz)")
        ax.set_xlim(0.1, 50)
        ax.grid(True, which="major", color="0.85")
        ax.xaxis.set_major_formatter(plain)
        ax.yaxis.set_major_formatter(plain)
        ax.yaxis.set_minor_formatter(plain)
    axes[0].set_ylabel("amplification")
    axes[0].legend(loc="lower left", fontsize=9)
    fig.tight_layout()
    fig.savefig(os.path.join(HERE, "fig_amplification.png"), dpi=110)
    plt.close(fig)


def profile_figure():
    fig, axes = plt.subplots(1, 4, figsize=(11, 5.2), sharey=True,
                             gridspec_kw={"width_ratios": [1.25, 1, 1.25, 1]})
    for k, model in enumerate(["tzslab_layers.txt", "tzslab_gradient.txt"]):
        axv, axt = axes[2 * k], axes[2 * k + 1]
        tz = numbers_after(model + ".tzprof.out", 8)
        slab = numbers_after(model.replace(".txt", ".slab.out"), 1)
        zm, vm = model_points(model, 1)
        zs, vs = step_profile([r[0] for r in slab], [r[2] for r in slab])
        axv.plot(vm, zm, color="0.3", lw=3.0, alpha=0.45, label="model file")
        axv.plot([r[1] for r in tz], [r[0] for r in tz], ".", color="C0", ms=3,
                 label="tzprof: vlayer")
        axv.plot([r[3] for r in tz], [r[0] for r in tz], color="C2", lw=1.5,
                 label="tzprof: vavg2d")
        axv.plot(vs, zs, color="C3", lw=1.5, label="slabfit: layers")
        axv.set_xlabel("velocity (m/s)")
        axv.set_title(model, loc="left", fontsize=10)
        axt.plot([r[2] for r in tz], [r[0] for r in tz], color="C0", lw=1.5, label="tzprof: tt2d")
        axt.plot([r[4] for r in slab], [r[0] for r in slab], "o", color="C3", ms=5,
                 mfc="none", label="slabfit: bottoms")
        axt.set_xlabel("travel time (s)")
        for ax in (axv, axt):
            ax.grid(True, color="0.85")
    axes[0].set_ylabel("depth (m)")
    axes[0].invert_yaxis()
    handles = axes[0].get_legend_handles_labels()[0] + axes[1].get_legend_handles_labels()[0]
    fig.legend(handles=handles, loc="lower center", ncol=6, fontsize=9, frameon=False)
    fig.tight_layout(rect=(0, 0.06, 1, 1))
    fig.savefig(os.path.join(HERE, "fig_profile.png"), dpi=110)
    plt.close(fig)


def smc_samples(name):
    text = lines(name)
    ints = [int(text[11 + i // 8][10 * (i % 8):10 * (i % 8) + 10]) for i in range(48)]
    reals = " ".join(text[17:27]).split()
    ncomments, npts, sps = ints[15], ints[16], float(reals[1])
    data = text[27 + ncomments:]
    width = 14 if ints[46] == 8 else 10
    per_line = 5 if width == 14 else 8
    y = []
    for row in data:
        for k in range(per_line):
            field = row[width * k:width * (k + 1)]
            if field.strip():
                y.append(float(field))
    return [i / sps for i in range(npts)], y[:npts]


def impulse_figure():
    t, y = smc_samples("example.smc")
    # The layers of the qwlcalc file reach down to the quarter-wavelength depth
    # of its lowest frequency, 0.1 Hz: 2.5 s of vertical travel time.
    arrival = 1.0 + 1.0 / (4 * 0.1)
    fig, axes = plt.subplots(1, 2, figsize=(10, 3.8), gridspec_kw={"width_ratios": [1.6, 1]})
    for ax, (t0, t1) in zip(axes, [(0.0, 8.0), (3.3, 4.3)]):
        ax.plot(t, y, color="C0", lw=1.0, marker="." if t0 > 0 else None, ms=3)
        ax.axvline(1.0, color="0.5", ls=":", lw=1.0)
        ax.axvline(arrival, color="C3", ls=":", lw=1.0)
        ax.set_xlim(t0, t1)
        ax.set_xlabel("time (s)")
        ax.grid(True, color="0.85")
    axes[0].text(1.08, 0.9, "tshift = 1.0 s", transform=axes[0].get_xaxis_transform(), fontsize=9, color="0.35")
    axes[0].text(arrival + 0.08, 0.9, "tshift + 2.5 s", transform=axes[0].get_xaxis_transform(), fontsize=9,
                 color="C3")
    axes[0].set_ylabel("impulse response (1/s)")
    axes[0].set_title("greentrace: example.smc, the first 8 s of 20.48 s (100 samples per second)", fontsize=10)
    axes[1].set_title("the first arrival", fontsize=10)
    fig.tight_layout()
    fig.savefig(os.path.join(HERE, "fig_impulse.png"), dpi=110)
    plt.close(fig)


if __name__ == "__main__":
    amplification_figure()
    profile_figure()
    impulse_figure()

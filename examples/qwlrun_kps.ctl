! Control file for qwlrun (quarter-wavelength amplification), km and km/s,
! layer thicknesses.
!Revision date of this control file (must be 07/09/18):
07/09/18
!Name of the summary file:
qwlrun_kps_examples.sum
!Suspicious-model log (read and ignored):
N
!vel1 (read and ignored):
0.0
!type_of_depth for layered models: D2B (depth to layer bottom) or THK (thickness):
THK
!nskip: header lines of every model file (negative: a comment block, then |nskip|-1 lines):
-1
!Densities from the model file (Y/N):
N
!dens_default (0: computed from the velocity):
0.0
!1/Q (or Q) from the model file (Y/N):
N
!akappa_fixed (s):
0.035
!placeholder (read and ignored):
0.0
!ncol, icol_dh, icol_vel, icol_dens, icol_q:
2 1 2 0 0
!Units: MPS (m, m/s) or KPS (km, km/s):
KPS
!vel_ref, dens_ref_in (velocity and density at the source level; 0 density: computed):
3.5 2.8
!Angle of incidence at the source level (degrees):
30.0
!freqlow, freqhigh, nfreq_in (0: layers at the model's points; negative: fmin4OrigModel is the lowest):
0.1 20.0 -60
!Logarithmically spaced frequencies (Y/N):
Y
!ext: appended to each model file name to name its qwlcalc file:
.qwlcalc
!Model files, one a line; empty lines and lines beginning with ! are passed over; STOP ends the list:
layered_thk_kps.vel

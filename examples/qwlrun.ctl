! Control file for qwlrun (quarter-wavelength amplification), metres and m/s.
! Every entry below is preceded by at least one comment line.
!Revision date of this control file (must be 07/09/18):
07/09/18
!Name of the summary file:
qwlrun_examples.sum
!Suspicious-model log (read and ignored):
N
!vel1 (read and ignored):
0.0
!type_of_depth for layered models: D2B (depth to layer bottom) or THK (thickness):
D2B
!nskip: header lines of every model file (negative: a comment block, then |nskip|-1 lines):
2
!Densities from the model file (Y/N); a density of 0 is filled in:
Y
!dens_default (0: computed from the velocity):
0.0
!1/Q (or Q) from the model file (Y/N):
Y
!akappa_fixed (s):
0.0
!placeholder (read and ignored):
0.0
!ncol, icol_dh, icol_vel, icol_dens, icol_q:
4 1 2 3 4
!Units: MPS (m, m/s) or KPS (km, km/s):
MPS
!vel_ref, dens_ref_in (velocity and density at the source level; 0 density: computed):
1500.0 0.0
!Angle of incidence at the source level (degrees):
0.0
!freqlow, freqhigh, nfreq_in (0: layers at the model's points; negative: fmin4OrigModel is the lowest):
0.1 50.0 100
!Logarithmically spaced frequencies (Y/N):
Y
!ext: appended to each model file name to name its qwlcalc file:
.qwlcalc
!Model files, one a line; empty lines and lines beginning with ! are passed over; STOP ends the list:
pc_profile.vel
layered_d2b.vel
STOP

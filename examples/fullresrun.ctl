! Control file for fullresrun (full-resonance amplification), metres and m/s.
! Every entry below is preceded by at least one comment line.
!Revision date of this control file (must be 02/06/24):
02/06/24
!Name of the summary file (opened, nothing is written to it):
fullresrun_examples.sum
!Write a FrModelAndAmps file (layers and complex response) for every model (Y/N):
Y
!Write a SriAmps file (modified square-root-impedance amplification) for every model (Y/N):
Y
!Eta table file (read only when the SriAmps files are written):
fullresrun_eta_table.txt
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
!ncol, icol_dh, icol_vel, icol_dens, icol_q:
4 1 2 3 4
!Units: MPS (m, m/s) or KPS (km, km/s):
MPS
!Model frequencies (layer bottoms at their quarter-wavelength depths): freqlow4model, freqhigh4model,
!nfreq4model (0: layers at the model's points; negative: fmin4OrigModel is the lowest):
0.1 30.0 -30
!Logarithmically spaced model frequencies (Y/N):
Y
!Response frequencies: freqlow, freqhigh, nfreq (at most 4000):
0.1 50.0 200
!Logarithmically spaced response frequencies (Y/N):
Y
!vel_ref, dens_ref_in (velocity and density of the half-space; 0 density: computed):
1500.0 0.0
!Angle of incidence in the half-space (degrees):
0.0
!zdepth: depth of the receiver below the free surface (0: the free surface):
0.0
!nlay_src: the layer that acts as the half-space (at least 2; above the layer count: below the model):
9999
!ext: placed between each model file name and the suffixes of its output names (may be empty):
_fr
!Model files, one a line; empty lines and lines beginning with ! are passed over; STOP ends the list:
pc_profile.vel
layered_d2b.vel
STOP

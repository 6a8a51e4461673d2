! tzprof run whose travel-time profile files tzcols.ctl and tzsumm.ctl gather.
!Revision date of this control file (must be 02/12/16):
02/12/16
!Name of the model summary file:
tzprof_for_coltools.sum
!vel_file_format (1: layer listing; other: column layout):
2
!Velocity log (Y/N):
N
!vel1:
0.0
!type_of_depth for layered models: D2B or THK:
D2B
!nskip: header lines of every model file:
2
!ncol, icol_dh, icol_vel:
4 1 2
!Units: MPS or KPS:
MPS
!vref (velocity below the model bottom, also down to 30 m for v30):
760.0
!extend_depth (Y/N):
Y
!ddepth4tt, depth_max4tt_in:
1.0 40.0
!compute_for_bottom (Y/N):
Y
!ext: appended to each model file name to name its profile file:
.tz
!Model files; STOP ends the list:
pc_profile.vel
layered_d2b.vel
STOP

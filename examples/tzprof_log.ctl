! tzprof control file: travel time, average velocity and v30 against depth
! version date of the control file
02/12/16
! name of the model summary file
tzprof_log_summary.out
! vel_file_format: 1 = layer listing; any other value = column layout
2
! are the model rows a velocity log (to be turned into layers)?
y
! vel1: velocity of the top layer of a velocity log (0 = first measurement)
120
! type_of_depth of layered models: D2B (depth to bottom) or THK (thickness)
D2B
! nskip: header lines of a column-layout model file (<0: one comment block)
1
! ncol, icol_dh, icol_vel: numbers per row, depth column, velocity column
2 1 2
! units_c: MPS (m, m/s) or KPS (km, km/s)
MPS
! vref: velocity below the model bottom (and to 30 m for v30), amp numerator
760.0
! extend_depth: may output depths reach below the model bottom?
n
! ddepth4tt, depth_max4tt: step and greatest output depth
0.5 50.0
! compute_for_bottom: add the model bottom as a last output depth?
y
! ext: appended to each model file name to name its profile file
.tzprof.out
! model files, one per line (STOP or the end of the file ends the list)
tzslab_log.txt
STOP

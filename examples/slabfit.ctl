! slabfit control file: velocity models to constant-velocity layer models
! version date of the control file
09/16/21
! name of the summary file (header line only)
slabfit_summary.out
! vel_file_format: 1 = layer listing (count on line 6); other = column layout
2
! are the model rows a velocity log (to be turned into layers)?
n
! vel1: velocity of the top layer of a velocity log (0 = first measurement)
0
! type_of_depth of layered models: D2B (depth to bottom) or THK (thickness)
D2B
! nskip: header lines of a column-layout model file (<0: one comment block)
1
! ncol, icol_dh, icol_vel: numbers per row, depth column, velocity column
2 1 2
! units_c: MPS (m, m/s) or KPS (km, km/s)
MPS
! idepth_spec: 1 log-spaced, 2 evenly spaced, 3 listed, 4 equal travel times
4
! 1, 2: ndepths, depth_start, depth_stop; 3: ndepths, bottoms; 4: ntt_divisions, n_tt4interp
8 2000
! pairs of lines: model file, then the slab model file to write for it
tzslab_layers.txt
tzslab_layers.slab.out
tzslab_gradient.txt
tzslab_gradient.slab.out
STOP


! stepcols: depth, velocity and slowness of the stepplot layer plot files in one table.
!Revision date of this control file (must be 12/15/14):
12/15/14
!Column table:
stepcols_examples.out
!Header lines of every layer plot file:
3
!ncols2read, ncol4D, ncol4Vs, ncol4S:
3 1 2 3
!Layer plot files (at most 100, of at most 1000 rows each), one a line (no line is passed over); STOP ends the list:
layered_d2b.vel.plt
layered_thk_kps.vel.plt
STOP

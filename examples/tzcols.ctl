! tzcols: two columns of the travel-time profile files of tzprof_for_coltools.ctl.
!Column table:
tzcols_examples.out
!icol1, icol2 (1 d, 2 vlayer, 3 tt2d, 4 vavg2d, 5 slayer, 6 savg, 7 fqtr, 8 sqrt_vavg, 9 amp):
1 4
!Travel-time profile files (at most 50, of at most 500 rows each), one a line (no line is passed over); STOP ends the list:
pc_profile.vel.tz
layered_d2b.vel.tz
STOP

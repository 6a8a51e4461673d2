! tzsumm: one summary row per travel-time profile file of tzprof_for_coltools.ctl.
!Summary table:
tzsumm_examples.out
!Travel-time profile files, one a line; STOP or the end of the file ends the list:
pc_profile.vel.tz
layered_d2b.vel.tz
STOP

! Control file for greentrace: the complex spectrum written by fullres for
! examples/fullresprep.ctl becomes an impulse response in an SMC file.
!Revision date of this control file (must be 12/20/15):
12/20/15
!Log file:
greentrace_example.log
!Complex spectrum file written by fullres (<stem>.fullres_complex_spectra.out):
example.layered_d2b.vel.qwlcalc.fullres_complex_spectra.out
!SMC time-series file to write:
example.smc
!Time shift (s) of the impulse response:
1.0

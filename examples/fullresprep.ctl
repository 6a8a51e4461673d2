! Control file for fullresprep: turns one qwlcalc file of qwlrun into a
! control file for fullres.  Run it in the folder where qwlrun.ctl was run.
!Revision date of this control file (must be 09/09/11):
09/09/11
!qwlcalc file (written by qwlrun from examples/layered_d2b.vel):
layered_d2b.vel.qwlcalc
!fullres control file to write (fullres.ctl is the name fullres takes by default):
fullres.ctl
!Stem of the names of the fullres outputs (the qwlcalc file name is appended after a "."):
example
!nfreq, fhigh (Hz); for an FFT of npts points (a power of 2): nfreq = npts/2 + 1, fhigh = Nyquist freq.:
1025 50.0
!Depth at which fullres computes the response (0.0 for the free surface):
0.0
!nlay_src (a large number: the half-space of the qwlcalc file), angle of incidence (<= 0: from the qwlcalc file):
999 -1.0
!1/Q for every layer (above 1: taken as Q; negative: 1/Q of the qwlcalc file):
-1.0

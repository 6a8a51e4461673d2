! gainquot: amplification of each qwlrun example site over that of pc_profile.vel (run qwlrun.ctl first).
!Log file:
gainquot_examples.log
!Amplification ratio table:
gainquot_examples.out
!Denominator (reference) qwlcalc file:
pc_profile.vel.qwlcalc
!Numerator qwlcalc files (at most 20), one a line (no line is passed over); STOP ends the list:
layered_d2b.vel.qwlcalc
pc_profile.vel.qwlcalc
STOP

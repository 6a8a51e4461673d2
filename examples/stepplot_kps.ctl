! Control file of the stepplot stand-in for the km and km/s layered model.
!Header lines at the top of every model file:
2
!Numbers per model row, position of the depth value, position of the velocity:
2 1 2
!D2B (depth to each layer bottom) or THK (layer thickness):
THK
!Pairs of lines: model file, then its layer plot file; STOP ends the list:
layered_thk_kps.vel
layered_thk_kps.vel.plt
STOP

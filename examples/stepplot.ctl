! Control file of the stepplot stand-in: layer plot file of a layered model.
!Header lines at the top of every model file:
2
!Numbers per model row, position of the depth value, position of the velocity:
4 1 2
!D2B (depth to each layer bottom) or THK (layer thickness):
D2B
!Pairs of lines: model file, then its layer plot file; STOP ends the list:
layered_d2b.vel
layered_d2b.vel.plt
STOP
